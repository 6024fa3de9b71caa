// fontedit's speed in the browser, as a designer meets it: for a font of 256 glyphs and for
// an empty one, the time from starting fontedit to its page drawn, and a save's round trip
// (the page's request to the server's answer and the page updated), each as a ratio of the
// full font to the empty one; then 1,000 pixel toggles by real mouse clicks on the glyph,
// each timed from its pointerdown to the end of its drawing and to the next frame. Run by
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
const fonts = { "256 glyphs": full, empty: Buffer.alloc(0) };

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
// frame after). The time runs from the spawn.
async function start(bytes) {
  const folder = fs.mkdtempSync(path.join(scratch, "run-"));
  fs.writeFileSync(path.join(folder, "font.txt"), bytes);
  const page = await browser.newPage();
  const began = performance.now();
  const child = spawn(process.env.FONTEDIT, ["--no-browser"], { cwd: folder });
  const url = (await firstLine(child.stdout)).replace(/^.* at /, "");
  await page.goto(url);
  await page.waitForSelector("body[data-ready]");
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const elapsed = performance.now() - began;
  return { page, child, elapsed, folder };
}

async function stop({ page, child, folder }) {
  await page.close();
  child.kill("SIGKILL");
  fs.rmSync(folder, { recursive: true });
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const show = (ms) => ms.toFixed(ms < 10 ? 2 : 1);

const results = {};
for (const [name, bytes] of Object.entries(fonts)) {
  const starts = [], saves = [];
  for (let r = 0; r < runs; r++) {
    const run = await start(bytes);
    starts.push(run.elapsed);
    // A save of a changed font, so that the file is written every time.
    for (let s = 0; s < 5; s++) {
      saves.push(await run.page.evaluate(async (s) => {
        if (state.font.length > 0) state.font[1] = s;
        const began = performance.now();
        await save();
        return performance.now() - began;
      }, s));
    }
    await stop(run);
  }
  results[name] = { start: median(starts), save: median(saves) };
}

console.log(`fontedit, median of ${runs} starts and ${runs * 5} saves`);
console.log("font         start to page drawn ms   save round trip ms");
for (const [name, r] of Object.entries(results)) {
  console.log(`${name.padEnd(12)} ${show(r.start).padStart(22)} ${show(r.save).padStart(20)}`);
}
const a = results["256 glyphs"], b = results.empty;
console.log(`ratio 256 / empty: start ${(a.start / b.start).toFixed(2)}, save ${(a.save / b.save).toFixed(2)}`);

// The toggles: real clicks at a pixel's middle, alternating over two pixels.
const run = await start(full);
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
await stop(run);
await browser.close();
fs.rmSync(scratch, { recursive: true });
