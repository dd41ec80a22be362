#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit and host level).
source "$(dirname "$0")/scripts/common.sh"

vx_install_missing
vx_configure
cmake --build "$VX_BUILD" -j "$VX_JOBS"

# Anything that opens a window gets a virtual display. It must not reset when its last client
# leaves: a test connecting during a reset gets its socket closed and dies of SIGPIPE.
cd "$VX_BUILD"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --output-on-failure --timeout 900 -j "$VX_JOBS"
