# Sourced by the web scripts: what Debian's emscripten needs from the environment.
# Its JavaScript tools load Debian's node modules (acorn and others) from /usr/share/nodejs, where a
# node that is not Debian's own does not look unless told.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
