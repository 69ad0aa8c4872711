// Direct calls to vesk-cloud, to check what a sale left in the cloud or to change the store
// from elsewhere (the back office of another computer).

export async function cloudSession(cloudUrl, { email, password }) {
  const res = await fetch(`${cloudUrl}/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ email, password }),
  });
  const body = await res.json();
  if (!body.token) throw new Error(`cloud sign-in failed: ${JSON.stringify(body)}`);
  const get = async (path) => {
    const answer = await fetch(`${cloudUrl}${path}`, {
      headers: { Accept: 'application/json', Authorization: `Bearer ${body.token}` },
    });
    return answer.json();
  };
  const send = async (method, path, payload) => {
    const answer = await fetch(`${cloudUrl}${path}`, {
      method,
      headers: {
        'Content-Type': 'application/json',
        Accept: 'application/json',
        Authorization: `Bearer ${body.token}`,
      },
      body: JSON.stringify(payload),
    });
    return answer.json();
  };
  return {
    post: (path, payload) => send('POST', path, payload),
    put: (path, payload) => send('PUT', path, payload),
    async products() {
      return (await get('/v1/vendor/products')).products ?? [];
    },
    async customers() {
      const answer = await get('/v1/vendor/customers?per_page=1000');
      return Array.isArray(answer.customers) ? answer.customers : (answer.customers?.data ?? []);
    },
    async ledger(customerId) {
      return get(`/v1/vendor/customers/${customerId}/ledger`);
    },
    // Cash entries of the store whose reason contains `search`.
    async cashEntries(search) {
      const answer = await get(`/v1/vendor/transactions?search=${encodeURIComponent(search)}`);
      return answer.transactions?.data ?? [];
    },
    // Orders of the store; with a search text, those the cloud matches to it.
    async orders(search = '') {
      const answer = await get(
        `/v1/vendor/orders${search ? `?search=${encodeURIComponent(search)}` : ''}`,
      );
      if (Array.isArray(answer.orders?.data)) return answer.orders.data;
      if (Array.isArray(answer.orders)) return answer.orders;
      return answer.data ?? [];
    },
  };
}
