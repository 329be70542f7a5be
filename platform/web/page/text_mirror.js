// The console's text in the page's accessibility tree, for screen readers: the canvas is only
// pixels. Its rows (window/text_mirror_web.cpp tells each change) are kept as paragraphs in
// reading order, unseen; the row where an answer is typed (the prompt, with the cursor) is
// announced through a live region whenever it changes, and so is the first row that changed
// otherwise (a help text on the menu, a message).
'use strict';

(() => {
  const mirror = document.getElementById('console-text');
  const announce = document.getElementById('console-said');
  const rows = [];
  const changed = new Set();
  let announced = '';

  Module.mirrorRow = (row, text) => {
    rows[row] = text;
    changed.add(row);
  };
  Module.mirrorRowsEnd = (count, cursorRow) => {
    rows.length = count;
    const shown = mirror.children;
    // One paragraph a row that holds text, in order.
    const lines = rows.map((text, row) => [row, text]).filter(([, text]) => text && text.trim());
    while (shown.length > lines.length) mirror.lastChild.remove();
    lines.forEach(([row, text], i) => {
      let line = shown[i];
      if (!line) line = mirror.appendChild(document.createElement('p'));
      if (line.textContent !== text) line.textContent = text;
      line.dataset.row = String(row);
    });
    const firstChanged = [...changed].sort((a, b) => a - b).find((row) => rows[row] && rows[row].trim());
    const said = cursorRow >= 0 && rows[cursorRow] && rows[cursorRow].trim() ? rows[cursorRow].trim()
      : firstChanged !== undefined ? rows[firstChanged].trim() : '';
    if (said && said !== announced) {
      announced = said;
      announce.textContent = said;
    }
    changed.clear();
  };
})();
