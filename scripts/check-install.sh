#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a temporary DESTDIR and checks the installation: every
# file is there and names no folder of the build machine, the installed
# programs run and take their data from the installation (the build's copies
# are never opened), and the desktop entry, metainfo, session file type, icons,
# manual pages and bash completion are valid. An installation without DESTDIR,
# into a temporary prefix, registers the session file type, the desktop entry
# and the icons. Called by ./test.
#   scripts/check-install.sh [BUILD_FOLDER]      (default: build/)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dest="$work/dest"
inst="$dest/usr"
checks=0
started=$SECONDS

fail() {
  echo "check-install: $*" >&2
  exit 1
}
ok() { checks=$((checks + 1)); }

# A home of its own for the programs: the user's settings are never touched.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$work"

DESTDIR="$dest" cmake --install "$build" --prefix /usr --strip >"$work/install.log" \
  || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
! grep -q 'Registering' "$work/install.log" || fail "an installation with DESTDIR registered files"

expected=(
  bin/tessary bin/tessary-scan
  share/tessary/TIPOFDAY.TXT share/tessary/err_read.bmp
  share/tessary/translations/tessary_de.qm
  share/applications/tessary.desktop
  share/metainfo/org.tessary.Tessary.metainfo.xml
  share/mime/packages/tessary.xml
  share/icons/hicolor/scalable/apps/tessary.svg
  share/man/man1/tessary-scan.1 share/man/man1/tessary.1
  share/bash-completion/completions/tessary-scan
)
for page in "$root"/window/help/*.htm; do
  expected+=("share/tessary/help/$(basename "$page")")
done
icon_sizes=(16 22 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/tessary.png")
done
for file in "${expected[@]}"; do
  [ -f "$inst/$file" ] || fail "not installed: $file"
done
ok

# Nothing installed names the source or build folder (no paths compiled in,
# no RPATH).
for folder in "$root" "$build"; do
  if found=$(grep -rlF "$folder" "$dest"); then
    fail "installed files name $folder: $found"
  fi
done
for program in "$inst"/bin/*; do
  if readelf -d "$program" | grep -qE 'RPATH|RUNPATH'; then
    fail "$program has an RPATH"
  fi
done
ok

# The test seams are set by the tests only: no installed program names a
# test variable.
if found=$(grep -laE 'TESSARY_[A-Z_]*TEST' "$inst"/bin/*); then
  fail "installed programs name a test variable: $found"
fi
ok

# Runs a program under strace; fails when it touches the source or build folder.
traced() {
  local log=$1
  shift
  strace -f -qq -e trace=%file -o "$log" "$@"
}
touches_nothing_of_the_build() {
  local log=$1
  if grep -F -e "\"$root" -e "\"$build" "$log" >&2; then
    fail "$2 touched the build folder (above)"
  fi
}

# The installed scanner, on a small tree of its own.
mkdir -p "$work/tree/a" "$work/tree/b"
printf 'same content' >"$work/tree/a/one"
printf 'same content' >"$work/tree/b/"$'\xff'
version_line=$("$inst/bin/tessary-scan" --version)
[[ $version_line =~ ^tessary-scan\ [0-9]+\.[0-9]+\.[0-9]+$ ]] \
  || fail "tessary-scan --version: $version_line"
traced "$work/scan.strace" "$inst/bin/tessary-scan" --search dup "$work/tree" \
  >"$work/scan.csv" 2>/dev/null
grep -q '^\[Duplicates(2/1)\]' "$work/scan.csv" || fail "installed scanner: $(cat "$work/scan.csv")"
touches_nothing_of_the_build "$work/scan.strace" "the installed scanner"
"$inst/bin/tessary-scan" --format json --search dup "$work/tree" 2>/dev/null \
  | python3 -c '
import json, sys
objects = [json.loads(line) for line in sys.stdin]
paths = sorted(o["path"].encode("utf-8", "surrogateescape") for o in objects[:-1])
assert paths == [sys.argv[1].encode() + b"/a/one", sys.argv[1].encode() + b"/b/\xff"], paths
assert objects[-1]["summary"]["lists"][1]["groups"] == 1' "$work/tree" \
  || fail "installed scanner: the JSON output"
ok

# Runs the window offscreen under strace until it opens FILE (or 30 s pass),
# then stops it; fails unless it opened FILE.
#   window_opens FILE LOG PROGRAM [ARG]...
window_opens() {
  local expected=$1 log=$2
  shift 2
  QT_QPA_PLATFORM=offscreen strace -f -qq -e trace=%file -o "$log" timeout 60 "$@" \
    >"$log.out" 2>&1 &
  local tracer=$!
  local waited=0
  until grep -qF "\"$expected\", O_RDONLY" "$log" 2>/dev/null || [ $waited -ge 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  local watcher
  watcher=$(pgrep -P "$tracer" -x timeout || true)
  [ -n "$watcher" ] && kill -TERM "$watcher" 2>/dev/null || true
  wait "$tracer" || true
  grep -qE "openat\(AT_FDCWD, \"$expected\", O_RDONLY[^)]*\) = [0-9]+" "$log" \
    || { cat "$log.out" >&2; fail "$* did not read $expected"; }
}

# The window opens its Tip of the Day at the first start: it must read
# TIPOFDAY.TXT from the installation, and a window in the build folder from
# beside itself.
rm -rf "$HOME" && mkdir -p "$HOME"
window_opens "$inst/share/tessary/TIPOFDAY.TXT" "$work/window.strace" "$inst/bin/tessary"
touches_nothing_of_the_build "$work/window.strace" "the installed window"
rm -rf "$HOME" && mkdir -p "$HOME"
window_opens "$build/app/TIPOFDAY.TXT" "$work/build-window.strace" "$build/app/tessary"
ok

# The window's command line: --help and --version answer on stdout without a
# display, and after "--" a name beginning with '-' is the session file.
window="$inst/bin/tessary"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$window" --help) \
  || fail "tessary --help failed"
[[ $help == "Usage: tessary "* ]] || fail "tessary --help: $help"
version_line=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$window" --version) \
  || fail "tessary --version failed"
[[ $version_line =~ ^tessary\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "tessary --version: $version_line"
status=0
QT_QPA_PLATFORM=offscreen "$window" --no-such-option 2>"$work/usage.log" || status=$?
[ "$status" -eq 2 ] && grep -qx "Try 'tessary --help'." "$work/usage.log" \
  || fail "tessary --no-such-option ended with $status: $(cat "$work/usage.log")"
mkdir -p "$work/dash" && printf '3.0.0\r\nTrue\r\n' >"$work/dash/--help"
cd "$work/dash"
window_opens "$work/dash/--help" "$work/dash.strace" "$window" -- --help
cd "$work"
ok

# The desktop entry, the metainfo and the session file type.
desktop="$inst/share/applications/tessary.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx 'Exec=tessary %f' "$desktop" || fail "the desktop entry's Exec line"
grep -qx 'MimeType=application/x-tessary-session;' "$desktop" || fail "the entry's MimeType"
appstreamcli validate --no-net "$inst/share/metainfo/org.tessary.Tessary.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
ok

mkdir -p "$work/xdg"
cp -r "$inst/share/mime" "$work/xdg/mime"
XDG_DATA_DIRS="$work/xdg:/usr/share" update-mime-database "$work/xdg/mime" 2>"$work/mime.log"
[ ! -s "$work/mime.log" ] || { cat "$work/mime.log" >&2; fail "update-mime-database"; }
printf 'anything' >"$work/saved.Tessary"
printf '3.0.0\r\nTrue\r\nTrue\r\nTrue\r\nFalse\r\n 0 \r\n' >"$work/session-without-extension"
printf '3.0.0\r\nsomething else\r\n' >"$work/text-file"
content_type() {
  XDG_DATA_DIRS="$work/xdg:/usr/share" GIO_USE_VFS=local \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
for file in saved.Tessary session-without-extension text-file; do
  type=$(content_type "$work/$file")
  want=application/x-tessary-session
  [ "$file" = text-file ] && want=text/plain
  [ "$type" = "$want" ] || fail "$file is $type, not $want"
done
ok

# The icon in every size.
xmllint --noout "$inst/share/icons/hicolor/scalable/apps/tessary.svg"
for size in "${icon_sizes[@]}"; do
  file -b "$inst/share/icons/hicolor/${size}x${size}/apps/tessary.png" \
    | grep -q "^PNG image data, $size x $size," || fail "the ${size}x${size} icon"
done
ok

# The manual pages render without warnings; the scanner's and the completion
# know every option of --help.
for page in "$inst"/share/man/man1/*.1; do
  MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$work/man.log"
  [ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man $page: warnings"; }
done
MANWIDTH=80 man -l "$inst/share/man/man1/tessary.1" | grep -qE 'tessary +- +find +duplicate' \
  || fail "man tessary: the page's NAME"
for option in --help --version; do
  grep -qF -- "${option//-/\\-}" "$inst/share/man/man1/tessary.1" || fail "man tessary lacks $option"
done
page="$inst/share/man/man1/tessary-scan.1"
MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.log"
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man: warnings"; }
grep -qE 'tessary-scan +- +find duplicate' "$work/man.txt" || fail "man: the page's NAME"
completion="$inst/share/bash-completion/completions/tessary-scan"
mapfile -t options < <("$inst/bin/tessary-scan" --help | sed -nE 's/^  (-[A-Za-z0-9], )?(--[a-z][a-z-]*).*/\2/p')
[ "${#options[@]}" -ge 10 ] || fail "no options found in --help"
for option in "${options[@]}"; do
  grep -qF -- "${option//-/\\-}" "$page" || fail "the manual page lacks $option"
  grep -qE -- "(^|[ '])$option(=|[ ']|$)" "$completion" || fail "the completion lacks $option"
done
ok

# What the completion offers, as bash-completion calls it.
complete_words() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    compopt() { :; } # only a real completion may change its options
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _tessary_scan tessary-scan "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' complete "$completion" "$@" | sort | tr '\n' ' '
}
expect_completion() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$want" ] || fail "completing '$*' gave '$got', not '$want'"
}
mkdir -p "$work/pick/folder-a" && : >"$work/pick/file-b"
expect_completion '--format= ' tessary-scan --fo
expect_completion '--no-cache --no-protect --no-subfolders ' tessary-scan --no
expect_completion 'csv json paths ' tessary-scan --format ''
expect_completion 'json ' tessary-scan --format=j
expect_completion '--min-kb= --min-size= ' tessary-scan --min
expect_completion 'zero,dup ' tessary-scan --search zero,d
expect_completion "$work/pick/folder-a " tessary-scan "$work/pick/"
expect_completion "$work/pick/folder-a " tessary-scan --exclude "$work/pick/"
ok

# Installed without DESTDIR, the files are registered with the desktop: the
# session file type is known at once, and so are its application and icon.
cmake --install "$build" --prefix "$work/prefix" >"$work/direct.log" 2>&1 \
  || { cat "$work/direct.log" >&2; fail "cmake --install --prefix failed"; }
share="$work/prefix/share"
for tool_file in update-mime-database:mime/application/x-tessary-session.xml \
  update-desktop-database:applications/mimeinfo.cache \
  gtk-update-icon-cache:icons/hicolor/icon-theme.cache; do
  tool=${tool_file%%:*} file=${tool_file#*:}
  command -v "$tool" >/dev/null || continue
  [ -f "$share/$file" ] || fail "without DESTDIR, $tool did not write $file"
done
grep -q '^application/x-tessary-session=tessary.desktop;' "$share/applications/mimeinfo.cache" \
  || fail "the desktop database does not name tessary.desktop for session files"
ok

echo "Install checks: all $checks passed in $((SECONDS - started)) s."
