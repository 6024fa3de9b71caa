// fontedit's speed in the browser, as a designer meets it: for a font of 256 glyphs, one of
// 65,536 (a font.dat, every code 256 times) and an empty one, the time from starting
// fontedit to its page ready and drawn, against the same start with about:blank opened
// instead of the page (the ratio is what the page itself costs), and a save's round trip
// (the Save button's click to the page saying it saved); then 1,000 pixel toggles by real
// mouse clicks on the glyph, each timed from its pointerdown to the end of its drawing and to
// the next frame; then 1,000 strokes dragged with the pencil, each timed from its drag's
// pointermove event to the pixel drawn and to the next frame (median and 99th percentile);
// then the page's load and save with and without a flood of idle connections. The page is
// driven by real input and its own buttons and modules alone: they share nothing with the
// window. Run by
// bench/fontedit, which builds the programs and passes them in FONTEDIT and FONTUNPACK.
// It asserts no time.
import { spawn, spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const require = createRequire(path.join(root, "tests/browser/package.json"));
const puppeteer = require("puppeteer-core");
const tiny = process.argv.includes("--tiny");
const runs = tiny ? 2 : 15;
const toggles = tiny ? 50 : 1000;
const strokes = tiny ? 50 : 1000;
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "fontedit-bench-"));
const full = (() => {
  const data = Buffer.alloc(256 * 13);
  for (let code = 0; code < 256; code++) {
    data[code * 13] = code;
    for (let row = 0; row < 12; row++) data[code * 13 + 1 + row] = (code * 7 + row * 31) & 255;
  }
  fs.writeFileSync(path.join(scratch, "font.dat"), data);
  spawnSync(process.env.FONTUNPACK, [], { cwd: scratch });
  return fs.readFileSync(path.join(scratch, "font.txt"));
})();
const largest = (() => {
  const data = Buffer.alloc(65536 * 13);
  for (let i = 0; i < 65536; i++) {
    data[i * 13] = i & 255;
    for (let row = 0; row < 12; row++) data[i * 13 + 1 + row] = (i * 7 + row * 31 + (i >> 8)) & 255;
  }
  return data;
})();
const fonts = {
  "256 glyphs": { bytes: full, name: "font.txt" },
  "65,536": { bytes: largest, name: "font.dat" },
  empty: { bytes: Buffer.alloc(0), name: "font.txt" },
};

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--user-data-dir=" + fs.mkdtempSync(path.join(os.tmpdir(), "fontedit-bench-chromium-"))];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });

function firstLine(stream) {
  return new Promise((resolve) => {
    let text = "";
    stream.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.slice(0, text.indexOf("\n")));
    });
  });
}

// One start: fontedit launched, the page opened on its address and drawn (ready, and one
// frame after); or, blank, about:blank opened once the address is printed, which is all of
// a start but the page's own work. The time runs from the new tab and the spawn.
async function start({ bytes, name }, blank = false) {
  const folder = fs.mkdtempSync(path.join(scratch, "run-"));
  fs.writeFileSync(path.join(folder, name), bytes);
  const began = performance.now();
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const child = spawn(process.env.FONTEDIT, ["--no-browser", name], { cwd: folder });
  const url = (await firstLine(child.stdout)).replace(/^.* at /, "");
  await page.goto(blank ? "about:blank" : url);
  if (!blank) await page.waitForSelector("body[data-ready]");
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const elapsed = performance.now() - began;
  return { page, child, elapsed, folder };
}

// The middle of a pixel of the grid, in the page's coordinates.
async function pixelAt(page) {
  const box = await (await page.$("#glyph")).boundingBox();
  return (x, y) => [box.x + ((x + 0.5) * box.width) / 8, box.y + ((y + 0.5) * box.height) / 12];
}

// A save as the designer makes one: a pixel toggled by a click, so that the file changes, then
// Save clicked; timed from that click to the page saying the file is saved.
async function timedSave(page, i) {
  await page.mouse.click(...(await pixelAt(page))(i % 8, 11));
  return page.evaluate(() => new Promise((done) => {
    const status = document.getElementById("status");
    const began = performance.now();
    const saved = new MutationObserver(() => {
      if (!/^Saved /.test(status.textContent)) return;
      saved.disconnect();
      done(performance.now() - began);
    });
    saved.observe(status, { childList: true, characterData: true, subtree: true });
    document.getElementById("save").click();
  }));
}

async function stop({ page, child, folder }) {
  await page.close();
  child.kill("SIGKILL");
  fs.rmSync(folder, { recursive: true });
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
// The value that 99 in 100 do not pass.
const percentile99 = (list) => [...list].sort((a, b) => a - b)[Math.ceil(list.length * 0.99) - 1];
const show = (ms) => ms.toFixed(ms < 10 ? 2 : 1);

const results = {};
for (const [name, font] of Object.entries(fonts)) {
  const starts = [], blanks = [], saves = [];
  for (let r = 0; r < runs; r++) {
    // In turns, so that the machine's load falls on both alike.
    const blank = await start(font, true);
    blanks.push(blank.elapsed);
    await stop(blank);
    const run = await start(font);
    starts.push(run.elapsed);
    // A save of a changed font, so that the file is written every time.
    for (let s = 0; s < 5; s++) saves.push(await timedSave(run.page, s));
    await stop(run);
  }
  results[name] = { start: median(starts), blank: median(blanks), save: median(saves) };
}

console.log(`fontedit, median of ${runs} starts and ${runs * 5} saves`);
console.log("font         page ready ms   about:blank ms   ratio   save round trip ms");
for (const [name, r] of Object.entries(results)) {
  console.log(`${name.padEnd(12)} ${show(r.start).padStart(13)} ${show(r.blank).padStart(16)} ` +
    `${(r.start / r.blank).toFixed(2).padStart(7)} ${show(r.save).padStart(20)}`);
}
const a = results["256 glyphs"], b = results.empty;
console.log(`ratio 256 / empty: start ${(a.start / b.start).toFixed(2)}, save ${(a.save / b.save).toFixed(2)}`);

if (process.argv.includes("--starts")) {
  await browser.close();
  fs.rmSync(scratch, { recursive: true });
  process.exit(0);
}

// The toggles: real clicks at a pixel's middle, alternating over two pixels.
const run = await start(fonts["256 glyphs"]);
const { page } = run;
await page.evaluate(() => {
  const canvas = document.getElementById("glyph");
  window.toggleTimes = [];
  let began = 0;
  // The window's capturing listener runs before any of the canvas's.
  window.addEventListener("pointerdown", () => { began = performance.now(); }, { capture: true });
  // Added after the page's own listener, so it runs once the toggle is drawn.
  canvas.addEventListener("pointerdown", () => {
    const start = began, drawn = performance.now();
    requestAnimationFrame(() => {
      window.toggleTimes.push({ drawn: drawn - start, frame: performance.now() - start });
    });
  });
});
const box = await (await page.$("#glyph")).boundingBox();
for (let i = 0; i < toggles; i++) {
  const x = i % 2 ? 2 : 5;
  await page.mouse.click(box.x + ((x + 0.5) * box.width) / 8, box.y + (6.5 * box.height) / 12);
}
await page.waitForFunction((n) => window.toggleTimes.length === n, {}, toggles);
const times = await page.evaluate(() => window.toggleTimes);
const drawn = times.map((t) => t.drawn), frame = times.map((t) => t.frame);
const late = frame.filter((t) => t > 1000 / 60).length;
console.log(`${toggles} pixel toggles by mouse on the 256-glyph font:`);
console.log(`  drawn in: median ${show(median(drawn))} ms, max ${show(Math.max(...drawn))} ms`);
console.log(`  next frame after: median ${show(median(frame))} ms, max ${show(Math.max(...frame))} ms;` +
  ` ${late} of ${toggles} later than one 60 Hz frame (16.7 ms)`);

// The strokes: a pencil's drag from one pixel to the next, each pressed on a pixel and moved
// to its right-hand neighbour, which the drag paints as the first pixel became (set, then
// cleared by the next stroke there, which starts on a set pixel). Timed from the drag's
// pointermove, as the browser stamped it, to the end of the page's handling of it, by a
// listener added after the page's own, and to the next frame.
await page.evaluate(() => {
  const canvas = document.getElementById("glyph");
  window.strokeTimes = [];
  let handed = 0;
  // The window's capturing listener runs before any of the canvas's: the page's handling
  // begins there, after the browser has held the move for its frame.
  window.addEventListener("pointermove", () => { handed = performance.now(); }, { capture: true });
  canvas.addEventListener("pointermove", (event) => {
    if (!event.buttons) return;
    const drawn = performance.now();
    requestAnimationFrame(() => {
      window.strokeTimes.push({ drawn: drawn - event.timeStamp, handled: drawn - handed,
                                frame: performance.now() - event.timeStamp });
    });
  });
});
const at = await pixelAt(page);
for (let i = 0; i < strokes; i++) {
  const y = Math.floor(i / 2) % 12;
  await page.mouse.move(...at(0, y));
  await page.mouse.down();
  await page.mouse.move(...at(1, y));
  await page.mouse.up();
  // The next frame, so that one stroke's drawing is not timed in the next one's.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}
// Every stroke has had its frame by now; the browser may have folded a move into the button's
// press or release, so a few strokes can have no move of their own to time.
await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));
const strokeTimes = await page.evaluate(() => window.strokeTimes);
const strokeDrawn = strokeTimes.map((t) => t.drawn), strokeFrame = strokeTimes.map((t) => t.frame);
const strokeHandled = strokeTimes.map((t) => t.handled);
console.log(`${strokeTimes.length} moves of ${strokes} pencil strokes dragged on the 256-glyph font, from the event:`);
console.log(`  to the pixel drawn: median ${show(median(strokeDrawn))} ms, 99th percentile ` +
  `${show(percentile99(strokeDrawn))} ms, max ${show(Math.max(...strokeDrawn))} ms`);
console.log(`  to the next frame: median ${show(median(strokeFrame))} ms, 99th percentile ` +
  `${show(percentile99(strokeFrame))} ms, max ${show(Math.max(...strokeFrame))} ms` +
  ` (one 60 Hz frame: 16.7 ms)`);
console.log(`  of which the page's handling: median ${show(median(strokeHandled))} ms, 99th percentile ` +
  `${show(percentile99(strokeHandled))} ms`);
await stop(run);

// The page's load and save, each timed from its request to its answer, on its own and while
// another user of the machine holds idle connections open from a process of its own, each
// opened again as soon as the server closes it.
const floodSize = tiny ? 60 : 600;
const floodRounds = tiny ? 5 : 50;
const flooder = `
  const net = require("node:net");
  const port = Number(process.env.FLOOD_PORT), count = Number(process.env.FLOOD_COUNT);
  let open = 0, ready = false;
  function connect() {
    const socket = net.connect(port, "127.0.0.1");
    let connected = false;
    socket.on("connect", () => {
      connected = true;
      if (++open === count && !ready) { ready = true; process.stdout.write("ready\\n"); }
    });
    socket.on("error", () => {});
    socket.on("close", () => { if (connected) open--; setImmediate(connect); });
  }
  for (let i = 0; i < count; i++) connect();
  setInterval(() => {}, 1000);`;

// A load is the page's own, through its module of the server's calls: the state and then the
// records.
async function timeLoadsAndSaves(page) {
  const loads = [], saves = [];
  for (let i = 0; i < floodRounds; i++) {
    loads.push(await page.evaluate(async () => {
      const server = await import("./server.js");
      const began = performance.now();
      if (!(await server.loadFont()).ok) throw new Error("the load was refused");
      return performance.now() - began;
    }));
    saves.push(await timedSave(page, i));
  }
  return { loads, saves };
}

const flooded = await start(fonts["256 glyphs"]);
const calm = await timeLoadsAndSaves(flooded.page);
const port = new URL(flooded.page.url()).port;
const flood = spawn(process.execPath, ["-e", flooder],
  { env: { ...process.env, FLOOD_PORT: port, FLOOD_COUNT: String(floodSize) } });
await firstLine(flood.stdout);
// Past the server's 2 s deadline for the first of them, so that they are being opened again.
await new Promise((done) => setTimeout(done, 3000));
const stormy = await timeLoadsAndSaves(flooded.page);
flood.kill("SIGKILL");
await stop(flooded);
const summary = (list) => `${show(median(list)).padStart(7)} ${show(Math.max(...list)).padStart(7)}`;
console.log(`the page's load and save, ${floodRounds} each, without and with ${floodSize} idle connections`);
console.log("                 load median max ms   save median max ms");
console.log(`no flood         ${summary(calm.loads)}      ${summary(calm.saves)}`);
console.log(`flood            ${summary(stormy.loads)}      ${summary(stormy.saves)}`);
console.log(`ratio flood / none: load median ${(median(stormy.loads) / median(calm.loads)).toFixed(2)}, ` +
  `max ${(Math.max(...stormy.loads) / Math.max(...calm.loads)).toFixed(2)}; save median ` +
  `${(median(stormy.saves) / median(calm.saves)).toFixed(2)}, max ` +
  `${(Math.max(...stormy.saves) / Math.max(...calm.saves)).toFixed(2)}`);

await browser.close();
fs.rmSync(scratch, { recursive: true });
