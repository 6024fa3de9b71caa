// fontconv's TrueType font through LVGL's converter (lv_font_conv, pinned in the lockfile),
// as LVGL's users take a font today: converted at 12 px, 1 bit a pixel, into LVGL's C
// source, every glyph of that source, found through its own character map, must be the
// font's glyph pixel for pixel in the 8 x 12 cell, 8 pixels wide. The bitmaps are left
// uncompressed, so that the test reads them as LVGL stores them. FONTCONV and SAMPLE_FONT
// come from the environment. It exits 77 (skipped) without lv_font_conv or where fontconv
// writes no .ttf, and skips a font that is not installed.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { skip } from "./chromium.mjs";
import { ASCENT, ROWS, convert, pixel, proofFonts, run, whyNotWritten } from "./proof_fonts.mjs";

if (!process.env.SAMPLE_FONT) throw new Error("the environment has no SAMPLE_FONT");
if (!process.env.FONTCONV) skip("fontconv is not built (it needs libpng, FreeType and zlib)");
const notWritten = whyNotWritten("ttf");
if (notWritten) skip(notWritten);
const converter = path.join(path.dirname(fileURLToPath(import.meta.url)),
  "node_modules", ".bin", "lv_font_conv");
if (!fs.existsSync(converter)) skip("lv_font_conv is not installed: run npm ci in tests/browser");

// The characters as lv_font_conv's ranges: "0x30-0x39,0x41-0x5a".
function ranges(characters) {
  const points = characters.map((c) => c.charCodeAt(0));
  const spans = [];
  for (const point of points) {
    const last = spans[spans.length - 1];
    if (last && last[1] + 1 === point) last[1] = point;
    else spans.push([point, point]);
  }
  const hex = (n) => "0x" + n.toString(16);
  return spans.map(([a, b]) => (a === b ? hex(a) : `${hex(a)}-${hex(b)}`)).join(",");
}

const numbers = (text) => text.split(",").map((n) => n.trim()).filter((n) => n).map(Number);

// LVGL's C source of a font, read back: its glyph descriptions, its bitmap bytes, and a
// lookup from a code point to a glyph description, as LVGL's four kinds of character map
// resolve it.
function parseLvglSource(text) {
  // Each glyph's comment names its character, which may be a brace.
  const source = text.replace(/\/\*.*?\*\//g, "");
  const arrays = {};
  for (const [, name, body] of source.matchAll(/ (\w+)\[\] = \{([^}]*)\};/g))
    arrays[name] = body;
  const bitmap = numbers(arrays.glyph_bitmap);
  const glyphs = [...source.matchAll(/\{\.bitmap_index = (\d+), \.adv_w = (\d+), \.box_w = (\d+), \.box_h = (\d+), \.ofs_x = (-?\d+), \.ofs_y = (-?\d+)\}/g)]
    .map((m) => { const [index, advance, width, height, x, y] = m.slice(1).map(Number);
      return { index, advance, width, height, x, y }; });
  const maps = [...source.matchAll(/\.range_start = (\d+), \.range_length = (\d+), \.glyph_id_start = (\d+),\s*\.unicode_list = (\w+), \.glyph_id_ofs_list = (\w+), \.list_length = (\d+), \.type = LV_FONT_FMT_TXT_CMAP_(\w+)/g)]
    .map((m) => ({ start: Number(m[1]), length: Number(m[2]), first: Number(m[3]),
      points: m[4] === "NULL" ? null : numbers(arrays[m[4]]),
      offsets: m[5] === "NULL" ? null : numbers(arrays[m[5]]), type: m[7] }));
  const lookup = (point) => {
    for (const map of maps) {
      const delta = point - map.start;
      if (delta < 0 || delta >= map.length) continue;
      let at = delta;
      if (map.type.startsWith("SPARSE")) at = map.points.indexOf(delta);
      if (at < 0) continue;
      return glyphs[map.first + (map.type.endsWith("FULL") ? map.offsets[at] : at)];
    }
    return undefined;
  };
  return { bitmap, lookup };
}

// The glyph's 12 rows of 8 pixels as LVGL draws it in the cell: its box's bits, packed
// without a break between rows, placed by its offsets from the origin on the baseline.
function cellOf(bitmap, glyph) {
  const rows = Array.from({ length: ROWS }, () => Array(8).fill(false));
  const outside = [];
  for (let by = 0; by < glyph.height; by++) {
    for (let bx = 0; bx < glyph.width; bx++) {
      const bit = by * glyph.width + bx;
      if (!((bitmap[glyph.index + (bit >> 3)] >> (7 - (bit & 7))) & 1)) continue;
      const x = glyph.x + bx, y = ASCENT - glyph.y - glyph.height + by;
      if (x >= 0 && x < 8 && y >= 0 && y < ROWS) rows[y][x] = true;
      else outside.push(`${x},${y}`);
    }
  }
  return { rows, outside };
}

const draw = (rows) => rows.map((row) => row.map((on) => (on ? "X" : ".")).join("")).join("\n");

for (const font of proofFonts()) {
  test(`${font.name} in TrueType comes out of lv_font_conv glyph for glyph`, (t) => {
    if (font.why) return t.skip(font.why);
    const folder = convert(font, "font.ttf");
    const conversion = run(folder, process.execPath, [converter, "--font", "font.ttf",
      "-r", ranges(font.glyphs.map((g) => g.character)), "--size", "12", "--bpp", "1",
      "--format", "lvgl", "--no-compress", "-o", "font.c"]);
    assert.equal(conversion.status, 0, conversion.out + conversion.err);
    const { bitmap, lookup } = parseLvglSource(fs.readFileSync(path.join(folder, "font.c"), "utf8"));
    fs.rmSync(folder, { recursive: true });
    for (const glyph of font.glyphs) {
      const name = `${JSON.stringify(glyph.character)} (code ${glyph.code})`;
      const found = lookup(glyph.character.charCodeAt(0));
      assert.ok(found, `${name} is not in lv_font_conv's character map`);
      assert.equal(found.advance, 8 * 16, `${name}: advance in 1/16 pixels`);
      const { rows, outside } = cellOf(bitmap, found);
      assert.deepEqual(outside, [], `${name}: pixels outside the cell`);
      const want = Array.from({ length: ROWS }, (_, y) =>
        Array.from({ length: 8 }, (_, x) => pixel(glyph.rows, x, y)));
      assert.equal(draw(rows), draw(want), name);
    }
  });
}
