#!/usr/bin/env bash
# Tarvelin.exe loads at a random address anywhere in 64-bit space and keeps its data from running
# as code: the PE header says so (ASLR with high entropy, DEP).
. "$(dirname "$0")/case.sh"
characteristics="$(x86_64-w64-mingw32-objdump -p "$windows_exe" | sed -n '/^DllCharacteristics/,/^[A-Z]/p')"
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
  grep -qw "$flag" <<<"$characteristics" || fail "no $flag in the PE header's DllCharacteristics"
done
x86_64-w64-mingw32-objdump -h "$windows_exe" | grep -qw .reloc || fail "no .reloc section to move the program with"
finish
