#pragma once

#include "engine/shared/VxSharedData.h"
#include "gui/base/AniWidgets.h"
#include "gui/base/OptionSelectors.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"
#include "gui/step/CompDispPanel2.h"
#include "gui/step/EnvGraphComp.h"
#include "gui/step/FilterDispPanel2.h"
#include "gui/step/FxOrderPanel3.h"
#include "gui/step/LaneTexts.h"
#include "gui/step/LofiDispPanel2.h"
#include "gui/step/LofiTypeButton2.h"
#include "gui/step/StepHosts.h"
#include "gui/step/TiltEqDispPanel2.h"
#include "gui/step/TrackFxHosts.h"

class MasterData;

/** The first page of a step unit's lane frame: the base value of every parameter lane with
    the filter and envelope displays ("MAIN"), and the unit's track effects - tilt EQ,
    compressor, lo-fi and drive with their displays and effect order ("TRK FX"). Every control
    writes a property of "stepmodetree". */
class QuickPanel : public VxGuiBase, public juce::MultiTimer, public juce::Button::Listener, public VxTiltDragHost,
                   public StepQuickPage
{
public:
    static constexpr int numKnobs = 33, numLanes = 11, numEffects = 4, numSections = 8;
    enum Knob
    {
        tune, fine, chance, rvrsProb, attack, hold, decay, pan, rndPan, level, cutoff, reso, drive, sendDelay, sendReverb,
        tiltCenter, tiltAmount, tiltQ, compThresh, compRatio, compAttack, compRelease, compGain, compMix,
        lofiRate, lofiBits, lofiQuality, lofiMix, lofiHighPass, lofiLowPass, driveAmount, driveGain, driveMix
    };
    enum Section { pitchEtc, filterSection, ampSection, outputSection, tiltSection, compSection, lofiSection, driveSection };
    enum Effect { tiltFx, compFx, lofiFx, driveFx };
    enum DisplayTimer { tiltTimer = 0, compTimer = 1, lofiTimer = 2, filterTimer = 3, envTimer = 4 };
    static constexpr int changeRefreshMs = 5, bindRefreshMs = 200;
    enum Commands { cmdRefresh = 1000, cmdStepControl = 4000 };
    static constexpr int firstRowY = 31;

    /** One knob: caption, property after "B_C_" + unit prefix, range, default, value box from
        the centre, text and tooltip. */
    struct KnobDef
    {
        const char* caption;
        const char* property;
        double min, max, interval;
        float defaultValue;
        bool bipolar;
        LaneTexts::TextFn text;
        const char* tooltip;
    };
    static const std::array<KnobDef, numKnobs> knobDefs;

    QuickPanel (int unit, MasterData& data);
    ~QuickPanel() override;

    void setValueTree (juce::ValueTree tree) override;
    /** Applies one lane's Step Control state to the knobs it replaces; a click that switches
        it on (fromSync false) also shows that lane's editor. */
    void stepButtonClicked (int lane, bool fromSync);
    void fxPwrButtonClicked (int fx);
    void updateTiltDisp();
    void updateCompDisp();
    void updateLofiDisp();
    void updateFiltDisp();
    void updateEnvDisp();
    void refreshDisplays();
    void snapChanged() { refreshDisplays(); }
    void setCentTilt (std::pair<float, float> centreAndTilt) override;

    void visibilityChanged() override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;

    /** "B_C_" + unit prefix + property: "B_C_A_F_h" is unit A's Tune. */
    juce::Identifier propertyFor (const char* property) const;

    const int unit;

private:
    // Look-and-feels first: the widgets below let go of them before they go.
    VxSharedLaf<VxCLAF_BoxLabel> boxLabelLaf;
    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    VxSharedLaf<VxCLAF_FlatButton> powerButtonLaf;
    VxSharedLaf<VxCLAF_StpButton> stpButtonLaf;
    VxSharedLaf<VxCLAF_VerticalLabel> verticalLabelLaf;
    VxSharedLaf<VxCLAF_Base> baseLaf;
    juce::SharedResourcePointer<SharedTable> sharedTable;

public:
    juce::DrawablePath contentFill, dividers, sideStrips, headerBars, badgeBox, badgeNumber;
    std::array<juce::Label, 2> halfTitles;
    std::array<juce::Label, numSections> sectionTitles;
    AniButton reverseButton, makeupButton;
    std::array<AniButton, numLanes> stepMirrors;
    FilterTypeButton2 filterTypeButton { false };
    LofiTypeButton2 lofiTypeButton { true };
    OdDistModeButton driveModeButton { false };
    std::array<AniButton, numEffects> powerButtons;
    FxOrderPanel3 fxOrderPanel;
    TiltEqDispPanel2 tiltDisp;
    CompDispPanel2 compDisp;
    LofiDispPanel2 lofiDisp;
    FilterDispPanel2 filterDisp;
    EnvGraphComp envGraph;
    std::array<juce::Label, numKnobs> captions;
    std::array<AniSlider, numKnobs> knobs;
    juce::ValueTree tree;

private:
    /** "Rvrs Prob" shows exactly while lane 2's Step Control is off and "Reverse" is on. */
    void updateReverseControls();
    void placeLabelAndKnob (Knob k, juce::Rectangle<float> cell);
    void placeButtonAndTitle (int fx, juce::Rectangle<float> column, float insetFactor);
    AniSlider& knob (Knob k) { return knobs[(size_t) k]; }

    MasterData& data;
    bool bound = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickPanel)
};
