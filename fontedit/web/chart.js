// The chart of fontedit's page: a cell for each of the 256 codes, by code or by character,
// each showing its glyph small, the selected one marked, and the range of codes chosen with
// Shift+click or a drag across the cells.
import { CODES, COLUMNS, ROWS, characterName } from "./font.js";
import { drawGlyphInto } from "./draw.js";

const $ = (id) => document.getElementById(id);
const ORDER_KEY = "fontedit.chartOrder";

// The cells by code, whatever order they are shown in, and the rows each shows, so that only
// a cell whose glyph changed is drawn again and a toggle costs one cell.
const cells = [];
const shown = new Array(CODES).fill(null);
// The grid's rows of 16 cells, which the layout sees through (display: contents).
const rows = [];
const PER_ROW = 16;
let order = "code";
let selectedCode = -1;

// Where a code is in the order shown, and the code shown at a place.
const shift = () => (order === "character" ? 208 : 0);
const placeOf = (code) => (code - shift()) & 255;
const codeAt = (place) => (place + shift()) & 255;

// Arrows move the selection over the chart as shown, wrapping round; Enter goes to the glyph.
const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -PER_ROW, ArrowDown: PER_ROW,
                Home: "home", End: "end" };

// onSelect(code): a cell was chosen; onEnter(): Enter on a cell; onRange(from, to): the codes
// from one cell to another, from the selected one by Shift+click, or those a drag went across.
export function buildChart(onSelect, onEnter, onRange) {
  // A drag's first cell, and whether it went across others: then its click selects nothing.
  let dragFrom = null, dragged = false;
  document.addEventListener("pointerup", () => { dragFrom = null; });
  for (let code = 0; code < CODES; code++) {
    const cell = document.createElement("button");
    cell.dataset.code = String(code);
    cell.setAttribute("role", "gridcell");
    cell.tabIndex = -1;
    const label = document.createElement("span");
    label.textContent = code + " " + characterName(code);
    const canvas = document.createElement("canvas");
    canvas.width = COLUMNS;
    canvas.height = ROWS;
    cell.append(label, canvas);
    cell.setAttribute("aria-selected", "false");
    cell.addEventListener("click", (event) => {
      if (event.shiftKey) onRange(null, code);
      else if (!dragged) onSelect(code);
      dragged = false;
    });
    cell.addEventListener("pointerdown", (event) => {
      dragged = false;
      if (event.button === 0 && !event.shiftKey) dragFrom = code;
    });
    cell.addEventListener("pointerenter", (event) => {
      if (dragFrom === null || !(event.buttons & 1)) return;
      dragged = true;
      onRange(dragFrom, code);
    });
    cells.push(cell);
  }
  for (let r = 0; r < CODES / PER_ROW; r++) {
    const row = document.createElement("div");
    row.setAttribute("role", "row");
    rows.push(row);
  }
  $("chart").append(...rows);
  $("chart").addEventListener("keydown", (event) => {
    const move = moves[event.key];
    if (event.key === "Enter") {
      event.preventDefault();
      return onEnter();
    }
    if (move === undefined || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    const place = placeOf(Number(event.target.closest("[data-code]")?.dataset.code ?? selectedCode));
    const next = move === "home" ? 0 : move === "end" ? CODES - 1 : (place + move + CODES) % CODES;
    onSelect(codeAt(next));
    cells[codeAt(next)].focus();
  });
  try {
    order = localStorage.getItem(ORDER_KEY) === "character" ? "character" : "code";
  } catch {} // storage refused: the order is not remembered
  $("chart-by-character").checked = order === "character";
  arrange(order);
  $("chart-by-character").addEventListener("change", chooseOrder);
}

// By code, as the file and the PNG chart have it, the character (code + 48) '0' first; or by
// character, as an ASCII table, the control characters, the space and the punctuation first
// (codes 208 to 255, then 0 to 207).
function arrange(chosen) {
  order = chosen;
  const chart = $("chart");
  chart.dataset.order = order;
  for (let i = 0; i < CODES; i++) rows[Math.floor(i / PER_ROW)].append(cells[codeAt(i)]);
  $("chart-area").setAttribute("aria-label", "The font by " +
    (order === "character" ? "character" : "character code"));
}

function chooseOrder() {
  const chosen = $("chart-by-character").checked ? "character" : "code";
  try {
    localStorage.setItem(ORDER_KEY, chosen);
  } catch {}
  arrange(chosen);
  if (selectedCode >= 0) showCell(selectedCode);
}

export function showCell(code) {
  cells[code].scrollIntoView({ block: "nearest" });
}

// The selected cell is the chart's one stop of Tab (a roving tabindex).
function markSelected(code) {
  if (code === selectedCode) return;
  if (selectedCode >= 0) cells[selectedCode].tabIndex = -1;
  selectedCode = code;
  cells[code].tabIndex = 0;
}

// range: { from, to } or null; its cells are selected, else the selected code's.
export function drawChart(font, selected, range) {
  markSelected(selected);
  for (let code = 0; code < CODES; code++) {
    const cell = cells[code];
    const rows = font.rowsOf(code);
    const count = font.count[code];
    cell.classList.toggle("missing", !rows);
    cell.classList.toggle("repeated", count > 1);
    const chosen = range ? code >= range.from && code <= range.to : code === selected;
    cell.classList.toggle("selected", code === selected);
    cell.classList.toggle("in-range", Boolean(range) && chosen);
    cell.setAttribute("aria-selected", String(chosen));
    cell.title = rows ? (count > 1 ? count + " glyphs have this code" : "") : "no glyph";
    const drawn = rows ? rows.join(",") : "";
    if (shown[code] === drawn) continue;
    shown[code] = drawn;
    const context = cell.lastChild.getContext("2d");
    context.clearRect(0, 0, COLUMNS, ROWS);
    if (rows) drawGlyphInto(context, rows, 0, 0, 1, "#1b1b1b");
  }
}
