// The console for those who do not see the canvas: its text rows mirrored, unseen, into the
// page's accessibility tree in reading order (platform/window/text_mirror_web.cpp hands over the
// rows that changed, the cursor and a mouse screen's buttons), what changed and the question being
// asked said through a polite live region, and the mouse screens' buttons as real buttons that
// point and click at their cell as the mouse would. Keys typed on the page's own controls stay
// there; Tab leaves the text field for them (Shift+Tab comes back).
'use strict';

(() => {
  const canvas = document.getElementById('canvas');
  const screenText = document.getElementById('screen-text');
  const screenButtons = document.getElementById('screen-buttons');
  const question = document.getElementById('screen-question');
  const announcer = document.getElementById('screen-said');
  const typing = () => document.getElementById('typing');

  // The console as last told: its size and cursor; the rows waiting to be shown.
  const screen = { columns: 0, rows: 0, x: 0, y: 0, visible: false };
  const rowElements = [];
  const changedRows = new Map();
  let cursorRow = -1;  // the cursor's row at the last update
  let updateAsked = false;
  let offered = null;  // buttons waiting to be shown (null: none new)

  // Everything changed in a frame is shown once, at the browser's next frame.
  const askUpdate = () => {
    if (updateAsked) return;
    updateAsked = true;
    requestAnimationFrame(update);
  };
  Module.mirrorRow = (row, text) => {
    changedRows.set(row, text);
    askUpdate();
  };
  Module.mirrorCursor = (columns, rows, x, y, visible) => {
    Object.assign(screen, { columns, rows, x, y, visible });
    askUpdate();
  };
  Module.mirrorButtons = (buttons) => {
    offered = buttons;
    askUpdate();
  };

  // A change that only types onto the row the cursor is on (the echo of what is being typed,
  // which the user's own reader says already) or only turns digits (the menu's clock) is not
  // said again.
  const worthSaying = (row, before, after) => {
    if (!after) return false;
    if (!before) return true;
    if (screen.visible && row === screen.y && (after.startsWith(before) || before.startsWith(after))) return false;
    return before.replace(/\d/g, '') !== after.replace(/\d/g, '');
  };

  // A row as it reads: the frames and table rules drawn with box-drawing characters, and the
  // full-width blanks that pad them, read as one blank.
  const readable = (text) => text.replace(/[\u2500-\u257f]/g, ' ').replace(/[\s\u3000]+/g, ' ').trim();

  function update() {
    updateAsked = false;
    while (rowElements.length < screen.rows) {
      const row = document.createElement('p');
      row.hidden = true;
      screenText.appendChild(row);
      rowElements.push(row);
    }
    while (rowElements.length > screen.rows) rowElements.pop().remove();

    const said = [];
    for (const [row, text] of [...changedRows].sort((a, b) => a[0] - b[0])) {
      const element = rowElements[row];
      if (!element) continue;
      const before = element.textContent;
      const after = readable(text);
      element.textContent = after;
      element.hidden = !after;
      if (worthSaying(row, before, after)) said.push(after);
    }
    changedRows.clear();

    // The question being asked: the text on the cursor's row, said when the cursor came to it.
    const asked = screen.visible && rowElements[screen.y] ? rowElements[screen.y].textContent : '';
    question.textContent = asked;
    if (asked && screen.y !== cursorRow && !said.includes(asked)) said.push(asked);
    cursorRow = screen.visible ? screen.y : -1;

    if (said.length) {
      const text = said.join('\n');
      // The same words again (a question asked once more) are said again too.
      announcer.textContent = announcer.textContent === text ? text + '\u00a0' : text;
    }
    if (offered) showButtons(offered);
    offered = null;
  }

  // A mouse event on the canvas at the middle of console cell (x, y), as touch.js sends them:
  // SDL turns it into the program's pointer records as for the mouse itself.
  const mouseAt = (type, x, y, buttons) => {
    const r = canvas.getBoundingClientRect();
    if (!screen.columns || !screen.rows || !r.width) return;
    const clientX = r.left + (x + 0.5) * r.width / screen.columns;
    const clientY = r.top + (y + 0.5) * r.height / screen.rows;
    canvas.dispatchEvent(new MouseEvent(type, {
      clientX, clientY, screenX: clientX, screenY: clientY, button: 0, buttons, bubbles: true, cancelable: true, view: window,
    }));
  };
  // A button taking the focus is the pointer coming onto it from outside every button (the
  // console's corner), so the screen shows and plays what a mouse resting there gets.
  const pointAt = (button) => {
    mouseAt('mousemove', 0, 0, 0);
    mouseAt('mousemove', button.x, button.y, 0);
  };
  const clickAt = (button) => {
    mouseAt('mousemove', button.x, button.y, 0);
    mouseAt('mousedown', button.x, button.y, 1);
    mouseAt('mouseup', button.x, button.y, 0);
  };

  function showButtons(buttons, running = true) {
    const hadFocus = screenButtons.contains(document.activeElement);
    screenButtons.replaceChildren(...buttons.map((button) => {
      const element = document.createElement('button');
      element.type = 'button';
      element.textContent = button.label;
      element.addEventListener('focus', () => pointAt(button));
      element.addEventListener('click', () => clickAt(button));
      return element;
    }));
    screenButtons.hidden = !buttons.length;
    // The screen that had them has gone: typing goes on where the page takes it.
    if (running && (hadFocus || document.activeElement === document.body)) {
      const field = typing();
      if (field) field.focus({ preventScroll: true });
    }
  }

  // SDL takes the keys of the whole page for the program and keeps their browser's meaning from
  // them. The keys of the page's own controls stay theirs, and Tab moves the focus.
  const keepKey = (event) => {
    const target = event.target;
    const onProgram = target === document.body || target === canvas || target === typing();
    if (event.key === 'Tab' || !onProgram) event.stopImmediatePropagation();
  };
  for (const type of ['keydown', 'keyup', 'keypress']) window.addEventListener(type, keepKey, true);

  const field = typing();
  if (field) field.setAttribute('aria-describedby', question.id);

  // The program has ended: its buttons lead nowhere any more.
  const ended = Module.onExit;
  Module.onExit = (code) => {
    showButtons([], false);
    if (ended) ended(code);
  };
})();
