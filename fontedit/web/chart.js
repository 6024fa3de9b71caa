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

// onSelect(code): a cell was chosen; onRange(from, to): the codes from one cell to another,
// from the selected one by Shift+click, or those a drag went across.
export function buildChart(onSelect, onRange) {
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
  let order = "code";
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
function arrange(order) {
  const chart = $("chart");
  chart.dataset.order = order;
  const shift = order === "character" ? 208 : 0;
  for (let i = 0; i < CODES; i++) chart.append(cells[(i + shift) & 255]);
  $("chart-area").setAttribute("aria-label", "The font by " +
    (order === "character" ? "character" : "character code"));
}

function chooseOrder() {
  const order = $("chart-by-character").checked ? "character" : "code";
  try {
    localStorage.setItem(ORDER_KEY, order);
  } catch {}
  arrange(order);
  showCell(Number($("chart").querySelector(".selected")?.dataset.code ?? 0));
}

export function showCell(code) {
  cells[code].scrollIntoView({ block: "nearest" });
}

// range: { from, to } or null.
export function drawChart(font, selected, range) {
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
