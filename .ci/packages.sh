# Sourced by the scripts of .ci: installs with apt-get what a step needs and is missing.

# Adds to the array missing the Debian packages the build needs that are not installed: the
# compiler, CMake, Ninja and GoogleTest (the build's configuration looks for GoogleTest even
# when only the programs are built).
add_missing_build_tools() {
  command -v g++ >/dev/null || missing+=(g++)
  command -v cmake >/dev/null || missing+=(cmake)
  command -v ninja >/dev/null || missing+=(ninja-build)
  [ -e /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev libgmock-dev)
}

# Installs the packages of the array missing, as root or through sudo; nothing when it is
# empty.
install_missing() {
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
