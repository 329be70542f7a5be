// The page around the program: where it draws, where its records are kept, what shows when it
// ends. tarvelin.js (emscripten's loader) reads this Module object when it starts.
'use strict';

// UserInfo.dat lives in /records, kept in the browser's storage (IndexedDB).
const recordsFolder = '/records';
const statusLine = document.getElementById('status');

// Every save reaches the browser's storage at once: a save writes a new file and renames it over
// UserInfo.dat, or rewrites UserInfo.dat in place; either ends in the records folder.
function keepRecordsStored() {
  let syncing = false;
  let again = false;
  const store = () => {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('the records could not be stored in the browser', error);
      if (again) {
        again = false;
        store();
      }
    });
  };
  const inRecords = (path) => typeof path === 'string' && path.startsWith(recordsFolder + '/');
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename(from, to);
    if (inRecords(to)) store();
  };
  const close = FS.close;
  FS.close = (stream) => {
    const written = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    close(stream);
    if (written && inRecords(stream.path)) store();
  };
}

function showEnded(code) {
  statusLine.textContent = 'Tarvelin을 마쳤습니다. ';
  const again = document.createElement('button');
  again.textContent = '다시 시작';
  again.addEventListener('click', () => location.reload());
  statusLine.appendChild(again);
  document.body.dataset.ended = String(code);
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: ['--records-dir', recordsFolder],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  preRun: [() => {
    // The stored records are read in before the program starts.
    FS.mkdir(recordsFolder);
    FS.mount(IDBFS, {}, recordsFolder);
    addRunDependency('records');
    FS.syncfs(true, (error) => {
      if (error) console.error('the records could not be read from the browser', error);
      keepRecordsStored();
      removeRunDependency('records');
    });
  }],
  onRuntimeInitialized: () => { statusLine.textContent = ''; },
  onExit: showEnded,
  onAbort: (what) => { statusLine.textContent = 'Tarvelin이 멈췄습니다: ' + what; },
};
