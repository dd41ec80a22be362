#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/step/AniStepLed2.h"
#include "gui/step/SliceLaneHosts.h"
#include "gui/step/SliceLaneUnit.h"
#include "gui/step/SliceLane_StepSamplePanel.h"
#include "gui/step/StepOverlayComp.h"

class MasterData;

/** The slice lane of the step-mode view: the one unit it holds (unit A), the copy buffer its
    cells share, and the playhead poll, which runs only while the lane is on screen. */
class StepMode_SliceLane : public VxGuiBase, public juce::MultiTimer, public SliceLaneCopyHost
{
public:
    enum Timers { pollTimer = 0, showingTimer = 1 };
    static constexpr int pollMs = 45, showingMs = 500, maxHeight = 50;
    static inline const SliceRecord emptyRecord { -1.0f, -1.0f, 0.0f, 1.0f, -1 };

    StepMode_SliceLane (juce::AudioProcessorValueTreeState* parameters, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                        MasterData& masterData);
    ~StepMode_SliceLane() override;

    void resized() override;
    void timerCallback (int timerID) override;

    void setValueTree (const juce::ValueTree& tree) { unit.setValueTree (tree); }
    void snapChanged() { unit.snapChanged(); }
    void newSampleFileLoaded() { unit.newSampleFileLoaded(); }
    /** The processor moved the unit's steps: its cells reload. Only unit 0 exists. */
    void stepModeStepNudge (int unitIndex);
    void setTrkEditButtonOff() { unit.editButton.setToggleState (false, juce::dontSendNotification); }
    void trkEditButtonClicked (int) {}
    void pasteCopiedState (int unitIndex, int step);

    SliceRecord& copyBuffer() override { return copiedStates; }
    void sliceSampAssigned (int) override {}

    SliceLaneUnit unit;
    SliceRecord copiedStates = emptyRecord;

private:
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_SliceLane)
};
