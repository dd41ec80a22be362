/*
 * Declares the drive section: a mode selector plus three modulatable knobs, owned through
 * unique_ptr, and their captions.
 */
#pragma once

#include "gui/base/OptionSelectors.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/step/StepMode_FxPanelBase.h"
#include "gui/step/TrackFxControls.h"

/** The drive section: the mode (overdrive, distortion, saturation), Drive, Gain and Mix. */
class StepTrkFxDrivePanel : public StepMode_FxPanelBase
{
public:
    static constexpr int numModKnobs = 3;
    /* Indexes modControls, captions and modKnobs alike, so its order must match the table rows. */
    enum ModKnob { drive, gain, mix };
    static const std::array<TrackFxControl, numModKnobs> modControls;

    StepTrkFxDrivePanel (int unit, int effectIndex, MasterData& data);
    ~StepTrkFxDrivePanel() override;

    void setValueTree (juce::ValueTree root);
    void pwrButtonClicked() override;

    void resized() override;

    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    OdDistModeButton modeSelector { false };
    std::array<juce::Label, numModKnobs> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, numModKnobs> modKnobs;
};
