// The harness prints of the receipt tests and of the documentation's screenshots.

// [name, harness query, paper mm, right edge of the text block in mm, PNG, pdf options]
export const OUTPUTS = [
  ['58 mm roll', 'preset=58', 58, 48 - 1, 'receipt-58mm.png', {}],
  ['72 mm roll', 'preset=72', 72, 64 - 1.5, 'receipt-72mm.png', {}],
  ['80 mm roll', 'preset=80', 80, 72 - 2, 'receipt-80mm.png', {}],
  // Half an A4 sheet is an A5 sheet on its side.
  [
    'half-A4 invoice',
    'format=tally_half_a4',
    210,
    null,
    'invoice-half-a4.png',
    { format: 'A5', landscape: true },
  ],
];
