// A list out of a cloud (or device) answer: missing means empty; an answer that says "error"
// is a failure.
export function listOf(response, key) {
  if (response.data?.status === 'error') throw new Error(response.data.message || 'Refused');
  const list = response.data?.[key];
  return Array.isArray(list) ? list : [];
}
