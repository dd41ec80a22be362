#pragma once

#include "gui/grid/GridStepKit.h"

#include <utility>

/** What the grid track's effect pages ask of the panels above them, found by walking up the
    parent chain; with no such ancestor the request is dropped. */
struct SamplerFxTiltHost
{
    virtual ~SamplerFxTiltHost() = default;
    /** The tilt display was pressed or dragged to (centre, tilt), each 0..1: set the page's
        value boxes, whose refresh redraws the display. */
    virtual void setCentTilt (std::pair<float, float> centreAndTilt) = 0;
};

/** Identifiers of a grid track's effect settings: "X_" + track letter + section + suffix. */
namespace SamplerFxIds
{
constexpr int numTracks = 16;

/** A track index outside 0..15 is taken to the nearest track, as on every grid page. */
using gridkit::clampTrack;
/** "A" for track 0 to "P" for track 15. */
using gridkit::trackLetter;
/** root / "gridtree" / "gridtrksettingtree" / child, creating nothing. */
using gridkit::trackSettingChild;

/** "X_" + letter + section + suffix, e.g. head (0, "_B", "_b0") is "X_A_B_b0". */
inline juce::String head (int track, const char* section, const char* suffix)
{
    return "X_" + trackLetter (track) + section + suffix;
}

/** "prmtree1" to "prmtree16": the track's modulation-slot tree. */
inline juce::String paramTreeName (int track) { return "prmtree" + juce::String (clampTrack (track) + 1); }
inline juce::String trackTreeName (int track) { return "trktree" + juce::String (clampTrack (track) + 1); }
} // namespace SamplerFxIds
