#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing pixaro need, and
# only those that are missing. Safe to run again: with everything present it changes
# nothing and never touches the network.
set -euo pipefail

# What each group is for; the names are Debian package names.
readonly BUILD_PACKAGES=(cmake ninja-build g++ pkg-config)
readonly LIBRARY_PACKAGES=(libsdl2-dev libfreetype-dev libfontconfig-dev fonts-liberation2)
readonly RUNTIME_PACKAGES=(libosmesa6) # OpenGL contexts, opened with dlopen at run time
readonly TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind zlib1g-dev clang-format)
readonly FUZZ_PACKAGES=(clang libclang-rt-14-dev)
readonly WINDOW_TEST_PACKAGES=(xvfb xdotool x11-apps x11-utils libx11-6 python3
  weston libgl1-mesa-dri) # a Wayland compositor, and the software EGL its clients draw with

say() { printf 'install-deps: %s\n' "$*"; }

fail() {
  printf 'install-deps: error: %s\n' "$1" >&2
  printf 'install-deps: what to do: %s\n' "$2" >&2
  exit 1
}

is_installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

# Prints the missing packages, one per line, and reports each check on stderr.
find_missing() {
  local package
  for package in "$@"; do
    if is_installed "$package"; then
      printf 'install-deps: checking %-20s installed\n' "$package" >&2
    else
      printf 'install-deps: checking %-20s MISSING\n' "$package" >&2
      printf '%s\n' "$package"
    fi
  done
}

# Sets the global AS_ROOT to the command prefix that runs apt-get as root.
choose_root_prefix() {
  if [[ "$(id -u)" -eq 0 ]]; then
    AS_ROOT=()
  elif command -v sudo >/dev/null 2>&1; then
    AS_ROOT=(sudo)
    say "not running as root: using sudo for apt-get"
  else
    fail "packages are missing, and this is not root and sudo is not available" \
      "run this script as root (e.g. 'su -c \"bash scripts/install-deps.sh\"'), or install the packages listed above yourself"
  fi
}

run_apt() {
  local -a apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
  say "running: apt-get $*"
  "${AS_ROOT[@]}" "${apt[@]}" "$@" </dev/null
}

install_packages() {
  choose_root_prefix
  run_apt update ||
    fail "'apt-get update' failed (see the messages above)" \
      "check the network and the apt sources in /etc/apt/sources.list*, then run this script again"
  run_apt install -y --no-install-recommends "$@" ||
    fail "'apt-get install' failed for: $*" \
      "read apt's messages above; fix the cause (sources, disk space, a held or broken package: try 'apt-get -f install'), then run this script again"
}

main() {
  command -v dpkg-query >/dev/null 2>&1 ||
    fail "dpkg-query not found: this script needs a Debian or Ubuntu system" \
      "install the packages named in this script with your system's package manager"

  local -a missing
  mapfile -t missing < <(find_missing "${BUILD_PACKAGES[@]}" "${LIBRARY_PACKAGES[@]}" \
    "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" \
    "${WINDOW_TEST_PACKAGES[@]}")

  if [[ ${#missing[@]} -eq 0 ]]; then
    say "all packages present, nothing to install"
    return 0
  fi
  say "installing ${#missing[@]} missing package(s): ${missing[*]}"
  install_packages "${missing[@]}"

  local -a still_missing
  mapfile -t still_missing < <(find_missing "${missing[@]}" 2>/dev/null)
  [[ ${#still_missing[@]} -eq 0 ]] ||
    fail "apt-get finished but these packages are still not installed: ${still_missing[*]}" \
      "run 'apt-get install ${still_missing[*]}' by hand and read its messages"
  say "done: installed ${missing[*]}"
}

main "$@"
