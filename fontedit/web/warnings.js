// The checker's warnings on the file, each one of a glyph a link to it, and the notes on the
// file as a whole.
const $ = (id) => document.getElementById(id);

// onPick(warning): a warning of a glyph was chosen.
export function drawWarnings(warnings, notes, onPick) {
  const list = $("warnings");
  list.replaceChildren();
  for (const warning of warnings) {
    const item = document.createElement("li");
    if (warning.record === null) {
      item.textContent = warning.text;
    } else {
      const link = document.createElement("a");
      link.href = location.hash;
      link.dataset.record = String(warning.record);
      link.dataset.row = String(warning.row);
      link.textContent = warning.text;
      link.addEventListener("click", (event) => {
        event.preventDefault();
        onPick(warning);
      });
      item.append(link);
    }
    list.append(item);
  }
  if (warnings.length === 0) {
    const item = document.createElement("li");
    item.textContent = "none";
    list.append(item);
  }
  const noteList = $("notes");
  noteList.replaceChildren(...notes.map((note) => {
    const item = document.createElement("li");
    item.textContent = note;
    return item;
  }));
  $("notes-area").hidden = notes.length === 0;
}
