// How the front-end reads a failed cloud call. Three kinds, one rule everywhere (checkout, page
// writes, synchronisation):
// - unanswered: no answer, a time-out, a 5xx, 408, 429 or the relay's offline answer. The write
//   may or may not have reached the cloud; it is kept on the device and sent again later.
// - refused: any other 4xx. The cloud looked at the write and said no; the person sees the
//   cloud's message and nothing is kept as if offline.
// - unauthorised: 401. The session has ended; queued work stays for the next sign-in.

export const OFFLINE_MESSAGE = 'Cloud server unreachable (offline).';

// The relay's answer when the cloud cannot be reached; the local API emulator gives the same
// answer to a write it has no rule for.
export const OFFLINE_ANSWER = Object.freeze({
  status: 'error',
  offline: true,
  message: OFFLINE_MESSAGE,
});

const RETRY_LATER = new Set([408, 429]);

export function failureKind(error) {
  const status = error?.response?.status;
  if (!status) return 'unanswered';
  if (status === 401) return 'unauthorised';
  if (status >= 500 || RETRY_LATER.has(status) || error.response.data?.offline === true)
    return 'unanswered';
  if (status >= 400) return 'refused';
  return 'unanswered';
}

// The first message of the answer's `errors` (field -> list of messages), else its `message`,
// else `fallback`.
export function firstErrorMessage(body, fallback) {
  const errors = body?.errors;
  if (errors && typeof errors === 'object') {
    for (const messages of Object.values(errors)) {
      const first = Array.isArray(messages) ? messages[0] : messages;
      if (typeof first === 'string' && first) return first;
    }
  }
  if (typeof body?.message === 'string' && body.message) return body.message;
  return fallback;
}
