#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# The builds below are made as tools/build.sh and tools/run.sh make theirs, so that one after the
# other rebuilds nothing. With TARVELIN_WARNINGS_AS_ERRORS=ON (CI sets it) a compiler warning in
# our code is an error in each; unset, a build folder keeps what it was last given, and a new one
# only prints warnings, so that a new compiler's new warning never stops a user's build.
# Each step below says on standard error how long it took (step, tools/common.sh).
. tools/common.sh
# Every package the steps below need, in one go: the library builds in the background then find
# theirs there and never wait for apt beside the foreground's steps.
step install_missing "${format_packages[@]}" "${build_packages[@]}" "${test_packages[@]}" \
  "${windows_build_packages[@]}" "${windows_deps_packages[@]}" "${wine_test_packages[@]}" \
  "${web_build_packages[@]}" "${web_deps_packages[@]}" "${web_test_packages[@]}"
# The libraries Tarvelin.exe and the web page link are built once per machine, from Debian's
# sources: on a fresh one that is the longest step, mostly one configure check after another. As
# root they are built in the background, niced, while the Linux build and its tests run, and
# waited for before the steps that link them. Elsewhere those steps build them, where sudo may ask
# for a password at the terminal, which a job in the background could not read.
libraries=""
if [ "$(id -u)" -eq 0 ]; then
  libraries_log="$(mktemp "${TMPDIR:-/tmp}/tarvelin-libraries.XXXXXX")"
  # A process group of its own (job control on for this one line), so that it can be ended as a
  # whole; not a session of its own, where the kernel's autogroups would give it an equal share of
  # the processor beside the foreground whatever its niceness.
  set -m
  nice -n 19 bash -c 'start=$SECONDS
    tools/windows/build_deps.sh >/dev/null && tools/web/build_deps.sh >/dev/null &&
    printf "time: %dm%02ds  the Windows and web libraries, built in the background\n" \
      $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60))' >"$libraries_log" 2>&1 &
  libraries=$!
  set +m
  trap 'kill -- "-$libraries" 2>/dev/null || true; rm -f "$libraries_log"' EXIT
fi
libraries_built() {
  [ -n "$libraries" ] || return 0
  if ! wait "$libraries"; then
    cat "$libraries_log" >&2
    echo "test.sh: building the Windows and web libraries failed (above)" >&2
    return 1
  fi
  tail -n1 "$libraries_log" >&2
}
# The C++ files laid out as .clang-format says, before anything is built.
step tools/check_format.sh
step tools/build.sh
step ctest --test-dir build --output-on-failure -j"$(nproc)"
# Each program benchmark once, short: its figures printed, no goals enforced; one that cannot
# measure fails (the README has the full runs).
step xvfb-run -a build/bench/window_program_bench --short assets/data
step build/bench/terminal_program_bench --short assets/data
step build/bench/headless_program_bench assets/data
step build/bench/save_kill_bench 20
step build/bench/two_copies_bench 5
# The suite again under the address and undefined-behaviour sanitizers, in build-asan/.
step tools/test_sanitized.sh
# Each reader under the fuzzer for a bounded time (tools/fuzz.sh TARGET SECONDS runs one longer).
step tools/fuzz.sh all 24
# A minute of random use, three copies of the sanitized program on one folder (the README has the
# hour-long run).
step build-asan/bench/headless_stress --seconds 60 --copies 3
# Tarvelin.exe, cross-built with mingw-w64, under Wine: its unit tests, headless runs against this
# build's, the window under Xvfb, the installer (the first run builds the Windows libraries).
step libraries_built
step tools/windows/test_wine.sh
# The web page, built with emscripten (the first run builds its WebAssembly libraries), served from
# this machine and driven in headless chromium; the start-up benchmark once, its figures printed.
step tools/web/test.sh
step python3 bench/web_page_bench.py build-web/site build/app/tarvelin assets/data 1
printf 'time: %dm%02ds  in all\n' $((SECONDS / 60)) $((SECONDS % 60)) >&2
