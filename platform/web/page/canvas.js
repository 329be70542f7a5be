// The canvas's size on the page. The program sizes the canvas (canvas.width and .height) in the
// device's own pixels, for the page's room (whole steps where they show the console at least at
// its own size, else smoothed to fit; platform/window/view_geometry.h); the page shows those
// pixels one for one: the canvas's CSS size is its size over devicePixelRatio, so a whole step
// stays crisp on a phone. Whenever the room or the pixel ratio changes (the browser window resized, a phone
// turned or showing its keyboard, the page zoomed), the program is told and chooses again.
'use strict';

(() => {
  const canvas = document.getElementById('canvas');

  // The CSS size is set only once the program has sized the canvas: SDL, making its window, would
  // take a canvas that has a CSS size already for one that the page sizes, and follow that instead.
  let programSized = false;
  const showOneForOne = () => {
    if (!programSized) return;
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = `${canvas.width / ratio}px`;
    canvas.style.height = `${canvas.height / ratio}px`;
  };
  new MutationObserver(() => {
    programSized = true;
    showOneForOne();
  }).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });

  // What the program's choice depends on (the usable area in window_surface_web.cpp): it is told when that
  // changed (not at every step of a pinch zoom), and whenever the browser window was resized, which
  // SDL answers by clearing the canvas.
  let running = false;
  let told = '';
  const room = () => {
    const visible = window.visualViewport;
    return [innerWidth, innerHeight, visible ? Math.round(visible.height * visible.scale) : 0, devicePixelRatio].join();
  };
  const changed = (event) => {
    showOneForOne();
    const now = room();
    if (!running || (now === told && !(event && event.type === 'resize' && event.target === window))) return;
    told = now;
    Module._TarvelinPageChanged();
  };
  addEventListener('resize', changed);
  addEventListener('orientationchange', changed);
  if (window.visualViewport) visualViewport.addEventListener('resize', changed);
  // A change of the pixel ratio alone (the page zoomed, the window moved to another screen) is
  // told by a media query on the ratio as it is now.
  const watchRatio = () => {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      changed();
      watchRatio();
    }, { once: true });
  };
  watchRatio();

  // On a phone held upright the console shows across the width only; turned, across the whole
  // height, larger. Said once (the browser remembers), and gone when the phone is turned.
  const hint = document.getElementById('turn-hint');
  const hintSeen = 'tarvelin-turn-hint-seen';
  const upright = () => innerHeight > innerWidth;
  const followHint = () => {
    if (!upright()) hint.hidden = true;
  };
  const offerHint = () => {
    let seen = true;
    try {
      seen = localStorage.getItem(hintSeen) !== null;
      if (!seen && matchMedia('(pointer: coarse)').matches && upright()) {
        localStorage.setItem(hintSeen, '1');
        hint.hidden = false;
      }
    } catch (e) {
      // No storage for the page: the hint would come on every visit, so it does not come.
    }
  };
  addEventListener('resize', followHint);

  Module.postRun = [].concat(Module.postRun || [], () => {
    offerHint();
    running = true;
    // What changed while the program started.
    changed();
  });
  const ended = Module.onExit;
  Module.onExit = (code) => {
    running = false;
    if (ended) ended(code);
  };
})();
