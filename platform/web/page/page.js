// The page around the program: where it draws, what shows when it ends (its records:
// records.js). tarvelin.js (emscripten's loader) reads this Module object when it starts.
'use strict';

const statusLine = document.getElementById('status');

// The program's WebAssembly is fetched and compiled from the moment the page opens, while the
// browser still reads tarvelin.js, whose loader would begin only once it runs (instantiateWasm
// below). A host that serves it without its type (application/wasm) gets it compiled whole.
const compiledProgram = WebAssembly.compileStreaming(fetch('tarvelin.wasm')).catch(() =>
  fetch('tarvelin.wasm').then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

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
  onRuntimeInitialized: () => { statusLine.textContent = ''; },
  // main has run up to its first wait: the program takes calls from the page from now on.
  postRun: [recordsRunning],
  onExit: (code) => {
    closeRecords();
    showEnded(code);
  },
  onAbort: (what) => { statusLine.textContent = pageWords.stopped(what); },
};
