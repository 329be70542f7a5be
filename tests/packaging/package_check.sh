#!/usr/bin/env bash
# The Debian package as a user gets it: made with CPack, checked by lintian (no errors),
# installed on this machine, run by an ordinary user made for the check
# (installed_program_check.sh), and removed, which leaves that user's records. Installing needs
# root: skipped (status 77) otherwise.
# Usage: package_check.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package needs root (CI runs this check)"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

# One check at a time on a machine: each installs and removes the same package.
exec 9> /tmp/tarvelin-package-check.lock
flock 9
user="tarvelin-check-$$"
work=$(mktemp -d)
chmod 755 "$work"
installed=""
cleanup() {
  [ -z "$installed" ] || dpkg --purge tarvelin > /dev/null 2>&1 || true
  userdel --remove "$user" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" > /dev/null
deb=$(echo "$work"/package/tarvelin_*.deb)
[ -f "$deb" ] || fail "CPack made no package"
# One lintian run: errors fail the check, and so do its notes on hardening. The Maintainer field
# names no mail address, as the project has none to give, which lintian counts as an error.
lintian --display-info --fail-on error --suppress-tags malformed-contact "$deb" > "$work/lintian" ||
  fail "lintian found errors in $(basename "$deb"): $(grep '^E:' "$work/lintian" || cat "$work/lintian")"
echo "ok: lintian finds no error in $(basename "$deb")"
hardening=$(grep -E ' hardening-no-(relro|fortify-functions|bindnow|pie)' "$work/lintian" || true)
[ -z "$hardening" ] || fail "lintian finds the program unhardened: $hardening"
dpkg-deb -x "$deb" "$work/unpacked"
"$here/shipped_docs_check.sh" "$work/unpacked/usr" /usr
modules=$(find "$work/unpacked/usr/lib" -name tarvelin-sdl.so)
[ -n "$modules" ] || fail "the package lacks the window and sound module (tarvelin-sdl.so)"
blocks=$(find "$work/unpacked/usr/lib" -name tarvelin-blocks.so)
[ -n "$blocks" ] || fail "the package lacks the block symbols module (tarvelin-blocks.so)"
hardening-check --nocfprotection "$work/unpacked/usr/bin/tarvelin" $modules > "$work/hardening" || fail "hardening-check: $(cat "$work/hardening")"
# The block module's own code copies only buffers whose sizes are known at run time, so nothing
# in it is a call that fortification checks: there is no protected function to find.
hardening-check --nocfprotection --nofortify $blocks > "$work/hardening" || fail "hardening-check: $(cat "$work/hardening")"
echo "ok: the packaged program is hardened (hardening-check, lintian)"

dpkg-query -W -f='${Status}' tarvelin 2> /dev/null | grep -q 'install ok installed' &&
  echo "note: an installed tarvelin package is replaced by this one and removed afterwards"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" > /dev/null
[ -x /usr/bin/tarvelin ] || fail "the package did not install /usr/bin/tarvelin"
echo "ok: the package installed"

useradd --create-home --shell /bin/bash "$user"
install -m 755 "$here/installed_program_check.sh" "$work/"
runuser --login "$user" --command "$work/installed_program_check.sh /usr/bin/tarvelin" ||
  fail "the installed program failed as an ordinary user"

records="$(getent passwd "$user" | cut -d: -f6)/.local/share/tarvelin/UserInfo.dat"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=600 tarvelin > /dev/null
installed=""
[ ! -e /usr/bin/tarvelin ] || fail "removing the package left /usr/bin/tarvelin"
[ "$(stat -c %s "$records")" = 37 ] || fail "removing the package lost $records"
echo "ok: removing the package left the user's records ($records, 37 bytes)"
