#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small helpers the grid step and modulation panels share: rounding of layout rectangles,
    the grid subtrees they bind to and the clamping of indices read back from the state. */
namespace gridkit
{
constexpr int numTracks = 16;
constexpr int numPatterns = 32;
constexpr int numSteps = 32;
constexpr int numLanes = 11;
/** Per-step keys count their steps from this number ("Y_M_A_10" is step 0). */
constexpr int firstStepKey = 10;

inline int clampTrack (int t) noexcept    { return juce::jlimit (0, numTracks - 1, t); }
inline int clampPattern (int p) noexcept  { return juce::jlimit (0, numPatterns - 1, p); }
inline int clampLane (int l) noexcept     { return juce::jlimit (0, numLanes - 1, l); }

/** "A" for track 0 to "P" for track 15 (the track is clamped first). */
juce::String trackLetter (int track);

/** Each of x, y, width and height to the nearest integer, halves to the even neighbour. */
juce::Rectangle<int> toNearest (juce::Rectangle<float> r);
/** Local bounds shrunk by half a unit on every side, never below zero size. */
juce::Rectangle<float> halfInset (const juce::Component& c);

/** root / "gridtree" / "gridsteptree" / "trktree" + (t + 1) / "ptrntree" + (p + 1). Every
    missing level is created in the live tree (no undo), so the result is always attached to
    the root; an invalid root gives an invalid tree. */
juce::ValueTree patternTree (juce::ValueTree root, int track, int pattern);

/** root / "gridtree" / "gridtrksettingtree" / child, or an invalid tree when a level is
    missing. Nothing is created: every grid panel that reads or writes a track's settings
    finds them here, so a state without them stays as it was. */
juce::ValueTree trackSettingChild (const juce::ValueTree& root, const juce::Identifier& child);
} // namespace gridkit
