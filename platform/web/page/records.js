// The records on the page: UserInfo.dat kept in the browser's storage (IndexedDB), one tab at a
// time, offered for download (as it stands, and as the exchange's CSV and JSON) and taken back by
// upload. page.js calls openRecords while the program loads and closeRecords when it ends.
'use strict';

// UserInfo.dat lives in /records, mounted from the browser's storage.
const recordsFolder = '/records';
const recordsFile = recordsFolder + '/UserInfo.dat';
// One tab of the page at a time has the records open (Web Locks, shared by every tab of the site).
const recordsLockName = 'tarvelin-records';

const recordsPanel = document.getElementById('records');
const recordsNote = document.getElementById('records-note');
const downloadButton = document.getElementById('download');
const exportButtons = recordsPanel.querySelectorAll('button[data-export]');
const uploadInput = document.getElementById('upload');
const recordsReport = document.getElementById('records-report');
let releaseRecordsLock = () => {};
let storeRecords = () => {};
// 'loading' until the program runs, 'running', then 'ended': only a running program takes uploads
// and makes exports.
let recordsState = 'loading';
// The file as it stood when the program ended: still offered for download.
let recordsAtEnd = null;

// The bytes of UserInfo.dat as they stand; null while none is saved.
function recordsBytes() {
  if (recordsState === 'ended') return recordsAtEnd;
  try {
    return FS.readFile(recordsFile);
  } catch (e) {
    return null;  // no records saved yet
  }
}

// The download is offered only when there is a file to download.
function offerRecordsFile() {
  downloadButton.hidden = !recordsBytes();
}

// Saves `bytes` as the file `name`, as a download link would.
function saveFile(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// What the panel's controls do in each state; the note says why what is off is off.
function showRecordsState() {
  const running = recordsState === 'running';
  uploadInput.disabled = !running;
  for (const button of exportButtons) button.disabled = !running;
  recordsNote.textContent = running ? '' : pageWords[recordsState === 'ended' ? 'recordsEnded' : 'recordsWaiting'];
  recordsPanel.dataset.state = recordsState;
}
showRecordsState();

// Every save reaches the browser's storage at once: a save writes a new file and renames it over
// UserInfo.dat, or rewrites UserInfo.dat in place; either ends in the records folder.
function keepRecordsStored() {
  let syncing = false;
  let again = false;
  const store = storeRecords = () => {
    offerRecordsFile();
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

// Reads the stored records in before the program starts, once this tab holds the records' lock.
// A second tab says that another has them open and starts when that one lets them go: each tab
// keeps its own copy of the file while it runs, so two at once would overwrite each other's saves.
function openRecords() {
  FS.mkdir(recordsFolder);
  FS.mount(IDBFS, {}, recordsFolder);
  addRunDependency('records');
  const readIn = () => FS.syncfs(true, (error) => {
    if (error) console.error('the records could not be read from the browser', error);
    keepRecordsStored();
    offerRecordsFile();
    removeRunDependency('records');
  });
  if (!navigator.locks) {
    // Web Locks exist only where the page is served securely (https, or from this machine).
    console.warn('no Web Locks here: a second tab of the page would not be told');
    readIn();
    return;
  }
  const holdWhileRunning = () => {
    readIn();
    return new Promise((release) => { releaseRecordsLock = release; });
  };
  navigator.locks.request(recordsLockName, { ifAvailable: true }, (lock) => {
    if (lock) return holdWhileRunning();
    document.body.dataset.records = 'elsewhere';
    statusLine.textContent = pageWords.otherTab;
    navigator.locks.request(recordsLockName, () => {
      delete document.body.dataset.records;
      statusLine.textContent = pageWords.loading;
      return holdWhileRunning();
    });
    return null;
  });
}

// The program runs: the records can be exported and replaced from now on.
function recordsRunning() {
  recordsState = 'running';
  showRecordsState();
}

// The program has ended: the records are no longer changed here, and another tab may open them;
// the file as it stands stays downloadable.
function closeRecords() {
  recordsAtEnd = recordsBytes();
  recordsState = 'ended';
  showRecordsState();
  releaseRecordsLock();
}

// Calls one of the program's functions for the records (app/page_records_web.cpp). A save's
// fsync, which would wait for IndexedDB, returns at once in the call (the call must not sleep);
// the records are stored right after.
function callProgramOnRecords(name, ...strings) {
  const syncfs = IDBFS.syncfs;
  IDBFS.syncfs = undefined;
  try {
    return callProgram(name, ...strings);
  } finally {
    IDBFS.syncfs = syncfs;
    storeRecords();
  }
}

downloadButton.addEventListener('click', () => {
  const bytes = recordsBytes();
  if (bytes) saveFile(bytes, 'UserInfo.dat', 'application/octet-stream');
});

// CSV and JSON are made by the program when asked for, from the file as it stands.
for (const button of exportButtons) {
  button.addEventListener('click', () => {
    if (recordsState !== 'running') return;
    const kind = button.dataset.export;
    const path = '/tmp/export';
    if (callProgramOnRecords('tarvelin_export_records', path, kind) !== 0) {
      showRecordsReport(1, pageWords.exportFailed(UTF8ToString(Module._tarvelin_records_message())));
      return;
    }
    saveFile(FS.readFile(path), `UserInfo.${kind}`, kind === 'csv' ? 'text/csv' : 'application/json');
    FS.unlink(path);
  });
}

// A report shows its first lines and counts the rest: an upload of many bad rows says so in a
// few lines instead of filling the page.
const reportLines = 12;
function showRecordsReport(status, text) {
  const lines = text.replace(/\n$/, '').split('\n');
  const shown = lines.length > reportLines ? lines.slice(0, reportLines - 1) : lines;
  if (shown.length < lines.length) shown.push(pageWords.reportMoreLines(lines.length - shown.length));
  recordsReport.textContent = shown.join('\n');
  recordsReport.dataset.status = String(status);
}

// Far more than any export of the records (14 of them: a few KB in any of the formats), and still
// little for the page to hold: a larger file is refused before it is read.
const uploadLimit = 1 << 20;

// An uploaded file replaces the records whole, or changes nothing and says why. The program reads
// it as its import does: UserInfo.dat (a name ending in .dat) as the screens read it, else the
// exchange's CSV or JSON.
uploadInput.addEventListener('change', async () => {
  const file = uploadInput.files[0];
  uploadInput.value = '';
  if (!file) return;
  if (recordsState !== 'running') {
    showRecordsReport(2, pageWords.uploadKept + '\n' + pageWords.uploadAfterEnd);
    return;
  }
  if (file.size > uploadLimit) {
    showRecordsReport(2, pageWords.uploadKept + '\n' + pageWords.uploadTooLarge(file.name, file.size, uploadLimit));
    return;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    showRecordsReport(2, pageWords.uploadKept + '\n' + pageWords.uploadUnreadable(file.name));
    return;
  }
  // The program may have ended while the file was read.
  if (recordsState !== 'running') {
    showRecordsReport(2, pageWords.uploadKept + '\n' + pageWords.uploadAfterEnd);
    return;
  }
  const path = '/tmp/upload';
  FS.writeFile(path, bytes);
  const status = callProgramOnRecords('tarvelin_upload_records', path, file.name);
  const message = UTF8ToString(Module._tarvelin_records_message());
  FS.unlink(path);
  showRecordsReport(status, (status === 0 ? pageWords.uploadReplaced : pageWords.uploadKept) + '\n' + message);
});
