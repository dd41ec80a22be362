#pragma once

#include "engine/shared/VxSharedData.h"
#include "gui/base/AniWidgets.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/step/LofiDispPanel2.h"
#include "gui/step/LofiTypeButton2.h"
#include "gui/step/StepMode_FxPanelBase.h"
#include "gui/step/TrackFxControls.h"

/** The lo-fi section: SR, Bit, Quality and Mix (modulatable), the HP and LP knobs, the
    reduction type and the lo-fi display, which follows SR and Bit. */
class StepTrkFxLofiPanel : public StepMode_FxPanelBase
{
public:
    static constexpr int numModKnobs = 4, numFilterKnobs = 2, firstRefreshMs = 500;
    enum ModKnob { rate, bits, quality, mix };
    static const std::array<TrackFxControl, numModKnobs> modControls;
    static const std::array<TrackFxControl, numFilterKnobs> filterControls;

    StepTrkFxLofiPanel (int unit, int effectIndex, MasterData& data);
    ~StepTrkFxLofiPanel() override;

    void setValueTree (juce::ValueTree root);
    /** Hands the display the (rate, levels) that the SR and Bit settings stand for. */
    void updateDisp();
    LofiDispPanel2::SrBit displayValues() const;
    void pwrButtonClicked() override;

    void resized() override;

    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    juce::SharedResourcePointer<SharedTable> sharedTable;
    std::array<juce::Label, numModKnobs> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, numModKnobs> modKnobs;
    std::array<AniSlider, numFilterKnobs> filterKnobs;
    LofiTypeButton2 typeSelector { false };
    LofiDispPanel2 display;
};
