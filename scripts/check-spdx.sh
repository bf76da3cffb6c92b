#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lists every file under git whose format can hold a comment (sources,
# scripts, help and manual pages, Markdown, XML and SVG, the desktop entry,
# the tools' and the packaging's own files) that lacks an
# "SPDX-License-Identifier" line near its top; exits 1 when there is any, 2
# when the files under git cannot be listed. Every such file is MIT but the
# AppStream metainfo, which is CC0-1.0. debian/copyright covers the files
# that cannot hold a comment.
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
  *.cpp | *.h | *.inc | *.c | *.rc | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.py \
    | *.htm | *.html | *.md | *.xml | *.xml.in | *.svg | *.desktop | *.1.in | *.supp | *.dict \
    | .clang-format | */.clang-format | .clang-tidy | */.clang-tidy | .gitignore | */.gitignore \
    | debian/rules | debian/control | debian/*.install) ;;
  *) is_shell_script "$file" || continue ;;
  esac
  licence=MIT
  case "$file" in *.metainfo.xml.in) licence=CC0-1.0 ;; esac
  if ! head -n 5 "$file" | grep -q "SPDX-License-Identifier: $licence\b"; then
    echo "$file"
    missing=$((missing + 1))
  fi
done <"$files"
if [ "$missing" -gt 0 ]; then
  echo "check-spdx: $missing files lack their line 'SPDX-License-Identifier'" >&2
  exit 1
fi
