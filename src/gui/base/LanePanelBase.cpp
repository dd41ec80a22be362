/*
 * Implements the lane menu. A toggle button in a step lane opens a call-out box on the editor that
 * holds a LanePopupMenuPanel, whose buttons call the lane's rndRstNudge or clearStepStates. When
 * the panel is destroyed it tells a still-active lane, which turns the menu button off after a
 * short timer. The lane holds the box by a safe pointer and the panel holds the lane the same way,
 * so either side may go first.
 */
#include "gui/base/LanePanelBase.h"

#include "gui/base/VxButtonSetup.h"

#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"

namespace
{
// The menu is sized as shares of the editor: in a 1000 by 800 editor the long menu is 80 by 60 and
// the short one 80 by 48.
constexpr float menuWidthShare = 0.08f, longMenuHeightShare = 0.075f, shortMenuHeightShare = 0.06f;
constexpr int calloutFillId = 0x1000af0, calloutOutlineId = 0x1000af1;
const juce::Colour calloutFill (0xff404143), calloutOutline (0x00757575);
const juce::Colour menuButtonColour (0xff5a5b5c), menuTextColour (0xffc0c0c0);
// The order matters, because a button's array index is the code it passes to rndRstNudge.
const char* const menuTexts[] = { "Randomize", "Reset", "<", ">" };
const char* const menuTips[] = { "", "Clears the grid states", "Shifts the step parameters left", "Shifts the step parameters right" };
} // namespace

LanePanelBase::LanePanelBase (MasterData& model) : masterData (model)
{
    isActive = true;
}

LanePanelBase::~LanePanelBase()
{
    // Cleared first, so a menu panel torn down with this lane does not call popupClosed and start
    // a timer.
    isActive = false;
    stopTimer (menuClosedTimer);
    stopTimer (overlayTimer);
    // The menu goes with its lane; the box frees it (and its safe pointer to us) on its next turn.
    if (auto* box = openMenu.getComponent())
    {
        box->setVisible (false);
        box->exitModalState (0);
    }
}

void LanePanelBase::addMenuButton()
{
    addAndMakeVisible (menuButton);
    menuButton.setButtonText ("Dice");
    menuButton.setLookAndFeel (flatButtonLaf);
    menuButton.setClickingTogglesState (true);
    auto& props = menuButton.getProperties();
    props.set (VxProps::fontsize, 0.78);
    props.set (VxProps::fontface, "Medium");
    props.set (VxProps::corner, 2);
    VxProps::setColour (menuButton, VxProps::outlinecolor, colorTheme->selOffBgColor);
    props.set (VxProps::svgname, "menu2");
    props.set (VxProps::scale, 0.79);
    VxButtonFaces { colorTheme->selOnBgColor, colorTheme->selOffBgColor, colorTheme->selOffTextColor,
                    colorTheme->selOffTextColor, 0.6f, 0.15f }
        .applyTo (menuButton);
    // Only a click that turns the button on opens a menu; the button is turned off again after the
    // menu closes.
    menuButton.onClick = [this]
    {
        if (menuButton.getToggleState())
            menuButtonClicked();
    };
}

void LanePanelBase::menuButtonClicked()
{
    // A lane with no parent has no editor to host the box, so nothing opens.
    auto* editor = getParentComponent() != nullptr ? VxEditorLink::findEditor (*this) : nullptr;
    if (editor == nullptr)
        return;

    auto menu = std::make_unique<LanePopupMenuPanel> (*this, isShortMenu ? LanePopupMenuPanel::shortMenu
                                                                           : LanePopupMenuPanel::longMenu);
    const auto editorSize = VxEditorLink::editorSizeIn (*this, *editor);
    menu->setSize ((int) (editorSize.x * menuWidthShare), (int) (editorSize.y * (isShortMenu ? shortMenuHeightShare : longMenuHeightShare)));

    auto& box = VxEditorLink::launchCallOut (std::move (menu), menuButton, menuButton.getLocalBounds(), *editor);
    box.setColour (calloutFillId, calloutFill);
    box.setColour (calloutOutlineId, calloutOutline);
    // Because it is held as a safe pointer, it reads as null once the box has freed itself.
    openMenu = &box;
}

void LanePanelBase::popupClosed()
{
    // The button stays lit until the timer fires 200 ms later; a lane that is no longer active
    // skips this.
    if (isActive)
        startTimer (menuClosedTimer, menuClosedMs);
}

void LanePanelBase::timerCallback (int timerID)
{
    if (timerID == menuClosedTimer)
    {
        // Stopped at once, so the timer acts as a one-shot.
        stopTimer (menuClosedTimer);
        menuButton.setToggleState (false, juce::dontSendNotification);
    }
    else if (timerID == overlayTimer)
    {
        // Each tick makes the overlay follow the edit button's toggle state.
        overlayPath.setVisible (editButton.getToggleState());
    }
}

//==============================================================================
LanePopupMenuPanel::LanePopupMenuPanel (LanePanelBase& lane, int type) : menuType (type), owner (&lane)
{
    for (size_t j = 0; j < buttons.size(); ++j)
    {
        auto& b = buttons[j];
        setUpButton (b, menuTexts[j]);
        b.setTooltip (menuTips[j]);
        const int code = (int) j;
        b.onClick = [this, code]
        {
            // The safe pointer is null once the lane is gone, so a late click does nothing.
            if (owner != nullptr)
                owner->rndRstNudge (code);
        };
    }

    setUpButton (clearButton, "Clear");
    clearButton.setTooltip ("Rests the track grid states");
    clearButton.onClick = [this]
    {
        if (owner != nullptr)
            owner->clearStepStates();
        // Unlike the four other buttons, Clear also closes the menu.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };
}

LanePopupMenuPanel::~LanePopupMenuPanel()
{
    if (owner != nullptr && owner->isActive)
        owner->popupClosed();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
    clearButton.setLookAndFeel (nullptr);
}

void LanePopupMenuPanel::setUpButton (AniButton& b, const juce::String& text)
{
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setLookAndFeel (flatButton2Laf);
    b.getProperties().set (VxProps::fontsize, 0.78);
    b.getProperties().set (VxProps::fontface, "Medium");
    b.getProperties().set (VxProps::corner, 2);
    VxButtonFaces { menuButtonColour, menuButtonColour, menuTextColour, menuTextColour, 0.0f, 0.15f }.applyTo (b);
}

void LanePopupMenuPanel::resized()
{
    const auto area = getLocalBounds();
    const int x = area.getX() + 4, y = area.getY() + 4;
    // Content sits inside a 4-pixel border, and each button is inset a further 2 pixels at the top
    // and bottom of its row.
    const int w = juce::jmax (0, area.getWidth() - 8), h = juce::jmax (0, area.getHeight() - 8);
    const int cw = juce::jmin ((int) ((float) w * 0.5f), w);

    auto placeSplitRow = [&] (int rowTop, int rowHeight)
    {
        const int bh = juce::jmax (0, rowHeight - 4);
        buttons[shiftLeftIndex].setBounds (x, rowTop + 2, juce::jmax (0, cw - 1), bh);
        buttons[shiftRightIndex].setBounds (x + cw + 1, rowTop + 2, juce::jmax (0, w - cw - 1), bh);
    };

    if (menuType == longMenu)
    {
        // The long menu has three rows: Randomize, Reset, then the shift pair split at half width;
        // an inner height of 52 gives rows of 17, 17 and 18.
        const int rowH = juce::jmin ((int) ((float) h * 0.3333f), h);
        const int r2 = juce::jmin (rowH, h - rowH);
        buttons[0].setBounds (x, y + 2, w, juce::jmax (0, rowH - 4));
        buttons[1].setBounds (x, y + rowH + 2, w, juce::jmax (0, r2 - 4));
        placeSplitRow (y + rowH + r2, h - rowH - r2);
    }
    else if (menuType == shortMenu)
    {
        // The shift pair goes on top and Clear below it; Randomize and Reset keep their empty
        // bounds.
        const int bottomH = juce::jmin ((int) ((float) h * 0.5f), h);
        placeSplitRow (y, h - bottomH);
        clearButton.setBounds (x, y + h - bottomH + 2, w, juce::jmax (0, bottomH - 4));
    }
}
