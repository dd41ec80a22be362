# Shared by run.sh and test.sh: installs what is missing and configures the build once.
set -euo pipefail

VX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VX_BUILD="${VX_BUILD:-$VX_ROOT/build}"
VX_JOBS="${VX_JOBS:-$(nproc)}"

VX_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libfreetype-dev libasound2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
    libxcursor-dev libxss-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth
)

vx_install_missing() {
    local missing=()
    for pkg in "${VX_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -q
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

vx_configure() {
    # Configure once; later runs only rebuild what changed.
    if [ ! -f "$VX_BUILD/build.ninja" ]; then
        cmake -S "$VX_ROOT" -B "$VX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    fi
}
