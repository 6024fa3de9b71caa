// The previews of fontedit's page: the preview text drawn with the font at 1, 2 and 4 times
// its size, wrapped to the page's width, and on a 128 x 64 one-bit display as its firmware
// draws it, a text line a display line. They read the text as fontconv --sample does and draw
// what it draws, so that the same text gives the same pixels: a character the font lacks is
// an empty box, and is listed. With proportional widths on, each glyph takes the width that
// fontconv --advance=ink gives it.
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

// fontconv's --advance=ink, whose default advance of a glyph without pixels this is.
const INK_SPACE = 4;

// Where a character's drawing starts in its cell and how far it moves the pen: the full
// cell, or under ink its inked columns from the first and one more, a glyph without pixels
// INK_SPACE; a missing character's box takes the full cell either way.
function penOf(font, character, ink) {
  const rows = character.code < 0 ? null : font.rowsOf(character.code);
  const inked = rows ? rows.reduce((all, row) => all | row, 0) : 0;
  if (!ink || !rows) return { rows, left: 0, advance: COLUMNS };
  if (!inked) return { rows, left: 0, advance: INK_SPACE };
  const left = Math.clz32(inked) - 24; // bit 7 of a row is column 0
  const right = 7 - (31 - Math.clz32(inked & -inked));
  return { rows, left, advance: right - left + 2 };
}

// Each line as its characters placed: { character, pen, x }, x in font pixels.
function placed(font, lines) {
  const ink = $("preview-ink").checked;
  return lines.map((line) => {
    let x = 0;
    return line.map((character) => {
      const pen = penOf(font, character, ink);
      const at = { character, pen, x };
      x += pen.advance;
      return at;
    });
  });
}

function widthOf(line) {
  const last = line[line.length - 1];
  return last ? last.x + last.pen.advance : 0;
}

function drawCharacter(context, { pen }, left, top, scale, on) {
  if (pen.rows) {
    const rows = pen.rows.map((row) => (row << pen.left) & 255);
    return drawGlyphInto(context, rows, left, top, scale, on);
  }
  context.fillStyle = on;
  drawEmptyBox(context, left, top, scale);
}

// Each scale's lines cut where its box ends, at least a character a line, so that none runs
// off the page.
function drawScaledPreviews(lines) {
  const width = $("previews").clientWidth;
  for (const scale of [1, 2, 4]) {
    const canvas = $("preview-" + scale);
    const fit = Math.floor((width - 2) / scale); // 2: the canvas's border
    const shown = [];
    for (const line of lines) {
      if (line.length === 0) shown.push(line);
      let start = 0;
      line.forEach((at, i) => {
        if (i > start && at.x + at.pen.advance - line[start].x > fit) {
          shown.push(line.slice(start, i));
          start = i;
        }
      });
      if (line.length > 0) shown.push(line.slice(start));
    }
    // An empty text still shows a cell's width.
    const widest = Math.max(0, ...shown.map((line) => widthOf(line) - (line[0]?.x ?? 0))) ||
      COLUMNS;
    canvas.width = widest * scale;
    canvas.height = shown.length * ROWS * scale;
    const context = canvas.getContext("2d");
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    shown.forEach((line, y) => line.forEach((at) =>
      drawCharacter(context, at, (at.x - line[0].x) * scale, y * ROWS * scale, scale,
        "#000000")));
  }
}

// The display, a canvas pixel a display pixel; what does not fit is said under it.
function drawDisplay(lines) {
  const pitch = DISPLAY_LAYOUTS[$("display-layout").value] ?? DISPLAY_LAYOUTS.rows;
  const fit = Math.floor(DISPLAY_HEIGHT / pitch);
  const context = $("display").getContext("2d");
  context.fillStyle = "#061018";
  context.fillRect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);
  const cut = [];
  lines.slice(0, fit).forEach((line, y) => {
    const seen = line.filter((at) => at.x + at.pen.advance <= DISPLAY_WIDTH);
    seen.forEach((at) => drawCharacter(context, at, at.x, y * pitch, 1, "#9fe8ff"));
    const past = line.length - seen.length;
    if (past > 0) {
      cut.push(`${plural(past, "character")} past the ` +
        (seen.length === DISPLAY_COLUMNS && widthOf(seen) === DISPLAY_WIDTH
          ? `${DISPLAY_COLUMNS}th of line ${y + 1}` : `display's edge on line ${y + 1}`));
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
  const laid = placed(font, lines);
  drawScaledPreviews(laid);
  drawDisplay(laid);
  listMissing(font, lines);
}
