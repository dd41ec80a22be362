/*
 * Declares the compressor section: six caption and knob pairs indexed by Knob, the Makeup button,
 * the compressor display, and the timer constants for its redraws.
 */
#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/laf/VxCLAF_DirButtons.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/step/CompDispPanel2.h"
#include "gui/step/StepMode_FxPanelBase.h"
#include "gui/step/TrackFxControls.h"

/** The compressor section: Thresh, Ratio, Attack, Release, Out Gain, Mix and Makeup around
    the compressor display. */
class StepTrkFxCompPanel : public StepMode_FxPanelBase, public juce::MultiTimer
{
public:
    static constexpr int numKnobs = 6, refreshTimer = 0, refreshMs = 5, firstRefreshMs = 200, lateRefreshMs = 500;
    /* Indexes captions, knobs and the rows of controls alike; thresh and ratio must stay first,
       since the value-change handler redraws at once only for indices up to ratio. */
    enum Knob { thresh, ratio, attack, release, outGain, mix };
    static const std::array<TrackFxControl, numKnobs> controls;

    StepTrkFxCompPanel (int unit, int effectIndex, MasterData& data);
    ~StepTrkFxCompPanel() override;

    void setValueTree (juce::ValueTree root);
    void updateDisp();
    void pwrButtonClicked() override;

    void resized() override;
    void timerCallback (int timerID) override;

    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    VxSharedLaf<VxCLAF_DirButton2> dirButtonLaf;
    std::array<juce::Label, numKnobs> captions;
    std::array<AniSlider, numKnobs> knobs;
    AniButton makeupButton;
    CompDispPanel2 display;
};
