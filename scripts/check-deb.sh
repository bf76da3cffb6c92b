#!/usr/bin/env bash
# Builds the Debian package from build/, installs it with apt-get, starts the
# installed scanner and window, and removes the package again. It changes the
# system's /usr, so CI runs it (.ci/run), not ./test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
started=$SECONDS
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

fail() {
  echo "check-deb: $*" >&2
  exit 1
}

rm -f "$build"/tessary_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$build"/tessary_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single tessary_*.deb in $build"
deb=${debs[0]}
echo "Package $(basename "$deb"): $(du -k "$deb" | cut -f1) KB"
echo "  Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -c "$deb" >"$work/contents"
for file in bin/tessary bin/tessary-scan share/man/man1/tessary-scan.1 share/tessary/TIPOFDAY.TXT; do
  grep -q " \./usr/$file\$" "$work/contents" || fail "the package lacks /usr/$file"
done

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
  "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }
[ "$(command -v tessary-scan)" = /usr/bin/tessary-scan ] || fail "tessary-scan is not /usr/bin's"
echo "  installed: $(tessary-scan --version)"
[ -f /usr/share/tessary/TIPOFDAY.TXT ] || fail "the data files are missing"

# The window under Xvfb, with a home of its own; it must still be running
# when it is stopped.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
status=0
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x800x24" timeout 5 tessary \
  >"$work/window.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/window.log" >&2; fail "the window ended with status $status"; }
echo "  the window ran under Xvfb until it was stopped"

"${sudo[@]}" apt-get remove -y -q tessary >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log" >&2; fail "apt-get remove"; }
state=$(dpkg-query -W -f='${db:Status-Abbrev}' tessary 2>/dev/null || true)
case "$state" in "" | un*) ;; *) fail "after removal the package is '$state'" ;; esac
for path in /usr/bin/tessary /usr/bin/tessary-scan /usr/share/tessary; do
  [ ! -e "$path" ] || fail "$path is still there after removal"
done
echo "Package checks passed in $((SECONDS - started)) s."
