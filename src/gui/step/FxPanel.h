#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/IndexSelectors.h"
#include "gui/base/Mbutton.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_RsButtons.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"
#include "gui/step/FxUnit.h"
#include "gui/step/StepFx_LedPanel.h"
#include "model/MasterData.h"

#include <array>
#include <memory>

/** The step-effect lane: the four step-effect slot editors side by side, below them one row of
    sixteen step toggles per slot (on which steps the slot's effect is active) under a playhead
    strip, and a control column with the centre tab selector, the lane's running direction, clock
    divide and step size, one toggle per step unit that lets the unit through the step effects,
    and a randomise and a reset button per slot row. Everything lives in "stepmodetree". */
class FxPanel : public VxGuiBase
{
public:
    static constexpr int numSlots = FxUnit::numSlots, numUnits = 5;
    static constexpr int rightColumnWidth = 928;

    FxPanel (int lane, MasterData& model);
    ~FxPanel() override;

    void setValueTree (juce::ValueTree root);
    /** Code 2 * slot randomises the slot's row, 2 * slot + 1 resets it; other codes do nothing. */
    void rndRstNudge (int code);
    /** Every row's last active step follows the step size. */
    void stepSizeChanged();
    void snapChanged() { stepSizeChanged(); }
    void setConnectState (const VxStepCells::ConnectState& joined);
    /** Asks the step-mode view above to open (0..4) or close (-1) a track's edit view. */
    void trkEditButtonClicked (int id);
    void handleCommandMessage (int command) override;
    void resized() override;

    /** "B_C_M_l" .. "B_C_P_l": the head of a slot row's step properties. */
    static juce::String rowHead (int slot);

    const int lane;

private:
    VxSharedLaf<VxCLAF_FlatButton> unitToggleLaf;
    VxSharedLaf<VxCLAF_RsButton> rowButtonLaf;
    VxSharedLaf<VxCLAF_SizeBox> stepSizeLaf;
    VxSharedLaf<VxCLAF_FlatMenu2> directionLaf;
    VxSharedLaf<VxCLAF_FlatMenu3> clockDivideLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;

public:
    juce::DrawablePath background;
    std::array<Mbutton, numSlots> rows;
    std::array<std::unique_ptr<FxUnit>, numSlots> units;
    std::array<AniButton, numUnits> unitToggles;
    CenterTabButton tabSelector;
    AniSlider stepSizeSlider;
    AniCombo directionSelector, clockDivideSelector;
    StepFx_LedPanel ledPanel;
    /** Per slot: its randomise button, then its reset button. */
    std::array<AniButton, 2 * numSlots> rowButtons;
    juce::ValueTree rootTree;

private:
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPanel)
};
