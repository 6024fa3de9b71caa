// fontedit's page's calls to its server, each with the token from the page's address; every
// answer comes back as { ok, status, body, ... }, and a server that does not answer throws.
export const token = location.hash.slice(1);

function request(method, path, body, headers = {}) {
  return fetch(path, {
    method,
    body,
    cache: "no-store",
    headers: { "X-Fontedit-Token": token, ...headers },
  });
}

async function answer(response) {
  return { ok: response.ok, status: response.status, body: await response.json() };
}

// The font's state and its records, the bytes of that version: { ok, status, body, bytes }.
// The file may change between the two, and another page may load or save it; the state is
// then asked for again, a few times.
export async function loadFont() {
  for (let tries = 0; ; tries++) {
    const state = await answer(await request("GET", "/api/font"));
    if (!state.ok) return state;
    const response = await request("GET", "/api/records", undefined,
                                   { "X-Font-Version": String(state.body.version) });
    if (response.ok) return { ...state, bytes: new Uint8Array(await response.arrayBuffer()) };
    if (response.status !== 409 || tries === 3) return answer(response);
  }
}

// The records of the reference font given with --reference, as their bytes.
export async function loadReference() {
  const response = await request("GET", "/api/reference");
  if (!response.ok) throw new Error((await response.json()).error);
  return new Uint8Array(await response.arrayBuffer());
}

// bytes: the records. options: version, the X-Font-Version of the font loaded; saveAs, the
// name of a first save of a font of another form; overwrite and overwriteProtected, the user's
// yes to saving over a changed or a write-protected file.
export async function saveFont(bytes, options) {
  const headers = { "X-Font-Version": String(options.version),
                    "Content-Type": "application/octet-stream" };
  if (options.saveAs) headers["X-Font-Save-As"] = options.saveAs;
  if (options.overwrite) headers["X-Font-Overwrite"] = "yes";
  if (options.overwriteProtected) headers["X-Font-Overwrite-Protected"] = "yes";
  return answer(await request("PUT", "/api/font", bytes, headers));
}

// The font made by the server in a form it writes: { ok, blob, name } or { ok: false, body }.
export async function exportFont(bytes, query) {
  const response = await request("POST", "/api/export?" + new URLSearchParams(query), bytes,
                                 { "Content-Type": "application/octet-stream" });
  if (!response.ok) return answer(response);
  const name = /filename="([^"]*)"/.exec(response.headers.get("Content-Disposition") || "");
  return { ok: true, blob: await response.blob(), name: name ? name[1] : "font" };
}

export async function quit() {
  await request("POST", "/api/quit", "", { "Content-Type": "text/plain" });
}
