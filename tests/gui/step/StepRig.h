#pragma once

#include "gui/base/VxWidgetHosts.h"
#include "params/VxStateTreeSchema.h"
#include "support/ModelKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vxtest
{
/** A bare data model listening to a state tree whose "stepmodetree" starts empty, so each
    test sees which properties the panels create. */
struct StepRig
{
    StepRig()
    {
        root.appendChild (steps, nullptr);
        bare.model.setValueTreeToCashedVt (root);
    }

    BareModel bare;
    juce::ValueTree root { vx::stateTree::masterTreeType };
    juce::ValueTree steps { vx::stateTree::stepModeTreeType };
};

/** Stand-in for the step-mode view: records the track-edit calls of the panels below it. */
struct TrackEditRecorder : juce::Component, VxTrackEditHost
{
    void trkEditButtonClicked (int track, bool writeFlags) override { calls.push_back ({ track, writeFlags }); }
    std::vector<std::pair<int, bool>> calls;
};
} // namespace vxtest
