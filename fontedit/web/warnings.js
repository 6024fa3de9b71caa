// The checker's warnings on the file, each a link to the glyph it is about.
const $ = (id) => document.getElementById(id);

// onPick(warning): a warning was chosen.
export function drawWarnings(warnings, onPick) {
  const list = $("warnings");
  list.replaceChildren();
  for (const warning of warnings) {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = location.hash;
    link.dataset.record = String(warning.record);
    link.textContent = warning.text;
    link.addEventListener("click", (event) => {
      event.preventDefault();
      onPick(warning);
    });
    item.append(link);
    list.append(item);
  }
  if (warnings.length === 0) {
    const item = document.createElement("li");
    item.textContent = "none";
    list.append(item);
  }
}
