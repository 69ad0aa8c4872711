// The parts of an axios request config that the local API emulator reads.
import { OFFLINE_MESSAGE } from '../../api/cloudAnswers.js';
import { isClientRef, withoutClientRef } from '../../api/clientRef.js';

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

// `body` is the request body without its client reference; `clientRef` is that reference (null
// when the body carries none), which a queued write keeps as its own id.
export function parseRequest(config = {}) {
  const url = new URL(config.url ?? '', PARSE_ORIGIN);
  const params = config.params ?? {};
  const body = parseBody(config.data);
  return {
    method: (config.method || 'get').toLowerCase(),
    path: url.pathname,
    body: withoutClientRef(body),
    clientRef: isClientRef(body.client_ref) ? body.client_ref : null,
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

// Thrown for a write no rule handles: answered like an unreachable cloud, never as a success.
export class NoLocalRule extends Error {
  constructor() {
    super(OFFLINE_MESSAGE);
    this.offlineAnswer = true;
  }
}
