// fontedit's page: what the designer does with the font (font.js) and how the page shows it,
// the chart (chart.js), the glyph (glyph.js), the previews (preview.js) and the warnings
// (warnings.js); the saves, the dialogs they may need and the keys. The server is reached
// through server.js.
import { COLUMNS, ROWS, Font } from "./font.js";
import { History, UNDO_STEPS } from "./history.js";
import * as server from "./server.js";
import { buildChart, drawChart, showCell } from "./chart.js";
import { buildGuides, cellAt, drawGlyph, fitGlyph, zoom } from "./glyph.js";
import * as drawing from "./drawing.js";
import { codeRange, rangeName } from "./ranges.js";
import { drawPreviews } from "./preview.js";
import { referenceInput, referenceRows, setReferenceFont } from "./reference.js";
import { drawWarnings } from "./warnings.js";

const $ = (id) => document.getElementById(id);

const state = {
  file: "",
  version: 0,
  font: new Font(),
  saved: new Font(), // what the file holds since the last load or save
  code: 0, // the selected code; its glyph is its first record
  cursor: { x: 0, y: 0 },
  ascent: 0, // the rows above the baseline, as the server gives them
  history: new History(),
  tool: "pencil", // one of drawing.TOOLS
  stroke: null, // a drag on the grid in progress, as drawing.js keeps it
  selection: null, // the rectangle selected in the glyph, or null
  lift: null, // the selection's pixels while it moves
  range: null, // the codes chosen in the chart, { from, to }, or null
  clipboard: null, // a piece of a glyph, { piece }, or the glyphs of a range, { glyphs }
  warnings: [], // the checker's, each { record, row, text }, record null for the whole file
  notes: [], // of the file as a whole
  saveAs: null, // the name offered for the first save of a font of another form
  saveName: null, // the name the designer gave it
  reference: null, // the --reference file's name, or null
  ended: false,
};

function dirty() {
  return !state.font.equals(state.saved);
}

function say(text, error = false) {
  const status = $("status");
  status.textContent = text;
  status.classList.toggle("error", error);
}

// The glyph with the reference under it.
function showGlyph() {
  drawGlyph(state.font, state.code, state, referenceRows(state.font, state.code));
}

function refresh() {
  showGlyph();
  drawChart(state.font, state.code, state.range);
  drawPreviews(state.font);
  document.title = (dirty() ? "*" : "") + "fontedit " + state.file;
}

function select(code) {
  state.code = ((code % 256) + 256) % 256;
  state.selection = null;
  state.lift = null;
  state.range = null;
  refresh();
  showCell(state.code);
}

// from null: from the selected code.
function chooseRange(from, to) {
  from = from ?? state.code;
  state.code = from;
  state.range = codeRange(from, to);
  state.selection = null;
  state.lift = null;
  refresh();
  say("Chose " + rangeName(state.range) + ": the edits act on each of their glyphs.");
}

// Every change goes through here: result is an edit's { font, change } or { reason }, and
// done what the status region says of it (or null, when the caller says it after), so that
// every tool's result is heard as well as seen. continues: the change belongs to the step
// before, as the later pixels of a stroke do.
function apply(result, done, continues = false) {
  if (result.reason) {
    say(result.reason);
    return false;
  }
  if (continues) state.history.extend(result.change);
  else state.history.push(result.change);
  state.font = result.font;
  refresh();
  if (done) say(done);
  return true;
}

// What the drawing tools need of the page; they say their results themselves.
const page = { state, apply: (result, continues) => apply(result, null, continues), say, redraw: refresh };

// The buttons and keys that are not a tool for the pointer: the edits (of the selection, the
// range or the glyph), the clipboard, undo.
const actions = {
  copy: () => drawing.copy(page),
  cut: () => drawing.copy(page, true),
  paste: () => drawing.paste(page),
  add: () => drawing.add(page),
  delete: () => drawing.remove(page),
  undo: () => step(state.history.undo(state.font), "Undone.",
                   "Nothing more to undo: the last " + UNDO_STEPS + " steps are kept."),
  redo: () => step(state.history.redo(state.font), "Redone.", "Nothing to redo."),
};
for (const name of drawing.EDITS) actions[name] = () => drawing.edit(page, name);

function step(font, done, none) {
  if (!font) return say(none);
  state.font = font;
  refresh();
  say(done);
}

function chooseTool(name) {
  state.tool = name;
  for (const button of document.querySelectorAll("[data-tool]")) {
    button.setAttribute("aria-pressed", String(button.dataset.tool === name));
  }
  say(drawing.TOOLS[name] + " chosen.");
}

function zoomGlyph(step) {
  const cell = zoom(step);
  drawCursor();
  say("Zoom: " + cell + " screen pixels a font pixel" + (step === 0 ? ", as the window fits." : "."));
}

// --- the server ---------------------------------------------------------------------

async function load() {
  const { ok, body, bytes } = await server.loadFont();
  if (!ok) {
    say(body.error + (body.diagnostics ? "\n" + body.diagnostics.join("\n") : ""), true);
    return false;
  }
  state.file = body.file;
  state.version = body.version;
  state.font = new Font(bytes);
  state.saved = state.font;
  state.history.clear();
  state.warnings = body.warnings;
  state.notes = body.notes;
  state.saveAs = body.saveAs || null;
  state.reference = body.reference ?? null;
  state.ascent = body.ascent;
  $("file-name").textContent = body.file;
  listExports(body.exports || []);
  if (state.font.first[state.code] < 0) {
    const first = state.font.first.findIndex((i) => i >= 0);
    state.code = first < 0 ? 0 : first;
  }
  drawWarnings(state.warnings, state.notes, pickWarning);
  refresh();
  return true;
}

// A warning leads to its glyph, and to its row with the cursor on it.
function pickWarning(warning) {
  if (warning.record === null || warning.record >= state.font.recordCount) return;
  const code = state.font.codeOf(warning.record);
  if (warning.row > 0) state.cursor = { x: 0, y: warning.row - 1 };
  select(code);
  $("glyph").focus();
  say("Glyph " + (warning.record + 1) + ", code " + code +
      (warning.row > 0 ? ", row " + warning.row : "") + ": " + warning.text);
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
  const sent = state.font;
  // A font opened from another form is saved to a .txt or .dat that the designer names once.
  if (state.saveAs && !state.saveName) return askSaveName("");
  say("Saving…");
  let response;
  try {
    response = await server.saveFont(sent.bytes, {
      version: state.version,
      saveAs: state.saveAs ? state.saveName : null,
      overwrite: overwrite.changed,
      overwriteProtected: overwrite.protected,
    });
  } catch (error) {
    return say("Not saved: fontedit does not answer (" + error.message + ").", true);
  }
  const { ok, status, body } = response;
  if (status === 409) {
    answered = overwrite;
    $("conflict-text").textContent = body.error + ". Nothing was saved.";
    openDialog("conflict");
    return say("Not saved: the file changed.", true);
  }
  if (status === 423) {
    answered = overwrite;
    $("protected-text").textContent = body.error + ".";
    openDialog("protected");
    return say("Not saved: the file is write-protected.", true);
  }
  if (!ok && state.saveAs && status === 400) return askSaveName(body.error);
  if (!ok) return say(body.error, true);
  if (state.saveAs) savedAs(body.file);
  state.version = body.version;
  state.saved = sent;
  state.warnings = body.warnings;
  state.notes = body.notes;
  closeDialogs();
  drawWarnings(state.warnings, state.notes, pickWarning);
  refresh();
  say("Saved " + state.file + ".");
  return true;
}

// --- the dialogs ----------------------------------------------------------------------

// One at a time; it takes the focus (its panel, so that Enter chooses nothing unasked, or the
// element given) and gives it back, when it closes, to where it was before it opened.
const DIALOGS = ["conflict", "protected", "save-as"];
let focusBefore = null;

function openDialog(id, focus = $(id)) {
  const active = document.activeElement;
  if (!DIALOGS.some((other) => $(other).contains(active))) focusBefore = active;
  for (const other of DIALOGS) $(other).hidden = other !== id;
  focus.focus();
}

function closeDialogs() {
  const open = DIALOGS.filter((id) => !$(id).hidden);
  if (open.length === 0) return;
  const hadFocus = open.some((id) => $(id).contains(document.activeElement));
  for (const id of open) $(id).hidden = true;
  if (hadFocus || document.activeElement === document.body) {
    (focusBefore && document.body.contains(focusBefore) ? focusBefore : $("glyph")).focus();
  }
  focusBefore = null;
}

// The reference font, which fontedit reads once when it starts: asked for once, after the
// first load has named it.
async function loadReference() {
  if (!state.reference) return;
  try {
    setReferenceFont(state.reference, await server.loadReference());
  } catch (error) {
    say("The reference font was not loaded: " + error.message, true);
  }
  showGlyph();
}

// --- the first save of a font of another form, and the export ------------------------

// Asks for the name of the file to save to, offering the server's; why says what was wrong
// with the last one. The dialog takes the focus, and Save in it saves.
function askSaveName(why) {
  $("save-as-text").textContent = (why ? why + ". " : "") + state.file +
    " is not saved over: name a .txt or .dat file in its folder to save to.";
  $("save-as-name").value = state.saveName || state.saveAs;
  openDialog("save-as", $("save-as-name"));
  state.saveName = null;
  say("Not saved yet: name the file to save to.", Boolean(why));
  return false;
}

function savedAs(file) {
  state.saveAs = null;
  state.saveName = null;
  state.file = file;
  $("file-name").textContent = file;
}

function answerSaveName() {
  state.saveName = $("save-as-name").value;
  closeDialogs();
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
  const query = { form };
  if (layout) query.layout = layout;
  if (form === "sample") query.sample = $("preview-text").value.replace(/\r?\n/g, "\\n");
  const result = await server.exportFont(state.font.bytes, query);
  if (!result.ok) return say("Not exported: " + result.body.error, true);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(result.blob);
  link.download = result.name;
  link.click();
  URL.revokeObjectURL(link.href);
  say("Exported " + link.download + ".");
}

async function quit() {
  if (dirty() && !confirm("Quit fontedit without saving the changes?")) return;
  await server.quit();
  state.ended = true;
  say("fontedit has ended; this page can be closed.");
  for (const button of document.querySelectorAll("button")) button.disabled = true;
}

// --- input --------------------------------------------------------------------------

function drawCursor() {
  showGlyph();
}

function pointerInput() {
  const canvas = $("glyph");
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  canvas.addEventListener("pointerdown", (event) => {
    const cell = cellAt(event);
    if (!cell) return;
    canvas.setPointerCapture(event.pointerId);
    // The right button, or Shift, erases with every tool but the selection. On a code without
    // a glyph every pixel is clear, and the first one set adds the glyph.
    drawing.strokeStart(page, cell, event.button === 2 || event.shiftKey);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (state.stroke) drawing.strokeMove(page, cellAt(event, true));
  });
  const end = () => drawing.strokeEnd(page);
  canvas.addEventListener("pointerup", end);
  canvas.addEventListener("pointercancel", end);
  canvas.addEventListener("focus", drawCursor);
  canvas.addEventListener("blur", drawCursor);
}

// Tab and Shift+Tab: the next or previous code that has a glyph.
function nextGlyph(direction) {
  const code = state.font.nextWithGlyph(state.code, direction);
  if (code >= 0) select(code);
}

// The arrows move the selection when there is one, else the cursor; with Shift they shift.
function arrow(dx, dy, shift) {
  if (shift) return actions[dx < 0 ? "left" : dx > 0 ? "right" : dy < 0 ? "up" : "down"]();
  if (state.selection) return drawing.moveSelection(page, dx, dy);
  moveCursor(dx, dy);
}

const glyphKeys = {
  ArrowUp: (e) => arrow(0, -1, e.shiftKey),
  ArrowDown: (e) => arrow(0, 1, e.shiftKey),
  ArrowLeft: (e) => arrow(-1, 0, e.shiftKey),
  ArrowRight: (e) => arrow(1, 0, e.shiftKey),
  // Space toggles the cursor's pixel, whatever the tool.
  " ": () => {
    drawing.strokeStart(page, { ...state.cursor }, false, "pencil");
    drawing.strokeEnd(page);
  },
  Tab: (e) => nextGlyph(e.shiftKey ? -1 : 1),
  PageDown: () => select(state.code + 1),
  PageUp: () => select(state.code - 1),
  p: () => chooseTool("pencil"),
  l: () => chooseTool("line"),
  r: (e) => chooseTool(e.shiftKey ? "fill-rect" : "rect"),
  f: () => chooseTool("fill"),
  s: () => chooseTool("select"),
  m: () => actions.mirror(),
  v: () => actions.flip(),
  i: () => actions.invert(),
  t: (e) => actions[e.shiftKey ? "rotate-back" : "rotate"](),
  b: () => actions.bold(),
  Backspace: () => actions.clear(),
  Insert: () => actions.add(),
  Delete: () => actions.delete(),
  // Tab stays on the glyph, so Escape is the way out to the rest of the page, once nothing
  // is selected.
  Escape: () => drawing.dropSelection(page) || $("save").focus(),
};

function moveCursor(dx, dy) {
  state.cursor.x = Math.min(COLUMNS - 1, Math.max(0, state.cursor.x + dx));
  state.cursor.y = Math.min(ROWS - 1, Math.max(0, state.cursor.y + dy));
  drawCursor();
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
      : key === "z" && !event.shiftKey && !inText ? actions.undo
      : (key === "y" || (key === "z" && event.shiftKey)) && !inText ? actions.redo
      : key === "c" && !inText ? actions.copy
      : key === "x" && !inText ? actions.cut
      : key === "v" && !inText ? actions.paste
      // Ctrl and + or - zoom the grid, not the page; Ctrl+0 fits it to the window again.
      : key === "+" || key === "=" ? () => zoomGlyph(1)
      : key === "-" ? () => zoomGlyph(-1)
      : key === "0" ? () => zoomGlyph(0)
      : null;
    if (!action) return;
    event.preventDefault();
    action();
  });
}

function start() {
  buildChart(select, () => $("glyph").focus(), chooseRange);
  buildGuides();
  pointerInput();
  keyboardInput();
  for (const button of document.querySelectorAll("[data-tool]")) {
    button.addEventListener("click", () => chooseTool(button.dataset.tool));
  }
  for (const button of document.querySelectorAll("[data-action]")) {
    button.addEventListener("click", () => actions[button.dataset.action]());
  }
  $("save").addEventListener("click", () => save());
  $("reload").addEventListener("click", () => {
    if (dirty() && !confirm("Load the file again, losing the changes?")) return;
    load().then((ok) => ok && say("Loaded " + state.file + " again."));
  });
  $("quit").addEventListener("click", quit);
  $("conflict-reload").addEventListener("click", () => {
    closeDialogs();
    load().then((ok) => ok && say("Loaded " + state.file + " from the disk."));
  });
  $("conflict-overwrite").addEventListener("click", () => save({ ...answered, changed: true }));
  $("conflict-cancel").addEventListener("click", closeDialogs);
  $("protected-overwrite").addEventListener("click", () => save({ ...answered, protected: true }));
  $("protected-cancel").addEventListener("click", closeDialogs);
  $("save-as-save").addEventListener("click", answerSaveName);
  $("save-as-name").addEventListener("keydown", (event) => {
    if (event.key === "Enter") answerSaveName();
  });
  $("save-as-cancel").addEventListener("click", closeDialogs);
  for (const id of DIALOGS) {
    $(id).addEventListener("keydown", (event) => {
      if (event.key === "Escape") closeDialogs();
    });
  }
  $("export").addEventListener("click", exportFont);
  referenceInput(showGlyph);
  $("preview-text").addEventListener("input", () => drawPreviews(state.font));
  $("display-layout").addEventListener("change", () => drawPreviews(state.font));
  $("preview-ink").addEventListener("change", () => drawPreviews(state.font));
  // The grid follows the space the window gives it, and the previews wrap to their width.
  const fit = () => { if (fitGlyph()) drawCursor(); };
  new ResizeObserver(fit).observe($("glyph-frame"));
  window.addEventListener("resize", fit);
  new ResizeObserver(() => drawPreviews(state.font)).observe($("previews"));
  window.addEventListener("beforeunload", (event) => {
    if (!state.ended && dirty()) {
      event.preventDefault();
      event.returnValue = "";
    }
  });
  if (!server.token) {
    say("This page needs the address that fontedit printed, with its #token.", true);
    return;
  }
  load().then(async (ok) => {
    await loadReference();
    if (ok) $("glyph").focus();
    document.body.dataset.ready = "true";
  });
}

start();
