// The platform settings object in the cloud's answer: the answer's `settings` when it is an
// object, else the answer itself without its envelope fields.
export function settingsFromAnswer(body) {
  if (body?.settings && typeof body.settings === 'object') return body.settings;
  if (!body || typeof body !== 'object') return {};
  const { status: _status, message: _message, ...settings } = body;
  return settings;
}
