# SPDX-License-Identifier: MIT
# Sourced by ./tessary and ./test: installs the Debian packages the build
# needs (with sudo when not root) and builds into build/.

TESSARY_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building and running the program needs: the compiler, Qt with its
# media back end and its Wayland platform, a font, xdg-open for the help
# pages and "Open", and Qt's translation tools and its own translations.
TESSARY_RUNTIME_PACKAGES=(
  g++ cmake ninja-build
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  qt6-wayland fonts-dejavu-core xdg-utils
  pkg-config libturbojpeg0-dev libpng-dev libwebp-dev libgif-dev libtiff-dev
  libheif-dev libraw-dev libheif1 libraw20
  libsqlite3-dev libxxhash-dev libblkid-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
)

# What only the tests and checks need, on top of the run-time packages.
TESSARY_PACKAGES=(
  git libgtest-dev libgmock-dev
  xvfb xauth
  fdupes clang-format clang-tidy
  librsvg2-bin dpkg-dev file
  desktop-file-utils appstream shared-mime-info libglib2.0-bin libxml2-utils
  man-db bash-completion python3 strace procps
  btrfs-progs xfsprogs
  mergerfs bindfs fuse3
  e2fsprogs
  libjpeg-turbo-progs
)

# The packages of the lists named (variable names), one a line, that are
# not installed.
tessary_missing_packages() {
  local list pkg
  for list in "$@"; do
    local -n packages="$list"
    for pkg in "${packages[@]}"; do
      dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' \
        || printf '%s\n' "$pkg"
    done
    unset -n packages
  done
}

# ./tessary: only what the program needs.
tessary_install_runtime_packages() {
  tessary_install_lists TESSARY_RUNTIME_PACKAGES
}

# ./test: the program's packages and the tests'.
tessary_install_packages() {
  tessary_install_lists TESSARY_RUNTIME_PACKAGES TESSARY_PACKAGES
}

tessary_install_lists() {
  local missing
  mapfile -t missing < <(tessary_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # Another package manager (an automatic update on a fresh machine) may hold
  # the lock: wait for it rather than stop.
  local wait_lock=(-o DPkg::Lock::Timeout=300)
  echo "Installing: ${missing[*]}" >&2
  "${sudo[@]}" apt-get "${wait_lock[@]}" update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_lock[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
}

# Build messages go to standard error, so that the output of the scanner
# started by ./tessary scan stays clean.
#   tessary_build [--target NAME]... [CMAKE_ARGS...]
# builds only the named targets when some are given, else everything.
tessary_build() {
  local build_dir="$TESSARY_ROOT/build"
  local targets=()
  while [ "${1:-}" = --target ]; do
    targets+=(--target "$2")
    shift 2
  done
  local log
  if ! log=$(cmake -S "$TESSARY_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "$@" 2>&1); then
    printf '%s\n' "$log" >&2
    return 1
  fi
  cmake --build "$build_dir" "${targets[@]}" >&2
}
