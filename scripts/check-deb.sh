#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages with dpkg-buildpackage in a temporary copy of the
# tree (it writes ../*.deb), checks them with lintian, installs them with
# apt-get, starts the installed scanner and window (under Xvfb, and under a
# headless weston when Debian has weston), checks the session file type, and
# removes the packages again. It installs what the package build needs and
# changes the system's /usr, so CI runs it (.ci/run), not ./test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
started=$SECONDS
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q)
# A failed check removes the packages it installed.
installed=0
clean_up() {
  [ "$installed" = 1 ] && "${apt[@]}" purge tessary tessary-scan >/dev/null 2>&1
  rm -rf "$work"
}
trap clean_up EXIT

fail() {
  echo "check-deb: $*" >&2
  exit 1
}
quietly() {
  local log="$work/step.log"
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$*"; }
}

# The copy holds the files under git, as they are in the work tree.
src="$work/src"
mkdir -p "$src"
git -C "$root" ls-files -z --cached --others --exclude-standard \
  | (cd "$root" && tar --null -T - -cf -) | tar -C "$src" -xf -

# What the package build and these checks need, on a fresh machine too.
quietly "${apt[@]}" install --no-install-recommends build-essential dpkg-dev debhelper \
  lintian strace xvfb xauth x11-utils xdg-utils libglib2.0-bin shared-mime-info desktop-file-utils
quietly "${apt[@]}" build-dep --no-install-recommends "$src"
# The window's start under Wayland needs a compositor, and qt6-wayland, which
# the window only recommends.
weston_available=false
policy=$(apt-cache policy weston 2>/dev/null || true)
if [[ $policy =~ Candidate:\ [0-9] ]]; then
  quietly "${apt[@]}" install --no-install-recommends weston qt6-wayland
  weston_available=true
fi

# The version of the packages is the project's.
project_version=$(sed -nE 's/^project\(Tessary VERSION ([0-9.]+) .*/\1/p' "$src/CMakeLists.txt")
package_version=$(cd "$src" && dpkg-parsechangelog -S Version)
[ "$package_version" = "$project_version" ] \
  || fail "debian/changelog has $package_version, CMakeLists.txt $project_version"

build_started=$SECONDS
# A parallel=N in the caller's DEB_BUILD_OPTIONS is kept, for a shared machine.
jobs=$(sed -nE 's/(^|.* )parallel=([0-9]+).*/\2/p' <<<"${DEB_BUILD_OPTIONS:-}")
(cd "$src" && DEB_BUILD_OPTIONS="nocheck parallel=${jobs:-$(nproc)}" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log" >&2; fail "dpkg-buildpackage"; }
echo "Packages built by dpkg-buildpackage in $((SECONDS - build_started)) s."
grep -q -- '-D_FORTIFY_SOURCE=2' "$work/build.log" || fail "the build did not use dpkg-buildflags"
! grep -q '_tests' "$work/build.log" || fail "the package build built the tests"

scan_deb="$work/tessary-scan_${package_version}_$(dpkg --print-architecture).deb"
window_deb="$work/tessary_${package_version}_$(dpkg --print-architecture).deb"
for deb in "$scan_deb" "$window_deb"; do
  [ -f "$deb" ] || fail "not built: $(basename "$deb")"
  echo "  $(dpkg-deb -f "$deb" Package): Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KB"
  echo "    Depends: $(dpkg-deb -f "$deb" Depends)"
done
# Without qt6-wayland the window runs through XWayland in a Wayland session,
# or not at all without it.
recommends=$(dpkg-deb -f "$window_deb" Recommends)
echo "    Recommends: $recommends"
[[ ", $recommends," == *", qt6-wayland,"* ]] || fail "tessary does not recommend qt6-wayland"
[[ ", $recommends," == *", qt6-translations-l10n,"* ]] \
  || fail "tessary does not recommend qt6-translations-l10n"
ls "$work"/tessary-scan-dbgsym_*.deb "$work"/tessary-dbgsym_*.deb >/dev/null \
  || fail "no debug symbol packages"

# Lintian: no error and no warning beyond the overrides in debian/.
lintian --fail-on error,warning --display-info "$work"/tessary_*.changes >"$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log" >&2; fail "lintian"; }
notes=$(sed -nE 's/^I: [^:]+: ([^ ]+).*/\1/p' "$work/lintian.log" | sort | uniq -c | xargs)
echo "  lintian: no errors or warnings; notes: ${notes:-none}"

# The files of each package.
dpkg-deb -c "$scan_deb" | awk '{print $6}' >"$work/scan.contents"
dpkg-deb -c "$window_deb" | awk '{print $6}' >"$work/window.contents"
for file in bin/tessary-scan share/man/man1/tessary-scan.1.gz \
  share/bash-completion/completions/tessary-scan; do
  grep -qx "./usr/$file" "$work/scan.contents" || fail "tessary-scan lacks /usr/$file"
done
for file in bin/tessary share/man/man1/tessary.1.gz share/tessary/TIPOFDAY.TXT \
  share/applications/tessary.desktop share/mime/packages/tessary.xml \
  share/icons/hicolor/scalable/apps/tessary.svg share/metainfo/org.tessary.Tessary.metainfo.xml \
  share/tessary/translations/tessary_de.qm; do
  grep -qx "./usr/$file" "$work/window.contents" || fail "tessary lacks /usr/$file"
done

# The scanner pulls no Qt, no display and no toolkit: what it would install on
# an empty system (an empty package status) is the C and C++ runtime, the
# store of remembered contents (SQLite, xxHash, blkid) and the picture
# decoders with what they need, and nothing else.
: >"$work/empty-status"
apt-get -o Dir::State::status="$work/empty-status" --simulate install --no-install-recommends \
  "$scan_deb" >"$work/simulate.log" 2>&1 || { cat "$work/simulate.log" >&2; fail "simulate"; }
mapfile -t pulled < <(sed -nE 's/^Inst ([^ ]+) .*/\1/p' "$work/simulate.log")
echo "  tessary-scan on an empty system installs: ${pulled[*]}"
for package in "${pulled[@]}"; do
  case "$package" in
  tessary-scan | libc6 | libgcc-s1 | libstdc++6 | gcc-*-base) ;;
  libsqlite3-0 | libxxhash0 | libblkid1) ;;
  libturbojpeg0 | libjpeg62-turbo | libpng16-16 | libwebp7 | libgif7 | libtiff6) ;;
  libdeflate0 | libjbig0 | liblerc4 | liblzma5 | libzstd1 | zlib1g) ;;
  *) fail "tessary-scan pulls $package" ;;
  esac
done

installed=1
quietly "${apt[@]}" install --no-install-recommends "$scan_deb"
[ "$(command -v tessary-scan)" = /usr/bin/tessary-scan ] || fail "tessary-scan is not /usr/bin's"
echo "  installed: $(tessary-scan --version)"
mkdir -p "$work/tree/a" "$work/tree/b"
printf 'same content' >"$work/tree/a/one"
printf 'same content' >"$work/tree/b/two"
tessary-scan --search dup "$work/tree" 2>/dev/null | grep -q '^\[Duplicates(2/1)\]' \
  || fail "the installed scanner found no duplicates"
quietly "${apt[@]}" install --no-install-recommends "$window_deb"
[ -f /usr/share/tessary/TIPOFDAY.TXT ] || fail "the data files are missing"
echo "  installed: $(tessary --version)"

# A home of its own for the window and the desktop tools.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_DATA_DIRS

# A session file written by the scanner is the Tessary type, and the
# desktop opens that type with the window.
tessary-scan --session "$work/found.Tessary" "$work/tree" >/dev/null 2>&1
cp "$work/found.Tessary" "$work/found-without-extension"
for file in found.Tessary found-without-extension; do
  type=$(gio info -a standard::content-type "$work/$file" | sed -n 's/^ *standard::content-type: //p')
  [ "$type" = application/x-tessary-session ] || fail "$file is $type"
done
opener=$(xdg-mime query default application/x-tessary-session)
[ "$opener" = tessary.desktop ] || fail "session files open with '$opener'"
echo "  session files are application/x-tessary-session, opened by $opener"

# The window under Xvfb, started as the file manager starts it, on the
# session file: it reads the file, shows its icon (_NET_WM_ICON) and is still
# running when it is stopped after 8 s.
cat >"$work/window.sh" <<'EOF'
set -u
strace -f -qq -e trace=openat -o "$2.strace" timeout 8 tessary "$1" >"$2" 2>&1 &
# A window is listed once it is created, a little before its icon is set.
icon=
for _ in $(seq 100); do
  id=$(xwininfo -root -tree | awk '/"Tessary/ && /\("tessary" "Tessary"\)/ {print $1; exit}')
  [ -n "$id" ] && icon=$(xprop -id "$id" _NET_WM_ICON | head -n 1)
  [[ $icon == "_NET_WM_ICON(CARDINAL) = "* ]] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "no window"; exit 1; }
echo "$icon"
status=0
wait %1 || status=$?
[ "$status" -eq 124 ] || { echo "the window ended with status $status"; exit 1; }
EOF
# A busy machine can leave Xvfb unready for the first client: up to three tries.
window_ran=false
for _ in 1 2 3; do
  if env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/window.sh" \
    "$work/found.Tessary" "$work/window.log" >"$work/xvfb.log" 2>&1; then
    window_ran=true
    break
  fi
  grep -q "could not connect to display" "$work/window.log" || break
  sleep 2
done
$window_ran || { cat "$work/xvfb.log" "$work/window.log" >&2; fail "the window under Xvfb"; }
grep -q '^_NET_WM_ICON(CARDINAL) = ' "$work/xvfb.log" \
  || { cat "$work/xvfb.log" >&2; fail "the window has no icon"; }
grep -qE "\"$work/found.Tessary\", O_RDONLY[^)]*\) = [0-9]+" "$work/window.log.strace" \
  || fail "the window did not open the session file"
echo "  the window opened the session file under Xvfb and showed its icon"

# The window under a headless weston, started as a Wayland session starts it
# (no X display, Qt choosing its platform): it opens the session file, makes
# its window with the desktop entry's name as its application id, and is
# still running when it is stopped after 8 s.
if $weston_available; then
  cat >"$work/wayland.sh" <<'EOF'
set -u
weston --backend=headless-backend.so --socket=wayland-tessary --idle-time=0 >"$2.weston" 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/wayland-tessary" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/wayland-tessary" ] || { echo "weston did not start"; cat "$2.weston"; exit 1; }
status=0
env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-tessary \
  WAYLAND_DEBUG=client strace -f -qq -e trace=openat -o "$2.strace" timeout 8 tessary "$1" \
  >"$2" 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "the window ended with status $status"; exit 1; }
EOF
  bash "$work/wayland.sh" "$work/found.Tessary" "$work/wayland.log" >"$work/weston.log" 2>&1 \
    || { cat "$work/weston.log" "$work/wayland.log" >&2; fail "the window under weston"; }
  grep -qE 'xdg_toplevel@[0-9]+\.set_app_id\("tessary"\)' "$work/wayland.log" \
    && grep -qE 'xdg_toplevel@[0-9]+\.set_title\("Tessary' "$work/wayland.log" \
    || { tail -n 40 "$work/wayland.log" >&2; fail "the window made no Wayland window"; }
  grep -qE "\"$work/found.Tessary\", O_RDONLY[^)]*\) = [0-9]+" "$work/wayland.log.strace" \
    || fail "the window did not open the session file under weston"
  echo "  the window opened the session file under weston, through qt6-wayland"
else
  echo "  weston is not available: the window was not started under Wayland"
fi

quietly "${apt[@]}" purge tessary tessary-scan
installed=0
for package in tessary tessary-scan; do
  state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  case "$state" in "" | un* | pn*) ;; *) fail "after removal $package is '$state'" ;; esac
done
for path in /usr/bin/tessary /usr/bin/tessary-scan /usr/share/tessary \
  /usr/share/mime/application/x-tessary-session.xml; do
  [ ! -e "$path" ] || fail "$path is still there after removal"
done
echo "Package checks passed in $((SECONDS - started)) s."
