#pragma once

#include <juce_data_structures/juce_data_structures.h>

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

/** A track index outside 0..15 is read as track 0, so no page reaches past the sixteen tracks. */
constexpr int validTrack (int track) noexcept { return track >= 0 && track < numTracks ? track : 0; }

/** "A" for track 0 to "P" for track 15. */
inline juce::String trackLetter (int track)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + validTrack (track)));
}

/** "X_" + letter + section + suffix, e.g. head (0, "_B", "_b0") is "X_A_B_b0". */
inline juce::String head (int track, const char* section, const char* suffix)
{
    return "X_" + trackLetter (track) + section + suffix;
}

/** "prmtree1" to "prmtree16": the track's modulation-slot tree. */
inline juce::String paramTreeName (int track) { return "prmtree" + juce::String (validTrack (track) + 1); }
inline juce::String trackTreeName (int track) { return "trktree" + juce::String (validTrack (track) + 1); }

/** root / "gridtree" / "gridtrksettingtree" / child, or an invalid tree when any is missing. */
inline juce::ValueTree trackSettingChild (const juce::ValueTree& root, const juce::String& child)
{
    return root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree").getChildWithName (child);
}
} // namespace SamplerFxIds
