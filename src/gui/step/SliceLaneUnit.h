#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/LanePanelBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_TrackButtons.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/step/SliceLane_StepSamplePanel.h"
#include "gui/step/StepOverlayComp.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

/** One step unit's band of the slice lane: the unit box (number and lane menu), mute, solo,
    step size, direction and clock divide, and the sixteen step cells on the 58-unit step
    pitch. Its lane menu shifts every step of the unit left or right or clears the unlocked
    ones; it also carries the step-length overlay that would join steps into one wide cell. */
class SliceLaneUnit : public LanePanelBase, public SliceLaneOverlayHost
{
public:
    static constexpr int numSteps = 16, stepPitch = 58, stripWidth = numSteps * stepPitch;
    static constexpr int unitBoxWidth = 18, startupLayoutMs = 500, highlightMs = 200;

    SliceLaneUnit (juce::AudioProcessorValueTreeState* parameters, int unit, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                   MasterData& masterData);
    ~SliceLaneUnit() override;

    void setValueTree (const juce::ValueTree& tree);
    void stepModeStepNudge();
    void snapChanged();
    void newSampleFileLoaded();
    void stepSizeChanged();
    /** Lights the LED of the unit's playing step; with `samePattern` false the lit one fades. */
    void updateStepPos (bool samePattern);
    void updateStepConnectVt();
    void prepareParams();
    void setCopiedStates (SliceRecord record, int step);
    void connectButtonClicked() { resized(); }
    void editButtonClicked();
    void seloButtonClicked() {}

    void showHideOverlay (bool show, int step);
    void updateOverlaySize (const juce::MouseEvent& e);
    void stepLengChanged() override;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void rndRstNudge (int code) override;
    void clearStepStates() override;

    /** "A_" to "E_". */
    juce::String unitPrefix() const;

    const int unit;
    int lastStepPos = -1;
    juce::DrawablePath trkBoxPath;
    juce::Rectangle<int> trkNumberArea;
    AniButton muteButton, soloButton;
    AniSlider stepSizeSlider;
    AniCombo dirMenu, clockDivMenu;
    juce::Array<juce::Rectangle<int>> cellRects, stepRects;
    juce::OwnedArray<SliceLane_StepSamplePanel> stepPanels;
    std::array<bool, numSteps> stepConnectStates {};
    int overlayStep = 0, overlayLeng = 0;
    StepOverlayComp stepOverlay;
    int overlayHitY = 0;
    juce::ValueTree stateTree;

private:
    void setUpTextButton (AniButton& b, const juce::String& text);
    juce::ValueTree stepsTree() const { return stateTree.getChildWithName ("stepmodetree"); }

    VxSharedLaf<VxCLAF_SizeBox> sizeBoxLaf;
    VxSharedLaf<VxCLAF_FlatMenu2> flatMenu2Laf;
    VxSharedLaf<VxCLAF_FlatMenu3> flatMenu3Laf;
    VxSharedLaf<VxCLAF_TrkEditButton2> trkEditLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> muteAttachment, soloAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceLaneUnit)
};
