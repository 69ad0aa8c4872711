// Quick item creation at the counter: the form's starting values, its check and the request body.

export function initialQuickItemForm(term, store, categoryFilter) {
  const trimmed = String(term ?? '').trim();
  const isCode = /^\d{4,}$/.test(trimmed);
  return {
    name: isCode ? '' : trimmed,
    price: '',
    cost_price: '',
    stock: '1',
    unit: 'Pcs',
    tax_percent: String(store?.vat_percent ?? 0),
    barcode: isCode ? trimmed : '',
    category_id: categoryFilter === 'ALL' ? '' : String(categoryFilter),
  };
}

export function isValidQuickItem(form) {
  const price = parseFloat(form.price);
  return form.name.trim() !== '' && Number.isFinite(price) && price >= 0;
}

export function quickItemPayload(form) {
  const costPrice = parseFloat(form.cost_price);
  const stock = parseInt(form.stock, 10);
  const taxPercent = parseFloat(form.tax_percent);
  const payload = {
    name: form.name.trim(),
    price: parseFloat(form.price),
    cost_price: Number.isFinite(costPrice) ? costPrice : 0,
    stock: Number.isFinite(stock) ? Math.max(0, stock) : 0,
  };
  const barcode = form.barcode.trim();
  if (barcode) payload.barcode = barcode;
  payload.unit = form.unit.trim() || 'Pcs';
  payload.tax_percent = Number.isFinite(taxPercent) ? taxPercent : 0;
  if (form.category_id !== '') payload.category_id = categoryIdValue(form.category_id);
  payload.status = 'Active';
  return payload;
}

// Category ids come from the select as text; numeric ids go back as numbers, as the cloud gave them.
function categoryIdValue(value) {
  return /^\d+$/.test(value) ? Number(value) : value;
}
