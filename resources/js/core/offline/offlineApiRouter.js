// The local API emulator: answers the store's API calls from the browser-side store with bodies
// shaped like the cloud's. It does not catch its own failures; the offline transport turns them
// into error answers.
import { parseRequest } from './emulator/request.js';
import { rules } from './emulator/rules.js';

export async function offlineApiRouter(config) {
  const request = parseRequest(config);
  const rule = rules.find(
    ({ matches, methods }) =>
      matches(request.path) && (methods === null || methods.includes(request.method)),
  );
  return rule.answer(request);
}
