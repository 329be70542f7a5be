#!/usr/bin/env bash
# install_missing (tools/common.sh) as an ordinary user who cannot install: with no sudo at all,
# and with a sudo that would ask for a password where nobody can answer. Each time it names every
# missing package and the command an administrator runs, fails, and never tries apt-get. With
# nothing missing it says nothing and succeeds. as_root there fails the same way, saying what
# needed root. The user, sudo, dpkg-query and apt-get are fakes on a PATH of the check's own.
set -euo pipefail
common="$(cd "$(dirname "$0")/../../tools" && pwd)/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
setsid=$(command -v setsid)

fakes="$work/bin"
mkdir "$fakes"
ln -s "$(command -v grep)" "$fakes/grep"
ln -s "$(command -v bash)" "$fakes/bash"
fake() { printf '#!%s\n%s\n' "$(command -v bash)" "$2" > "$fakes/$1" && chmod +x "$fakes/$1"; }
fake id 'echo 1000'
# Installed: everything but the packages named "missing-...".
fake dpkg-query 'case "${!#}" in missing-*) exit 1;; *) echo "install ok installed";; esac'
fake apt-get "touch '$work/apt-get-ran'"
no_sudo="$work/no-sudo"
cp -r "$fakes" "$no_sudo"
fake sudo "[ \"\$1\" = -n ] && exit 1; touch '$work/sudo-ran'"

# Runs FUNCTION ARGUMENT... of common.sh with the fakes in PATH_DIR, with no controlling terminal;
# its messages go to $work/said.
run() {
  local path_dir=$1 status=0
  shift
  PATH="$path_dir" "$setsid" -w bash -c '. "$0"; "$@"' "$common" "$@" \
    > "$work/said" 2>&1 < /dev/null || status=$?
  return "$status"
}

for path_dir in "$no_sudo" "$fakes"; do
  case "$path_dir" in "$no_sudo") who="no sudo" command="apt-get install";; *) who="a sudo that cannot ask" command="sudo apt-get install";; esac
  ! run "$path_dir" install_missing gzip missing-one tar missing-two || fail "$who: install_missing succeeded"
  grep -qF "missing: missing-one missing-two" "$work/said" ||
    fail "$who: the missing packages are not named: $(cat "$work/said")"
  grep -qF "  $command missing-one missing-two" "$work/said" ||
    fail "$who: no \"$command ...\" for an administrator: $(cat "$work/said")"
  ! grep -q "not found" "$work/said" || fail "$who: $(cat "$work/said")"
  [ ! -e "$work/apt-get-ran" ] && [ ! -e "$work/sudo-ran" ] || fail "$who: apt-get or sudo was tried"
  echo "ok: $who: $(grep -F "$command" "$work/said")"
done

run "$no_sudo" install_missing gzip tar || fail "nothing missing, yet install_missing failed: $(cat "$work/said")"
[ ! -s "$work/said" ] || fail "nothing missing, yet install_missing said: $(cat "$work/said")"
echo "ok: nothing missing, nothing said"

for path_dir in "$no_sudo" "$fakes"; do
  ! run "$path_dir" as_root apt-get update || fail "as_root succeeded without root or sudo"
  grep -qF 'needs root for "apt-get update"' "$work/said" || fail "as_root: $(cat "$work/said")"
  [ ! -e "$work/apt-get-ran" ] && [ ! -e "$work/sudo-ran" ] || fail "as_root: apt-get or sudo was tried"
done
echo "ok: as_root: $(cat "$work/said")"
