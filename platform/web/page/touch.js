// Touch on the canvas, turned into the mouse that the menu reads. A finger put down on a button
// moves the pointer there, so the menu plays its hover sound and shows the button's help text at
// once; sliding the finger moves the pointer, and the help follows it. Lifted within half a second,
// the touch was a tap: it clicks where the finger was lifted, as a mouse click does. A finger that
// rested longer was reading the help: lifting it opens nothing.
// Two fingers are not a tap: they are the browser's, to zoom the page with a pinch, and lifting them
// opens nothing. SDL's own handling of touch (a click at once on every touch) never sees these
// touches.
'use strict';

(() => {
  const canvas = document.getElementById('canvas');
  const tapMs = 500;
  let touchedAt = 0;
  let restTimer = 0;
  // The touch began with more than one finger, or a second came down: a pinch, not a tap.
  let pinching = false;

  const mouse = (type, touch, buttons) => canvas.dispatchEvent(new MouseEvent(type, {
    clientX: touch.clientX, clientY: touch.clientY, screenX: touch.screenX, screenY: touch.screenY,
    button: 0, buttons, bubbles: true, cancelable: true, view: window,
  }));

  // Browsers start sound only after a gesture that counts for it, and the end of a touch is one.
  const allowSound = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };

  const handle = (event) => {
    if (event.target !== canvas) return;
    event.stopPropagation();
    if (event.touches.length > 1) pinching = true;
    if (pinching) {
      // The browser zooms; the gesture ends when the last finger is lifted.
      clearTimeout(restTimer);
      if (event.touches.length === 0) pinching = false;
      return;
    }
    event.preventDefault();  // no scrolling or the browser's own mouse events
    const touch = event.changedTouches[0];
    switch (event.type) {
      case 'touchstart':
        touchedAt = performance.now();
        delete document.body.dataset.touch;
        clearTimeout(restTimer);
        restTimer = setTimeout(() => { document.body.dataset.touch = 'resting'; }, tapMs);
        mouse('mousemove', touch, 0);
        break;
      case 'touchmove':
        mouse('mousemove', touch, 0);
        break;
      case 'touchend':
        clearTimeout(restTimer);
        allowSound();
        if (performance.now() - touchedAt < tapMs) {
          mouse('mousedown', touch, 1);
          mouse('mouseup', touch, 0);
        }
        break;
      default:  // touchcancel: the browser took the touch over
        clearTimeout(restTimer);
    }
  };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    window.addEventListener(type, handle, { capture: true, passive: false });
})();
