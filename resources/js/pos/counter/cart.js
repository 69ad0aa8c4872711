// Cart lines: at most one per product, kept in the order products were first added.
import { cents, toNumber } from './totals.js';

export function makeCartLine(product) {
  const price = toNumber(product.price);
  return {
    product_id: product.id,
    name: product.name,
    price,
    quantity: 1,
    unit: product.unit || 'Pcs',
    tax_percent: toNumber(product.tax_percent),
    hsn_code: product.hsn_code || '',
    discount: 0,
    total: price,
  };
}

export function addProduct(cart, product) {
  const index = cart.findIndex((line) => line.product_id === product.id);
  if (index === -1) return [...cart, makeCartLine(product)];
  const line = cart[index];
  const quantity = line.quantity + 1;
  const next = cart.slice();
  next[index] = { ...line, quantity, total: quantity * line.price };
  return next;
}

export function changeLineQuantity(cart, productId, delta) {
  const index = cart.findIndex((line) => line.product_id === productId);
  if (index === -1) return cart;
  const line = cart[index];
  const quantity = line.quantity + delta;
  if (quantity <= 0) return removeCartLine(cart, productId);
  const next = cart.slice();
  next[index] = { ...line, quantity, total: cents(quantity * line.price) };
  return next;
}

export function removeCartLine(cart, productId) {
  return cart.filter((line) => line.product_id !== productId);
}
