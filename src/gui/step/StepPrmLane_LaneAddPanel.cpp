/*
 * Builds one step unit's lane list: one PrmItem row per StepLaneTable::rows entry, each with a
 * toggling name button and, for lanes with step control, a "stp" button, plus a Close button. A
 * name click reaches prmButtonClicked, which clears the other rows, has the frame show that lane's
 * page and writes the focused lane to the tree. recallPrmButtonOrder reads that lane back when a
 * tree is set. The focused lane and step-control values are properties of the tree's step-mode
 * child, named per unit by the StepLaneTable helpers.
 */
#include "gui/step/StepPrmLane_LaneAddPanel.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"
#include "params/VxStateTreeSchema.h"

namespace
{
const juce::Colour nameOnFace (0xffaaaaaa), nameOffTextFirst (0xffb0b0b0);
const juce::Colour nameOnText = juce::Colour (0xff151617).darker (0.1f);
constexpr float nameOnAmount = 0.2f, nameOffAmount = 0.12f, stpOnAmount = 0.6f, stpOffAmount = 0.1f;
const juce::Colour closeOnText (0xffeeeeee), closeOffText (0xff909090);
} // namespace

namespace StepLaneTable
{
juce::Identifier focusedLaneProperty (int unit)
{
    // The unit is clamped, so an out-of-range unit reuses the nearest valid unit's property name.
    return juce::String ("B_C_") + unitPrefixes[juce::jlimit (0, numUnits - 1, unit)] + "Z_b";
}

juce::Identifier stepControlProperty (int unit, int lane)
{
    // Lane 0 gives letter 'A' and lane 2 gives 'C'; lanes outside the range share the letter of
    // the nearest end.
    const char letter = (char) ('A' + juce::jlimit (0, numParamLanes - 1, lane));
    return juce::String ("B_C_") + unitPrefixes[juce::jlimit (0, numUnits - 1, unit)] + juce::String::charToString (letter) + "_y";
}

int validFocusedLane (int lane)
{
    // Any lane outside 0 to numParamLanes - 1, negative ones included, maps to mainLane.
    return (lane >= 0 && lane < numParamLanes) ? lane : mainLane;
}
} // namespace StepLaneTable

//==============================================================================
PrmItem::PrmItem (const juce::String& caption, int lane, int unitIndex, StepPrmLane_LaneAddPanel& list)
    : laneIndex (lane), unit (unitIndex), owner (list)
{
    const auto& t = *colorTheme;
    addAndMakeVisible (nameButton);
    nameButton.setButtonText (caption);
    nameButton.setClickingTogglesState (true);
    nameButton.setLookAndFeel (nameLaf);
    auto& np = nameButton.getProperties();
    np.set (VxProps::fontsize, 0.83);
    np.set (VxProps::fontface, "Medium");
    np.set (VxProps::corner, 1);
    np.set (VxProps::textpos, 1);
    np.set ("prmindex", laneIndex);
    VxButtonFaces { nameOnFace, t.stepCellColor, nameOnText, nameOffTextFirst, nameOnAmount, nameOffAmount }.applyTo (nameButton);
    nameButton.onClick = [this] { nameButtonClicked(); };

    addAndMakeVisible (stepButton);
    stepButton.setButtonText ("stp");
    stepButton.setClickingTogglesState (true);
    stepButton.setTooltip ("Step control on/off");
    stepButton.setLookAndFeel (stpLaf);
    auto& sp = stepButton.getProperties();
    sp.set (VxProps::fontsize, 0.65);
    sp.set (VxProps::fontface, "SemiBold");
    sp.set ("istextdisp", 1);
    sp.set (VxProps::curvefactor, 2);
    sp.set (VxProps::svgname, "stp");
    VxProps::setColour (stepButton, VxProps::outlinecolor, juce::Colours::black);
    VxButtonFaces { t.selOnBgColor, t.stepCellColor.brighter (0.1f), t.selOnTextColor, t.selOffTextColor.brighter (0.05f),
                    stpOnAmount, stpOffAmount }
        .applyTo (stepButton);
    stepButton.onClick = [this] { stepButtonClicked(); };
    // Set last, so popupClosed can start the timer only after construction has finished.
    isAlive = true;
}

PrmItem::~PrmItem()
{
    // Cleared before the timer stops, so a popupClosed call during teardown cannot restart it; the
    // look-and-feels are then detached from both buttons.
    isAlive = false;
    stopTimer (0);
    nameButton.setLookAndFeel (nullptr);
    stepButton.setLookAndFeel (nullptr);
}

void PrmItem::setValueTree (juce::ValueTree tree)
{
    auto steps = tree.getChildWithName (vx::stateTree::stepModeTreeType);
    // The stp button is bound to its step-control property only when the tree has a step-mode
    // child and the lane has step control; otherwise it stays unbound.
    if (steps.isValid() && hasStepControl())
        paramAttacher->attachToButton (steps, StepLaneTable::stepControlProperty (unit, laneIndex), false, stepButton, false);
    recolourName();
}

void PrmItem::recolourName()
{
    // The main lane keeps its own text colour; other names take the step-control on or off colour
    // from the stp toggle.
    if (laneIndex == StepLaneTable::mainLane)
        return;
    const bool on = hasStepControl() && stepButton.getToggleState();
    nameButton.setColour (juce::TextButton::textColourOffId, juce::Colour (on ? stepControlOnText : stepControlOffText));
}

void PrmItem::nameButtonClicked()
{
    // The click has toggled the button: a click on the selected row changes nothing.
    if (! nameButton.getToggleState())
    {
        nameButton.setToggleState (true, juce::dontSendNotification);
        return;
    }
    // Only a click that newly selects the row reaches the list.
    if (auto* list = findParentComponentOfClass<StepLaneListHost>())
        list->prmButtonClicked (laneIndex);
}

void PrmItem::stepButtonClicked()
{
    if (auto* frame = findParentComponentOfClass<StepLaneFrameHost>())
    {
        // The frame is told first; when the toggle turned on, the row at position laneIndex + 1 is
        // lit and the page selected, and in every case the lane's page is then refreshed without
        // switching tabs.
        frame->stepControlChanged();
        if (stepButton.getToggleState())
        {
            if (auto* list = findParentComponentOfClass<StepLaneListHost>())
                list->setPrmButtonState (laneIndex + 1);
            frame->tabButtonClicked (laneIndex, true);
        }
        frame->tabButtonClicked (laneIndex, false);
    }
    recolourName();
}

void PrmItem::popupClosed()
{
    // Together with timerCallback stopping itself, this makes a one-shot timer of popupClosedMs.
    if (isAlive)
        startTimer (0, popupClosedMs);
}

void PrmItem::rndRstNudge (int code)
{
    if (auto* frame = findParentComponentOfClass<StepLaneFrameHost>())
        frame->laneMenuAction (laneIndex, code);
}

void PrmItem::timerCallback (int timerID)
{
    stopTimer (timerID);
}

void PrmItem::resized()
{
    // Example: w = 200 and h = 20 give W1 = 197 and S = 22, so stp is 22 wide at x = 176 and the
    // name is 169 wide at x = 2.
    const int w = getWidth(), h = juce::jmax (0, getHeight());
    const int w2 = juce::jmax (0, w - 2);
    const int W1 = w2 - juce::jmin (w2, 1);
    const int S = juce::jmin (h + 2, W1);
    if (hasStepControl())
        stepButton.setBounds (1 + W1 - S, 0, S, h);
    const int N0 = juce::jmax (0, W1 - S - 2);
    // The name width leaves the stp space free even when the lane has no stp button.
    nameButton.setBounds (2, 0, N0 - juce::jmin (N0, 4), h);
}

//==============================================================================
StepPrmLane_LaneAddPanel::StepPrmLane_LaneAddPanel (int unitIndex, MasterData& model) : unit (unitIndex), masterData (model)
{
    // Never shown: it writes "Z_f" on the lane frame's command 3001.
    addAndMakeVisible (centreTab);
    // Rows follow table order, so a position in rows is a table position, not a lane index.
    for (int i = 0; i < StepLaneTable::numRows; ++i)
    {
        const auto& r = StepLaneTable::rows[i];
        rows[(size_t) i] = std::make_unique<PrmItem> (r.caption, r.lane, unit, *this);
        addAndMakeVisible (*rows[(size_t) i]);
    }

    addAndMakeVisible (closeButton);
    closeButton.setButtonText ("Close");
    closeButton.setLookAndFeel (closeLaf);
    auto& cp = closeButton.getProperties();
    cp.set (VxProps::fontsize, 0.7);
    cp.set (VxProps::fontface, "Medium");
    cp.set (VxProps::corner, 2);
    cp.set (VxProps::scale, 1);
    VxButtonFaces { juce::Colour (0), juce::Colour (0), closeOnText, closeOffText, 0.6f, 0.15f }.applyTo (closeButton);
    closeButton.onClick = [this]
    {
        // Asks the nearest track-edit host to leave track edit, with -1 as the unit.
        if (auto* view = findParentComponentOfClass<VxTrackEditHost>())
            view->trkEditButtonClicked (-1, false);
    };
    isAlive = true;
}

StepPrmLane_LaneAddPanel::~StepPrmLane_LaneAddPanel()
{
    isAlive = false;
    stopTimer (0);
    closeButton.setLookAndFeel (nullptr);
}

void StepPrmLane_LaneAddPanel::setValueTree (juce::ValueTree tree)
{
    // The tree is stored first because recallPrmButtonOrder and storeFocusedLane read it.
    stateTree = tree;
    // The recall runs before the rows get the tree, so the row and page are chosen before the stp
    // buttons are bound.
    recallPrmButtonOrder();
    centreTab.setValueTree (tree);
    for (auto& row : rows)
        row->setValueTree (tree);
}

void StepPrmLane_LaneAddPanel::recallPrmButtonOrder()
{
    auto steps = stateTree.getChildWithName (vx::stateTree::stepModeTreeType);
    if (! steps.isValid())
        return;
    // A stored lane without a page of its own (the hidden "Track FX", or anything out of
    // range) would light no row or blank the frame: it falls back to "Main".
    const int stored = steps.getProperty (StepLaneTable::focusedLaneProperty (unit), StepLaneTable::mainLane).toString().getIntValue();
    const int lane = StepLaneTable::validFocusedLane (stored);
    for (auto& row : rows)
        row->setState (row->laneIndex == lane);
    // prmButtonClicked also writes the lane back for every unit.
    prmButtonClicked (lane);
}

void StepPrmLane_LaneAddPanel::prmButtonClicked (int lane)
{
    for (auto& row : rows)
        if (row->laneIndex != lane)
            row->setState (false);
    if (auto* frame = findParentComponentOfClass<StepLaneFrameHost>())
        frame->tabButtonClicked (lane, true);
    storeFocusedLane (StepLaneTable::validFocusedLane (lane));
}

void StepPrmLane_LaneAddPanel::setPrmButtonState (int position)
{
    for (auto& row : rows)
        row->setState (false);
    // position is a row position; an out-of-range one leaves every row off, and storeFocusedLane
    // then writes mainLane.
    if (position >= 0 && position < StepLaneTable::numRows)
        rows[(size_t) position]->setState (true);
    storeFocusedLane (StepLaneTable::mainLane);
}

int StepPrmLane_LaneAddPanel::lastSelectedLane (int fallback) const
{
    int lane = fallback;
    // The loop does not stop, so when several rows are lit the last one wins; fallback is returned
    // when none is.
    for (auto& row : rows)
        if (row->nameButton.getToggleState())
            lane = row->laneIndex;
    return lane;
}

void StepPrmLane_LaneAddPanel::storeFocusedLane (int fallback)
{
    auto steps = stateTree.getChildWithName (vx::stateTree::stepModeTreeType);
    if (! steps.isValid())
        return;
    // The same validated lane is written under every unit's property, so all units share one
    // focused lane.
    const int lane = StepLaneTable::validFocusedLane (lastSelectedLane (fallback));
    for (int u = 0; u < StepLaneTable::numUnits; ++u)
        steps.setProperty (StepLaneTable::focusedLaneProperty (u), lane, nullptr);
}

void StepPrmLane_LaneAddPanel::updatePrmButtonOrderState()
{
    juce::String order;
    for (auto& row : rows)
        order << juce::String (row->laneIndex + 10) << " ";
    auto steps = stateTree.getChildWithName (vx::stateTree::stepModeTreeType);
    if (! steps.isValid())
        return;
    steps.setProperty ("B_C_Z_a", order, nullptr);
    // The lane here is the last lit row's, or 0, and is written without validFocusedLane.
    steps.setProperty ("B_C_Z_b", lastSelectedLane (0), nullptr);
}

std::pair<int, bool> StepPrmLane_LaneAddPanel::getFocusedLaneAndPwrState() const
{
    // This returns a row position, not a lane index, or numRows when no row is lit; the flag is
    // always true.
    for (int i = 0; i < StepLaneTable::numRows; ++i)
        if (rows[(size_t) i]->nameButton.getToggleState())
            return { i, true };
    return { StepLaneTable::numRows, true };
}

int StepPrmLane_LaneAddPanel::getCurFocusedPrmIndex() const
{
    for (auto& row : rows)
        if (row->nameButton.getToggleState())
            return row->laneIndex;
    // Returns the lane of the first lit row, or 0 when none is lit.
    return 0;
}

void StepPrmLane_LaneAddPanel::calloutClosed()
{
    // Like PrmItem::popupClosed, a one-shot of calloutClosedMs that runs only while the panel is
    // alive.
    if (isAlive)
        startTimer (0, calloutClosedMs);
}

void StepPrmLane_LaneAddPanel::timerCallback (int timerID)
{
    if (isAlive)
        stopTimer (timerID);
}

void StepPrmLane_LaneAddPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int H = juce::jmax (0, h - 2);
    const int top = juce::jmin (H, topGap);
    const int w4 = juce::jmax (0, w - 4);
    const int W0 = w4 - juce::jmin (w4, 4);
    // Rows get rowPitch each, top to bottom, until the height runs out; later rows get zero
    // height, and each row sits 1 unit inside its slot.
    int y = 1 + top, remaining = H - top;
    for (int i = 0; i < StepLaneTable::numRows; ++i)
    {
        auto& row = *rows[(size_t) i];
        // The track-effect row takes no slot, so the rows after it move up.
        if (row.laneIndex == StepLaneTable::trackFxLane)
            continue; // exists, but is never laid out
        const int slot = juce::jmin (remaining, rowPitch);
        row.setBounds (3, y + 1, juce::jmax (0, W0 - 2), juce::jmax (0, slot - 2));
        y += slot;
        remaining -= slot;
    }
}
