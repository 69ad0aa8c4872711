// The parts of an axios request config that the local API emulator reads.

const PARSE_ORIGIN = 'http://offline.invalid';

function parseBody(data) {
  if (data === undefined || data === null || data === '') return {};
  if (typeof data !== 'string') return data;
  try {
    const parsed = JSON.parse(data);
    return parsed !== null && typeof parsed === 'object' ? parsed : {};
  } catch {
    return {};
  }
}

export function parseRequest(config = {}) {
  const url = new URL(config.url ?? '', PARSE_ORIGIN);
  const params = config.params ?? {};
  return {
    method: (config.method || 'get').toLowerCase(),
    path: url.pathname,
    body: parseBody(config.data),
    // The query string wins over the separate parameter object.
    query(name) {
      if (url.searchParams.has(name)) return url.searchParams.get(name);
      return params[name] ?? null;
    },
  };
}

// The path segment after `/<collection>/`, up to the next slash; null when there is none.
export function segmentAfter(path, collection) {
  const marker = `/${collection}/`;
  const at = path.indexOf(marker);
  if (at < 0) return null;
  const segment = path.slice(at + marker.length).split(/[/?]/)[0];
  if (segment === '') return null;
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

export function todayUtc() {
  return new Date().toISOString().slice(0, 10);
}

export function localTimeHm() {
  return new Date().toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
}
