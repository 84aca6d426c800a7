#!/usr/bin/env bash
# Installs the Debian packages of one or more sets, and only those that are missing:
#   run   what building the library and running the two programs needs, with or without
#         a display (scripts/run.sh installs only this set);
#   test  what the test suite and the fuzzer need on top (scripts/test.sh installs both).
# Safe to run again: with everything present it changes nothing and never touches the
# network.
#
# usage: bash scripts/install-deps.sh [run] [test]     (default: run test)
set -euo pipefail

# What each package is for; the names are Debian package names.
readonly RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config                 # the build
  libsdl2-dev libfreetype-dev libfontconfig-dev     # windows, text, font matching
  zlib1g-dev                                        # compressed screenshots
  fonts-liberation2                                 # the fonts the programs draw with
  libosmesa6                                        # OpenGL contexts, opened at run time
  xvfb xdotool x11-apps libx11-6 python3            # the no-display path: Xvfb, keys, xwd
)
readonly TEST_PACKAGES=(
  libgtest-dev                                      # the C++ test suites
  clang-format                                      # the formatting check
  libx11-dev                                        # a probe that makes X requests itself
  clang libclang-rt-14-dev                          # the fuzzer and its runtime
  weston libgl1-mesa-dri  # the Wayland test: a compositor, and the software EGL its clients use
  libdecor-0-plugin-1-cairo                         # the frames weston leaves to its clients
)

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

usage() {
  printf 'usage: bash scripts/install-deps.sh [run] [test]\n' >&2
  exit 2
}

# Prints the packages of the sets named in the arguments, which are known sets.
packages_of_sets() {
  local set
  for set in "$@"; do
    if [[ "$set" == run ]]; then
      printf '%s\n' "${RUN_PACKAGES[@]}"
    else
      printf '%s\n' "${TEST_PACKAGES[@]}"
    fi
  done
}

main() {
  local -a sets=("$@")
  [[ ${#sets[@]} -gt 0 ]] || sets=(run test)
  local set
  for set in "${sets[@]}"; do
    [[ "$set" == run || "$set" == test ]] || usage
  done
  local -a packages
  mapfile -t packages < <(packages_of_sets "${sets[@]}")

  command -v dpkg-query >/dev/null 2>&1 ||
    fail "dpkg-query not found: this script needs a Debian or Ubuntu system" \
      "install the packages named in this script with your system's package manager"

  say "checking the packages of the set(s): ${sets[*]}"
  local -a missing
  mapfile -t missing < <(find_missing "${packages[@]}")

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
