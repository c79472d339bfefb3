# Shared by ./play and ./test: installs the Debian packages the project needs
# and builds it. Sourced, not run.

# Packages the game needs to build and run.
GAME_PACKAGES=(g++ cmake make pkg-config liballegro4-dev libmpg123-dev libmp3lame-dev
  libasound2-dev libx11-dev libxrender-dev)
# Packages the tests need on top.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool libxtst-dev imagemagick x11-utils bc clang
  libclang-rt-14-dev clang-format appstream desktop-file-utils clang-tidy cppcheck procps openbox
  wmctrl libgl-dev libgl1-mesa-dri man-db groff-base)

# Installs whichever of the given packages are missing: apt-get as root,
# through sudo otherwise.
install_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# Configures and builds into the given folder with any extra CMake options
# (Release unless they say otherwise).
build_into() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
