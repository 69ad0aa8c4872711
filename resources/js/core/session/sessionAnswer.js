// Reading the cloud's answer to a sign-in or registration.

// Raised when a sign-in call resolves without a session, as the local engine's catch-all answer
// does while the browser has no network. Nothing is stored in that case.
export class SignInRefused extends Error {
  constructor(message) {
    super(message);
    this.name = 'SignInRefused';
  }
}

export function sessionFromAnswer(body, fallbackMessage) {
  if (!body || typeof body !== 'object' || !body.token || !body.user) {
    const message =
      body && typeof body.message === 'string' && body.message ? body.message : fallbackMessage;
    throw new SignInRefused(message);
  }
  return { token: body.token, user: body.user, store: body.store ?? null };
}

export const LOGIN_FAILED_TEXT =
  'Cloud authentication failed. Please check credentials or network connection.';
export const REGISTRATION_FAILED_TEXT = 'Registration failed. Please check your information.';

export function loginErrorText(error) {
  const data = error?.response?.data;
  if (data?.message) return data.message;
  if (Array.isArray(data?.errors?.email) && data.errors.email[0]) return data.errors.email[0];
  if (error instanceof SignInRefused) return error.message;
  return LOGIN_FAILED_TEXT;
}

export function registrationErrorText(error) {
  const data = error?.response?.data;
  const errors = data?.errors;
  if (errors && typeof errors === 'object') {
    const firstField = Object.values(errors).find((list) =>
      Array.isArray(list) ? list.length : list,
    );
    if (firstField) return Array.isArray(firstField) ? String(firstField[0]) : String(firstField);
  }
  if (data?.message) return data.message;
  if (error instanceof SignInRefused) return error.message;
  return REGISTRATION_FAILED_TEXT;
}
