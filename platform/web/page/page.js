// The page around the program: where it draws, what shows when it ends (its records:
// records.js). tarvelin.js (emscripten's loader) reads this Module object when it starts.
'use strict';

const statusLine = document.getElementById('status');

// What the program needs before it starts: its WebAssembly and its data package (the data files
// and pictures), fetched from the moment the page opens, side by side, their progress shown as
// bytes of the total. The WebAssembly is compiled while it arrives; emscripten's loader
// (tarvelin.js, fetched beside them: a preload in index.html) runs once the data package is in and
// takes both from here (instantiateWasm, getPreloadedPackage below).
const programFiles = { wasm: 'tarvelin.wasm', data: 'tarvelin.data', loader: 'tarvelin.js', later: 'tarvelin-later.data' };
// The sizes of the site's files, written in by tools/web/finish_site.py.
const siteSizes = 'SITE_SIZES';
const received = { wasm: 0, data: 0 };
let programStarted = false;

function showProgress() {
  if (programStarted || document.body.dataset.records === 'elsewhere' || typeof siteSizes !== 'object') return;
  const total = (siteSizes[programFiles.wasm] || 0) + (siteSizes[programFiles.data] || 0);
  statusLine.textContent = pageWords.loadingBytes(Math.min(received.wasm + received.data, total), total);
  statusLine.dataset.received = String(received.wasm + received.data);
  statusLine.dataset.total = String(total);
}

// `response` whose body counts what arrived of it in received[part].
function counted(response, part, type) {
  if (!response.ok) throw new Error(`${response.url}: ${response.status}`);
  if (!response.body || !window.TransformStream) return response;
  const counter = new TransformStream({
    transform(chunk, stream) {
      received[part] += chunk.byteLength;
      showProgress();
      stream.enqueue(chunk);
    },
  });
  return new Response(response.body.pipeThrough(counter), { headers: { 'Content-Type': type } });
}

// A host that serves the WebAssembly without its type (application/wasm) gets it compiled whole.
const compiledProgram = WebAssembly.compileStreaming(
  fetch(programFiles.wasm).then((response) => counted(response, 'wasm', 'application/wasm')))
  .catch(() => fetch(programFiles.wasm).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
const dataPackage = fetch(programFiles.data).then((response) => counted(response, 'data', 'application/octet-stream'))
  .then((response) => response.arrayBuffer());
dataPackage.then((bytes) => {
  Module.getPreloadedPackage = () => bytes;
  const loader = document.createElement('script');
  loader.src = programFiles.loader;
  document.body.appendChild(loader);
}).catch((error) => Module.onAbort(String(error)));
showProgress();

// The files needed only after the splash (the music, the other screens' pictures:
// tarvelin-later.data, tools/web/later_package.py), fetched once the program's own are in, so
// that they take nothing from those, and put in the program's file system while its splash shows.
// A file of them asked for before then waits (platform/paths/arriving_files_web.cpp) until
// Module.laterFilesSettled: they are in, or cannot be had (then the program finds them missing).
let fileSystemReady;
const fileSystem = new Promise((resolve) => { fileSystemReady = resolve; });
const laterFiles = Promise.all([compiledProgram, dataPackage])
  .then(() => fetch(programFiles.later))
  .then((response) => {
    if (!response.ok) throw new Error(`${response.url}: ${response.status}`);
    return response.arrayBuffer();
  })
  .then((bytes) => fileSystem.then(() => putLaterFiles(bytes)))
  .catch((error) => console.warn('the files needed after the splash did not arrive', error))
  .finally(() => { Module.laterFilesSettled = true; });

// Puts the package's files in place: a 4-byte little-endian length, that much JSON listing
// [path, size] in order, then the files' bytes in that order.
function putLaterFiles(bytes) {
  const indexLength = new DataView(bytes).getUint32(0, true);
  const index = JSON.parse(new TextDecoder().decode(new Uint8Array(bytes, 4, indexLength)));
  let at = 4 + indexLength;
  for (const [path, size] of index) {
    const folder = path.slice(0, path.lastIndexOf('/')) || '/';
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    FS.writeFile(path, new Uint8Array(bytes, at, size));
    at += size;
  }
}

function showEnded(code) {
  statusLine.textContent = pageWords.ended;
  const again = document.createElement('button');
  again.type = 'button';
  again.textContent = pageWords.startAgain;
  again.addEventListener('click', () => location.reload());
  statusLine.appendChild(again);
  document.body.dataset.ended = String(code);
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: ['--records-dir', recordsFolder],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // While the WebAssembly still loads: reading the stored records in takes a while on a first visit.
  preInit: [openRecords],
  instantiateWasm: (imports, receive) => {
    compiledProgram.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => Module.onAbort(String(error)));
    return {};
  },
  onRuntimeInitialized: () => {
    programStarted = true;
    fileSystemReady();
    statusLine.textContent = '';
  },
  // main has run up to its first wait: the program takes calls from the page from now on.
  postRun: [recordsRunning],
  onExit: (code) => {
    closeRecords();
    showEnded(code);
  },
  onAbort: (what) => { statusLine.textContent = pageWords.stopped(what); },
};

// The service worker (sw.js) keeps this version of the site for visits offline. Registered once
// the page has loaded and the files that come after the splash are in: on a first visit it then
// takes from the browser's cache what the page fetched, instead of fetching it again beside it.
if ('serviceWorker' in navigator) {
  const loaded = new Promise((resolve) => addEventListener('load', resolve));
  Promise.all([loaded, laterFiles]).then(() => navigator.serviceWorker.register('sw.js'))
    .catch((error) => console.warn('no offline copy of the page', error));
}
