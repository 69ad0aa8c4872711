// Polls `check` until it gives a truthy value, which it returns; throws naming `what` after
// `timeoutMs`. For states a page reaches without an event a test could wait on.
export async function waitFor(check, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}
