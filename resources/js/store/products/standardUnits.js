// The standard units of measure the product form offers, in groups, with Bengali names beside
// the English ones. Any other text is a custom unit, stored and shown as typed.

const unit = (value, label) => ({ value, label });

export const standardUnitGroups = [
  {
    label: 'Pieces & Count (গণনা)',
    units: [
      unit('Pcs', 'Pcs - Pieces (পিস)'),
      unit('Nos', 'Nos - Numbers (সংখ্যা)'),
      unit('Units', 'Units - Single Units'),
      unit('Dozen', 'Dozen - 12 Pcs (ডজন)'),
      unit('Pair', 'Pair - 2 Pcs (জোড়া)'),
      unit('Set', 'Set - Set (সেট)'),
      unit('Pack', 'Pack / Pkt - Packet (প্যাকেট)'),
      unit('Box', 'Box - Carton Box (বাক্স)'),
      unit('Carton', 'Carton - Master Carton (কার্টন)'),
      unit('Bundle', 'Bundle - Bundle (বান্ডিল)'),
      unit('Roll', 'Roll - Spool / Roll (রোল)'),
      unit('Strip', 'Strip - Medicine Strip (পাতা / স্ট্রিপ)'),
      unit('Book', 'Book - Bound Book (বই)'),
      unit('Ream', 'Ream - Paper Ream (রিম)'),
    ],
  },
  {
    label: 'Weight & Mass (ওজন)',
    units: [
      unit('Kg', 'Kg - Kilogram (কেজি)'),
      unit('Gm', 'Gm - Gram (গ্রাম)'),
      unit('Mg', 'Mg - Milligram (মিলিগ্রাম)'),
      unit('Quintal', 'Quintal - 100 Kg (কুইন্টাল)'),
      unit('Ton', 'Ton - Metric Ton (টন)'),
      unit('Lbs', 'Lbs - Pound (পাউন্ড)'),
      unit('Ounce', 'Ounce - Oz (আউন্স)'),
    ],
  },
  {
    label: 'Volume & Liquid (তরল ও আয়তন)',
    units: [
      unit('Ltr', 'Ltr - Liter (লিটার)'),
      unit('Ml', 'Ml - Milliliter (মিলি)'),
      unit('Bottle', 'Bottle - Btl (বোতল)'),
      unit('Can', 'Can - Tin Can (ক্যান)'),
      unit('Gallon', 'Gallon - Gal (গ্যালন)'),
      unit('Barrel', 'Barrel - Brl (ব্যারেল)'),
    ],
  },
  {
    label: 'Length & Area (দৈর্ঘ্য ও ক্ষেত্রফল)',
    units: [
      unit('Mtr', 'Mtr - Meter (মিটার)'),
      unit('Cm', 'Cm - Centimeter (সেমি)'),
      unit('Mm', 'Mm - Millimeter (মিমি)'),
      unit('Inch', 'Inch - In (ইঞ্চি)'),
      unit('Ft', 'Ft - Feet / Foot (ফুট)'),
      unit('Yard', 'Yard - গজ (গজ / ইয়ার্ড)'),
      unit('Sq Ft', 'Sq Ft - Square Feet (বর্গফুট)'),
      unit('Sq Mtr', 'Sq Mtr - Square Meter (বর্গমিটার)'),
    ],
  },
  {
    label: 'Bags & Packaging (বস্তা ও পাত্র)',
    units: [
      unit('Bag', 'Bag - ব্যাগ / থলে (ব্যাগ)'),
      unit('Sack', 'Sack - Heavy Sack (বস্তা)'),
      unit('Pouch', 'Pouch - Poly Pouch (পাউচ)'),
      unit('Jar', 'Jar - Glass / Plastic Jar (জার)'),
      unit('Tin', 'Tin - Sealed Tin (টিন)'),
      unit('Drum', 'Drum - Metal / Plastic Drum (ড্রাম)'),
      unit('Bucket', 'Bucket - Pail / Bucket (বালতি)'),
      unit('Tube', 'Tube - Paste Tube (টিউব)'),
    ],
  },
];

// Every standard unit, in catalogue order.
export const standardUnits = standardUnitGroups.flatMap((group) => group.units);

export const DEFAULT_UNIT = 'Pcs';

// The catalogue value that equals `text` ignoring letter case, or null for a custom unit.
export function standardUnitValue(text) {
  const wanted = String(text ?? '').toLowerCase();
  return standardUnits.find((u) => u.value.toLowerCase() === wanted)?.value ?? null;
}

export function isStandardUnit(text) {
  return standardUnitValue(text) !== null;
}
