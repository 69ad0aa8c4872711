// Run inside the page (handed to page.evaluate, so it imports nothing): lays down `total` queued
// writes in the device store in the layouts the terminal itself records (offline sales, due
// payments, pending mutations), owned by the signed-in store. Resolves with the mix.
export function queueWrites({ total, products, customer }) {
  const store = JSON.parse(localStorage.getItem('auth_store'));
  const user = JSON.parse(localStorage.getItem('auth_user'));
  const owner = { store_id: String(store.id), user_id: String(user.id), total_offline: false };
  const started = Date.now() - total * 10;
  let stamp = started;
  const next = () => (stamp += 1);
  const at = (ms) => new Date(ms).toISOString();
  const pad = (n) => String(n).padStart(6, '0');

  const mix = {
    sales: Math.round(total * 0.4),
    'credit sales': Math.round(total * 0.05),
    'due payments': Math.round(total * 0.05),
    'cash entries': Math.round(total * 0.2),
    'new categories': Math.round(total * 0.2),
  };
  mix['new customers'] = total - Object.values(mix).reduce((sum, n) => sum + n, 0);

  const orders = [];
  const sale = (n, credit) => {
    const product = products[n % products.length];
    const price = Number(product.price) || 10;
    const ms = next();
    const id = `INV-BNCH-XBEN-${pad(n)}`;
    orders.push({
      items: [
        {
          product_id: product.id,
          name: product.name,
          price,
          quantity: 1,
          unit: product.unit || 'Pcs',
          tax_percent: 0,
          hsn_code: '',
          discount: 0,
          total: price,
        },
      ],
      bill_amount: price,
      discount: 0,
      amount: price,
      paid: credit ? 0 : price,
      due: credit ? price : 0,
      due_amount: credit ? price : 0,
      payment_method: credit ? 'Due' : 'Cash',
      customer_id: credit ? customer.id : null,
      customer_name: credit ? customer.name : 'Walk-in Customer',
      customer_phone: credit ? customer.phone : null,
      offline_id: id,
      inv_id: id,
      id,
      date: at(ms).slice(0, 10),
      time: '10:00',
      created_at: at(ms),
      sync_state: 'queued',
      owner,
    });
  };
  let n = 0;
  for (let i = 0; i < mix.sales; i += 1) sale((n += 1), false);
  for (let i = 0; i < mix['credit sales']; i += 1) sale((n += 1), true);

  const payments = Array.from({ length: mix['due payments'] }, (_, i) => {
    const ms = next();
    const id = `DUE-${ms}_bench${i}`;
    return {
      id,
      client_ref: id,
      customer_id: String(customer.id),
      customer_name: customer.name,
      amount: 1,
      payment_method: 'Cash',
      note: '',
      created_at: at(ms),
      queued_at: ms,
      owner,
    };
  });

  const mutation = (url, data, localId = null) => {
    const ms = next();
    return {
      id: `mut_${ms}_b${Math.random().toString(36).slice(2, 7)}`,
      method: 'post',
      url,
      data,
      localId,
      created_at: at(ms),
      queued_at: ms,
      owner,
    };
  };
  const mutations = [];
  for (let i = 0; i < mix['cash entries']; i += 1)
    mutations.push(
      mutation('/v1/vendor/transactions', { type: 'in', amount: 5, reason: `Bench ${i}` }),
    );
  for (let i = 0; i < mix['new categories']; i += 1)
    mutations.push(mutation('/v1/vendor/categories', { name: `Bench Category ${i}` }, stamp + 1));
  for (let i = 0; i < mix['new customers']; i += 1)
    mutations.push(
      mutation(
        '/v1/vendor/customers',
        { name: `Bench Customer ${i}`, phone: `7${pad(i)}000` },
        stamp + 1,
      ),
    );

  return new Promise((resolve, reject) => {
    const open = indexedDB.open('vesk_store_cache');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const names = ['offline_orders', 'offline_due_payments', 'pending_mutations'];
      const transaction = db.transaction(names, 'readwrite');
      orders.forEach((order) => transaction.objectStore('offline_orders').put(order));
      payments.forEach((payment) => transaction.objectStore('offline_due_payments').put(payment));
      mutations.forEach((record) => transaction.objectStore('pending_mutations').put(record));
      transaction.oncomplete = () => {
        db.close();
        resolve(mix);
      };
      transaction.onerror = () => reject(transaction.error);
    };
  });
}
