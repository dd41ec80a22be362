/*
 * Builds the per-step rows that sit above a lane's bars. One is a row of combo menus whose items
 * depend on the lane; the other is a row of shape cells whose choice opens as a call-out grid of
 * buttons. Each step's widget is bound to its own property name, built from the lane head and the
 * step index, so picks, randomise, reset and shifts all write through that binding. A shift reads
 * every step's id, rotates the ids with shifted and writes them back. Randomise and reset skip
 * locked steps and stop at lastStep.
 */
#include "gui/step/PrmStepRows.h"

#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"

namespace
{
constexpr juce::uint32 menuOutline = 0xff4a4a4a, menuText = 0xffe0e0e0, shapeText = 0xffc0c0c0, chooserOutline = 0xff909090;
constexpr float menuHoverAmount = 0.09f, menuFontSize = 0.5f, menuArrowSize = 0.15f;
constexpr float chooserWidthFactor = 0.1925f, chooserHeightFactor = 0.4f;
constexpr int chooserColumns = 4, chooserRadioGroup = 1000;
// The call-out box's fill and outline colour ids, as the base look-and-feel reads them.
constexpr int calloutFillId = 0x1000af0, calloutOutlineId = 0x1000af1;

struct MenuItems
{
    int lane;
    std::initializer_list<const char*> items;
};
// Entries are matched against the panel's lane number, and a lane with no entry gets empty menus.
// Ids count from 1, since a ComboBox id of 0 means no selection.
const MenuItems menuItemsByLane[] = { { 4, { "Flat", "Up", "Down" } }, { 7, { "LP", "BP", "HP" } }, { 3, { "----" } } };

/** A step's cell less a one-unit frame; a row without height gives zero-sized cells at (1, 1). */
juce::Rectangle<int> insetCell (juce::Rectangle<int> cell)
{
    // Example: a cell at (24, 0), 24 × 24, becomes (25, 1), 22 × 22.
    if (cell.isEmpty())
        return { 1, 1, 0, 0 };
    return { cell.getX() + 1, cell.getY() + 1, juce::jmax (cell.getWidth() - 2, 0), juce::jmax (cell.getHeight() - 2, 0) };
}

void styleStepCombo (juce::ComboBox& c, juce::Colour background, juce::Colour text)
{
    c.getProperties().set (VxProps::fontsize, menuFontSize);
    c.getProperties().set (VxProps::arrowsize, menuArrowSize);
    c.setColour (juce::ComboBox::backgroundColourId, background);
    c.setColour (juce::ComboBox::outlineColourId, juce::Colour (menuOutline));
    c.setColour (juce::ComboBox::textColourId, text);
}
} // namespace

std::array<int, PrmStepRows::numSteps> PrmStepRows::shifted (const std::array<int, numSteps>& ids, int command)
{
    // The ids are copied to a vector for rotateOne; any other command returns them unchanged.
    std::vector<int> v (ids.begin(), ids.end());
    if (command == cmdShiftLeft)
        VxStepCells::rotateOne (v, 0);
    else if (command == cmdShiftRight)
        VxStepCells::rotateOne (v, 1);
    std::array<int, numSteps> out {};
    std::copy (v.begin(), v.end(), out.begin());
    return out;
}

//==============================================================================
PrmStepMenuPanel::PrmStepMenuPanel (int l, juce::ValueTree t, MasterData& d) : lane (l), tree (t), data (d)
{
    const auto background = colorTheme->stepCellColor;
    for (auto& m : menus)
    {
        for (const auto& set : menuItemsByLane)
            if (set.lane == lane)
            {
                int id = 1;
                for (const auto* item : set.items)
                    m.addItem (item, id++);
            }
        addAndMakeVisible (m);
        m.setLookAndFeel (stepMenuLaf);
        styleStepCombo (m, background, juce::Colour (menuText));
        m.baseColor = background;
        m.amount = menuHoverAmount;
        m.addListener (this);
    }
}

PrmStepMenuPanel::~PrmStepMenuPanel()
{
    for (auto& m : menus)
    {
        m.removeListener (this);
        m.setLookAndFeel (nullptr);
    }
}

void PrmStepMenuPanel::setAttachment (juce::ValueTree& stepTree, const juce::String& head)
{
    // Each step is bound with a default id of 1, the first item.
    for (int k = 0; k < PrmStepRows::numSteps; ++k)
        paramAttacher->attachToComboBox (stepTree, VxStepCells::propertyName (head, k), 1, menus[(size_t) k]);
}

void PrmStepMenuPanel::trigRndRst (int mode, float probability, const PrmStepRows::Locks& locks)
{
    // Only steps 0 to last change; later steps keep their values.
    const int last = juce::jmin (lastStep, PrmStepRows::numSteps - 1);
    if (mode != 0)
    {
        for (int k = 0; k <= last; ++k)
            if (! locks[(size_t) k])
                menus[(size_t) k].setSelectedId (1, juce::sendNotificationSync);
        return;
    }
    random.setSeedRandomly();
    for (int k = 0; k <= last; ++k)
        if (probability >= random.nextFloat() && ! locks[(size_t) k])
            menus[(size_t) k].setSelectedId (random.nextInt (3) + 1, juce::sendNotificationSync);
}

void PrmStepMenuPanel::handleCommandMessage (int commandId)
{
    if (commandId != PrmStepRows::cmdShiftLeft && commandId != PrmStepRows::cmdShiftRight)
        return;
    std::array<int, PrmStepRows::numSteps> ids {};
    for (size_t k = 0; k < ids.size(); ++k)
        ids[k] = menus[k].getSelectedId();
    const auto moved = PrmStepRows::shifted (ids, commandId);
    for (size_t k = 0; k < ids.size(); ++k)
        menus[k].setSelectedId (moved[k], juce::sendNotificationAsync);
}

void PrmStepMenuPanel::resized()
{
    cells.clear();
    for (int k = 1; k < PrmStepRows::numSteps; ++k)
        menus[(size_t) k].setVisible (VxStepCells::isShown (connectState, k));
    for (const auto& cell : VxStepCells::layout (connectState, getHeight()))
    {
        cells.push_back (cell.area);
        menus[(size_t) cell.step].setBounds (insetCell (cell.area));
    }
}

//==============================================================================
void ShapeSelCompOverlay::mouseDown (const juce::MouseEvent&)
{
    if (auto* cell = findParentComponentOfClass<ShapeSelComp>())
        cell->openShapeSelPanel();
}

ShapeSelComp::ShapeSelComp()
{
    random.setSeedRandomly();
    for (int i = 1; i <= PrmStepRows::numShapes; ++i)
        combo.addItem (juce::String (i), i);
    combo.setLookAndFeel (plyFxMenuLaf);
    styleStepCombo (combo, colorTheme->stepCellColor, juce::Colour (shapeText));
    combo.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (combo);
    addAndMakeVisible (overlay);
}

ShapeSelComp::~ShapeSelComp()
{
    // An open chooser points back at this cell through its owner pointer, so it is closed first.
    if (chooserBox != nullptr)
        chooserBox->dismiss();
    combo.setLookAndFeel (nullptr);
}

void ShapeSelComp::setAttachment (juce::ValueTree& stepTree, const juce::String& head, int index)
{
    stepIndex = index;
    paramAttacher->attachToComboBox (stepTree, VxStepCells::propertyName (head, index), 1, combo);
}

void ShapeSelComp::rndRst (int mode)
{
    // Reset picks the first shape; randomise picks only among the first numRandomShapes.
    combo.setSelectedItemIndex (mode != 0 ? 0 : random.nextInt (PrmStepRows::numRandomShapes), juce::sendNotificationAsync);
}

void ShapeSelComp::openShapeSelPanel()
{
    auto* editor = VxEditorLink::findEditor (*this);
    if (editor == nullptr)
        return;
    auto panel = std::make_unique<PlyFxPanel> (combo.getSelectedItemIndex(), *this);
    const auto editorSize = VxEditorLink::editorSizeIn (*this, *editor);
    // Example: an editor of 1000 × 600 gives a chooser of 192 × 240.
    panel->setSize (juce::jmax (0, (int) (chooserWidthFactor * editorSize.x)), juce::jmax (0, (int) (chooserHeightFactor * editorSize.y)));
    // Only one chooser is open per cell: an older one is dismissed before the new one opens.
    if (chooserBox != nullptr)
        chooserBox->dismiss();
    auto& box = VxEditorLink::launchCallOut (std::move (panel), *this, getLocalBounds(), *editor);
    box.setColour (calloutFillId, colorTheme->stepCellColor);
    box.setColour (calloutOutlineId, juce::Colour (chooserOutline));
    chooserBox = &box;
}

void ShapeSelComp::resized()
{
    combo.setBounds (getLocalBounds());
    overlay.setBounds (getLocalBounds());
}

//==============================================================================
PlyFxPanel::PlyFxPanel (int itemIndex, ShapeSelComp& o) : owner (&o)
{
    const auto& t = *colorTheme;
    const auto offFace = t.stepCellColor.brighter (0.1f);
    for (int i = 0; i < PrmStepRows::numShapes; ++i)
    {
        auto& b = shapeButtons[(size_t) i];
        b.setClickingTogglesState (true);
        b.setRadioGroupId (chooserRadioGroup);
        b.getProperties().set (VxProps::fontsize, 0.65);
        b.getProperties().set (VxProps::fontface, "SemiBold");
        b.getProperties().set (VxProps::wave, i);
        b.setColour (juce::TextButton::buttonOnColourId, t.selOnBgColor);
        b.setColour (juce::TextButton::buttonColourId, offFace);
        b.setColour (juce::TextButton::textColourOffId, t.selOffTextColor.brighter (0.05f));
        b.setColour (juce::TextButton::textColourOnId, t.selOnTextColor);
        b.onBaseColor = t.selOnBgColor;
        b.offBaseColor = offFace;
        b.onAmount = 0.6f;
        b.offAmount = 0.1f;
        b.setLookAndFeel (plyFxButtonLaf);
        b.onClick = [this, i] { buttonClicked (i); };
        addAndMakeVisible (b);
    }
    // getSelectedItemIndex gives -1 when nothing is selected, and the clamp turns that into the
    // first shape.
    shapeButtons[(size_t) juce::jlimit (0, PrmStepRows::numShapes - 1, itemIndex)].setToggleState (true, juce::dontSendNotification);
}

PlyFxPanel::~PlyFxPanel()
{
    for (auto& b : shapeButtons)
        b.setLookAndFeel (nullptr);
}

void PlyFxPanel::buttonClicked (int itemIndex)
{
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
    if (owner != nullptr)
        owner->combo.setSelectedItemIndex (itemIndex, juce::sendNotificationAsync);
}

void PlyFxPanel::resized()
{
    // Four columns each a quarter of the width, and rows each a tenth of the height. At 192 × 240,
    // cw is 47 and ch is 23, which puts shape 5 at (48, 24).
    const int cw = (int) (0.25 * juce::jmax (getWidth() - 2, 0)), ch = (int) (0.1 * juce::jmax (getHeight() - 2, 0));
    for (int i = 0; i < PrmStepRows::numShapes; ++i)
        shapeButtons[(size_t) i].setBounds (1 + (i % chooserColumns) * cw, 1 + (i / chooserColumns) * ch, cw, ch);
}

//==============================================================================
PrmStepPlyFxBtnPanel::PrmStepPlyFxBtnPanel (int l, juce::ValueTree t, MasterData& d) : lane (l), tree (t), data (d)
{
    for (auto& c : cells)
        addAndMakeVisible (c);
}

void PrmStepPlyFxBtnPanel::setAttachment (juce::ValueTree& stepTree, const juce::String& head)
{
    for (int k = 0; k < PrmStepRows::numSteps; ++k)
        cells[(size_t) k].setAttachment (stepTree, head, k);
}

void PrmStepPlyFxBtnPanel::trigRndRst (int mode, float probability, const PrmStepRows::Locks& locks)
{
    // Follows the same order as the menu panel: reset puts index 0 on unlocked steps up to last,
    // and randomise draws per step and lets the cell pick its shape.
    const int last = juce::jmin (lastStep, PrmStepRows::numSteps - 1);
    if (mode != 0)
    {
        for (int k = 0; k <= last; ++k)
            if (! locks[(size_t) k])
                cells[(size_t) k].rndRst (1);
        return;
    }
    random.setSeedRandomly();
    for (int k = 0; k <= last; ++k)
        if (probability >= random.nextFloat() && ! locks[(size_t) k])
            cells[(size_t) k].rndRst (0);
}

void PrmStepPlyFxBtnPanel::handleCommandMessage (int commandId)
{
    if (commandId != PrmStepRows::cmdShiftLeft && commandId != PrmStepRows::cmdShiftRight)
        return;
    std::array<int, PrmStepRows::numSteps> ids {};
    for (size_t k = 0; k < ids.size(); ++k)
        ids[k] = cells[k].combo.getSelectedId();
    const auto moved = PrmStepRows::shifted (ids, commandId);
    for (size_t k = 0; k < ids.size(); ++k)
        cells[k].setWaveIndex (juce::jmax (moved[k] - 1, 0));
}

void PrmStepPlyFxBtnPanel::resized()
{
    const int h = getHeight();
    for (int k = 0; k < PrmStepRows::numSteps; ++k)
        cells[(size_t) k].setBounds (insetCell ({ VxStepCells::pitch * k, 0, VxStepCells::pitch, h }));
}
