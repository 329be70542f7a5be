// Typing: a text field over the canvas that the page keeps focused, so that phone keyboards open
// and input methods (Korean among them) compose into it. What they type goes to the program as the
// window's own text events (platform/window/page_typing_web.cpp): the syllable being composed,
// drawn at the cursor, and the text committed. The field itself stays empty. Keys that type no
// text (Enter, Backspace, arrows) reach the program through SDL's own key events.
'use strict';

(() => {
  const canvas = document.getElementById('canvas');
  const field = document.createElement('input');
  field.id = 'typing';
  field.type = 'text';
  field.autocomplete = 'off';
  field.spellcheck = false;
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('enterkeyhint', 'enter');
  field.setAttribute('aria-label', '입력');
  canvas.after(field);

  // Until the program runs, what is typed has nowhere to go.
  let running = false;
  const send = (name, value) => {
    if (running) callProgram(name, value);
  };
  const commit = (text) => {
    if (text) send('TarvelinTextCommitted', text);
  };

  // The field lies on the cell where the program takes typing (the cursor's, in canvas pixels, as
  // the program places it: platform/window/window_surface_web.cpp), reaching to the canvas's right edge,
  // so that an input method puts its candidate box there and a phone keyboard its caret (and the
  // page scrolls it into view). Until the program places it, it lies over the whole canvas.
  let cell = null;
  const follow = () => {
    const r = canvas.getBoundingClientRect();
    const across = canvas.width ? r.width / canvas.width : 1;
    const down = canvas.height ? r.height / canvas.height : 1;
    const at = cell || { x: 0, y: 0, w: canvas.width, h: canvas.height };
    // In the page's own coordinates: it stays on the cell as the page scrolls.
    const left = r.left + scrollX + at.x * across;
    const top = r.top + scrollY + at.y * down;
    Object.assign(field.style, {
      left: `${left}px`, top: `${top}px`, width: `${Math.max(r.width - at.x * across, 1)}px`, height: `${at.h * down}px`,
    });
  };
  // A phone raises its keyboard only where an answer is typed: on a mouse screen (the cursor
  // hidden) the field asks for none, and a tap on the menu raises nothing.
  field.inputMode = 'none';
  Module.placeTyping = (x, y, w, h, answering) => {
    cell = { x, y, w, h };
    field.inputMode = answering ? 'text' : 'none';
    follow();
  };
  // The canvas moves when its size or the page's text around it changes.
  const moves = new ResizeObserver(follow);
  for (const id of ['canvas', 'status', 'records']) moves.observe(document.getElementById(id));
  addEventListener('resize', follow);

  // The field keeps the focus: taken back whenever it went nowhere else (a button or a file
  // picker of the page keeps it), and given on every touch or click on the canvas, which is what
  // lets a phone open its keyboard.
  const focus = () => field.focus({ preventScroll: true });
  const focusIfNowhere = () => { if (document.activeElement === document.body) focus(); };
  field.addEventListener('blur', (event) => { if (!event.relatedTarget) setTimeout(focusIfNowhere); });
  canvas.addEventListener('pointerup', focus);
  addEventListener('focus', focusIfNowhere);

  // Tab is the browser's, to move on to the records panel (SDL would keep it from the browser);
  // the program takes no Tab.
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') event.stopPropagation();
  });

  // A key's text comes from the field's input below; SDL would take it a second time.
  field.addEventListener('keypress', (event) => event.stopPropagation());

  field.addEventListener('compositionstart', (event) => send('TarvelinTextComposing', event.data || ''));
  field.addEventListener('compositionupdate', (event) => send('TarvelinTextComposing', event.data || ''));
  field.addEventListener('compositionend', (event) => {
    // Ended without text (all of it taken back): nothing is composed any more.
    if (event.data) commit(event.data);
    else send('TarvelinTextComposing', '');
    field.value = '';
  });

  const kEnter = 13;
  const kBackspace = 8;
  field.addEventListener('beforeinput', (event) => {
    // A composition edits the field as the input method likes; its end commits it (above).
    if (event.isComposing || event.inputType.includes('Composition')) return;
    event.preventDefault();
    switch (event.inputType) {
      case 'insertText':
      case 'insertReplacementText':
      case 'insertFromPaste':
      case 'insertFromDrop':
        commit(event.data || (event.dataTransfer && event.dataTransfer.getData('text/plain')) || '');
        break;
      // Phone keyboards give Enter and Backspace as edits when they send no key for them.
      case 'insertLineBreak':
      case 'insertParagraph':
        send('TarvelinKeyPressed', kEnter);
        break;
      case 'deleteContentBackward':
        send('TarvelinKeyPressed', kBackspace);
        break;
      default:
        break;
    }
  });

  Module.postRun = [].concat(Module.postRun || [], () => {
    running = true;
    follow();
    focus();
  });
  const ended = Module.onExit;
  Module.onExit = (code) => {
    running = false;
    if (ended) ended(code);
  };
  focus();
})();
