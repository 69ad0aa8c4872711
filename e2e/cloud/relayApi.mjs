// A small JSON client for the cloud API, reached either directly or through vesk-serve's relay.
function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return { unparsed: text };
  }
}

export function apiClient(baseUrl, token = '') {
  const request = async (method, path, body) => {
    const headers = { Accept: 'application/json' };
    if (body !== undefined) headers['Content-Type'] = 'application/json';
    if (token) headers.Authorization = `Bearer ${token}`;
    const res = await fetch(`${baseUrl}${path}`, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await res.text();
    return { status: res.status, body: parseJson(text) };
  };
  return {
    get: (path) => request('GET', path),
    post: (path, body = {}) => request('POST', path, body),
    withToken: (next) => apiClient(baseUrl, next),
  };
}

// A sale as the counter builds it: one line of the given product.
export function saleOrder(invoice, product, quantity = 1) {
  const price = Number(product.price);
  const total = Math.round(price * quantity * 100) / 100;
  return {
    items: [
      {
        product_id: product.id,
        name: product.name,
        price,
        quantity,
        unit: product.unit || 'Pcs',
        tax_percent: 0,
        hsn_code: '',
        discount: 0,
        total,
      },
    ],
    bill_amount: total,
    discount: 0,
    amount: total,
    paid: total,
    due: 0,
    due_amount: 0,
    payment_method: 'Cash',
    customer_id: null,
    customer_name: 'Walk-in Customer',
    customer_phone: null,
    offline_id: invoice,
    inv_id: invoice,
    id: invoice,
    date: new Date().toISOString().slice(0, 10),
    time: '10:15',
  };
}
