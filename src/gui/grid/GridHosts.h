#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the note-block grid, the track strips and their sample slots ask of the grid-mode hub.
    A panel walks up its parent chain to the first ancestor offering the service; with none the
    call is skipped (the pattern index then reads 0). */
struct GridPatternHost
{
    virtual ~GridPatternHost() = default;
    /** The pattern selector's current grid pattern, bank x 8 + pattern, 0..31. */
    virtual int getCurActivePatternIndex() const = 0;
};

struct GridFocusHost
{
    virtual ~GridFocusHost() = default;
    /** A panel touched a track (-1: a press outside every row). */
    virtual void trkFocusChanged (int track) = 0;
};

struct GridTrackHost
{
    virtual ~GridTrackHost() = default;
    /** Opens the step-parameter editor of a track next to `area` (the hub's coordinates). */
    virtual void stepEditButtonCLicked (int track, juce::Rectangle<int> area) = 0;
    /** A track was renamed: the mixer, send panels and sampler tab follow. */
    virtual void trkLabelChanged (const juce::String& name, int track) = 0;
    /** A slice was dropped on a track's sample slot. */
    virtual void sliceDropped (int track) = 0;
    /** The track menu: the hub's grid runs randomise (0), reset (1), "<" (2) or ">" (3). */
    virtual void trigRndRst (int mode, int lastStep, int track) = 0;
};

namespace GridHostLink
{
/** A host service of the nearest ancestor that offers it, or nullptr. */
template <class Host>
Host* find (const juce::Component& c)
{
    return c.findParentComponentOfClass<Host>();
}

inline int currentPattern (const juce::Component& c)
{
    if (auto* host = find<GridPatternHost> (c))
        return juce::jlimit (0, 31, host->getCurActivePatternIndex());
    return 0;
}

inline void focusTrack (const juce::Component& c, int track)
{
    if (auto* host = find<GridFocusHost> (c))
        host->trkFocusChanged (track);
}

/** The live chain root / names..., each level created where it is missing (no undo), so a new
    subtree is never hung on a detached node. An invalid root gives an invalid tree. */
inline juce::ValueTree getOrCreateChain (juce::ValueTree root, std::initializer_list<juce::Identifier> names)
{
    auto node = root;
    for (const auto& name : names)
    {
        if (! node.isValid())
            return {};
        node = node.getOrCreateChildWithName (name, nullptr);
    }
    return node;
}

/** The existing node root / names..., or an invalid tree. */
inline juce::ValueTree findChain (const juce::ValueTree& root, std::initializer_list<juce::Identifier> names)
{
    auto node = root;
    for (const auto& name : names)
        node = node.getChildWithName (name);
    return node;
}
} // namespace GridHostLink
