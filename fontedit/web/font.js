// The font of fontedit's page: the bytes of its records, 13 each (the code, then 12 rows, bit 7
// the leftmost pixel), in the file's order, which is what a save sends. Nothing here touches
// the page or the server: an edit takes a Font and gives a new one, or the reason it changes
// nothing, and never changes the bytes it was given.

export const RECORD = 13;
export const ROWS = 12;
export const COLUMNS = 8;
export const CODES = 256;

export class Font {
  // bytes: whole records; the Font keeps them, and no one changes them after.
  constructor(bytes = new Uint8Array(0)) {
    if (bytes.length % RECORD !== 0) throw new RangeError("not whole records of " + RECORD + " bytes");
    this.bytes = bytes;
    this.first = new Int32Array(CODES).fill(-1); // the first record of each code, -1 if none
    this.count = new Int32Array(CODES); // how many records have the code
    for (let i = 0; i < bytes.length; i += RECORD) {
      const code = bytes[i];
      if (this.first[code] < 0) this.first[code] = i / RECORD;
      this.count[code]++;
    }
  }

  get recordCount() {
    return this.bytes.length / RECORD;
  }

  codeOf(record) {
    return this.bytes[record * RECORD];
  }

  // The rows of the code's glyph, its first record; null if it has none. Read only.
  rowsOf(code) {
    const i = this.first[code];
    return i < 0 ? null : this.bytes.subarray(i * RECORD + 1, i * RECORD + RECORD);
  }

  equals(other) {
    const a = this.bytes, b = other.bytes;
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // The next code after code, in direction +1 or -1 and round the end, that has a glyph; code
  // itself if it is the only one, -1 if none has.
  nextWithGlyph(code, direction) {
    for (let k = 1; k <= CODES; k++) {
      const next = (((code + direction * k) % CODES) + CODES) % CODES;
      if (this.first[next] >= 0) return next;
    }
    return -1;
  }
}

export function pixel(rows, x, y) {
  return (rows[y] >> (7 - x)) & 1;
}

// The header line's character, code + 48, as the chart shows it.
export function characterName(code) {
  const byte = (code + 48) & 255;
  if (byte < 0x21 || (byte >= 0x7f && byte < 0xa1) || byte === 0xad) {
    return byte === 0x20 ? "' '" : "\\x" + byte.toString(16).padStart(2, "0");
  }
  return String.fromCharCode(byte);
}

// edit(rows) changes the rows of code's glyph in place, on a copy of the font's bytes.
function editRows(font, code, edit) {
  const i = font.first[code];
  if (i < 0) return { reason: "Code " + code + " has no glyph; drawing on it or Add makes one." };
  const bytes = font.bytes.slice();
  edit(bytes.subarray(i * RECORD + 1, i * RECORD + RECORD));
  return { font: new Font(bytes) };
}

// A new record of code goes before the first record of a higher code, so that a font in code
// order stays so.
function insertRecord(font, code, rows) {
  const bytes = font.bytes;
  let at = font.recordCount;
  for (let i = 0; i < font.recordCount; i++) {
    if (bytes[i * RECORD] > code) { at = i; break; }
  }
  const grown = new Uint8Array(bytes.length + RECORD);
  grown.set(bytes.subarray(0, at * RECORD), 0);
  grown[at * RECORD] = code;
  grown.set(rows, at * RECORD + 1);
  grown.set(bytes.subarray(at * RECORD), at * RECORD + RECORD);
  return { font: new Font(grown) };
}

export function addGlyph(font, code) {
  if (font.first[code] >= 0) return { reason: "Code " + code + " has a glyph already." };
  return insertRecord(font, code, new Uint8Array(ROWS));
}

export function deleteGlyph(font, code) {
  const i = font.first[code];
  if (i < 0) return { reason: "Code " + code + " has no glyph to delete." };
  const bytes = font.bytes;
  const shrunk = new Uint8Array(bytes.length - RECORD);
  shrunk.set(bytes.subarray(0, i * RECORD), 0);
  shrunk.set(bytes.subarray((i + 1) * RECORD), i * RECORD);
  return { font: new Font(shrunk) };
}

// rows onto the glyph of code, which it adds if the code has none.
export function pasteGlyph(font, code, rows) {
  if (font.first[code] < 0) return insertRecord(font, code, rows);
  return editRows(font, code, (r) => r.set(rows));
}

// The pixel (x, y) of code's glyph set to value. The first pixel set on a code without a glyph
// adds the glyph with it; clearing one there has nothing to clear.
export function setPixel(font, code, x, y, value) {
  const rows = font.rowsOf(code);
  const bit = 0x80 >> x;
  if (!rows) {
    if (!value) return { reason: "Code " + code + " has no glyph to clear." };
    const added = new Uint8Array(ROWS);
    added[y] = bit;
    return insertRecord(font, code, added);
  }
  if (pixel(rows, x, y) === value) return { reason: "The pixel is " + (value ? "set" : "clear") + " already." };
  return editRows(font, code, (r) => { r[y] = value ? r[y] | bit : r[y] & ~bit; });
}
