#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds the small Windows executables that the version reader's tests read.
# Needs Debian's mingw-w64 (apt-get install mingw-w64). Run from anywhere; the
# outputs land beside this script. See RECIPE.md for what each file holds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build <output> <x64|x86> <exe|dll> [resource script]
build() {
  local out=$1 arch=$2 kind=$3 rc=${4:-}
  local prefix entry target
  if [ "$arch" = x64 ]; then
    prefix=x86_64-w64-mingw32 entry=entry target=pe-x86-64
  else
    prefix=i686-w64-mingw32 entry=_entry target=pe-i386
  fi
  local objects=("$work/entry-$arch.o")
  "$prefix-gcc" -Os -ffreestanding -fno-asynchronous-unwind-tables -c entry.c -o "${objects[0]}"
  if [ -n "$rc" ]; then
    "$prefix-windres" --target="$target" -i "$rc" -o "$work/$out.res.o"
    objects+=("$work/$out.res.o")
  fi
  local flags=(-s -nostdlib -e "$entry" -Wl,--no-insert-timestamp -Wl,--file-alignment,512)
  [ "$kind" = dll ] && flags+=(-shared)
  "$prefix-gcc" "${flags[@]}" "${objects[@]}" -o "$out"
}

build v5_1_2600_2180_x64.exe x64 exe v5_1_2600_2180.rc
build v5_1_2600_2180_x86.exe x86 exe v5_1_2600_2180.rc
build v6_0_0_1_x64.exe x64 exe v6_0_0_1.rc
build v1_0_0_0_x86.dll x86 dll v1_0_0_0.rc
build v3_10_0_7_x64.dll x64 dll v3_10_0_7.rc
build v1_2_0_0_x86.exe x86 exe v1_2_0_0.rc
build two_languages_x64.exe x64 exe two_languages.rc
build no_version_x64.exe x64 exe no_version.rc
build no_resources_x86.exe x86 exe
ls -l ./*.exe ./*.dll
