#pragma once

#include "gui/grid/GridHosts.h"
#include "params/VxStateTreeSchema.h"
#include "support/MessagePump.h"
#include "support/WidgetKit.h"
#include "support/XErrors.h"

#include <array>
#include <vector>

namespace gridtestkit
{
constexpr float cellW = 20.0f, cellH = 16.0f;

/** Sixteen rows of 32 cells of cellW x cellH starting at `origin`, as the hub hands them on. */
inline std::array<juce::RectangleList<float>, 16> cellRows (juce::Point<float> origin = {}, float w = cellW, float h = cellH)
{
    std::array<juce::RectangleList<float>, 16> rows;
    for (int t = 0; t < 16; ++t)
        for (int s = 0; s < 32; ++s)
            rows[(size_t) t].addWithoutMerging ({ origin.x + (float) s * w, origin.y + (float) t * h, w, h });
    return rows;
}

/** Centre of cell (track, step) of cellRows() with the origin at (0, 0). */
inline juce::Point<float> cellCentre (int track, int step)
{
    return { ((float) step + 0.5f) * cellW, ((float) track + 0.5f) * cellH };
}

/** A "mastertree" with the full schema. */
inline juce::ValueTree schemaRoot()
{
    juce::ValueTree root (vx::stateTree::masterTreeType);
    vx::stateTree::buildSchema (root);
    return root;
}

/** A drag event: pressed at `down`, now at `pos`, moved since the press. */
inline juce::MouseEvent dragEvent (juce::Component& c, juce::Point<float> down, juce::Point<float> pos,
                                   juce::ModifierKeys mods = vxtest::leftButton)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, down, now, 1, true };
}

/** The hub as the grid panels see it: records every call up. */
struct StandInHub : juce::Component, GridPatternHost, GridFocusHost, GridTrackHost
{
    struct RndCall
    {
        int mode, lastStep, track;
        bool operator== (const RndCall& o) const { return mode == o.mode && lastStep == o.lastStep && track == o.track; }
    };

    int getCurActivePatternIndex() const override { return pattern; }
    void trkFocusChanged (int track) override { focusCalls.push_back (track); }
    void stepEditButtonCLicked (int track, juce::Rectangle<int> area) override { stepEditCalls.push_back ({ track, area }); }
    void trkLabelChanged (const juce::String& name, int track) override { labelCalls.push_back ({ name, track }); }
    void sliceDropped (int track) override { sliceDrops.push_back (track); }
    void trigRndRst (int mode, int lastStep, int track) override { rndCalls.push_back ({ mode, lastStep, track }); }

    int pattern = 0;
    std::vector<int> focusCalls, sliceDrops;
    std::vector<std::pair<int, juce::Rectangle<int>>> stepEditCalls;
    std::vector<std::pair<juce::String, int>> labelCalls;
    std::vector<RndCall> rndCalls;
};
} // namespace gridtestkit
