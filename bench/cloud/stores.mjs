// Registers stores for a benchmark whose clients sell in several shops, each with two products in
// stock, and prints what the checkout script needs: "token,product,product" per store, joined
// by ";".
//   node stores.mjs <api base> <count>
const [api, countText] = process.argv.slice(2);
const count = Number(countText);

async function call(path, body, token) {
  const res = await fetch(`${api}${path}`, {
    method: 'POST',
    headers: {
      'Content-Type': 'application/json',
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: JSON.stringify(body),
  });
  const answer = await res.json();
  if (!res.ok) throw new Error(`${path} answered ${res.status}: ${answer.message}`);
  return answer;
}

const stores = [];
for (let i = 1; i <= count; i += 1) {
  const { token } = await call('/auth/register-company', {
    company_name: `Bench Shop ${i}`,
    name: `Owner ${i}`,
    email: `bench-shop-${i}@vesk.test`,
    phone: '+91 90000 00000',
    currency: '₹',
    password: 'bench-pass-123',
    password_confirmation: 'bench-pass-123',
    address: '1 Main Road',
  });
  const product = async (name, price) =>
    (await call('/vendor/products', { name, price, stock: 1000000000 }, token)).product.id;
  stores.push([token, await product('A', 10), await product('B', 5)].join(','));
}
console.log(stores.join(';'));
