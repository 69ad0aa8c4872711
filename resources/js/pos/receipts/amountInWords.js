// Rupee amounts in Indian numbering words (crore, lakh, thousand, hundred) for tax invoices.

const ONES = [
  '',
  'One',
  'Two',
  'Three',
  'Four',
  'Five',
  'Six',
  'Seven',
  'Eight',
  'Nine',
  'Ten',
  'Eleven',
  'Twelve',
  'Thirteen',
  'Fourteen',
  'Fifteen',
  'Sixteen',
  'Seventeen',
  'Eighteen',
  'Nineteen',
];
const TENS = ['', '', 'Twenty', 'Thirty', 'Forty', 'Fifty', 'Sixty', 'Seventy', 'Eighty', 'Ninety'];

// Words of 1..99.
function groupWords(n) {
  if (n < 20) return ONES[n];
  const unit = n % 10;
  return unit === 0 ? TENS[Math.floor(n / 10)] : `${TENS[Math.floor(n / 10)]} ${ONES[unit]}`;
}

// Words of a whole number above 0. The crore group takes every digit above the lakhs, so
// amounts of 100 crore and more are written in full instead of losing their leading digits.
function spell(n) {
  const parts = [];
  const crore = Math.floor(n / 1e7);
  if (crore > 0) parts.push(`${spell(crore)} Crore`);
  const groups = [
    [Math.floor(n / 1e5) % 100, 'Lakh'],
    [Math.floor(n / 1e3) % 100, 'Thousand'],
    [Math.floor(n / 100) % 10, 'Hundred'],
  ];
  for (const [value, word] of groups) {
    if (value > 0) parts.push(`${groupWords(value)} ${word}`);
  }
  const rest = n % 100;
  if (rest > 0) parts.push(parts.length > 0 ? `and ${groupWords(rest)}` : groupWords(rest));
  return parts.join(' ');
}

// Paise are dropped (the fraction goes towards minus infinity); negative or non-numeric
// amounts have no words.
export function amountInWords(amount) {
  const whole = Math.floor(Number(amount));
  if (!Number.isFinite(whole) || whole < 0) return '';
  if (whole === 0) return 'Zero Only';
  return `${spell(whole)} Only`;
}
