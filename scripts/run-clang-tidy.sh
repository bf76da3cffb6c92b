#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy (checks in .clang-tidy) over the C++ sources of a configured build:
#   scripts/run-clang-tidy.sh [BUILD_DIR]          (default: build/)
# When origin/main (or the ref in TESSARY_TIDY_BASE) exists, only the translation units
# changed since `git merge-base HEAD origin/main` are checked, committed or not (a changed
# header brings in the sources that include it); otherwise, or with TESSARY_TIDY_ALL=1,
# every source of the build's compile_commands.json that git tracks.
# Exits 1 when clang-tidy reports anything.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "run-clang-tidy: no $db; configure the build first" >&2; exit 2; }
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)" \
  || { echo "run-clang-tidy: clang-tidy is not installed" >&2; exit 2; }
started=$SECONDS

# The translation units of the build that are part of the project, one per line.
project_units() {
  python3 - "$db" <<'EOF'
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.normpath(os.path.join(entry["directory"], entry["file"])))
EOF
}

tracked_files() {
  git -C "$root" ls-files --full-name | sed "s|^|$root/|"
}

# The translation units to check: changed sources, and those including a changed header.
changed_units() {
  local base=$1 file name
  while IFS= read -r file; do
    case "$file" in
    *.cpp | *.cc) printf '%s\n' "$root/$file" ;;
    *.h | *.hpp)
      name="$(basename "$file")"
      git -C "$root" grep -l -E "#include [\"<]([^\">]*/)?${name//./\\.}[\">]" -- '*.cpp' '*.cc' \
        | sed "s|^|$root/|" || true
      ;;
    esac
  done < <(git -C "$root" diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.cc' '*.h' '*.hpp')
}

units="$(mktemp)"
out="$(mktemp -d)"
trap 'rm -rf "$units" "$out"' EXIT
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  project_units | grep -v "^$build/" | sort -u >"$units"
  scope="all sources (no git)"
elif [ "${TESSARY_TIDY_ALL:-0}" != 1 ] && base="$(git -C "$root" merge-base HEAD "${TESSARY_TIDY_BASE:-origin/main}" 2>/dev/null)"; then
  sort -u <(changed_units "$base") | comm -12 - <(project_units | sort -u) >"$units"
  scope="sources changed since $(git -C "$root" rev-parse --short "$base")"
else
  comm -12 <(project_units | sort -u) <(tracked_files | sort -u) >"$units"
  scope="all sources"
fi
count=$(wc -l <"$units")
if [ "$count" -eq 0 ]; then
  # Only a run of the changed sources may find nothing to check.
  if [ "$scope" = "all sources" ] || [ "$scope" = "all sources (no git)" ]; then
    echo "clang-tidy: found no sources to check in $db" >&2
    exit 2
  fi
  echo "clang-tidy: nothing to check ($scope)"
  exit 0
fi

# The sources include the files moc and uic generate.
if [ -f "$build/build.ninja" ]; then
  mapfile -t autogen < <(ninja -C "$build" -t targets all | grep -oE '^[A-Za-z0-9_.+-]+_autogen(:)' \
    | tr -d :)
  [ "${#autogen[@]}" -eq 0 ] || cmake --build "$build" --target "${autogen[@]}" >&2
fi

# One output file per unit, so that parallel runs do not interleave.
tr '\n' '\0' <"$units" | TIDY="$tidy" BUILD="$build" OUT="$out" xargs -0 -r -P "$(nproc)" -n 1 \
  sh -c '"$TIDY" -p "$BUILD" --quiet "$1" >"$OUT/$(printf %s "$1" | md5sum | cut -c1-32).log" 2>&1 \
         || echo "$1" >>"$OUT/failed"' sh

# Each finding starts with "file:line:col: warning|error: ... [check]" and runs up to the
# next one. The analyzer reports a NewDeleteLeaks inside qtimer.h for every
# QTimer::singleShot with a slot, whose slot object Qt takes over: that one is dropped.
# A finding in a header is shown once however many units include it.
findings="$out/findings"
cat "$out"/*.log | awk '
  /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / {
    keep = !(/qtimer\.h:[0-9]+:[0-9]+: warning: .*\[clang-analyzer-cplusplus\.NewDeleteLeaks\]$/) \
           && !seen[$0]++
    if (keep) ++n
  }
  /^[0-9]+ (warnings?|errors?) generated\.$/ { next }
  keep { print }
  END { exit n > 0 }
' >"$findings" && status=0 || status=1
cat "$findings"
if [ -f "$out/failed" ]; then
  echo "clang-tidy failed on:" && sed 's/^/  /' "$out/failed"
  status=1
fi
found=$(grep -cE '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$findings" || true)
echo "clang-tidy: $count files ($scope), $found findings, $((SECONDS - started)) s"
exit "$status"
