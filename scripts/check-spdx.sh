#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lists every C++, CMake, shell and Python source and every help page under
# git that lacks an "SPDX-License-Identifier: MIT" line near its top; exits 1
# when there is any, 2 when the files under git cannot be listed.
#   scripts/check-spdx.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

files="$(mktemp)"
trap 'rm -f "$files"' EXIT
git ls-files -z >"$files" || { echo "check-spdx: cannot list the files under git" >&2; exit 2; }
[ -s "$files" ] || { echo "check-spdx: git lists no files" >&2; exit 2; }

is_shell_script() {
  case "$1" in
  *.sh | *.bash) return 0 ;;
  *.*) return 1 ;;
  esac
  head -n 1 "$1" | grep -qE '^#!.*\b(ba)?sh\b'
}

missing=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  case "$file" in
  *.cpp | *.h | *.inc | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.py | *.htm | *.html \
    | debian/rules) ;;
  *) is_shell_script "$file" || continue ;;
  esac
  if ! head -n 5 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "$file"
    missing=$((missing + 1))
  fi
done <"$files"
if [ "$missing" -gt 0 ]; then
  echo "check-spdx: $missing files lack the line 'SPDX-License-Identifier: MIT'" >&2
  exit 1
fi
