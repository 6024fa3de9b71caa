// The fonts that the outline and web font proofs convert with the real fontconv, each as
// fontconv's records of it: the sample font, the X11 Clean font (clR8x12, whose space and
// punctuation the sample lacks) and a random font of every printable ISO 8859-1 character,
// whose pixels touch at corners and enclose holes as no hand-drawn font does everywhere.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export const RECORD = 13;
export const ROWS = 12;
export const ASCENT = 9;

export function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "fontpack-proof-"));
}

export function run(folder, program, words) {
  const result = spawnSync(program, words, { cwd: folder, encoding: "latin1" });
  return { status: result.status, out: result.stdout, err: result.stderr };
}

export function fontconv(folder, words) {
  return run(folder, process.env.FONTCONV, words);
}

// Why fontconv cannot write files ending in .ENDING, from its own --help or, for a form that
// a build without its library lists but refuses, from its refusal of the sample font; null
// when it can.
export function whyNotWritten(ending) {
  const help = fontconv(os.tmpdir(), ["--help"]).out;
  const line = help.split("\n").find((l) => l.trim().split(/\s+/)[0] === ending);
  if (!line || !/^\s*\S+\s+(read, )?write\s/.test(line))
    return `fontconv writes no .${ending} (its --help lists it ${line ? "as read only" : "not at all"})`;
  const folder = scratch();
  const probe = fontconv(folder, [process.env.SAMPLE_FONT, "probe." + ending]);
  fs.rmSync(folder, { recursive: true });
  return probe.status !== 0 && /built without/.test(probe.err) ? probe.err.trim() : null;
}

// A font's records with the character that ISO 8859-1 gives each code (code plus 48, as a
// byte), for the glyphs whose character is printable.
function printableGlyphs(data) {
  const glyphs = [];
  for (let at = 0; at + RECORD <= data.length; at += RECORD) {
    const byte = (data[at] + 48) & 255;
    if ((byte >= 0x20 && byte < 0x7f) || byte >= 0xa0)
      glyphs.push({ code: data[at], character: String.fromCharCode(byte),
                    rows: [...data.subarray(at + 1, at + RECORD)] });
  }
  return glyphs.sort((a, b) => a.character.charCodeAt(0) - b.character.charCodeAt(0));
}

function imported(source) {
  const folder = scratch();
  const conversion = fontconv(folder, [source, "font.dat"]);
  assert.equal(conversion.status, 0, conversion.err);
  const data = fs.readFileSync(path.join(folder, "font.dat"));
  fs.rmSync(folder, { recursive: true });
  return data;
}

// A fixed sequence (mulberry32), so that a failure can be run again.
function randomBytes(seed, count) {
  const bytes = Buffer.alloc(count);
  for (let i = 0; i < count; i++) {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    bytes[i] = (t ^ (t >>> 14)) >>> 24;
  }
  return bytes;
}

function randomLatin1() {
  const records = [];
  const pixels = randomBytes(25, 256 * ROWS);
  for (let byte = 0x20; byte < 0x100; byte++) {
    if (byte >= 0x7f && byte < 0xa0) continue;
    const code = (byte - 48) & 255;
    records.push(Buffer.from([code]), pixels.subarray(code * ROWS, (code + 1) * ROWS));
  }
  return Buffer.concat(records);
}

// Each font as { name, data: its font.dat, glyphs: the printable ones in character order },
// or { name, why } where its source is not installed.
export function proofFonts() {
  const clean = "/usr/share/fonts/X11/misc/clR8x12.pcf.gz";
  const fonts = [{ name: "the sample font", data: imported(process.env.SAMPLE_FONT) }];
  if (fs.existsSync(clean)) fonts.push({ name: "clR8x12", data: imported(clean) });
  else fonts.push({ name: "clR8x12", why: clean + " is not installed (xfonts-base)" });
  fonts.push({ name: "a random Latin-1 font", data: randomLatin1() });
  for (const font of fonts) if (font.data) font.glyphs = printableGlyphs(font.data);
  return fonts;
}

// Every one of the 256 glyphs the same shade, a checkerboard: a font that packs tighter than
// a browser believes of a WOFF2 file, unless fontconv's writer makes up for it.
export function oneShadeFont() {
  const records = [];
  for (let code = 0; code < 256; code++)
    records.push(Buffer.from([code]),
                 Buffer.from(Array.from({ length: ROWS }, (_, row) => (row % 2 ? 0x55 : 0xaa))));
  const data = Buffer.concat(records);
  return { name: "one shade in every glyph", data, glyphs: printableGlyphs(data) };
}

// FILE written by fontconv from the font's records, in a fresh folder; the folder's path.
export function convert(font, file, words = []) {
  const folder = scratch();
  fs.writeFileSync(path.join(folder, "font.dat"), font.data);
  const conversion = fontconv(folder, [...words, "font.dat", file]);
  assert.equal(conversion.status, 0, `${font.name} to ${file}: ${conversion.err}`);
  return folder;
}

export function pixel(rows, x, y) {
  return ((rows[y] >> (7 - x)) & 1) === 1;
}
