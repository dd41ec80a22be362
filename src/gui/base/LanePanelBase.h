#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxLafPool.h"

class MasterData;

/** Common base of the step lanes that edit sixteen step states: the lane-menu button in the
    lane's corner and the menu it opens in a call-out box, whose choices become calls of the two
    virtual operations a derived lane supplies. */
class LanePanelBase : public VxGuiBase, public juce::MultiTimer
{
public:
    /** Codes of rndRstNudge: the lane menu's first four buttons. */
    enum Codes { randomizeCode = 0, resetCode = 1, shiftLeftCode = 2, shiftRightCode = 3 };
    enum TimerIds { menuClosedTimer = 0, overlayTimer = 1 };
    static constexpr int menuClosedMs = 200;

    explicit LanePanelBase (MasterData& masterData);
    ~LanePanelBase() override;

    void addMenuButton();
    /** Opens the lane menu below the menu button, in a call-out box on the editor. */
    void menuButtonClicked();
    void popupClosed();

    virtual void rndRstNudge (int /*code*/) {}
    virtual void clearStepStates() {}
    void timerCallback (int timerID) override;

    /** The open menu's call-out box, or nullptr. */
    juce::CallOutBox* getOpenMenu() const { return openMenu.getComponent(); }

    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    bool isActive = false;
    bool isShortMenu = false;
    juce::DrawablePath bgPath, bgPath2;
    juce::DrawablePath overlayPath;
    AniButton menuButton;
    AniButton editButton;
    MasterData& masterData;

private:
    juce::Component::SafePointer<juce::CallOutBox> openMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanePanelBase)
};

/** The lane menu: "Randomize", "Reset", "<" and ">" (long menu) or "<", ">" and "Clear"
    (short menu). It may outlive its lane for a moment while its box closes, so it keeps the
    lane only as a safe pointer. */
class LanePopupMenuPanel : public VxGuiBase
{
public:
    enum MenuTypes { shortMenu = 0, longMenu = 1 };
    static constexpr size_t shiftLeftIndex = 2, shiftRightIndex = 3;

    LanePopupMenuPanel (LanePanelBase& owner, int menuType);
    ~LanePopupMenuPanel() override;

    void resized() override;

    VxSharedLaf<VxCLAF_FlatButton2> flatButton2Laf;
    int menuType;
    std::array<AniButton, 4> buttons;
    AniButton clearButton;
    juce::Component::SafePointer<LanePanelBase> owner;

private:
    void setUpButton (AniButton& b, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanePopupMenuPanel)
};
