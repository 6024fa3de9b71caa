// fontedit's page: the font as a chart of its codes, the selected glyph large for drawing,
// the previews of typed text (preview.js), and the file's warnings; the font itself and the
// tools that change it are in font.js, loaded first.
"use strict";

const $ = (id) => document.getElementById(id);

function request(method, path, body, headers = {}) {
  return fetch(path, {
    method,
    body,
    cache: "no-store",
    headers: { "X-Fontedit-Token": token, ...headers },
  });
}

// --- drawing ------------------------------------------------------------------------

function drawGlyphInto(context, rows, left, top, scale, on) {
  context.fillStyle = on;
  for (let y = 0; y < ROWS; y++) {
    const r = rows[y];
    if (r === 0) continue;
    for (let x = 0; x < COLUMNS; x++) {
      if ((r >> (7 - x)) & 1) context.fillRect(left + x * scale, top + y * scale, scale, scale);
    }
  }
}

// Canvas pixels of the large glyph per font pixel: the most that fit in the width of
// #glyph-frame and in the height its max-height gives (the page's layout sets both); at
// least 8, for a grid that can still be drawn on.
let glyphCell = 40;

function fitGlyph() {
  const frame = $("glyph-frame");
  const height = parseFloat(getComputedStyle(frame).maxHeight) || 481;
  const cell = Math.max(8, Math.floor(Math.min((frame.clientWidth - 2) / COLUMNS,
                                               (height - 2) / ROWS)));
  const canvas = $("glyph");
  if (cell === glyphCell && canvas.width === COLUMNS * cell + 1) return;
  glyphCell = cell;
  canvas.width = COLUMNS * cell + 1;
  canvas.height = ROWS * cell + 1;
  canvas.style.width = canvas.width + "px";
  canvas.style.height = canvas.height + "px";
  drawLarge();
}

function drawLarge() {
  const canvas = $("glyph");
  const context = canvas.getContext("2d");
  const rows = rowsOf(state.code);
  context.fillStyle = rows ? "#ffffff" : "#ecece6";
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (rows) {
    drawGlyphInto(context, rows, 0, 0, glyphCell, "#1b1b1b");
  } else {
    // Hatched, so that an empty code is not taken for a blank glyph.
    context.strokeStyle = "#d6d6cc";
    context.lineWidth = 2;
    context.beginPath();
    for (let d = -canvas.height; d < canvas.width; d += 24) {
      context.moveTo(d, canvas.height);
      context.lineTo(d + canvas.height, 0);
    }
    context.stroke();
  }
  // The note keeps its place when hidden, so that the grid does not move under a stroke.
  $("glyph-empty").classList.toggle("shown", !rows);
  if (rows) delete canvas.dataset.empty;
  else canvas.dataset.empty = "true";
  context.strokeStyle = "#c9c9c0";
  context.lineWidth = 1;
  context.beginPath();
  for (let x = 0; x <= COLUMNS; x++) { context.moveTo(x * glyphCell + 0.5, 0); context.lineTo(x * glyphCell + 0.5, canvas.height); }
  for (let y = 0; y <= ROWS; y++) { context.moveTo(0, y * glyphCell + 0.5); context.lineTo(canvas.width, y * glyphCell + 0.5); }
  context.stroke();
  if (document.activeElement === canvas) {
    context.strokeStyle = "#2a62c9";
    context.lineWidth = 3;
    context.strokeRect(state.cursor.x * glyphCell + 3, state.cursor.y * glyphCell + 3, glyphCell - 5, glyphCell - 5);
  }
  const character = shownCharacter(state.code);
  const n = state.count[state.code];
  $("glyph-title").textContent = "Code " + state.code + " " + character +
    (rows ? "" : ": no glyph") + (n > 1 ? " (" + n + " glyphs have it; this is the first)" : "");
}

// The header line's character, code + 48, as the chart shows it.
function shownCharacter(code) {
  const byte = (code + 48) & 255;
  if (byte < 0x21 || (byte >= 0x7f && byte < 0xa1) || byte === 0xad) {
    return byte === 0x20 ? "' '" : "\\x" + byte.toString(16).padStart(2, "0");
  }
  return String.fromCharCode(byte);
}

// The chart's cells by code, whatever order they are shown in.
const chartCells = [];
const CHART_ORDER_KEY = "fontedit.chartOrder";

function buildChart() {
  for (let code = 0; code < 256; code++) {
    const cell = document.createElement("button");
    cell.dataset.code = String(code);
    cell.setAttribute("role", "gridcell");
    cell.tabIndex = -1;
    const label = document.createElement("span");
    label.textContent = code + " " + shownCharacter(code);
    const canvas = document.createElement("canvas");
    canvas.width = COLUMNS;
    canvas.height = ROWS;
    cell.append(label, canvas);
    cell.addEventListener("click", () => select(code));
    chartCells.push(cell);
  }
  let order = "code";
  try {
    order = localStorage.getItem(CHART_ORDER_KEY) === "character" ? "character" : "code";
  } catch {} // storage refused: the order is not remembered
  $("chart-by-character").checked = order === "character";
  arrangeChart(order);
}

// By code, as the file and the PNG chart have it, the character (code + 48) '0' first; or by
// character, as an ASCII table, the control characters, the space and the punctuation first
// (codes 208 to 255, then 0 to 207).
function arrangeChart(order) {
  const chart = $("chart");
  chart.dataset.order = order;
  const shift = order === "character" ? 208 : 0;
  for (let i = 0; i < 256; i++) chart.append(chartCells[(i + shift) & 255]);
  $("chart-area").setAttribute("aria-label", "The font by " +
    (order === "character" ? "character" : "character code"));
}

function chooseChartOrder() {
  const order = $("chart-by-character").checked ? "character" : "code";
  try {
    localStorage.setItem(CHART_ORDER_KEY, order);
  } catch {}
  arrangeChart(order);
  chartCells[state.code].scrollIntoView({ block: "nearest" });
}

function drawChart() {
  for (let code = 0; code < 256; code++) {
    const cell = chartCells[code];
    const rows = rowsOf(code);
    cell.classList.toggle("missing", !rows);
    cell.classList.toggle("repeated", state.count[code] > 1);
    cell.classList.toggle("selected", code === state.code);
    cell.title = rows ? (state.count[code] > 1 ? state.count[code] + " glyphs have this code" : "")
                      : "no glyph";
    // Only a cell whose glyph changed is drawn again, so that a toggle costs one cell.
    const shown = rows ? rows.join(",") : "";
    if (chartShown[code] === shown) continue;
    chartShown[code] = shown;
    const context = cell.lastChild.getContext("2d");
    context.clearRect(0, 0, COLUMNS, ROWS);
    if (rows) drawGlyphInto(context, rows, 0, 0, 1, "#1b1b1b");
  }
}

const chartShown = new Array(256).fill(null);

function drawWarnings() {
  const list = $("warnings");
  list.replaceChildren();
  for (const warning of state.warnings) {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = "#" + token;
    link.dataset.record = String(warning.record);
    link.textContent = warning.text;
    link.addEventListener("click", (event) => {
      event.preventDefault();
      const i = warning.record;
      if (i < recordCount()) select(state.font[i * RECORD]);
    });
    item.append(link);
    list.append(item);
  }
  if (state.warnings.length === 0) {
    const item = document.createElement("li");
    item.textContent = "none";
    list.append(item);
  }
}

function refresh() {
  index();
  drawLarge();
  drawChart();
  drawPreviews();
  document.title = (dirty() ? "*" : "") + "fontedit " + state.file;
}

function select(code) {
  state.code = ((code % 256) + 256) % 256;
  refresh();
  chartCells[state.code].scrollIntoView({ block: "nearest" });
}

function say(text, error = false) {
  const status = $("status");
  status.textContent = text;
  status.classList.toggle("error", error);
}

// --- the server ---------------------------------------------------------------------

async function load() {
  const response = await request("GET", "/api/font");
  const body = await response.json();
  if (!response.ok) {
    say(body.error + (body.diagnostics ? "\n" + body.diagnostics.join("\n") : ""), true);
    return false;
  }
  const font = new Uint8Array(body.records.length * RECORD);
  body.records.forEach((record, i) => font.set(record, i * RECORD));
  state.file = body.file;
  state.version = body.version;
  state.font = font;
  state.saved = font.slice();
  state.undo.length = 0;
  state.redo.length = 0;
  state.warnings = body.warnings;
  state.saveAs = body.saveAs || null;
  $("file-name").textContent = body.file;
  listExports(body.exports || []);
  index();
  if (state.first[state.code] < 0) {
    const first = state.first.findIndex((i) => i >= 0);
    state.code = first < 0 ? 0 : first;
  }
  drawWarnings();
  refresh();
  return true;
}

// One save at a time: two at once would carry the same version, and the second would be
// refused as a conflict with the first. A save asked for meanwhile follows the first, if
// that one was written and there is still something to save.
let saving = false;
let saveAgain = false;
// What the last refused save replaced all the same, so that an answer to the next question
// keeps the answers given before it.
let answered = {};

// overwrite.changed saves over a file changed on disk, overwrite.protected over a file that
// the user may not write; each only once the user said so.
async function save(overwrite = {}) {
  if (saving) {
    saveAgain = true;
    return;
  }
  saving = true;
  let saved = false;
  try {
    saved = await saveOnce(overwrite);
  } finally {
    saving = false;
  }
  if (saveAgain) {
    saveAgain = false;
    if (saved && dirty()) await save();
  }
}

async function saveOnce(overwrite) {
  const sent = state.font.slice();
  const headers = { "X-Font-Version": String(state.version),
                    "Content-Type": "application/octet-stream" };
  // A font opened from another form is saved to a .txt or .dat that the designer names once.
  if (state.saveAs && !state.saveName) return askSaveName("");
  if (state.saveAs) headers["X-Font-Save-As"] = state.saveName;
  if (overwrite.changed) headers["X-Font-Overwrite"] = "yes";
  if (overwrite.protected) headers["X-Font-Overwrite-Protected"] = "yes";
  say("Saving…");
  let response, body;
  try {
    response = await request("PUT", "/api/font", sent, headers);
    body = await response.json();
  } catch (error) {
    return say("Not saved: fontedit does not answer (" + error.message + ").", true);
  }
  if (response.status === 409) {
    answered = overwrite;
    $("conflict-text").textContent = body.error + ". Nothing was saved.";
    $("protected").hidden = true;
    $("conflict").hidden = false;
    return say("Not saved: the file changed.", true);
  }
  if (response.status === 423) {
    answered = overwrite;
    $("protected-text").textContent = body.error + ".";
    $("conflict").hidden = true;
    $("protected").hidden = false;
    return say("Not saved: the file is write-protected.", true);
  }
  if (!response.ok && state.saveAs && response.status === 400) return askSaveName(body.error);
  if (!response.ok) return say(body.error, true);
  if (state.saveAs) savedAs(body.file);
  state.version = body.version;
  state.saved = sent;
  state.warnings = body.warnings;
  $("conflict").hidden = true;
  $("protected").hidden = true;
  drawWarnings();
  refresh();
  say("Saved " + state.file + ".");
  return true;
}

// --- the first save of a font of another form, and the export ------------------------

// Asks for the name of the file to save to, offering the server's; why says what was wrong
// with the last one. The dialog takes the focus, and Save in it saves.
function askSaveName(why) {
  $("save-as-text").textContent = (why ? why + ". " : "") + state.file +
    " is not saved over: name a .txt or .dat file in its folder to save to.";
  $("save-as-name").value = state.saveName || state.saveAs;
  $("save-as").hidden = false;
  $("save-as-name").focus();
  state.saveName = null;
  say("Not saved yet: name the file to save to.", Boolean(why));
  return false;
}

function savedAs(file) {
  state.saveAs = null;
  state.saveName = null;
  state.file = file;
  $("file-name").textContent = file;
  $("save-as").hidden = true;
}

function answerSaveName() {
  state.saveName = $("save-as-name").value;
  $("save-as").hidden = true;
  save();
}

function listExports(forms) {
  const select = $("export-form");
  select.textContent = "";
  for (const form of forms) {
    const choices = form === "h" ? [["h", "C header (.h), rows"], ["h pages", "C header (.h), pages"]]
      : form === "sample" ? [["sample", "sample picture of the preview text (.png)"]]
      : [[form, "." + form]];
    for (const [value, label] of choices) select.add(new Option(label, value));
  }
}

// The download of the font as the page holds it, made by the server in the chosen form.
async function exportFont() {
  const [form, layout] = $("export-form").value.split(" ");
  const query = new URLSearchParams({ form });
  if (layout) query.set("layout", layout);
  if (form === "sample") query.set("sample", $("preview-text").value.replace(/\r?\n/g, "\\n"));
  const response = await request("POST", "/api/export?" + query, state.font.slice(),
                                 { "Content-Type": "application/octet-stream" });
  if (!response.ok) return say("Not exported: " + (await response.json()).error, true);
  const name = /filename="([^"]*)"/.exec(response.headers.get("Content-Disposition") || "");
  const link = document.createElement("a");
  link.href = URL.createObjectURL(await response.blob());
  link.download = name ? name[1] : "font";
  link.click();
  URL.revokeObjectURL(link.href);
  say("Exported " + link.download + ".");
}

async function quit() {
  if (dirty() && !confirm("Quit fontedit without saving the changes?")) return;
  await request("POST", "/api/quit", "", { "Content-Type": "text/plain" });
  state.ended = true;
  say("fontedit has ended; this page can be closed.");
  for (const button of document.querySelectorAll("button")) button.disabled = true;
}

// --- input --------------------------------------------------------------------------

function cellAt(event) {
  const canvas = $("glyph");
  const box = canvas.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) / box.width) * COLUMNS);
  const y = Math.floor(((event.clientY - box.top) / box.height) * ROWS);
  return x >= 0 && x < COLUMNS && y >= 0 && y < ROWS ? { x, y } : null;
}

function pointerInput() {
  const canvas = $("glyph");
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  canvas.addEventListener("pointerdown", (event) => {
    const cell = cellAt(event);
    const rows = rowsOf(state.code);
    if (!cell) return;
    canvas.setPointerCapture(event.pointerId);
    // A plain click toggles and a drag paints what it set; right or Shift clears. On a code
    // without a glyph every pixel is clear, and the first one set adds the glyph.
    const clears = event.button === 2 || event.shiftKey;
    const value = clears ? 0 : rows ? 1 - pixel(rows, cell.x, cell.y) : 1;
    state.stroke = { value, changed: false };
    state.cursor = cell;
    setPixel(cell.x, cell.y, state.stroke.value);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (!state.stroke) return;
    const cell = cellAt(event);
    if (cell) setPixel(cell.x, cell.y, state.stroke.value);
  });
  const end = () => { state.stroke = null; };
  canvas.addEventListener("pointerup", end);
  canvas.addEventListener("pointercancel", end);
  canvas.addEventListener("focus", drawLarge);
  canvas.addEventListener("blur", drawLarge);
}

// Tab and Shift+Tab: the next or previous code that has a glyph.
function nextGlyph(direction) {
  for (let k = 1; k <= 256; k++) {
    const code = (((state.code + direction * k) % 256) + 256) % 256;
    if (state.first[code] >= 0) return select(code);
  }
}

const glyphKeys = {
  ArrowUp: (e) => (e.shiftKey ? tools.up() : moveCursor(0, -1)),
  ArrowDown: (e) => (e.shiftKey ? tools.down() : moveCursor(0, 1)),
  ArrowLeft: (e) => (e.shiftKey ? tools.left() : moveCursor(-1, 0)),
  ArrowRight: (e) => (e.shiftKey ? tools.right() : moveCursor(1, 0)),
  " ": () => {
    const rows = rowsOf(state.code);
    setPixel(state.cursor.x, state.cursor.y, rows ? 1 - pixel(rows, state.cursor.x, state.cursor.y) : 1);
  },
  Tab: (e) => nextGlyph(e.shiftKey ? -1 : 1),
  PageDown: () => select(state.code + 1),
  PageUp: () => select(state.code - 1),
  m: () => tools.mirror(),
  i: () => tools.invert(),
  Backspace: () => tools.clear(),
  Insert: () => tools.add(),
  Delete: () => tools.delete(),
  // Tab stays on the glyph, so Escape is the way out to the rest of the page.
  Escape: () => $("save").focus(),
};

function moveCursor(dx, dy) {
  state.cursor.x = Math.min(COLUMNS - 1, Math.max(0, state.cursor.x + dx));
  state.cursor.y = Math.min(ROWS - 1, Math.max(0, state.cursor.y + dy));
  drawLarge();
}

function keyboardInput() {
  $("glyph").addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const action = glyphKeys[key] || glyphKeys[event.key];
    if (!action) return;
    event.preventDefault();
    action(event);
  });
  document.addEventListener("keydown", (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const inText = event.target === $("preview-text");
    const key = event.key.toLowerCase();
    const action = key === "s" ? () => save()
      : key === "z" && !event.shiftKey && !inText ? tools.undo
      : (key === "y" || (key === "z" && event.shiftKey)) && !inText ? tools.redo
      : key === "c" && !inText ? tools.copy
      : key === "v" && !inText ? tools.paste
      : null;
    if (!action) return;
    event.preventDefault();
    action();
  });
}

function start() {
  buildChart();
  pointerInput();
  keyboardInput();
  for (const button of document.querySelectorAll("[data-tool]")) {
    button.addEventListener("click", () => tools[button.dataset.tool]());
  }
  $("save").addEventListener("click", () => save());
  $("reload").addEventListener("click", () => {
    if (dirty() && !confirm("Load the file again, losing the changes?")) return;
    load().then((ok) => ok && say("Loaded " + state.file + " again."));
  });
  $("quit").addEventListener("click", quit);
  $("conflict-reload").addEventListener("click", () => {
    $("conflict").hidden = true;
    load().then((ok) => ok && say("Loaded " + state.file + " from the disk."));
  });
  $("conflict-overwrite").addEventListener("click", () => save({ ...answered, changed: true }));
  $("conflict-cancel").addEventListener("click", () => { $("conflict").hidden = true; });
  $("protected-overwrite").addEventListener("click", () => save({ ...answered, protected: true }));
  $("protected-cancel").addEventListener("click", () => { $("protected").hidden = true; });
  $("save-as-save").addEventListener("click", answerSaveName);
  $("save-as-name").addEventListener("keydown", (event) => {
    if (event.key === "Enter") answerSaveName();
    if (event.key === "Escape") $("save-as").hidden = true;
  });
  $("save-as-cancel").addEventListener("click", () => { $("save-as").hidden = true; });
  $("export").addEventListener("click", exportFont);
  $("preview-text").addEventListener("input", drawPreviews);
  $("display-layout").addEventListener("change", drawPreviews);
  // The grid follows the space the window gives it, and the previews wrap to their width.
  new ResizeObserver(fitGlyph).observe($("glyph-frame"));
  window.addEventListener("resize", fitGlyph);
  new ResizeObserver(() => drawPreviews()).observe($("previews"));
  $("chart-by-character").addEventListener("change", chooseChartOrder);
  window.addEventListener("beforeunload", (event) => {
    if (!state.ended && dirty()) {
      event.preventDefault();
      event.returnValue = "";
    }
  });
  if (!token) {
    say("This page needs the address that fontedit printed, with its #token.", true);
    return;
  }
  load().then((ok) => {
    if (ok) $("glyph").focus();
    document.body.dataset.ready = "true";
  });
}

start();
