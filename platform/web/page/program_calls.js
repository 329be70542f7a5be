// Calls from the page into the program (functions it keeps for the page) while the program is
// asleep in one of its waits. A call must not sleep in turn, and emscripten's ccall is not for
// this: called while the program sleeps, it takes the program's sleep for the call's own, holds
// the runtime alive until main returns (so that the exit button could no longer end the page)
// and keeps its arguments on the stack until then. Strings are put on the stack for the call
// alone; numbers are passed as they are.
'use strict';

function callProgram(name, ...args) {
  const stack = stackSave();
  try {
    const passed = args.map((arg) => {
      if (typeof arg !== 'string') return arg;
      const size = lengthBytesUTF8(arg) + 1;
      const at = stackAlloc(size);
      stringToUTF8(arg, at, size);
      return at;
    });
    return Module['_' + name](...passed);
  } finally {
    stackRestore(stack);
  }
}
