// Direct reads of vesk-cloud's books, to compare with what the terminal shows.

export async function cloudBooks(cloudUrl, { email, password }) {
  const res = await fetch(`${cloudUrl}/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ email, password }),
  });
  const { token } = await res.json();
  if (!token) throw new Error('cloud sign-in failed');
  const get = async (path) => {
    const answer = await fetch(`${cloudUrl}${path}`, {
      headers: { Accept: 'application/json', Authorization: `Bearer ${token}` },
    });
    return answer.json();
  };
  return {
    async customer(phone) {
      const { customers } = await get(`/v1/vendor/customers?search=${encodeURIComponent(phone)}`);
      return customers.find((c) => c.phone === phone);
    },
    async ledger(customerId) {
      return get(`/v1/vendor/customers/${customerId}/ledger`);
    },
    async drawer() {
      return (await get('/v1/vendor/transactions')).summary;
    },
    async orders(search) {
      return (await get(`/v1/vendor/orders?search=${encodeURIComponent(search)}`)).orders.data;
    },
  };
}
