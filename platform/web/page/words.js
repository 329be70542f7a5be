// Everything the page itself says, in Korean (the page is lang="ko"), in one place. The program's
// own words (its screens, its reports of an upload) come from the program. Elements of the page
// with data-words="name" take the text of that name when the page opens.
'use strict';

const pageWords = {
  loading: 'Tarvelin을 불러오는 중…',
  loadingBytes: (got, total) => `Tarvelin을 불러오는 중… ${megabytes(got)} / ${megabytes(total)}`,
  ended: 'Tarvelin을 마쳤습니다. ',
  startAgain: '다시 시작',
  stopped: (what) => `Tarvelin이 멈췄습니다: ${what}`,
  otherTab: '다른 탭에서 Tarvelin이 기록을 열어 두었습니다. 그 탭을 닫으면 여기서 시작합니다.',

  turnHint: '휴대전화를 가로로 돌리면 화면이 더 크게 보입니다.',

  recordsHeading: '기록',
  recordsWaiting: '기록은 Tarvelin이 시작되면 내려받고 올릴 수 있습니다.',
  recordsEnded: 'Tarvelin을 마쳐서 기록을 바꿀 수 없습니다. 내려받기는 그대로 됩니다.',
  download: 'UserInfo.dat 내려받기',
  exportCsv: 'CSV로 내려받기',
  exportJson: 'JSON으로 내려받기',
  upload: '기록 올리기',

  uploadReplaced: '올린 파일로 기록을 바꿨습니다.',
  uploadKept: '기록은 그대로입니다.',
  uploadAfterEnd: 'Tarvelin을 마친 뒤에는 기록을 올릴 수 없습니다. 다시 시작한 뒤 올려 주세요.',
  uploadTooLarge: (name, size, limit) =>
    `${name}은(는) ${megabytes(size)}로, 기록 파일이라기에는 너무 큽니다. ` +
    `기록은 14개까지이고 내려받은 파일은 몇 KB이므로 ${megabytes(limit)}까지만 받습니다.`,
  uploadUnreadable: (name) => `${name}을(를) 읽을 수 없습니다.`,
  reportMoreLines: (count) => `… 그 밖에 ${count}줄`,
  exportFailed: (what) => `기록을 내보내지 못했습니다: ${what}`,
};

// A size as people read it: 0.4 MB, 12 KB, 300 B.
function megabytes(bytes) {
  if (bytes >= 1e6) return `${(bytes / 1e6).toFixed(1)} MB`;
  if (bytes >= 1e3) return `${Math.round(bytes / 1e3)} KB`;
  return `${bytes} B`;
}

for (const element of document.querySelectorAll('[data-words]')) element.textContent = pageWords[element.dataset.words];
