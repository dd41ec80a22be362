/*
 * Builds the toggle lanes beneath the step LEDs. A shared base draws a title box and places a menu
 * button to the left of a right-aligned step strip. The on/off, trig, lock and connect lanes fill
 * that strip with step buttons or per-step menus. Each lane binds its row to the step-mode tree
 * and answers the rndRstNudge codes sent by its menu. The container adds the on/off, trig and lock
 * lanes but gives bounds only to the lock lane. setConnectState pushes one set of step joins into
 * the rows and into the trig menus.
 */
#include "gui/step/StepMode_OnOffEtcLane.h"

#include "gui/laf/VxComponentProps.h"
#include "gui/step/StepTextPaths.h"
#include "model/MasterData.h"
#include "params/VxStateTreeSchema.h"

namespace
{
// The total width of all step cells; a lane's step strip never exceeds it.
constexpr int stepArea = VxStepCells::numSteps * VxStepCells::pitch; // 928
const juce::Colour titleColour (0xffc0c0c0), menuOutline (0xff4a4a4a), menuText (0xffd5d5d5);
constexpr float bgCorner = 1.0f, unitBoxCorner = 2.0f, menuButtonTextLift = 0.1f, unitBoxLift = 0.1f;
constexpr float menuButtonReach = 1.1f, comboAmount = 0.09f;
const juce::String lockHead ("B_G_a"), onOffHead ("B_D_a");

// Keeps derived widths and heights from going negative when a lane is smaller than its parts.
int clamp0 (int v) { return juce::jmax (v, 0); }

juce::Rectangle<float> rectF (int x, int y, int w, int h)
{
    return { (float) x, (float) y, (float) clamp0 (w), (float) clamp0 (h) };
}
} // namespace

StepToggleLaneBase::StepToggleLaneBase (MasterData& model, const juce::String& title, float pointHeight)
    : LanePanelBase (model), titleText (title), titlePointHeight (pointHeight)
{
    bgPath.setFill (colorTheme->stepCellColor);
    bgPath2.setFill (titleColour);
    for (auto* d : { &bgPath, &bgPath2 })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
}

juce::Rectangle<int> StepToggleLaneBase::stepStrip() const
{
    // The step strip is right-aligned, and whatever is left on its left becomes the title area. A
    // 1100-pixel lane gives a strip at x=172 that is 928 pixels wide.
    const int C = juce::jmin (getWidth(), stepArea);
    return { getWidth() - C, 0, C, getHeight() };
}

void StepToggleLaneBase::layOutTitleStrip()
{
    const int W = getWidth(), H = getHeight();
    // Worked for W=1100, H=30: L=172 and d=168, so the background box is (0,1,168,28).
    const int L = clamp0 (W - juce::jmin (W, stepArea));
    const int d = L - juce::jmin (L, 4);
    bgPath.setPath (StepTextPaths::roundedBox (rectF (0, 1, d, H - 2), bgCorner, true, true, true, true));

    // Continuing: d1=160, m=2, r=158, o=79 and e=24, so the title is fitted into (6,3,79,24), at
    // most half of the remaining width.
    const int d1 = clamp0 (d - 8);
    const int m = juce::jmin (d1, 2);
    const int r = d1 - m;
    const int o = juce::jmin (r, (int) ((float) r * 0.5f));
    const int e = clamp0 (clamp0 (H - 2) - 4);
    bgPath2.setPath (StepTextPaths::fitted (titleText, "Medium", titlePointHeight, rectF (m + 4, 3, o, e),
                                            juce::Justification::centredLeft, 1, 0.95f));
    // Continuing: t is min(79, 26)=26, so the menu button lands at (140,5,22,20), right-aligned
    // within the title box and no wider than 1.1 times the title height.
    const int t = juce::jmin (r - o, (int) ((float) e * menuButtonReach));
    menuButton.setBounds (d1 + 6 - t, 5, clamp0 (t - 4), clamp0 (e - 4));
}

//==============================================================================
OnOffLane::OnOffLane (MasterData& model) : StepToggleLaneBase (model, "On/Off", 11.0f)
{
    addAndMakeVisible (row);
    for (auto& cell : row.stepButtons)
        cell.getProperties().set (VxProps::svgname, "onoff");
    addMenuButton();
}

void OnOffLane::setValueTree (juce::ValueTree tree)
{
    // Without a step-mode child the row stays unbound.
    auto steps = tree.getChildWithName (vx::stateTree::stepModeTreeType);
    if (steps.isValid())
        row.setAttachment (steps, onOffHead, 0, true);
}

void OnOffLane::resized()
{
    row.setBounds (stepStrip());
    layOutTitleStrip();
}

void OnOffLane::rndRstNudge (int code)
{
    // The locks as they stand at the moment of the action.
    const Mbutton::Locks locks = masterData.stepModeData.samplerData.stepLocks;
    switch (code)
    {
        // Randomise and reset call the same row method with mode 0 or 1 at full amount, passing
        // along the snapshot of the locks.
        case randomizeCode: row.trigRndRst (0, 1.0f, locks); break;
        case resetCode: row.trigRndRst (1, 1.0f, locks); break;
        case shiftLeftCode:
        // The code's offset from shiftLeftCode becomes the shift argument, so shift-left passes 0.
        case shiftRightCode: row.shiftStepValues (code - shiftLeftCode); break;
        default: break;
    }
}

//==============================================================================
TrigLane::TrigLane (MasterData& model) : StepToggleLaneBase (model, "Trig", 11.0f)
{
    const auto cell = colorTheme->stepCellColor;
    // Every step menu shares the step-menu look and uses the cell colour for its background and
    // highlight base.
    for (auto& menu : stepMenus)
    {
        addAndMakeVisible (menu);
        menu.setLookAndFeel (stepMenuLaf);
        menu.getProperties().set (VxProps::fontsize, 0.5);
        menu.getProperties().set (VxProps::arrowsize, 0.15);
        menu.setColour (juce::ComboBox::backgroundColourId, cell);
        menu.setColour (juce::ComboBox::outlineColourId, menuOutline);
        menu.setColour (juce::ComboBox::textColourId, menuText);
        menu.baseColor = cell;
        menu.amount = comboAmount;
    }
    addMenuButton();
}

TrigLane::~TrigLane()
{
    // The shared look is detached before the menus are destroyed.
    for (auto& menu : stepMenus)
        menu.setLookAndFeel (nullptr);
}

void TrigLane::resized()
{
    const auto strip = stepStrip();
    const int H = getHeight();
    cellRects.clear();
    for (int j = 0; j < VxStepCells::numSteps; ++j)
    {
        const bool shown = VxStepCells::isShown (stepJoinFlags, j);
        stepMenus[(size_t) j].setVisible (shown);
        if (! shown)
            continue;
        // joined counts the set join flags from step j onward, stopping at the first clear one.
        // With flags set at steps 2 and 3 and clear at 4, step 2's cell is three pitches wide. The
        // last step never starts a join.
        int joined = 0;
        for (int k = j; k < VxStepCells::numSteps - 1 && stepJoinFlags[(size_t) k]; ++k)
            ++joined;
        cellRects.push_back ({ strip.getX() + VxStepCells::pitch * j, 0, VxStepCells::pitch * (1 + joined), H });
    }
    // Visible menus take the cell rectangles in order, inset by one pixel on each side. A visible
    // menu left without a rectangle is shrunk to zero size.
    size_t k = 0;
    for (auto& menu : stepMenus)
    {
        if (! menu.isVisible())
            continue;
        if (k < cellRects.size())
        {
            const auto& r = cellRects[k++];
            menu.setBounds (r.getX() + 1, r.getY() + 1, clamp0 (r.getWidth() - 2), clamp0 (r.getHeight() - 2));
        }
        else
            menu.setBounds (1, 1, 0, 0);
    }
    layOutTitleStrip();
}

//==============================================================================
LockLane::LockLane (MasterData& model) : StepToggleLaneBase (model, "Lock", 12.0f)
{
    // The unit box is drawn slightly brighter than the step cells so that it stands apart from the
    // title background.
    unitBox.setFill (colorTheme->stepCellColor.brighter (unitBoxLift));
    unitBox.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (unitBox);
    addAndMakeVisible (row);
    row.setTooltip ("Locked step will ignore randomize/clear actions");
    for (auto& cell : row.stepButtons)
        cell.getProperties().set (VxProps::svgname, "lock");
    addMenuButton();
    // Styled like the slice lane's menu: "<", ">" and "Clear".
    isShortMenu = true;
    menuButton.getProperties().set (VxProps::svgname, "menu3");
    menuButton.getProperties().set (VxProps::scale, 0.8);
    menuButton.setColour (juce::TextButton::textColourOffId, colorTheme->selOffTextColor.brighter (menuButtonTextLift));
}

void LockLane::setValueTree (juce::ValueTree tree)
{
    auto steps = tree.getChildWithName (vx::stateTree::stepModeTreeType);
    if (steps.isValid())
        row.setAttachment (steps, lockHead, 0, false);
}

void LockLane::rndRstNudge (int code)
{
    switch (code)
    {
        // Reset reinitialises the row; shifts move the step values in the same way as on the other
        // lanes.
        case resetCode: row.initialize(); break;
        case shiftLeftCode:
        case shiftRightCode: row.shiftStepValues (code - shiftLeftCode); break;
        default: break; // randomising locks means nothing
    }
}

void LockLane::resized()
{
    const int W = getWidth(), H = getHeight();
    const auto strip = stepStrip();
    row.setBounds (strip);
    const int L = clamp0 (W - strip.getWidth());
    const int L1 = L - juce::jmin (L, 2);
    // The title area is split into a unit box at most unitBoxWidth wide on the left and the title
    // background on its right; the menu button is placed over the unit box.
    const int BW = juce::jmin (L1, unitBoxWidth);
    const int R = L1 - BW;
    const int IH = clamp0 (H - 2);
    unitBox.setPath (StepTextPaths::roundedBox (rectF (0, 1, BW, IH), unitBoxCorner, true, false, true, false));
    bgPath.setPath (StepTextPaths::roundedBox (rectF (BW, 1, R, IH), 0.0f, false, false, false, false));

    const int t = clamp0 (R - 8);
    const int v = juce::jmin (t, 2);
    // After an 8-pixel margin and a gap of up to 2 pixels, the title takes at most half of the
    // remaining width.
    const int cw = juce::jmin (t - v, (int) ((float) (t - v) * 0.5f));
    bgPath2.setPath (StepTextPaths::fitted (titleText, "Medium", titlePointHeight, rectF (BW + v + 4, 3, cw, IH - 4),
                                            juce::Justification::centredLeft, 1, 0.95f));
    menuButton.setBounds (0, 1, BW, IH);
}

//==============================================================================
ConnectLane::ConnectLane (juce::ValueTree tree, MasterData& model)
    : StepToggleLaneBase (model, "Connect", 11.0f), stepTree (tree.getChildWithName (vx::stateTree::stepModeTreeType))
{
    addAndMakeVisible (row);
    for (auto& cell : row.stepButtons)
        cell.getProperties().set (VxProps::svgname, "connect");
    // Step 0 has no step before it to connect to.
    row.firstStepFixed = true;
    // The first step's button is also disabled, so it cannot be toggled.
    row.stepButtons[0].setEnabled (false);
    addMenuButton();
}

void ConnectLane::resized()
{
    row.setBounds (stepStrip());
    layOutTitleStrip();
}

void ConnectLane::rndRstNudge (int code)
{
    // The connect lane reacts only to shifts; randomise and reset codes do nothing here.
    if (code == shiftLeftCode || code == shiftRightCode)
        row.shiftStepValues (code - shiftLeftCode);
}

//==============================================================================
StepMode_OnOffEtcLane::StepMode_OnOffEtcLane (MasterData& model)
    : onOffLane (model), trigLane (model), lockLane (model), masterData (model)
{
    addAndMakeVisible (onOffLane);
    addAndMakeVisible (trigLane);
    addAndMakeVisible (lockLane);
}

void StepMode_OnOffEtcLane::setValueTree (juce::ValueTree tree)
{
    // Only the on/off and lock rows are bound here; the trig lane gets no tree.
    onOffLane.setValueTree (tree);
    lockLane.setValueTree (tree);
}

void StepMode_OnOffEtcLane::resized()
{
    // Only the lock lane receives bounds. It starts 1 pixel below a top margin of up to 2 pixels,
    // and its height is capped at lockLaneMaxHeight minus 2. A 30-pixel container puts it at y=3
    // with height min(28, lockLaneMaxHeight) − 2.
    const int b = juce::jmin (getHeight(), 2);
    lockLane.setBounds (0, b + 1, getWidth(), clamp0 (juce::jmin (getHeight() - b, lockLaneMaxHeight) - 2));
}

void StepMode_OnOffEtcLane::setConnectState (const VxStepCells::ConnectState& connected)
{
    // Both rows get the same joins and are laid out again at once. The trig lane's resized
    // rebuilds its menu cells from the new flags.
    onOffLane.row.connectState = connected;
    onOffLane.row.resized();
    lockLane.row.connectState = connected;
    lockLane.row.resized();
    trigLane.stepJoinFlags = connected;
    trigLane.resized();
}
