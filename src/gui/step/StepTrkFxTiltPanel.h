/*
 * Declares the step-mode tilt-EQ panel: three captioned knobs, described by the controls table,
 * above a TiltEqDispPanel2, drawn with a shared number-box look. It is also a VxTiltDragHost, so a
 * drag on the display reaches it through setCentTilt, and it runs timers that are told apart by
 * ID.
 */
#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/step/StepMode_FxPanelBase.h"
#include "gui/step/TiltEqDispPanel2.h"
#include "gui/step/TrackFxControls.h"
#include "gui/step/TrackFxHosts.h"

/** The tilt-EQ section: Center, Tilt and Q over the tilt display, which it also lets drag
    Center and Tilt. */
class StepTrkFxTiltPanel : public StepMode_FxPanelBase, public juce::MultiTimer, public VxTiltDragHost
{
public:
    static constexpr int numKnobs = 3, refreshTimer = 0, refreshMs = 5, firstRefreshMs = 200;
    /* One row per knob, in the same order as captions and knobs. */
    static const std::array<TrackFxControl, numKnobs> controls;

    StepTrkFxTiltPanel (int unit, int effectIndex, MasterData& data);
    ~StepTrkFxTiltPanel() override;

    void setValueTree (juce::ValueTree root);
    void updateDisp();
    void setCentTilt (std::pair<float, float> centreAndTilt) override;
    void pwrButtonClicked() override;

    void resized() override;
    void timerCallback (int timerID) override;

    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    std::array<juce::Label, numKnobs> captions;
    std::array<AniSlider, numKnobs> knobs;
    TiltEqDispPanel2 display;
};
