// Reading store record fields into form values: the cloud sends texts and flags, an older or
// locally merged record may hold null, numbers or "1".

export function text(value) {
  return value === null || value === undefined ? '' : String(value);
}

export function flag(value) {
  return value === true || value === 1 || value === '1' || value === 'true';
}
