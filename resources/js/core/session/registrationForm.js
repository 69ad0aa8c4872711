// The company registration form: its fields, the currency choices and the checks made on the
// device before anything is sent.
export const CURRENCY_OPTIONS = [
  { value: '₹', label: '₹ (INR)' },
  { value: '$', label: '$ (USD)' },
  { value: '€', label: '€ (EUR)' },
  { value: '£', label: '£ (GBP)' },
  { value: '৳', label: '৳ (BDT)' },
  { value: 'AED', label: 'AED' },
  { value: 'SAR', label: 'SAR' },
];

export const EMPTY_REGISTRATION = {
  company_name: '',
  name: '',
  email: '',
  phone: '',
  currency: '₹',
  address: '',
  password: '',
  password_confirmation: '',
};

export const PASSWORD_TOO_SHORT_TEXT = 'Password must be at least 6 characters long.';
export const PASSWORDS_DIFFER_TEXT = 'Passwords do not match.';
const MIN_PASSWORD_LENGTH = 6;

// The first local problem with the form, or null when it may be sent.
export function registrationProblem(form) {
  if ((form.password ?? '').length < MIN_PASSWORD_LENGTH) return PASSWORD_TOO_SHORT_TEXT;
  if (form.password !== form.password_confirmation) return PASSWORDS_DIFFER_TEXT;
  return null;
}
