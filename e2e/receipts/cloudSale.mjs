// Completes a sale through the real loopback relay and cloud service, as the counter does, and
// returns what the counter hands to the receipt: the cloud's order and the signed-in store.
async function call(serveUrl, method, apiPath, body, token) {
  const res = await fetch(`${serveUrl}/api${apiPath}`, {
    method,
    headers: {
      'Content-Type': 'application/json',
      Accept: 'application/json',
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await res.json();
  if (!res.ok || answer.status !== 'success') {
    throw new Error(`${method} ${apiPath}: ${res.status} ${JSON.stringify(answer)}`);
  }
  return answer;
}

const cents = (n) => Math.round(n * 100) / 100;

export async function completeCloudSale(stack, { due = 20 } = {}) {
  const { token, store } = await call(stack.serveUrl, 'POST', '/v1/auth/login', stack.demo);
  const { products } = await call(stack.serveUrl, 'GET', '/v1/vendor/products', undefined, token);
  const items = products.slice(0, 3).map((p, i) => ({
    product_id: p.id,
    name: p.name,
    price: p.price,
    quantity: i + 1,
    unit: p.unit || 'Pcs',
    tax_percent: p.tax_percent,
    hsn_code: p.hsn_code || '',
    discount: 0,
    total: cents(p.price * (i + 1)),
  }));
  const subtotal = cents(items.reduce((sum, line) => sum + line.total, 0));
  const invoice = `INV-0001-${String(Date.now()).slice(-6)}`;
  const now = new Date();
  const order = {
    items,
    bill_amount: subtotal,
    discount: 0,
    amount: subtotal,
    paid: cents(subtotal - due),
    due,
    due_amount: due,
    payment_method: 'Cash',
    customer_id: null,
    customer_name: 'Ravi Patil',
    customer_phone: '+91 90000-11111',
    offline_id: invoice,
    inv_id: invoice,
    id: invoice,
    date: now.toISOString().slice(0, 10),
    time: now.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' }),
  };
  const answer = await call(stack.serveUrl, 'POST', '/v1/vendor/pos/checkout', order, token);
  return {
    order: { ...(answer.order ?? order), whatsapp_url: answer.whatsapp_url },
    store,
    sent: order,
  };
}
