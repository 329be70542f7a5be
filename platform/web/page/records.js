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
const downloadLink = document.getElementById('download');
const uploadInput = document.getElementById('upload');
const recordsReport = document.getElementById('records-report');
let releaseRecordsLock = () => {};
let storeRecords = () => {};

// The download link always holds the file as it stands now.
function offerRecordsFile() {
  if (downloadLink.href.startsWith('blob:')) URL.revokeObjectURL(downloadLink.href);
  let bytes = null;
  try {
    bytes = FS.readFile(recordsFile);
  } catch (e) {
    // No records saved yet.
  }
  if (bytes) downloadLink.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  else downloadLink.removeAttribute('href');
  downloadLink.hidden = !bytes;
}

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
    recordsPanel.hidden = false;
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
    statusLine.textContent =
      '다른 탭에서 Tarvelin이 기록을 열어 두었습니다. 그 탭을 닫으면 여기서 시작합니다.';
    navigator.locks.request(recordsLockName, () => {
      delete document.body.dataset.records;
      statusLine.textContent = 'Tarvelin을 불러오는 중…';
      return holdWhileRunning();
    });
    return null;
  });
}

// The program has ended: the records are no longer changed here; the file stays downloadable.
function closeRecords() {
  uploadInput.disabled = true;
  for (const link of recordsPanel.querySelectorAll('a[data-export]')) link.hidden = true;
  releaseRecordsLock();
}

// Calls one of the program's functions for the page (app/page_records_web.cpp) with string
// arguments. The program is asleep in a wait when the page calls, and a call must not sleep in
// turn: so no ccall (which would take the program's sleep for the call's own), and a save's fsync
// returns at once instead of waiting for IndexedDB; the records are stored right after.
function callProgram(name, ...strings) {
  const stack = stackSave();
  const syncfs = IDBFS.syncfs;
  IDBFS.syncfs = undefined;
  try {
    const args = strings.map((text) => {
      const size = lengthBytesUTF8(text) + 1;
      const at = stackAlloc(size);
      stringToUTF8(text, at, size);
      return at;
    });
    return Module['_' + name](...args);
  } finally {
    IDBFS.syncfs = syncfs;
    stackRestore(stack);
    storeRecords();
  }
}

// CSV and JSON are made by the program when asked for, from the file as it stands.
for (const link of recordsPanel.querySelectorAll('a[data-export]')) {
  link.addEventListener('click', () => {
    if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    const kind = link.dataset.export;
    const path = '/tmp/export';
    if (callProgram('tarvelin_export_records', path, kind) !== 0) {
      console.error('the records could not be exported', UTF8ToString(Module._tarvelin_records_message()));
      return;
    }
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: kind === 'csv' ? 'text/csv' : 'application/json' }));
    FS.unlink(path);
  });
}

// An uploaded file replaces the records whole, or changes nothing and says why. The program reads
// it as its import does: UserInfo.dat (a name ending in .dat) as the screens read it, else the
// exchange's CSV or JSON.
uploadInput.addEventListener('change', async () => {
  const file = uploadInput.files[0];
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  uploadInput.value = '';
  const path = '/tmp/upload';
  FS.writeFile(path, bytes);
  const status = callProgram('tarvelin_upload_records', path, file.name);
  const message = UTF8ToString(Module._tarvelin_records_message());
  FS.unlink(path);
  recordsReport.dataset.status = String(status);
  recordsReport.textContent = (status === 0 ? '올린 파일로 기록을 바꿨습니다.\n' : '기록은 그대로입니다.\n') + message;
});
