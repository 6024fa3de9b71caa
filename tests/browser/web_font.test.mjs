// fontconv's WOFF2 font in a real browser: a page that loads it with @font-face draws a text
// on a canvas in Debian's headless chromium at 12 px and at 24 px, and its pixels, thresholded
// at half, must be fontconv --sample's picture of the same text at scale 1 and 2. The page
// and the font come from a server of node's own on 127.0.0.1; nothing is fetched from the
// net. FONTCONV and SAMPLE_FONT come from the environment, CHROMIUM (if set) is the browser.
// It exits 77 (skipped) without chromium or puppeteer-core or where fontconv writes no
// .woff2 (a build without the WOFF2 library), and skips a font that is not installed.
import { after, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { decodeGreyPng, launchChromium, skip } from "./chromium.mjs";
import { convert, oneShadeFont, proofFonts, whyNotWritten } from "./proof_fonts.mjs";

if (!process.env.SAMPLE_FONT) throw new Error("the environment has no SAMPLE_FONT");
if (!process.env.FONTCONV) skip("fontconv is not built (it needs libpng, FreeType and zlib)");
const notWritten = whyNotWritten("woff2");
if (notWritten) skip(notWritten);

const browser = await launchChromium();
after(async () => {
  await browser.close();
});

// Serves the page at / and the font at /font.woff2 until closed.
async function serve(font) {
  const page = `<!doctype html><meta charset="utf-8"><style>
@font-face { font-family: "Proof"; src: url("font.woff2") format("woff2"); }
</style><canvas></canvas>`;
  const server = http.createServer((request, response) => {
    if (request.url === "/font.woff2") {
      response.writeHead(200, { "Content-Type": "font/woff2" }).end(font);
    } else if (request.url === "/") {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(page);
    } else {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// The text's lines drawn in the web font at SIZE px, black on white, a line every SIZE px
// with its baseline 9 font pixels down, as rows of booleans: dark or not.
async function drawn(page, lines, size) {
  return page.evaluate(async (lines, size) => {
    const face = `${size}px Proof`;
    await document.fonts.load(face, lines.join(""));
    const faces = [...document.fonts];
    if (faces.length !== 1 || faces[0].status !== "loaded")
      return { error: "the font is " + faces.map((f) => f.status).join(", ") };
    const canvas = document.querySelector("canvas");
    canvas.width = 8 * size / 12 * Math.max(...lines.map((l) => l.length));
    canvas.height = size * lines.length;
    const context = canvas.getContext("2d");
    context.fillStyle = "#fff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = "#000";
    context.font = face;
    context.textBaseline = "alphabetic";
    lines.forEach((line, i) => context.fillText(line, 0, i * size + size * 9 / 12));
    const { data, width, height } = context.getImageData(0, 0, canvas.width, canvas.height);
    const rows = [];
    for (let y = 0; y < height; y++)
      rows.push(Array.from({ length: width }, (_, x) => data[(y * width + x) * 4 + 1] < 128));
    return { rows };
  }, lines, size);
}

// fontconv --sample's picture of the lines, at a scale.
function samplePicture(font, lines, scale) {
  const text = lines.map((l) => l.replaceAll("\\", "\\\\")).join("\\n");
  const folder = convert(font, "sample.png", ["--sample=" + text, "--scale=" + scale]);
  const pixels = decodeGreyPng(fs.readFileSync(path.join(folder, "sample.png")));
  fs.rmSync(folder, { recursive: true });
  return pixels;
}

// Where the pictures differ, the first few pixels, named by character and font pixel.
function differences(got, want, lines, scale) {
  const found = [];
  for (let y = 0; y < want.length && found.length < 8; y++) {
    for (let x = 0; x < want[y].length && found.length < 8; x++) {
      if (got[y]?.[x] === want[y][x]) continue;
      const line = Math.floor(y / (12 * scale)), column = Math.floor(x / (8 * scale));
      const character = lines[line][column];
      found.push(`${JSON.stringify(character)} (U+${character.charCodeAt(0).toString(16)
        .padStart(4, "0")}) pixel ${Math.floor(x / scale) % 8},${Math.floor(y / scale) % 12}: ` +
        (want[y][x] ? "unset" : "set"));
    }
  }
  return found.join("\n");
}

// Every printable character of the font, 16 to a line; but the soft hyphen, which a browser
// draws only where it breaks a line.
function textOf(font) {
  const characters = font.glyphs.map((g) => g.character).filter((c) => c !== "\u00ad").join("");
  const lines = [];
  for (let at = 0; at < characters.length; at += 16) lines.push(characters.slice(at, at + 16));
  return lines;
}

for (const font of [...proofFonts(), oneShadeFont()]) {
  test(`${font.name} in WOFF2 draws fontconv's sample picture at 12 and 24 px`, async (t) => {
    if (font.why) return t.skip(font.why);
    const folder = convert(font, "font.woff2");
    const server = await serve(fs.readFileSync(path.join(folder, "font.woff2")));
    fs.rmSync(folder, { recursive: true });
    const page = await browser.newPage();
    const messages = [];
    page.on("console", (message) => messages.push(message.text()));
    try {
      await page.goto(server.url);
      const lines = textOf(font);
      for (const scale of [1, 2]) {
        const picture = await drawn(page, lines, 12 * scale);
        assert.ok(picture.rows, `${picture.error}: ${messages.join("; ")}`);
        const want = samplePicture(font, lines, scale);
        assert.deepEqual([picture.rows[0].length, picture.rows.length],
          [want[0].length, want.length]);
        assert.ok(JSON.stringify(picture.rows) === JSON.stringify(want),
          `at ${12 * scale} px:\n` + differences(picture.rows, want, lines, scale));
      }
    } finally {
      await page.close();
      server.close();
    }
  });
}
