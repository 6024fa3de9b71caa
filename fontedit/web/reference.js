// The reference glyph of fontedit's page: a glyph shown faintly under the grid to draw
// against. It is taken from this font or from the reference font that fontedit was given
// (--reference), of the selected code or of a code chosen; by default the reference font's
// glyph of the selected code where there is one. It is only drawn: no edit or save sees it.
import { CODES, Font } from "./font.js";

const $ = (id) => document.getElementById(id);

let referenceFont = null;

// The reference font's file and records, as the server gives them.
export function setReferenceFont(file, bytes) {
  const source = $("reference-source");
  referenceFont = new Font(bytes);
  const option = source.querySelector('option[value="reference"]');
  option.hidden = option.disabled = false;
  // The file's own name, without its folder: the select stays narrow.
  option.textContent = file.replace(/^.*[\\/]/, "");
  option.title = file;
  source.value = "reference";
}

// The code that #reference-code names: the selected one while it is empty, null when it
// names none.
function chosenCode(code) {
  const field = $("reference-code");
  const text = field.value.trim();
  const chosen = text === "" ? code : /^(0|[1-9][0-9]{0,2})$/.test(text) ? Number(text) : -1;
  const valid = chosen >= 0 && chosen < CODES;
  field.setAttribute("aria-invalid", String(!valid));
  return valid ? chosen : null;
}

// The rows to show under the glyph of code in font, or null for none.
export function referenceRows(font, code) {
  const source = $("reference-source").value;
  const chosen = chosenCode(code);
  if (source === "none" || chosen === null) return null;
  return (source === "reference" ? referenceFont : font)?.rowsOf(chosen) ?? null;
}

// changed: called when the designer picks another reference.
export function referenceInput(changed) {
  $("reference-source").addEventListener("change", changed);
  $("reference-code").addEventListener("input", changed);
}
