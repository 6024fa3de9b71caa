// fontedit's page in a real browser: Debian's chromium, headless, driven by puppeteer-core.
// Each case starts the real fontedit on a font in a fresh folder, opens the address it
// prints, works the page as a designer does (mouse, keyboard), and compares FILE byte for
// byte with what fontunpack makes of the records expected. It exits 77 (skipped) when
// chromium or puppeteer-core is missing. The programs come from the environment: FONTEDIT,
// FONTPACK, FONTUNPACK, FONTCHECK, SAMPLE_FONT; FONTEDIT_SCREENSHOTS, or else SCREENSHOTS,
// names the folder for the pictures of the page; CHROMIUM, if set, is the browser; FONTCONV, where it is built, draws the sample
// pictures that the previews are compared with.
import { after, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { decodeGreyPng, launchChromium, skip } from "./chromium.mjs";

let AxePuppeteer;
try {
  ({ AxePuppeteer } = await import("@axe-core/puppeteer"));
} catch {
  skip("@axe-core/puppeteer is not installed: run npm ci in tests/browser");
}

const programs = {};
for (const name of ["FONTEDIT", "FONTPACK", "FONTUNPACK", "FONTCHECK", "SAMPLE_FONT"]) {
  if (!process.env[name]) throw new Error("the environment has no " + name);
  programs[name] = process.env[name];
}

const RECORD = 13;
const browser = await launchChromium();

after(async () => {
  await browser?.close();
});

// --- the font's forms, through the real programs -------------------------------------

function runIn(folder, program, words = []) {
  const run = spawnSync(program, words, { cwd: folder, encoding: "latin1" });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "fontedit-page-"));
}

// fontpack's records of a text.
function pack(text) {
  const folder = scratch();
  fs.writeFileSync(path.join(folder, "font.txt"), text);
  runIn(folder, programs.FONTPACK);
  const data = fs.readFileSync(path.join(folder, "font.dat"));
  fs.rmSync(folder, { recursive: true });
  return data;
}

// fontunpack's text of records.
function unpack(data) {
  const folder = scratch();
  fs.writeFileSync(path.join(folder, "font.dat"), data);
  runIn(folder, programs.FONTUNPACK);
  const text = fs.readFileSync(path.join(folder, "font.txt"));
  fs.rmSync(folder, { recursive: true });
  return text;
}

function records(data) {
  const list = [];
  for (let i = 0; i < data.length; i += RECORD) {
    list.push({ code: data[i], rows: [...data.subarray(i + 1, i + RECORD)] });
  }
  return list;
}

function bytesOf(list) {
  return Buffer.from(list.flatMap((r) => [r.code, ...r.rows]));
}

const sample = fs.readFileSync(programs.SAMPLE_FONT);
const sampleRecords = () => records(pack(sample));

// --- the editor -----------------------------------------------------------------------

function firstLine(stream) {
  return new Promise((resolve, reject) => {
    let text = "";
    stream.setEncoding("latin1");
    stream.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.slice(0, text.indexOf("\n")));
    });
    stream.on("end", () => reject(new Error("fontedit printed no address: " + text)));
  });
}

// unprivileged: where the tests run as root, fontedit runs as nobody, who owns the file.
// files: other files to put beside it, by name; options: fontedit's, before the name.
async function openEditor(bytes, name = "font.txt",
  { unprivileged = false, files = {}, options: words = [] } = {}) {
  const folder = scratch();
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  for (const [other, content] of Object.entries(files)) fs.writeFileSync(path.join(folder, other), content);
  const options = { cwd: folder };
  if (unprivileged && process.getuid?.() === 0) {
    fs.chmodSync(folder, 0o777);
    fs.chownSync(file, 65534, 65534);
    Object.assign(options, { uid: 65534, gid: 65534 });
  }
  const child = spawn(programs.FONTEDIT, ["--no-browser", ...words, name], options);
  let errors = "";
  child.stderr.setEncoding("latin1");
  child.stderr.on("data", (chunk) => { errors += chunk; });
  const ended = new Promise((resolve) => child.on("exit", (code) => resolve(code)));
  const line = await firstLine(child.stdout);
  const url = line.match(/^fontedit: editing .* at (http:\/\/127\.0\.0\.1:\d+\/#[0-9a-f]{32})$/)[1];
  const page = await browser.newPage();
  await page.setViewport({ width: 1480, height: 940 });
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  await page.goto(url);
  await page.waitForSelector("body[data-ready]");
  await audit(page, "once loaded");
  return {
    folder, file, page, url, child, ended,
    read: () => fs.readFileSync(file),
    errors: () => errors,
    async close() {
      assert.deepEqual(pageErrors, []);
      await page.close();
      if (child.exitCode === null) child.kill("SIGKILL");
      await ended;
      fs.rmSync(folder, { recursive: true });
    },
  };
}

// axe-core's audit of the page as it is now: no violation of serious or critical impact.
async function audit(page, where) {
  const { violations } = await new AxePuppeteer(page).analyze();
  const grave = violations.filter((v) => v.impact === "serious" || v.impact === "critical");
  assert.deepEqual(grave.map((v) => `${v.impact} ${v.id}: ${v.help} (` +
    v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ") + ")"), [], "audit " + where);
}

async function clickPixel(page, x, y, options = {}) {
  const box = await (await page.$("#glyph")).boundingBox();
  await page.mouse.click(box.x + ((x + 0.5) * box.width) / 8,
    box.y + ((y + 0.5) * box.height) / 12, options);
}

async function selectCode(page, code) {
  await page.click(`[data-code="${code}"]`);
}

async function title(page) {
  return page.title();
}

async function saveAndWait(page, how = "keys") {
  if (how === "keys") {
    await page.keyboard.down("Control");
    await page.keyboard.press("s");
    await page.keyboard.up("Control");
  } else if (how === "enter") {
    await page.keyboard.press("Enter");
  } else {
    await page.click("#save");
  }
  await page.waitForFunction(() => /^(Saved|Not saved)|not saved|changed/.test(
    document.getElementById("status").textContent));
  const status = await page.$eval("#status", (s) => s.textContent);
  await audit(page, "after the save: " + status);
  return status;
}

async function press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// The canvas's pixels as rows of booleans: whether each is dark (set on white) or light
// (set on the display's dark ground).
async function canvasPixels(page, id, lit) {
  return page.$eval("#" + id, (canvas, lit) => {
    const { data, width, height } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    const rows = [];
    for (let y = 0; y < height; y++) {
      const row = [];
      for (let x = 0; x < width; x++) {
        const v = data[(y * width + x) * 4 + 1];
        row.push(lit ? v > 128 : v < 128);
      }
      rows.push(row);
    }
    return rows;
  }, lit);
}

function glyphPixel(rows, x, y) {
  return ((rows[y] >> (7 - x)) & 1) === 1;
}

// What a character the font lacks shows: the outline of columns 1 to 6, rows 1 to 10.
function emptyBoxPixel(x, y) {
  const inside = x >= 1 && x <= 6 && y >= 1 && y <= 10;
  return inside && (y === 1 || y === 10 || x === 1 || x === 6);
}

function fontPixel(rows, x, y) {
  return rows ? glyphPixel(rows, x, y) : emptyBoxPixel(x, y);
}

// Each preview shows the glyphs of the codes at its scale, and the display 16 to a line.
async function checkPreviews(page, codes, byCode) {
  for (const scale of [1, 2, 4]) {
    const pixels = await canvasPixels(page, "preview-" + scale, false);
    codes.forEach((code, i) => {
      const rows = byCode(code);
      for (let y = 0; y < 12 * scale; y++) {
        for (let x = 0; x < 8 * scale; x++) {
          const want = fontPixel(rows, Math.floor(x / scale), Math.floor(y / scale));
          assert.equal(pixels[y][i * 8 * scale + x], want,
            `preview ${scale}x, character ${i}, pixel ${x},${y}`);
        }
      }
    });
  }
  const display = await canvasPixels(page, "display", true);
  codes.forEach((code, i) => {
    const rows = byCode(code);
    const left = (i % 16) * 8, top = Math.floor(i / 16) * 12;
    for (let y = 0; y < 12; y++) {
      for (let x = 0; x < 8; x++) {
        assert.equal(display[top + y][left + x], fontPixel(rows, x, y),
          `display, character ${i}, pixel ${x},${y}`);
      }
    }
  });
}

// Byte for byte; a difference is shown as the lines around its first byte.
function assertSameBytes(actual, expected, what = "the file") {
  if (Buffer.compare(actual, expected) === 0) return;
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at]) at++;
  const around = (b) => JSON.stringify(b.subarray(Math.max(0, at - 40), at + 40).toString("latin1"));
  assert.fail(`${what} differs from byte ${at} (of ${actual.length}, expected ${expected.length}):\n` +
    `  got      ${around(actual)}\n  expected ${around(expected)}`);
}

function firstOfCode(list) {
  return (code) => list.find((r) => r.code === code)?.rows ?? null;
}

// --- the cases ------------------------------------------------------------------------

// A designer opens the sample font, draws a glyph for 'a' (code 49), sees it in the
// preview and saves; fontcheck and fontpack take the file without a word.
test("a new glyph drawn, previewed and saved is taken by fontcheck and fontpack", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  assert.equal(await title(page), "fontedit font.txt");
  await selectCode(page, 49);
  assert.equal(await page.$eval('[data-code="49"]', (c) => c.classList.contains("missing")), true);
  await page.click('[data-action="add"]');
  // An 'a': the bowl and the stem, pixel by pixel, and one line dragged.
  const drawn = [[2, 4], [3, 4], [4, 4], [5, 5], [5, 6], [5, 7], [5, 8], [1, 7], [1, 8],
    [2, 9], [3, 9], [4, 9], [6, 9]];
  for (const [x, y] of drawn) await clickPixel(page, x, y);
  const box = await (await page.$("#glyph")).boundingBox();
  const at = (x, y) => [box.x + ((x + 0.5) * box.width) / 8, box.y + ((y + 0.5) * box.height) / 12];
  await page.mouse.move(...at(2, 6));
  await page.mouse.down();
  await page.mouse.move(...at(3, 6), { steps: 4 });
  await page.mouse.move(...at(4, 6), { steps: 4 });
  await page.mouse.up();
  assert.match(await title(page), /^\*/);

  const rows = new Array(12).fill(0);
  for (const [x, y] of [...drawn, [2, 6], [3, 6], [4, 6]]) rows[y] |= 0x80 >> x;
  const expected = [...sampleRecords(), { code: 49, rows }];
  await page.$eval("#preview-text", (input) => { input.value = ""; });
  await page.type("#preview-text", "HELLO a0");
  await checkPreviews(page, [..."HELLO a0"].map((c) => (c.charCodeAt(0) - 48) & 255),
    firstOfCode(expected));
  assert.equal(await page.$eval("#preview-missing", (p) => p.textContent),
    "Not in the font, drawn as an empty box: ' '");

  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assert.equal(await title(page), "fontedit font.txt");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  for (const program of [programs.FONTCHECK, programs.FONTPACK]) {
    const run = runIn(editor.folder, program);
    assert.equal(run.status, 0, program);
    assert.equal(run.err, "", program);
  }
  await editor.close();
});

test("undo, redo, copy and paste, shift, mirror, add and delete make the file expected", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  const expected = sampleRecords();
  const at = (code) => expected.find((r) => r.code === code);

  await selectCode(page, 17); // 'A'
  await page.click('[data-action="copy"]');
  await selectCode(page, 18); // 'B'
  await page.click('[data-action="paste"]');
  await page.click('[data-action="right"]');
  await page.click('[data-action="undo"]');
  await page.click('[data-action="redo"]');
  at(18).rows = at(17).rows.map((r) => r >> 1);

  await selectCode(page, 60); // 'l', missing: a paste makes its glyph
  await press(page, "v", "Control");
  await page.click('[data-action="up"]');
  await page.click('[data-action="mirror"]');
  const up = [...at(17).rows.slice(1), 0];
  expected.push({ code: 60, rows: up.map((r) => parseInt(r.toString(2).padStart(8, "0").split("").reverse().join(""), 2)) });

  await selectCode(page, 0);
  await page.click('[data-action="delete"]');
  expected.splice(expected.findIndex((r) => r.code === 0), 1);
  assert.equal(await page.$eval('[data-code="0"]', (c) => c.classList.contains("missing")), true);

  // A change undone and redone twice over, then undone: it is as if never made.
  await selectCode(page, 19); // 'C'
  await clickPixel(page, 0, 0);
  await press(page, "z", "Control");
  await press(page, "y", "Control");
  await press(page, "z", "Control");
  await page.click('[data-action="invert"]');
  await page.click('[data-action="undo"]');

  await selectCode(page, 20); // 'D': cleared with the right button, one pixel
  const d = at(20).rows;
  const y = d.findIndex((r) => r !== 0);
  const x = [...Array(8).keys()].find((x) => (d[y] >> (7 - x)) & 1);
  await clickPixel(page, x, y, { button: "right" });
  await clickPixel(page, x, y, { button: "right" }); // clearing a clear pixel keeps it clear
  d[y] &= ~(0x80 >> x);

  assert.equal(await saveAndWait(page, "button"), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  await editor.close();
});

// A code without a glyph says so beside its hatched grid; the first stroke on it adds the
// glyph with the stroke's pixels, one step of undo; a clearing stroke adds nothing.
test("the first stroke on a code without a glyph adds it, as one step of undo", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  const empty = () => page.$eval("#glyph", (g) => g.dataset.empty === "true");
  const noteShown = () => page.$eval("#glyph-empty", (p) => getComputedStyle(p).visibility === "visible");
  const missing = (code) => page.$eval(`[data-code="${code}"]`, (c) => c.classList.contains("missing"));
  assert.equal(await empty(), false);
  assert.equal(await noteShown(), false);

  await selectCode(page, 50); // 'b', no glyph: the right button clears, so adds nothing
  assert.equal(await empty(), true);
  assert.equal(await noteShown(), true);
  await audit(page, "on a code without a glyph");
  await clickPixel(page, 3, 3, { button: "right" });
  assert.equal(await missing(50), true);
  assert.equal(await title(page), "fontedit font.txt");

  await selectCode(page, 49); // 'a', no glyph: a stroke across three pixels
  const box = await (await page.$("#glyph")).boundingBox();
  const at = (x, y) => [box.x + ((x + 0.5) * box.width) / 8, box.y + ((y + 0.5) * box.height) / 12];
  await page.mouse.move(...at(2, 6));
  await page.mouse.down();
  await page.mouse.move(...at(3, 6), { steps: 4 });
  await page.mouse.move(...at(4, 6), { steps: 4 });
  await page.mouse.up();
  assert.equal(await missing(49), false);
  assert.equal(await empty(), false);
  assert.equal(await noteShown(), false);
  const stroke = { code: 49, rows: [0, 0, 0, 0, 0, 0, 0x38, 0, 0, 0, 0, 0] };

  // One undo takes the glyph and its stroke away together; redo brings both back.
  await page.click('[data-action="undo"]');
  assert.equal(await missing(49), true);
  assert.equal(await noteShown(), true);
  assert.equal(await title(page), "fontedit font.txt");
  await page.click('[data-action="redo"]');
  assert.equal(await missing(49), false);

  // Space on an empty code, at the cursor that the stroke left on its first pixel.
  await selectCode(page, 51);
  await page.focus("#glyph");
  await press(page, " ");
  assert.equal(await missing(51), false);
  const space = { code: 51, rows: [0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0] };

  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf([...sampleRecords(), stroke, space])));
  await editor.close();
});

// The chart by character puts byte 0 (code 208) first and '0' (code 0) after the
// punctuation, each cell keeping its code; the choice outlives a reload of the page.
test("the chart in character order keeps the codes, and the page remembers it", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  const shown = () => page.$$eval("#chart [data-code]", (cells) => cells.map((c) => Number(c.dataset.code)));
  const byCode = [...Array(256).keys()];
  const byCharacter = byCode.map((i) => (i + 208) & 255);
  assert.deepEqual(await shown(), byCode);
  assert.equal(await page.$eval("#chart-by-character", (box) => box.checked), false);

  await page.click("#chart-by-character");
  assert.deepEqual(await shown(), byCharacter);
  await audit(page, "in character order");
  assert.equal(await page.$eval("#chart", (c) => c.dataset.order), "character");
  const cells = await page.$$eval("#chart [data-code]", (c) => c.map((cell) => cell.textContent));
  assert.equal(cells[0x20], "240 ' '");
  assert.equal(cells[0x41], "17 A");
  // A cell selects its own code, wherever it stands.
  await selectCode(page, 17);
  assert.match(await page.$eval("#glyph-title", (t) => t.textContent), /^Code 17 A/);
  assert.equal(await page.$eval("#chart .selected", (c) => c.dataset.code), "17");

  const reload = async () => {
    await page.reload();
    await page.waitForSelector("body[data-ready]");
  };
  await reload();
  assert.deepEqual(await shown(), byCharacter);
  assert.equal(await page.$eval("#chart-by-character", (box) => box.checked), true);
  await page.click("#chart-by-character");
  await reload();
  assert.deepEqual(await shown(), byCode);
  assertSameBytes(editor.read(), sample);
  await editor.close();
});

test("the title marks unsaved changes exactly, and leaving the page then asks", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  await selectCode(page, 1);
  await clickPixel(page, 7, 11);
  assert.match(await title(page), /^\*fontedit/);

  const asked = new Promise((resolve) => page.once("dialog", async (dialog) => {
    resolve(dialog.type());
    await dialog.dismiss();
  }));
  // The guard answers only a page that the user has touched, which the click did.
  const leaving = page.goto("about:blank").catch(() => "stayed");
  assert.equal(await asked, "beforeunload");
  await leaving;
  assert.match(page.url(), /^http:\/\/127\.0\.0\.1/);

  await clickPixel(page, 7, 11); // back as it was: nothing unsaved
  assert.equal(await title(page), "fontedit font.txt");
  let dialogs = 0;
  page.on("dialog", (dialog) => { dialogs++; dialog.accept(); });
  await page.goto("about:blank");
  assert.equal(dialogs, 0);
  assertSameBytes(editor.read(), sample);
  await editor.close();
});

test("a file changed on disk is not saved over until the designer says so", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  await selectCode(page, 2);
  await clickPixel(page, 0, 0);
  const theirs = unpack(bytesOf([{ code: 5, rows: new Array(12).fill(0x81) }]));
  fs.writeFileSync(editor.file, theirs);
  assert.equal(await saveAndWait(page), "Not saved: the file changed.");
  assert.equal(await page.$eval("#conflict", (c) => c.hidden), false);
  assert.match(await page.$eval("#conflict-text", (c) => c.textContent), /changed on disk/);
  assertSameBytes(editor.read(), theirs);
  assert.match(await title(page), /^\*/);
  // The dialog takes the focus from the glyph, on itself, so that Enter chooses nothing.
  assert.equal(await page.evaluate(() => document.activeElement.id), "conflict");

  await page.keyboard.press("Tab"); // "Reload from disk", which the designer passes over
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "conflict-overwrite");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Saved"));
  // and gives it back once it closes
  assert.equal(await page.evaluate(() => document.activeElement.id), "glyph");
  const ours = sampleRecords();
  ours.find((r) => r.code === 2).rows[0] |= 0x80;
  assertSameBytes(editor.read(), unpack(bytesOf(ours)));

  // Changed again; this time the designer takes the disk's version.
  await clickPixel(page, 1, 0);
  fs.writeFileSync(editor.file, theirs);
  await saveAndWait(page);
  await page.click("#conflict-reload");
  await page.waitForFunction(() => /from the disk/.test(document.getElementById("status").textContent));
  assert.equal(await title(page), "fontedit font.txt");
  assert.equal(await page.$eval('[data-code="2"]', (c) => c.classList.contains("missing")), true);
  assertSameBytes(editor.read(), theirs);
  await editor.close();
});

test("a file made read-only while it is open is saved over only when the designer says so", async () => {
  const editor = await openEditor(sample, "font.txt", { unprivileged: true });
  const { page } = editor;
  await selectCode(page, 2);
  await clickPixel(page, 0, 0);
  fs.chmodSync(editor.file, 0o400);
  assert.equal(await saveAndWait(page), "Not saved: the file is write-protected.");
  assert.equal(await page.$eval("#protected", (c) => c.hidden), false);
  assert.match(await page.$eval("#protected-text", (c) => c.textContent), /write-protected/);
  assert.equal(await page.evaluate(() => document.activeElement.id), "protected");
  await page.keyboard.press("Escape");
  assert.equal(await page.$eval("#protected", (c) => c.hidden), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), "glyph");
  assertSameBytes(editor.read(), sample);
  assert.match(await title(page), /^\*/);

  // Changed on disk as well: each question is asked in turn, and both answers are kept.
  const theirs = unpack(bytesOf([{ code: 5, rows: new Array(12).fill(0x81) }]));
  fs.chmodSync(editor.file, 0o600);
  fs.writeFileSync(editor.file, theirs);
  fs.chmodSync(editor.file, 0o400);
  assert.equal(await saveAndWait(page), "Not saved: the file changed.");
  await page.click("#conflict-overwrite");
  await page.waitForFunction(() => !document.getElementById("protected").hidden);
  assert.equal(await page.$eval("#conflict", (c) => c.hidden), true);
  assertSameBytes(editor.read(), theirs);
  await page.click("#protected-overwrite");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Saved"));
  assert.equal(await page.$eval("#protected", (c) => c.hidden), true);
  assert.equal(await title(page), "fontedit font.txt");
  const ours = sampleRecords();
  ours.find((r) => r.code === 2).rows[0] |= 0x80;
  assertSameBytes(editor.read(), unpack(bytesOf(ours)));
  assert.equal(fs.statSync(editor.file).mode & 0o777, 0o400);
  await editor.close();
});

test("Ctrl+S twice at once saves once, with no conflict", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  await selectCode(page, 2);
  await clickPixel(page, 0, 0);
  await clickPixel(page, 1, 0);
  await page.keyboard.down("Control");
  await Promise.all([page.keyboard.press("s"), page.keyboard.press("s")]);
  await page.keyboard.up("Control");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Saved"));
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(await page.$eval("#status", (s) => s.textContent), "Saved font.txt.");
  assert.equal(await page.$eval("#conflict", (c) => c.hidden), true);
  assert.equal(await title(page), "fontedit font.txt");
  const ours = sampleRecords();
  ours.find((r) => r.code === 2).rows[0] |= 0xC0;
  assertSameBytes(editor.read(), unpack(bytesOf(ours)));
  await editor.close();
});

test("the keyboard alone draws, moves between glyphs, adds, shifts, undoes and saves", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  // The glyph has the focus when the page opens, on the first glyph, code 0.
  assert.equal(await page.evaluate(() => document.activeElement.id), "glyph");
  const expected = sampleRecords();
  const at = (code) => expected.find((r) => r.code === code);

  await press(page, "ArrowRight");
  await press(page, "ArrowDown");
  await press(page, " "); // pixel 1,1 of '0'
  at(0).rows[1] ^= 0x40;
  await press(page, "Tab"); // '1'
  await press(page, "Tab"); // '2'
  await press(page, "Tab", "Shift"); // '1'
  await press(page, "ArrowLeft", "Shift"); // '1' shifted left
  at(1).rows = at(1).rows.map((r) => (r << 1) & 255);
  await press(page, "i"); // inverted, then undone
  await press(page, "z", "Control");
  // Page Up from '1' reaches code 0, then code 255, which has no glyph.
  await press(page, "PageUp");
  await press(page, "PageUp");
  await press(page, "Insert");
  await press(page, "ArrowUp");
  await press(page, " "); // pixel 1,0 of the new glyph of code 255
  expected.push({ code: 255, rows: [0x40, ...new Array(11).fill(0)] });
  await press(page, "PageDown"); // code 0 again
  await press(page, "Backspace"); // cleared, then undone and redone: cleared
  await press(page, "z", "Control");
  await press(page, "y", "Control");
  at(0).rows.fill(0);
  // Escape leaves the glyph for the Save button, which Enter presses.
  await press(page, "Escape");
  assert.equal(await page.evaluate(() => document.activeElement.id), "save");
  assert.equal(await saveAndWait(page, "enter"), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  await editor.close();
});

// 256 glyphs, every code, a repeated one among them, and the data form too: opened and
// saved without an edit, each file comes back byte for byte.
test("a full font is kept byte for byte, and its warning leads to its glyph", async () => {
  const data = [];
  for (let code = 0; code < 256; code++) {
    data.push({ code, rows: [...Array(12).keys()].map((row) => (code * 12 + row) & 255) });
  }
  data.push({ code: 17, rows: new Array(12).fill(0xff) });
  for (const [name, bytes] of [["font.txt", unpack(bytesOf(data))], ["font.dat", bytesOf(data)]]) {
    const editor = await openEditor(bytes, name);
    const { page } = editor;
    assert.equal(await page.$$eval("#chart .missing", (cells) => cells.length), 0);
    assert.equal(await page.$eval('[data-code="17"]', (c) => c.classList.contains("repeated")), true);
    await selectCode(page, 200);
    const link = await page.$("#warnings a");
    assert.ok(link, "a warning of the repeated code");
    await link.click();
    assert.equal(await page.$eval("#chart .selected", (c) => c.dataset.code), "17");
    await clickPixel(page, 3, 3);
    await clickPixel(page, 3, 3);
    await page.click("#save");
    await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Saved"));
    assertSameBytes(editor.read(), bytes, name);
    await page.click("#quit");
    assert.equal(await editor.ended, 0);
    await audit(page, "once ended");
    await editor.close();
  }
});

// The page with the keyboard and a screen reader: Tab reaches the chart at its selected cell
// (the one stop of a roving tabindex), the arrows move over it as shown, Enter goes to the
// glyph, and a toggled pixel and a tool's result are said in the status region.
test("Tab reaches the chart, its arrows select, and results are announced", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  const focused = () => page.evaluate(() => document.activeElement.dataset.code ?? document.activeElement.id);
  const selected = () => page.$$eval('#chart [aria-selected="true"]', (cells) => cells.map((c) => c.dataset.code));
  const stops = () => page.$$eval("#chart [data-code]", (cells) => cells.filter((c) => c.tabIndex === 0).map((c) => c.dataset.code));
  const status = () => page.$eval("#status", (s) => s.textContent);
  await page.focus("#chart-by-character");
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "0");
  assert.deepEqual(await selected(), ["0"]);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowDown"); // 1 + 16
  assert.equal(await focused(), "17");
  assert.deepEqual(await selected(), ["17"]);
  assert.deepEqual(await stops(), ["17"]);
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowUp"); // 16 - 16, then past the first cell to the last
  await page.keyboard.press("ArrowLeft");
  assert.equal(await focused(), "255");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowRight");
  assert.equal(await focused(), "17");
  await audit(page, "with the focus on the chart");
  await page.keyboard.press("Enter");
  assert.equal(await focused(), "glyph");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press(" ");
  assert.equal(await status(), "Set the pixel in column 2, row 1 of code 17.");
  await page.keyboard.press("i");
  assert.equal(await status(), "Inverted the glyph of code 17.");
  await press(page, "z", "Control");
  assert.equal(await status(), "Undone.");
  await page.click('[data-action="mirror"]');
  assert.equal(await status(), "Mirrored the glyph of code 17.");
  // Back to the chart, Tab stops at the cell selected meanwhile.
  await page.focus("#chart-by-character");
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "17");
  const expected = sampleRecords();
  const a = expected.find((r) => r.code === 17);
  a.rows[0] |= 0x40;
  a.rows = a.rows.map((row) => { let r = 0; for (let x = 0; x < 8; x++) r |= ((row >> x) & 1) << (7 - x); return r; });
  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  await editor.close();
});

// Undo keeps each step's changed glyphs, not the font: 1,001 toggles on a font of 65,536
// records grow the page's heap by far less than the 850 MB that copies would take. It
// reaches back 1,000 steps: undone past them, the first toggle stays.
test("undo keeps the changed glyphs and is bounded at 1,000 steps", async () => {
  const data = Buffer.alloc(65536 * RECORD);
  for (let i = 0; i < 65536; i++) {
    data[i * RECORD] = i & 255;
    for (let row = 1; row < RECORD; row++) data[i * RECORD + row] = (i >> 8) ^ (row * 17);
  }
  const editor = await openEditor(data, "font.dat");
  const { page } = editor;
  const cdp = await page.createCDPSession();
  // The JS heap and the typed arrays' bytes, which lie outside it.
  const heap = async () => {
    await cdp.send("HeapProfiler.collectGarbage");
    const usage = await cdp.send("Runtime.getHeapUsage");
    return usage.usedSize + usage.backingStorageSize;
  };
  // Two thousand keys through the browser's input take most of a minute on a busy machine;
  // dispatched on the glyph, they reach the same handlers.
  const pressMany = (count, key, ctrlKey = false) => page.$eval("#glyph", (glyph, count, key, ctrlKey) => {
    for (let n = 0; n < count; n++) {
      glyph.dispatchEvent(new KeyboardEvent("keydown", { key, ctrlKey, bubbles: true, cancelable: true }));
    }
  }, count, key, ctrlKey);
  await selectCode(page, 5);
  await page.focus("#glyph");
  const before = await heap();
  await page.keyboard.press(" ");
  await pressMany(1000, " ");
  const grown = (await heap()) - before;
  assert.ok(grown < 64e6, `the heap grew by ${grown} bytes`);
  await pressMany(1004, "z", true);
  await press(page, "z", "Control");
  assert.equal(await page.$eval("#status", (s) => s.textContent),
    "Nothing more to undo: the last 1000 steps are kept.");
  const expected = Buffer.from(data);
  expected[5 * RECORD + 1] ^= 0x80;
  assert.equal(await saveAndWait(page), "Saved font.dat.");
  assertSameBytes(editor.read(), expected);
  await editor.close();
});

// A warning of a glyph's row leads to that glyph with the cursor on that row, and says where;
// the note that a save rewrites the other marks is a note of the file, not a warning.
test("a warning leads to its glyph and row, and the notes are apart", async () => {
  const glyph = (character, lines) => character + "\r\n" +
    Array.from({ length: 12 }, (_, y) => (lines[y] || "").padEnd(8) + "\r\n").join("");
  const marks = Array(12).fill("");
  marks[0] = "x";
  marks[11] = "x";
  const text = glyph("0", ["XXXXXXXX"]) + glyph("A", marks) + glyph("B", ["XXXXXXXX"]);
  const editor = await openEditor(Buffer.from(text, "latin1"));
  const { page } = editor;
  const links = await page.$$eval("#warnings a", (all) => all.map((a) => [a.dataset.record, a.dataset.row]));
  assert.deepEqual(links, [["1", "1"], ["1", "12"]]);
  assert.match(await page.$eval("#notes", (list) => list.textContent), /a save writes font\.txt as fontunpack would/);
  assert.equal(await page.$eval("#notes-area", (area) => area.hidden), false);
  await page.click('#warnings a[data-row="12"]');
  assert.equal(await page.$eval("#chart .selected", (c) => c.dataset.code), "17");
  assert.match(await page.$eval("#status", (s) => s.textContent), /^Glyph 2, code 17, row 12: /);
  assert.equal(await page.evaluate(() => document.activeElement.id), "glyph");
  await press(page, " "); // the cursor's pixel, row 12's first
  const expected = records(pack(Buffer.from(text, "latin1")));
  expected[1].rows[11] ^= 0x80;
  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  assert.equal(await page.$eval("#notes-area", (area) => area.hidden), true);
  await editor.close();
});

// A file waited for in a folder, as a download lands there: its bytes once their length holds.
async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let tries = 0; tries < 200; tries++) {
    if (fs.existsSync(file)) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error("no download of " + name);
}

test("a PCF font opened is saved to the .txt named in the page, and exported as fontconv writes it", async (t) => {
  const installed = "/usr/share/fonts/X11/misc/clR8x12.pcf.gz";
  if (!process.env.FONTCONV) return t.skip("fontconv is not built");
  if (!fs.existsSync(installed)) return t.skip(installed + " is not installed (xfonts-base)");
  const pcf = fs.readFileSync(installed);
  const expected = scratch();
  fs.writeFileSync(path.join(expected, "clR8x12.pcf.gz"), pcf);
  assert.equal(runIn(expected, process.env.FONTCONV, ["clR8x12.pcf.gz", "clR8x12.txt"]).status, 0);
  assert.equal(runIn(expected, process.env.FONTCONV,
    ["--layout=pages", "clR8x12.txt", "clR8x12.h"]).status, 0);

  const editor = await openEditor(pcf, "clR8x12.pcf.gz");
  const { page } = editor;
  // The first save asks for the name, offering one; Enter in the dialog saves there.
  await press(page, "s", "Control");
  await page.waitForSelector("#save-as:not([hidden])");
  assert.equal(await page.evaluate(() => document.activeElement.id), "save-as-name");
  assert.equal(await page.$eval("#save-as-name", (input) => input.value), "clR8x12.txt");
  assert.match(await saveAndWait(page, "enter"), /^Saved .*clR8x12\.txt\.$/);
  const saved = path.join(editor.folder, "clR8x12.txt");
  assertSameBytes(fs.readFileSync(saved), fs.readFileSync(path.join(expected, "clR8x12.txt")));
  assertSameBytes(editor.read(), pcf, "the PCF font");
  assert.equal(await title(page), "fontedit clR8x12.txt");

  const downloads = scratch();
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.select("#export-form", "h pages");
  await page.click("#export");
  assertSameBytes(await downloaded(downloads, "clR8x12.h"),
    fs.readFileSync(path.join(expected, "clR8x12.h")), "the exported header");
  assert.deepEqual(fs.readdirSync(editor.folder).sort(), ["clR8x12.pcf.gz", "clR8x12.txt"]);
  await page.click("#quit");
  assert.equal(await editor.ended, 0);
  await editor.close();
  fs.rmSync(expected, { recursive: true });
  fs.rmSync(downloads, { recursive: true });
});

// --- the reference glyph ---------------------------------------------------------------

// What the grid shows at the middle of each of its cells: "ink" for the glyph's pixel,
// "faint" for the reference's alone, "." for neither; 12 strings of 8.
async function gridCells(page) {
  return page.$eval("#glyph", (canvas) => {
    const context = canvas.getContext("2d");
    const cell = (canvas.width - 1) / 8;
    const rows = [];
    for (let y = 0; y < 12; y++) {
      let row = "";
      for (let x = 0; x < 8; x++) {
        const [r, , b] = context.getImageData(Math.floor((x + 0.5) * cell),
          Math.floor((y + 0.5) * cell), 1, 1).data;
        row += r < 100 ? "X" : b - r > 40 ? "r" : ".";
      }
      rows.push(row);
    }
    return rows;
  });
}

// The cells expected: X where rows has a pixel, r where only reference has one.
function expectedCells(rows, reference) {
  return [...Array(12)].map((_, y) => [...Array(8)].map((_, x) =>
    rows && glyphPixel(rows, x, y) ? "X" : reference && glyphPixel(reference, x, y) ? "r" : ".").join(""));
}

async function chooseReference(page, source, code) {
  await page.select("#reference-source", source);
  await page.$eval("#reference-code", (field) => { field.value = ""; });
  await page.click("#reference-code");
  await page.keyboard.type(code);
  // Typing empties nothing: an empty code is set as the field was cleared.
  if (code === "") await page.$eval("#reference-code", (f) => f.dispatchEvent(new Event("input")));
}

// The reference font given with --reference shows its glyph of the selected code under the
// grid, on a code the font lacks too; the designer may take another code of either font, or
// none. A stroke over the reference draws the font's pixels alone, and the save holds them.
test("the reference glyph is drawn under the grid, chosen in the page, and never saved", async () => {
  const font = sampleRecords();
  const byCode = firstOfCode(font);
  // 'A' as a box, 'B' as a cross, and 'a', which the sample lacks.
  const referenceList = [
    { code: 17, rows: [0, 0xff, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xff, 0, 0] },
    { code: 18, rows: [0x18, 0x18, 0x18, 0xff, 0xff, 0x18, 0x18, 0x18, 0x18, 0x18, 0, 0] },
    { code: 49, rows: [0, 0, 0, 0, 0x3c, 0x02, 0x3e, 0x42, 0x42, 0x3d, 0, 0] },
  ];
  const reference = firstOfCode(referenceList);
  const editor = await openEditor(sample, "font.txt", {
    files: { "reference.txt": unpack(bytesOf(referenceList)) },
    options: ["--reference=reference.txt"],
  });
  const { page } = editor;
  assert.equal(await page.$eval("#reference-source", (s) => s.value), "reference");
  await selectCode(page, 17);
  assert.deepEqual(await gridCells(page), expectedCells(byCode(17), reference(17)));
  await selectCode(page, 49);
  assert.deepEqual(await gridCells(page), expectedCells(null, reference(49)));
  assert.equal(await page.$eval("#glyph", (g) => g.dataset.empty), "true");

  await selectCode(page, 17);
  const choices = [
    { source: "reference", code: "18", under: reference(18) },
    { source: "font", code: "18", under: byCode(18) },
    { source: "font", code: "", under: byCode(17) },
    { source: "font", code: "256", under: null },
    { source: "none", code: "18", under: null },
    { source: "reference", code: "", under: reference(17) },
  ];
  for (const { source, code, under } of choices) {
    await chooseReference(page, source, code);
    assert.deepEqual(await gridCells(page), expectedCells(byCode(17), under), source + " " + code);
    assert.equal(await page.$eval("#reference-code", (f) => f.getAttribute("aria-invalid")),
      String(code === "256"), source + " " + code);
  }

  // A stroke along the reference's top edge, in row 1, and a save.
  const box = await (await page.$("#glyph")).boundingBox();
  const at = (x, y) => [box.x + ((x + 0.5) * box.width) / 8, box.y + ((y + 0.5) * box.height) / 12];
  const start = 1 - Number(glyphPixel(byCode(17), 0, 1));
  await page.mouse.move(...at(0, 1));
  await page.mouse.down();
  await page.mouse.move(...at(7, 1), { steps: 8 });
  await page.mouse.up();
  assert.equal(await saveAndWait(page), "Saved font.txt.");
  const expected = font.map((r) => r.code === 17
    ? { code: 17, rows: r.rows.map((row, y) => (y === 1 ? (start ? 0xff : 0) : row)) } : r);
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  assertSameBytes(fs.readFileSync(path.join(editor.folder, "reference.txt")),
    unpack(bytesOf(referenceList)), "the reference font");
  await editor.close();

  // Without --reference there is none to choose, and nothing under the grid.
  const plain = await openEditor(sample);
  assert.equal(await plain.page.$eval("#reference-source", (s) => s.value), "none");
  assert.equal(await plain.page.$eval('option[value="reference"]', (o) => o.disabled), true);
  await selectCode(plain.page, 17);
  assert.deepEqual(await gridCells(plain.page), expectedCells(byCode(17), null));
  await plain.close();
});

// --- the previews against fontconv, and the layout on common screens -----------------

// The X11 Clean font as fontconv imports it: 128 characters, the space and the control
// characters among them; null, with the reason, where fontconv or the font is missing.
function cleanFont() {
  const font = "/usr/share/fonts/X11/misc/clR8x12.pcf.gz";
  if (!process.env.FONTCONV) return { why: "fontconv is not built" };
  if (!fs.existsSync(font)) return { why: font + " is not installed (xfonts-base)" };
  const folder = scratch();
  const run = runIn(folder, process.env.FONTCONV, [font, "font.txt"]);
  assert.equal(run.status, 0, run.err);
  const text = fs.readFileSync(path.join(folder, "font.txt"));
  fs.rmSync(folder, { recursive: true });
  return { text };
}

function samplePicture(font, text, options = []) {
  const folder = scratch();
  fs.writeFileSync(path.join(folder, "font.txt"), font);
  const run = runIn(folder, process.env.FONTCONV,
    [...options, "--sample=" + text, "--scale=1", "font.txt", "sample.png"]);
  assert.equal(run.status, 0, run.err);
  const pixels = decodeGreyPng(fs.readFileSync(path.join(folder, "sample.png")));
  fs.rmSync(folder, { recursive: true });
  return pixels;
}

// Typed with Enter and with \n, a line too long for the display, more lines than it has and
// characters the font lacks (one past a byte among them): the display shows the picture that
// fontconv draws of the same text, a line to each 12 rows or to each 16, cut where the
// display ends and saying so; the 1x preview is the picture itself.
test("the previews of a text of several lines are fontconv's sample picture", async (t) => {
  const { text: font, why } = cleanFont();
  if (!font) return t.skip(why);
  const typed = "Hi, caf\u00e9 \u20ac!\nThis line runs past 16\\n3 4\n4\n5\n6";
  const sample = samplePicture(font, typed);
  const editor = await openEditor(font);
  const { page } = editor;
  await page.$eval("#preview-text", (input) => { input.value = ""; });
  await page.type("#preview-text", typed);
  const preview = await canvasPixels(page, "preview-1", false);
  assert.deepEqual([preview[0].length, preview.length], [sample[0].length, sample.length]);
  assert.deepEqual(preview, sample);
  assert.equal(await page.$eval("#preview-missing", (p) => p.textContent),
    "Not in the font, drawn as an empty box: \u00e9 \u20ac");

  for (const [layout, pitch, cut] of [["rows", 12, "line 6"], ["pages", 16, "lines 5 to 6"]]) {
    await page.select("#display-layout", layout);
    const display = await canvasPixels(page, "display", true);
    assert.equal(display.length, 64);
    const lines = Math.floor(64 / pitch);
    for (let y = 0; y < 64; y++) {
      const line = Math.floor(y / pitch), row = y % pitch;
      for (let x = 0; x < 128; x++) {
        const want = line < lines && row < 12 ? sample[line * 12 + row][x] ?? false : false;
        assert.equal(display[y][x], want, `${layout}: display pixel ${x},${y}`);
      }
    }
    assert.equal(await page.$eval("#display-overflow", (p) => p.textContent),
      `Not on the display: 6 characters past the 16th of line 2; ${cut}.`);
  }
  await editor.close();
});

// With proportional widths on, a space, narrow and wide glyphs and a character the font
// lacks (a full cell's box) are laid out as fontconv --advance=ink draws them, in the 1x
// preview and on the display; a line past the display's edge is cut at the glyph that no
// longer fits.
test("the previews with proportional widths are fontconv's --advance=ink picture", async (t) => {
  const { text: font, why } = cleanFont();
  if (!font) return t.skip(why);
  const typed = "Hi, caf\u00e9 1 + 1 = 2!\nill|WWW";
  const sample = samplePicture(font, typed, ["--advance=ink"]);
  const editor = await openEditor(font);
  const { page } = editor;
  await page.$eval("#preview-text", (input) => { input.value = ""; });
  await page.type("#preview-text", typed);
  await page.click("#preview-ink");
  assert.deepEqual(await canvasPixels(page, "preview-1", false), sample);
  const display = await canvasPixels(page, "display", true);
  for (let y = 0; y < 64; y++) {
    for (let x = 0; x < 128; x++) {
      assert.equal(display[y][x], sample[y]?.[x] ?? false, `display pixel ${x},${y}`);
    }
  }
  assert.equal(await page.$eval("#display-overflow", (p) => p.hidden), true);
  await page.type("#preview-text", "\n" + "i".repeat(100));
  assert.match(await page.$eval("#display-overflow", (p) => p.textContent),
    /^Not on the display: \d+ characters past the display's edge on line 3\.$/);
  await editor.close();
});

// At each screen the chart, the glyph and the display are seen together without scrolling,
// each preview wraps inside the page, and the grid grows with a larger screen.
test("the chart, the glyph and the display fit together on common screens", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  await page.type("#preview-text", " and a text long enough to wrap at every scale");
  const glyphWidths = {};
  for (const [width, height] of [[1024, 768], [1280, 800], [1920, 1080]]) {
    await page.setViewport({ width, height });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
      requestAnimationFrame(resolve))));
    const boxes = await page.evaluate(() => Object.fromEntries(
      ["chart", "glyph", "display", "preview-1", "preview-2", "preview-4"].map((id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return [id, { left: box.left, top: box.top, right: box.right, bottom: box.bottom }];
      })));
    for (const [id, box] of Object.entries(boxes)) {
      const seen = id.startsWith("preview") ? box.left >= 0 && box.right <= width
        : box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height;
      assert.ok(seen, `${width} x ${height}: #${id} at ${JSON.stringify(box)}`);
    }
    glyphWidths[width] = boxes.glyph.right - boxes.glyph.left;
  }
  assert.ok(glyphWidths[1920] > 1.4 * glyphWidths[1280], JSON.stringify(glyphWidths));
  await editor.close();
});

// --- the drawing tools ------------------------------------------------------------------

// A glyph's rows from lines of '.' and 'X', the missing lines clear.
function pictured(...lines) {
  const rows = new Array(12).fill(0);
  lines.forEach((line, y) => {
    for (let x = 0; x < 8; x++) if (line[x] === "X") rows[y] |= 0x80 >> x;
  });
  return rows;
}

// A drag on the grid through the pixels given, the button held from the first to the last.
async function dragPixels(page, ...cells) {
  const box = await (await page.$("#glyph")).boundingBox();
  const at = ([x, y]) => [box.x + ((x + 0.5) * box.width) / 8, box.y + ((y + 0.5) * box.height) / 12];
  await page.mouse.move(...at(cells[0]));
  await page.mouse.down();
  for (const cell of cells.slice(1)) await page.mouse.move(...at(cell), { steps: 3 });
  await page.mouse.up();
}

async function status(page) {
  return page.$eval("#status", (s) => s.textContent);
}

// Each shape is dragged on a code without a glyph, which it adds, by way of a pixel off its
// path, which must leave nothing behind: the shape is drawn anew from the stroke's start.
test("a line, an outline and a filled rectangle dragged, and a fill, draw the pixels expected", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  const expected = sampleRecords();
  const cases = [
    { code: 49, tool: "line", path: [[1, 2], [7, 11], [6, 7]],
      rows: pictured("", "", ".X", "..X", "...X", "....X", ".....X", "......X"),
      said: "Line from column 2, row 3 to column 7, row 8 of code 49: 6 pixels changed." },
    { code: 50, tool: "rect", path: [[6, 9], [0, 0], [1, 2]],
      rows: pictured("", "", ".XXXXXX.", ".X....X.", ".X....X.", ".X....X.", ".X....X.", ".X....X.",
        ".X....X.", ".XXXXXX."),
      said: "Rectangle from column 7, row 10 to column 2, row 3 of code 50: 24 pixels changed." },
    { code: 51, tool: "fill-rect", path: [[2, 3], [7, 0], [5, 10]],
      rows: pictured("", "", "", ...new Array(8).fill("..XXXX..")),
      said: "Filled rectangle from column 3, row 4 to column 6, row 11 of code 51: 32 pixels changed." },
  ];
  for (const { code, tool, path: cells, rows, said } of cases) {
    await selectCode(page, code);
    await page.click(`[data-tool="${tool}"]`);
    assert.equal(await page.$eval(`[data-tool="${tool}"]`, (b) => b.getAttribute("aria-pressed")), "true");
    await dragPixels(page, ...cells);
    assert.equal(await status(page), said);
    expected.push({ code, rows });
  }
  // The guides beside the outline: each row's byte, and the row above the baseline marked.
  await selectCode(page, 50);
  assert.deepEqual(await page.$$eval("#glyph-bytes span", (s) => s.map((e) => e.textContent)),
    ["00", "00", "7E", "42", "42", "42", "42", "42", "42", "7E", "00", "00"]);
  assert.equal(await page.$eval("#glyph-row-numbers .baseline", (s) => s.textContent), "9");
  // A fill outside the outline stops at it, and leaves the inside clear.
  await page.click('[data-tool="fill"]');
  await clickPixel(page, 0, 0);
  assert.equal(await status(page), "Filled 48 pixels joined to column 1, row 1 of code 50.");
  expected.find((r) => r.code === 50).rows =
    pictured("XXXXXXXX", "XXXXXXXX", "XXXXXXXX", ...new Array(6).fill("XX....XX"),
      "XXXXXXXX", "XXXXXXXX", "XXXXXXXX");
  expected.sort((a, b) => a.code - b.code);
  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  await editor.close();
});

// The selection is dragged one column right, then moved down and back up by the arrows, which
// must bring back the pixel it passed over; cut, it is pasted back and moved two columns left,
// and pasted into another glyph at the place it was cut from and moved there over that
// glyph's own pixels.
test("a selection moved by one column is cut, and pasted within its glyph and into another", async () => {
  const records = [
    { code: 17, rows: pictured("", ".XX", ".X.X.X", ".XX", "....X") },
    { code: 18, rows: new Array(12).fill(0xff) },
  ];
  const editor = await openEditor(unpack(bytesOf(records)));
  const { page } = editor;
  await selectCode(page, 17);
  await page.click('[data-tool="select"]');
  await dragPixels(page, [1, 1], [3, 3]);
  assert.match(await status(page), /^Selected 3 × 3 pixels from column 2, row 2 of code 17/);
  await dragPixels(page, [2, 2], [3, 2]);
  assert.equal(await status(page), "Moved the selection to column 3, row 2 of code 17.");
  await press(page, "ArrowDown");
  await press(page, "ArrowUp");
  assert.equal(await status(page), "Moved the selection to column 3, row 2 of code 17.");
  // Cut, and pasted back within the glyph, two columns left of where it was.
  await press(page, "x", "Control");
  assert.equal(await status(page), "Cut 3 × 3 pixels from column 3, row 2 of code 17.");
  await press(page, "v", "Control");
  await press(page, "ArrowLeft");
  await press(page, "ArrowLeft");
  await selectCode(page, 18);
  await press(page, "v", "Control");
  assert.match(await status(page), /^Pasted 3 × 3 pixels at column 3, row 2 of code 18/);
  await page.focus("#glyph");
  await press(page, "ArrowRight");
  const expected = [
    { code: 17, rows: pictured("", "XX", "X.X..X", "XX", "....X") },
    { code: 18, rows: pictured("XXXXXXXX", "XXXXX.XX", "XXXX.XXX", "XXXXX.XX", ...new Array(8).fill("XXXXXXXX")) },
  ];
  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  await editor.close();
});

// On the X11 Clean font, whose capitals reach the last column: a range dragged across the
// chart is made bold, one step of undo, and the page names the pixels that fell off and
// where, undone in one step; copied, it is pasted onto other codes; a range chosen with
// Shift+click and inverted is undone in one step.
test("a range of the chart made bold reports the lost pixels, and is copied elsewhere", async (t) => {
  const { text: font, why } = cleanFont();
  if (!font) return t.skip(why);
  const editor = await openEditor(font);
  const { page } = editor;
  const expected = records(pack(font));
  const first = (code) => expected.find((r) => r.code === code);

  const cell = async (code) => {
    const box = await (await page.$(`[data-code="${code}"]`)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  await page.mouse.move(...(await cell(17)));
  await page.mouse.down();
  await page.mouse.move(...(await cell(19)), { steps: 4 });
  await page.mouse.move(...(await cell(20)), { steps: 4 });
  await page.mouse.up();
  assert.deepEqual(await page.$$eval("#chart [aria-selected=true]", (c) => c.map((e) => e.dataset.code)),
    ["17", "18", "19", "20"]);
  await page.click('[data-action="bold"]');
  assert.equal(await status(page), "Made bold codes 17 to 20: 4 glyphs changed; 10 pixels fell off " +
    "the right edge, in code 17 (1), code 18 (4), code 19 (2), code 20 (3).");
  for (let code = 17; code <= 20; code++) first(code).rows = first(code).rows.map((r) => r | (r >> 1));
  // Undone in one step, and made bold again: a glyph left bold would be made bolder.
  await press(page, "z", "Control");
  await page.click('[data-action="bold"]');

  await press(page, "c", "Control");
  await selectCode(page, 60);
  await press(page, "v", "Control");
  assert.equal(await status(page), "Pasted 4 codes onto codes 60 to 63.");
  for (let code = 60; code <= 63; code++) first(code).rows = [...first(code - 43).rows];

  await selectCode(page, 0);
  await page.keyboard.down("Shift");
  await page.click('[data-code="2"]');
  await page.keyboard.up("Shift");
  await page.click('[data-action="invert"]');
  assert.equal(await status(page), "Inverted codes 0 to 2: 3 glyphs changed.");
  await page.click('[data-action="undo"]');

  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  await editor.close();
});

test("Ctrl and + or - zoom the grid, which keeps its 8 x 12 cells, and Ctrl+0 fits it again", async () => {
  const editor = await openEditor(sample);
  const { page } = editor;
  const width = () => page.$eval("#glyph", (c) => c.getBoundingClientRect().width);
  const fitted = await width();
  await press(page, "Equal", "Control");
  const larger = await width();
  assert.ok(larger > fitted * 1.2 && larger < fitted * 1.3, `${fitted} zoomed in to ${larger}`);
  assert.match(await status(page), /^Zoom: \d+ screen pixels a font pixel\.$/);
  await press(page, "Minus", "Control");
  await press(page, "Minus", "Control");
  assert.ok(await width() < fitted, "zoomed out");
  // The same cells under the pointer at any size: a click sets the pixel it is on.
  await clickPixel(page, 7, 11);
  await press(page, "Digit0", "Control");
  assert.equal(await width(), fitted);
  const expected = sampleRecords();
  expected[0].rows[11] |= 1;
  assert.equal(await saveAndWait(page), "Saved font.txt.");
  assertSameBytes(editor.read(), unpack(bytesOf(expected)));
  await editor.close();
});

// --- the pictures of the page ----------------------------------------------------------

// The pictures that the README shows, at 1280 x 800, into the folder that
// FONTEDIT_SCREENSHOTS names (docs/, to take them anew), else SCREENSHOTS (the build's):
// an 'a' drawn for the sample font over the X11 Clean font's, and a range of the Clean font
// made bold.
test("the page's pictures are taken at 1280 x 800", async (t) => {
  const folder = process.env.FONTEDIT_SCREENSHOTS || process.env.SCREENSHOTS;
  if (!folder) return t.skip("neither FONTEDIT_SCREENSHOTS nor SCREENSHOTS names a folder");
  const { text: clean, why } = cleanFont();
  if (!clean) return t.skip(why);
  fs.mkdirSync(folder, { recursive: true });
  const shoot = async (page, name) => {
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    await page.screenshot({ path: path.join(folder, name) });
  };

  const drawing = await openEditor(sample, "my-font.txt",
    { files: { "clR8x12.txt": clean }, options: ["--reference=clR8x12.txt"] });
  await drawing.page.setViewport({ width: 1280, height: 800 });
  await selectCode(drawing.page, 49);
  // The top of the reference's 'a' drawn over it, its bowl still faint below.
  const a = firstOfCode(records(pack(clean)))(49);
  for (let y = 0; y < 7; y++) {
    for (let x = 0; x < 8; x++) if (glyphPixel(a, x, y)) await clickPixel(drawing.page, x, y);
  }
  await drawing.page.$eval("#preview-text", (input) => { input.value = ""; });
  await drawing.page.type("#preview-text", "HELLO WORLD\\n0123456789\\nabc");
  await shoot(drawing.page, "fontedit.png");
  await drawing.close();

  // A range of the chart made bold, the pixels that fell off named.
  const tools = await openEditor(clean, "clR8x12.txt");
  const { page } = tools;
  await page.setViewport({ width: 1280, height: 800 });
  await selectCode(page, 17);
  await page.keyboard.down("Shift");
  await selectCode(page, 22);
  await page.keyboard.up("Shift");
  await page.click('[data-action="bold"]');
  assert.match(await status(page), /^Made bold codes 17 to 22: /);
  await shoot(page, "fontedit-tools.png");
  await tools.close();
  for (const name of ["fontedit.png", "fontedit-tools.png"]) {
    const png = fs.readFileSync(path.join(folder, name));
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1280, 800], name);
  }
});
