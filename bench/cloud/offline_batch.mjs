// N offline orders (distinct invoice numbers) of two products, every fifth part on credit.
export function offlineOrders(count, productA = 1, productB = 2) {
  const orders = [];
  for (let i = 0; i < count; i += 1) {
    const inv = `INV-SYNC-${String(i).padStart(6, '0')}`;
    const due = i % 5 === 0 ? 5 : 0;
    orders.push({
      items: [
        {
          product_id: productA,
          name: 'A',
          price: 10,
          quantity: 1,
          unit: 'Pcs',
          tax_percent: 0,
          hsn_code: '',
          discount: 0,
          total: 10,
        },
        {
          product_id: productB,
          name: 'B',
          price: 5,
          quantity: 2,
          unit: 'Pcs',
          tax_percent: 0,
          hsn_code: '',
          discount: 0,
          total: 10,
        },
      ],
      bill_amount: 20,
      discount: 0,
      amount: 20,
      paid: 20 - due,
      due,
      due_amount: due,
      payment_method: due ? 'Due' : 'Cash',
      customer_id: null,
      customer_name: due ? `Credit ${i % 50}` : 'Walk-in Customer',
      customer_phone: due ? `90000${String(i % 50).padStart(5, '0')}` : null,
      offline_id: inv,
      inv_id: inv,
      id: inv,
      date: '2026-03-14',
      time: '11:05',
      created_at: '2026-03-14T11:05:00.000Z',
    });
  }
  return orders;
}
