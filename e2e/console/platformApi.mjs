// Direct calls to vesk-cloud, to read what the console changed.

export async function signInToCloud(cloudUrl, { email, password }) {
  const res = await fetch(`${cloudUrl}/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ email, password }),
  });
  return { status: res.status, body: await res.json() };
}

// {get(path, params), status} for a signed-in user; throws when the sign-in is refused.
export async function cloudApi(cloudUrl, credentials) {
  const { body } = await signInToCloud(cloudUrl, credentials);
  if (!body.token) throw new Error(`cloud sign-in failed: ${JSON.stringify(body)}`);
  const request = async (method, path, { params, data } = {}) => {
    const query = params ? `?${new URLSearchParams(params)}` : '';
    const res = await fetch(`${cloudUrl}${path}${query}`, {
      method,
      headers: {
        Accept: 'application/json',
        'Content-Type': 'application/json',
        Authorization: `Bearer ${body.token}`,
      },
      body: data === undefined ? undefined : JSON.stringify(data),
    });
    return { status: res.status, body: await res.json().catch(() => null) };
  };
  return {
    user: body.user,
    store: body.store,
    async get(path, params) {
      const answer = await request('GET', path, { params });
      if (answer.status !== 200)
        throw new Error(`GET ${path}: ${answer.status} ${JSON.stringify(answer.body)}`);
      return answer.body;
    },
    request,
  };
}
