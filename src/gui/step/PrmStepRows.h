#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/base/VxStepCells.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_ShapeLafs.h"
#include "gui/laf/VxLafPool.h"

#include <array>

class MasterData;

/** The per-step rows some lanes carry above their bars: a menu per step (the Roll lane's
    directions) or a play-effect shape per step (the Play FX lane). Each entry is stored under
    the lane head + "_b" + (10 + step). */
namespace PrmStepRows
{
constexpr int numSteps = VxStepCells::numSteps;
using Locks = std::array<bool, numSteps>;
constexpr int cmdShiftLeft = 1001, cmdShiftRight = 1002;
/** Shapes a randomise may draw: the first 36 of the 40. */
constexpr int numShapes = 40, numRandomShapes = 36;

/** The sixteen ids after a shift by command 1001 (each step takes the next one's) or 1002
    (each takes the previous one's); any other command leaves them. */
std::array<int, numSteps> shifted (const std::array<int, numSteps>& ids, int command);
} // namespace PrmStepRows

/** Sixteen drop-down menus, one per step. The Roll lane's items are "Flat", "Up", "Down". */
class PrmStepMenuPanel : public VxGuiBase, public juce::ComboBox::Listener
{
public:
    PrmStepMenuPanel (int lane, juce::ValueTree tree, MasterData& data);
    ~PrmStepMenuPanel() override;

    void setAttachment (juce::ValueTree& stepTree, const juce::String& head);
    /** Mode non-zero resets the unlocked active steps to the first item; zero draws them. */
    void trigRndRst (int mode, float probability, const PrmStepRows::Locks& locks);
    void setConnectState (const VxStepCells::ConnectState& c) { connectState = c; resized(); }

    void handleCommandMessage (int commandId) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void resized() override;

    const int lane;
    int lastStep = PrmStepRows::numSteps - 1;
    std::array<AniCombo, PrmStepRows::numSteps> menus;
    std::vector<juce::Rectangle<int>> cells;
    VxStepCells::ConnectState connectState {};

private:
    VxSharedLaf<VxCLAF_StepMenu> stepMenuLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    juce::Random random;
    juce::ValueTree tree;
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmStepMenuPanel)
};

/** The transparent cover of a shape cell: it takes the cell's clicks (the combo box below
    takes none) and opens the chooser of the cell it lies in. */
class ShapeSelCompOverlay : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent&) override;
};

/** One step's play-effect shape: a combo box of the forty shapes drawn as its shape, and a
    transparent overlay that takes the clicks and opens the shape chooser. */
class ShapeSelComp : public juce::Component
{
public:
    ShapeSelComp();
    ~ShapeSelComp() override;

    void setAttachment (juce::ValueTree& stepTree, const juce::String& head, int index);
    /** Non-zero: shape 1; zero: one of the first 36 shapes from the cell's own generator. */
    void rndRst (int mode);
    void setWaveIndex (int itemIndex) { combo.setSelectedItemIndex (itemIndex, juce::sendNotificationAsync); }
    /** Opens the chooser in a call-out box on the editor; outside an editor nothing happens. */
    void openShapeSelPanel();
    void resized() override;

    juce::ComboBox combo;
    int stepIndex = 0;
    juce::Random random;
    juce::Component::SafePointer<juce::CallOutBox> chooserBox;

    ShapeSelCompOverlay overlay;

private:
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    VxSharedLaf<VxCLAF_PlyFxMenu> plyFxMenuLaf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeSelComp)
};

/** The shape chooser: forty shape buttons, ten rows of four. Choosing one closes the box and
    selects that shape in the cell that opened it. */
class PlyFxPanel : public juce::Component
{
public:
    PlyFxPanel (int itemIndex, ShapeSelComp& owner);
    ~PlyFxPanel() override;

    void buttonClicked (int itemIndex);
    void resized() override;

    std::array<AniButton, PrmStepRows::numShapes> shapeButtons;

private:
    juce::Component::SafePointer<ShapeSelComp> owner;
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    VxSharedLaf<VxCLAF_PlyFxButton> plyFxButtonLaf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlyFxPanel)
};

/** Sixteen shape cells, one per step, for the Play FX lane. */
class PrmStepPlyFxBtnPanel : public VxGuiBase
{
public:
    PrmStepPlyFxBtnPanel (int lane, juce::ValueTree tree, MasterData& data);

    void setAttachment (juce::ValueTree& stepTree, const juce::String& head);
    void trigRndRst (int mode, float probability, const PrmStepRows::Locks& locks);

    void handleCommandMessage (int commandId) override;
    void resized() override;

    const int lane;
    int lastStep = PrmStepRows::numSteps - 1;
    std::array<ShapeSelComp, PrmStepRows::numSteps> cells;

private:
    juce::Random random;
    juce::ValueTree tree;
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmStepPlyFxBtnPanel)
};
