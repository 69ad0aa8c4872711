// Stock after a sale: each sold product loses the quantity sold, never going below 0.

function soldQuantities(items) {
  const sold = new Map();
  for (const item of items) {
    const key = String(item.product_id ?? item.id);
    sold.set(key, (sold.get(key) || 0) + (Number(item.quantity) || 1));
  }
  return sold;
}

function lowered(product, quantity) {
  return { ...product, stock: Math.max(0, (Number(product.stock) || 0) - quantity) };
}

// Returns {products, changed}: a new list (same order) and the products whose stock dropped.
export function lowerStock(products, items) {
  const sold = soldQuantities(items);
  const changed = [];
  const next = products.map((product) => {
    const quantity = sold.get(String(product.id));
    if (quantity === undefined) return product;
    const updated = lowered(product, quantity);
    changed.push(updated);
    return updated;
  });
  return { products: changed.length ? next : products, changed };
}
