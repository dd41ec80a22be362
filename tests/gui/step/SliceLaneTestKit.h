#pragma once

#include "gui/base/MyAudioThumbnail.h"
#include "gui/step/StepMode_SliceLane.h"
#include "support/ModelKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slicetest
{
/** Stands in for the editor and the step-mode main panel above a slice lane, and writes down
    what the lane asks of them, in order. */
struct StandInHosts : juce::Component, SliceLaneEditorHost, SliceLaneMainHost
{
    juce::Component& popupParent() override { return *this; }
    void previewSlice (int slot, juce::Range<float> region) override { previews.push_back ({ slot, region }); }
    void stepModeStepNudge (int unit, int direction) override { calls.push_back ("nudge " + std::to_string (unit) + " " + std::to_string (direction)); }
    void clearStepSliceLane (int unit, const std::array<bool, 16>& locks) override
    {
        calls.push_back ("clear " + std::to_string (unit));
        clearedLocks = locks;
    }
    void trigStepNudgeForStepMenus (int unit, int direction) override
    {
        calls.push_back ("menus " + std::to_string (unit) + " " + std::to_string (direction));
    }

    std::vector<std::pair<int, juce::Range<float>>> previews;
    std::vector<std::string> calls;
    std::array<bool, 16> clearedLocks {};
};

/** Only the step-mode main panel, no editor. */
struct MainPanelOnly : juce::Component, SliceLaneMainHost
{
    void trigStepNudgeForStepMenus (int, int) override { ++menuNudges; }
    int menuNudges = 0;
};

/** A slice lane on a bare model under the stand-in hosts, bound to a fresh tree. */
struct LaneKit
{
    LaneKit()
    {
        root.appendChild (steps, nullptr);
        hosts.setSize (1042, 50);
        hosts.addAndMakeVisible (lane);
        lane.setBounds (0, 0, 1042, 50);
        lane.setValueTree (root);
    }

    SliceLane_StepSamplePanel& cell (int s) { return *lane.unit.stepPanels[s]; }

    /** Writes a record straight into the tree, as a loaded state would hold it. */
    void putRecord (int step, const juce::var& slot, const juce::var& start, const juce::var& end, const juce::var& a = 0.0,
                    const juce::var& b = 1.0)
    {
        const auto nnn = juce::String (100 + step);
        steps.setProperty ("B_A_A_" + nnn + "_slu", slot, nullptr);
        steps.setProperty ("B_A_A_" + nnn + "_slp1", start, nullptr);
        steps.setProperty ("B_A_A_" + nnn + "_slp2", end, nullptr);
        steps.setProperty ("B_B_A_" + nnn + "_a", a, nullptr);
        steps.setProperty ("B_B_A_" + nnn + "_b", b, nullptr);
    }

    /** The step's record in the tree: slice start, end, play start, end, slot. */
    SliceRecord treeRecord (int step) { return cell (step).treeRecord(); }

    vxtest::BareModel model;
    juce::OwnedArray<MyAudioThumbnail> thumbnails;
    StandInHosts hosts;
    StepMode_SliceLane lane { nullptr, thumbnails, model.model };
    juce::ValueTree root { "mastertree" }, steps { "stepmodetree" };
};

inline const SliceRecord emptyRecord { -1.0f, -1.0f, 0.0f, 1.0f, -1 };
} // namespace slicetest
