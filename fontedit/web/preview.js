// The previews of fontedit's page: the preview text drawn with the font at 1, 2 and 4 times
// its size, wrapped to the page's width, and on a 128 x 64 one-bit display as its firmware
// draws it, a text line a display line. They read the text as fontconv --sample does and draw
// what it draws, so that the same text gives the same pixels: a character the font lacks is
// an empty box, and is listed.
import { COLUMNS, ROWS, characterName } from "./font.js";
import { drawGlyphInto } from "./draw.js";

const $ = (id) => document.getElementById(id);

const DISPLAY_WIDTH = 128;
const DISPLAY_HEIGHT = 64;
const DISPLAY_COLUMNS = DISPLAY_WIDTH / COLUMNS;
// Lines of the display: one under the other, 12 rows each, or one to each 16 rows, two of
// the display's 8-row pages, where the firmware writes a glyph whole into pages.
const DISPLAY_LAYOUTS = { rows: 12, pages: 16 };

// The text as lines of characters, each { code, text }: Enter and \n (a backslash and an n)
// start a line, \\ is a backslash and \xNN is the byte NN itself. Character b shows the glyph
// of code b - 48 and is named as the chart names it; one past a byte has no code (-1) and is
// named as typed. A backslash before anything else is drawn as it is.
function previewLines(text) {
  const lines = [[]];
  for (let at = 0; at < text.length;) {
    let value;
    if (text[at] === "\n" || text.startsWith("\\n", at)) {
      at += text[at] === "\n" ? 1 : 2;
      lines.push([]);
      continue;
    }
    if (text.startsWith("\\\\", at)) {
      value = 92;
      at += 2;
    } else if (/^\\x[0-9a-fA-F]{2}$/.test(text.slice(at, at + 4))) {
      value = parseInt(text.slice(at + 2, at + 4), 16);
      at += 4;
    } else {
      value = text.codePointAt(at);
      at += value > 0xffff ? 2 : 1;
    }
    const code = value > 255 ? -1 : (value - 48) & 255;
    const name = code < 0 ? String.fromCodePoint(value) : characterName(code);
    lines[lines.length - 1].push({ code, text: name });
  }
  return lines;
}

// As fontconv draws one: the outline of columns 1 to 6 and rows 1 to 10 of the cell.
function drawEmptyBox(context, left, top, scale) {
  context.fillRect(left + scale, top + scale, 6 * scale, scale);
  context.fillRect(left + scale, top + 10 * scale, 6 * scale, scale);
  context.fillRect(left + scale, top + 2 * scale, scale, 8 * scale);
  context.fillRect(left + 6 * scale, top + 2 * scale, scale, 8 * scale);
}

function drawCharacter(font, context, character, left, top, scale, on) {
  const rows = character.code < 0 ? null : font.rowsOf(character.code);
  if (rows) return drawGlyphInto(context, rows, left, top, scale, on);
  context.fillStyle = on;
  drawEmptyBox(context, left, top, scale);
}

// Each scale's lines cut to as many characters as its box is wide, so that none runs off
// the page.
function drawScaledPreviews(font, lines) {
  const width = $("previews").clientWidth;
  for (const scale of [1, 2, 4]) {
    const canvas = $("preview-" + scale);
    const cell = COLUMNS * scale;
    const fit = Math.max(1, Math.floor((width - 2) / cell)); // 2: the canvas's border
    const shown = [];
    for (const line of lines) {
      if (line.length === 0) shown.push(line);
      for (let at = 0; at < line.length; at += fit) shown.push(line.slice(at, at + fit));
    }
    const longest = Math.max(1, ...shown.map((line) => line.length));
    canvas.width = longest * cell;
    canvas.height = shown.length * ROWS * scale;
    const context = canvas.getContext("2d");
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    shown.forEach((line, y) => line.forEach((character, x) =>
      drawCharacter(font, context, character, x * cell, y * ROWS * scale, scale, "#000000")));
  }
}

// The display, a canvas pixel a display pixel; what does not fit is said under it.
function drawDisplay(font, lines) {
  const pitch = DISPLAY_LAYOUTS[$("display-layout").value] ?? DISPLAY_LAYOUTS.rows;
  const fit = Math.floor(DISPLAY_HEIGHT / pitch);
  const context = $("display").getContext("2d");
  context.fillStyle = "#061018";
  context.fillRect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);
  const cut = [];
  lines.slice(0, fit).forEach((line, y) => {
    line.slice(0, DISPLAY_COLUMNS).forEach((character, x) =>
      drawCharacter(font, context, character, x * COLUMNS, y * pitch, 1, "#9fe8ff"));
    const past = line.length - DISPLAY_COLUMNS;
    if (past > 0) {
      cut.push(`${plural(past, "character")} past the ${DISPLAY_COLUMNS}th of line ${y + 1}`);
    }
  });
  if (lines.length > fit) {
    cut.push(lines.length === fit + 1 ? `line ${fit + 1}` : `lines ${fit + 1} to ${lines.length}`);
  }
  const note = $("display-overflow");
  note.textContent = cut.length ? "Not on the display: " + cut.join("; ") + "." : "";
  note.hidden = cut.length === 0;
}

function plural(n, word) {
  return n + " " + word + (n === 1 ? "" : "s");
}

function listMissing(font, lines) {
  const missing = [];
  for (const line of lines) {
    for (const character of line) {
      const lacking = character.code < 0 || !font.rowsOf(character.code);
      if (lacking && !missing.includes(character.text)) missing.push(character.text);
    }
  }
  const note = $("preview-missing");
  note.textContent = missing.length
    ? "Not in the font, drawn as an empty box: " + missing.join(" ") : "";
  note.hidden = missing.length === 0;
}

export function drawPreviews(font) {
  const lines = previewLines($("preview-text").value);
  drawScaledPreviews(font, lines);
  drawDisplay(font, lines);
  listMissing(font, lines);
}
