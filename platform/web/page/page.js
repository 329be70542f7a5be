// The page around the program: where it draws, what shows when it ends (its records:
// records.js). tarvelin.js (emscripten's loader) reads this Module object when it starts.
'use strict';

const statusLine = document.getElementById('status');

// What the program needs before it starts: its WebAssembly and its data package (the data files
// and pictures), fetched from the moment the page opens, side by side, their progress shown as
// bytes of the total. The WebAssembly is compiled while it arrives; emscripten's loader
// (tarvelin.js, fetched beside them: a preload in index.html) runs once the data package is in and
// takes both from here (instantiateWasm, getPreloadedPackage below).
const programFiles = { wasm: 'tarvelin.wasm', data: 'tarvelin.data', loader: 'tarvelin.js' };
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
// the page has loaded: on a first visit it then fetches nothing that the page still waits for.
if ('serviceWorker' in navigator) {
  addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy of the page', error));
  });
}
