#!/usr/bin/env bash
# Installs what is missing, builds the VST3, installs it into ~/.vst3, renders a short WAV
# through the installed bundle with the headless host and takes a screenshot of its editor.
source "$(dirname "$0")/scripts/common.sh"

vx_install_missing
vx_configure
cmake --build "$VX_BUILD" -j "$VX_JOBS" --target Tromblet2_VST3 vxhost

bundle_name="Tromblet2 free.vst3"
built="$VX_BUILD/Tromblet2_artefacts/Release/VST3/$bundle_name"
installed="$HOME/.vst3/$bundle_name"
mkdir -p "$HOME/.vst3"
rm -rf "$installed"
cp -r "$built" "$installed"
echo "Installed $installed"

mkdir -p "$VX_ROOT/out"
xvfb-run -a "$VX_BUILD/tools/vxhost" --bundle "$installed" --out "$VX_ROOT/out/tromblet2-demo.wav" \
    --demo "$VX_ROOT/out/drum-loop.wav" --bars 2 --bpm 120 --rate 48000 --block 512

# The editor as a DAW shows it from the installed bundle, at its default size: the plug-in
# reads its settings from a fresh home folder here, so a window size the user stored is left out.
shot_home="$(mktemp -d)"
HOME="$shot_home" xvfb-run -a -s "-screen 0 1920x1080x24" "$VX_BUILD/tools/vxhost" --bundle "$installed" \
    --screenshot "$VX_ROOT/out/editor.png"
rm -rf "$shot_home"
