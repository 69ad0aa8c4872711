// Realistic catalogue records as the cloud returns them, deterministic for a given count.
const WORDS = [
  'Assam',
  'Basmati',
  'Organic',
  'Classic',
  'Fresh',
  'Golden',
  'Premium',
  'Masala',
  'Herbal',
  'Crunchy',
  'Roasted',
  'Spiced',
];
const ITEMS = [
  'Tea',
  'Rice',
  'Atta',
  'Dal',
  'Oil',
  'Soap',
  'Biscuits',
  'Noodles',
  'Shampoo',
  'Coffee',
  'Sugar',
  'Salt',
  'Ghee',
  'Paneer',
];
const SIZES = ['100g', '250g', '500g', '1kg', '5kg', '200ml', '1L', 'Pack of 6'];
const UNITS = ['Pcs', 'Kg', 'Ltr', 'Box', 'Pkt'];

export function generateProducts(count) {
  const products = new Array(count);
  for (let i = 0; i < count; i += 1) {
    const name = `${WORDS[i % WORDS.length]} ${ITEMS[(i * 7) % ITEMS.length]} ${SIZES[(i * 3) % SIZES.length]} ${i}`;
    const price = 10 + ((i * 37) % 990) + 0.5;
    products[i] = {
      id: i + 1,
      name,
      barcode: String(8_900_000_000_000 + i * 7),
      sku: `SKU-${String(i).padStart(6, '0')}`,
      price,
      cost_price: Math.round(price * 0.8 * 100) / 100,
      stock: (i * 13) % 120,
      unit: UNITS[i % UNITS.length],
      tax_percent: [0, 5, 12, 18][i % 4],
      hsn_code: String(1000 + (i % 9000)),
      category_id: 1 + (i % 40),
      brand_id: 1 + (i % 250),
      status: 'Active',
      description: `${name} from the store's catalogue`,
      created_at: '2026-01-01T00:00:00.000Z',
    };
  }
  return products;
}
