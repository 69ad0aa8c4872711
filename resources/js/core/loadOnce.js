// Something loaded on first use (a module, usually) and shared by every later call. A failed load
// is not kept: the next call tries again, so a file that could not be fetched once does not break
// the page for good.
export function loadOnce(load) {
  let loading = null;
  return () => {
    loading ??= load().catch((error) => {
      loading = null;
      throw error;
    });
    return loading;
  };
}
