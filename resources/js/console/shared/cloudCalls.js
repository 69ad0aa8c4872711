// The console's two ways of calling the cloud. Console data lives only in the cloud: nothing is
// cached on the device and no write is queued, so every call ends in the cloud's answer or in a
// message saying why there is none.
//
//   const result = await readFromCloud(API.platformStores, { page: 1 });
//   if (!result.ok) showLine(result.message);       // refusal, no answer, or a device answer
//   const result = await writeToCloud({ method: 'put', url: API.platformStore(id), data });
//
// Both give {ok: true, data} with the answer body, or {ok: false, message} with the cloud's first
// error, else the error's own text (and `body`, the error answer's body, when there was one).
import apiClient from '../../core/api/apiClient.js';
import { firstErrorMessage, OFFLINE_MESSAGE } from '../../core/api/cloudAnswers.js';
import { reportCloudReach } from './cloudReach.js';

export const REFUSED_TEXT = 'The cloud refused this request.';

function answered(response) {
  reportCloudReach(true);
  if (response.data?.status === 'error')
    return { ok: false, message: firstErrorMessage(response.data, REFUSED_TEXT) };
  return { ok: true, data: response.data ?? {} };
}

// The cloud answered unless nothing came back or the relay gave its offline answer.
function failed(error) {
  reportCloudReach(Boolean(error?.response) && error.response.data?.offline !== true);
  if (!error?.response) return { ok: false, message: OFFLINE_MESSAGE };
  const body = error.response.data;
  return { ok: false, message: firstErrorMessage(body, error.message), body };
}

// A GET. While the terminal works offline the API client hands it to the local API emulator,
// whose answer holds no platform data: that counts as no answer from the cloud.
export async function readFromCloud(url, params) {
  try {
    const response = await apiClient.get(url, { params });
    if (response.answeredLocally) {
      reportCloudReach(false);
      return { ok: false, message: OFFLINE_MESSAGE };
    }
    return answered(response);
  } catch (error) {
    return failed(error);
  }
}

// A write, always sent to the cloud itself: the device cannot keep platform changes.
export async function writeToCloud({ method, url, data, params }) {
  try {
    return answered(await apiClient.request({ method, url, data, params, cloudOnly: true }));
  } catch (error) {
    return failed(error);
  }
}

// The console's write pattern: an optional confirm box, the call, and on failure an alert that
// starts with `failurePrefix` and ends with the cloud's reason. Resolves to the result.
export async function confirmAndWrite({ confirmText, request, failurePrefix }) {
  if (confirmText && !window.confirm(confirmText)) return { ok: false, cancelled: true };
  const result = await writeToCloud(request);
  if (!result.ok) window.alert(`${failurePrefix}${result.message}`);
  return result;
}
