#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/Mbutton.h"
#include "gui/base/Mslider.h"
#include "gui/base/OptionSelectors.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_DirButtons.h"
#include "gui/laf/VxCLAF_RsButtons.h"
#include "gui/laf/VxCLAF_Sliders.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"
#include "gui/step/LaneTexts.h"
#include "gui/step/PrmStepRows.h"
#include "gui/step/StepHosts.h"

class FxPanel;
class MasterData;

/** The eleven parameter lanes of a step unit, as data: property letter, titles, the step
    values' range, default and text, and the base knob's. */
struct LaneDef
{
    const char* letter;
    const char* title;
    const char* barTooltip;
    double stepMin, stepMax, stepInterval;
    float stepDefault;
    LaneTexts::TextFn barText;
    double baseMin, baseMax, baseInterval;
    float baseDefault;
    LaneTexts::TextFn baseText; // nullptr: the knob keeps the slider's own text
    const char* baseTooltip;
};

namespace LaneTable
{
constexpr int numLanes = 11;
enum Lane { level, chance, reverse, playFx, roll, tune, pan, filter, ampEnv, sendDelay, sendReverb };
/** The step-effect lane: no entry of the table, its panel binds its own properties. */
constexpr int stepFxLane = 12;
const LaneDef& lane (int index);
/** "A_" .. "E_" for units 0..4 (clamped). */
juce::String unitPrefix (int unit);
/** "B_C_" + unit prefix + lane letter: "B_C_A_F" is unit A's Tune lane. */
juce::String head (int unit, int lane);
} // namespace LaneTable

/** The editor of one parameter lane of one step unit: a title, the sixteen step bars with the
    lane's per-step row (reverse toggles, play-effect shapes or roll menus) while the lane's
    Step Control is on, randomise and reset, and the playhead. The lane also holds its Step
    Control toggle and base knobs, unplaced, as bound mirrors of the state they share with the
    lane list and the quick panel. Built with lane 12, the lane is the step-effect lane: its
    FxPanel fills it and takes the tree, the randomise and reset codes and the join flags. */
class PrmLaneUnit : public VxGuiBase, public juce::MultiTimer, public juce::Button::Listener, public StepLaneEditorPage
{
public:
    enum Timers { playheadTimer = 0, showingTimer = 1 };
    static constexpr int playheadMs = 45, showingMs = 500, firstApplyMs = 300;
    enum Commands { cmdRefresh = 1000, cmdShiftLeft = 1001, cmdShiftRight = 1002, cmdStepControl = 4000 };
    static constexpr int headerHeight = 40, rowHeight = 24, rowGap = 4;

    PrmLaneUnit (int unit, int lane, MasterData& data);
    ~PrmLaneUnit() override;

    void setValueTree (juce::ValueTree tree) override;
    /** 0 randomise, 1 reset; 4 and 5 randomise and reset the bars of the lanes with a row.
        The step-effect lane hands every code to its panel. */
    void rndRstNudge (int code) override;
    void stepButtonClicked();
    void reverseButtonClicked();
    void snapChanged();
    void setConnectState (const VxStepCells::ConnectState& connected) override;

    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;
    void resized() override;

    bool isStepControlOn() const { return stepButton.getToggleState(); }
    juce::Rectangle<int> getTitleBox() const noexcept { return titleBox; }
    /** The row above the bars on lanes 2 to 4, nullptr elsewhere. */
    juce::Component* getStepRow() const noexcept;
    bool isStepFxLane() const noexcept { return lane == LaneTable::stepFxLane; }

    const int unit, lane;
    int lastStepPos = -1;
    const juce::String title;

private:
    // Look-and-feels first: the widgets below let go of them before they go.
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    VxSharedLaf<VxCLAF_DirButton2> dirButtonLaf;
    VxSharedLaf<VxCLAF_RsButton> rsButtonLaf;
    VxSharedLaf<VxCLAF_MSlider2> levelBarLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    juce::ValueTree tree;
    MasterData& data;

public:
    Mslider mslider;
    std::unique_ptr<Mbutton> mbutton;
    std::unique_ptr<PrmStepMenuPanel> stepMenuPanel;
    std::unique_ptr<PrmStepPlyFxBtnPanel> plyFxBtnPanel;
    /** The step-effect lane's panel (lane 12 only), built by setValueTree. */
    std::unique_ptr<FxPanel> fxPanel;
    juce::DrawablePath headerPath, bodyPath, titlePath;
    AniButton stepButton;
    std::array<AniButton, 2> rndRstButtons;
    AniSlider paramKnob;
    AniButton reverseButton;
    std::unique_ptr<FilterTypeButton2> filterTypeButton;
    std::unique_ptr<AniSlider> detuneKnob, resoKnob, driveKnob, holdKnob, decayKnob;

private:
    void addMbutton (juce::ValueTree& stepTree);
    void addMmenu (juce::ValueTree& stepTree);
    void prepareFxPanel();
    void layoutRows();
    juce::Identifier prop (const char* suffix) const { return LaneTable::head (unit, lane) + suffix; }
    std::unique_ptr<AniSlider> makeExtraKnob();

    juce::Rectangle<int> titleBox;
    bool alive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmLaneUnit)
};
