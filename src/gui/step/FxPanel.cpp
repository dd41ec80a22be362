/*
 * Builds the step-effect lane's widgets in the constructor, binds them to the step-mode tree in
 * setValueTree and places them in resized. The step size slider sets every slot row's active
 * length through stepSizeChanged, and rndRstNudge reads the same slider, with the model's step
 * locks, to pick which steps a randomise or reset may touch. Each slot's two row buttons send a
 * code 2 * slot + k that selects the row and the action. resized splits the width into a left
 * control column and a right column of fixed width for the slot editors and rows.
 */
#include "gui/step/FxPanel.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/step/TrackFxSetup.h"
#include "params/VxStateTreeSchema.h"

namespace
{
// Unit prefixes joined into the toggle properties, "B_H_A_v" for the first unit.
const char* const unitCodes[FxPanel::numUnits] = { "A_", "B_", "C_", "D_", "E_" };
const char* const directionItems[] = { ">", "<", "><1", "><2", "?1", "?2" };
const char* const clockDivideItems[] = { "1/1", "1/2", "1/4", "1/8" };

const juce::Identifier stepSizeId { "B_I_a" }, directionId { "B_I_b" }, clockDivideId { "B_I_c" };
constexpr int lastStepIndex = 15;
// The rows' lane type: any but the reverse lane's, so the cells carry no reverse icon.
constexpr int rowLaneType = 12;

// Layout, in design units.
constexpr int tabHeight = 20, backgroundBottom = 4, backgroundTop = 8, controlRowHeight = 30, controlRowInset = 5;
constexpr float controlPartRatio = 0.333333f;
constexpr int controlPartInset = 3, controlHeight = 18;
constexpr int unitToggleLeft = 10, unitToggleHeight = 15, unitToggleGap = 6, rowButtonsGap = 2, rowButtonsLeft = 6;
constexpr int stepRowsArea = 102, stepRowHeight = 24, stepRowGap = 2, ledHeight = 2, unitColumn = 232;

// Items are numbered from 1 because a JUCE combo box reserves id 0 for no selection; the direction
// menu's ">" is id 1.
void setupMenu (AniCombo& box, const juce::String& tooltip, juce::LookAndFeel& laf, juce::Colour face,
                const char* const* items, int count, juce::Component& parent)
{
    parent.addAndMakeVisible (box);
    box.setTooltip (tooltip);
    box.getProperties().set (VxProps::fontsize, 0.75f);
    box.getProperties().set (VxProps::arrowsize, 0.09f);
    box.setLookAndFeel (&laf);
    box.setColour (juce::ComboBox::backgroundColourId, face);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff999999));
    box.baseColor = face;
    box.amount = 0.09f;
    for (int i = 0; i < count; ++i)
        box.addItem (items[i], i + 1);
}
} // namespace

juce::String FxPanel::rowHead (int slot)
{
    return FxUnit::slotHead (slot) + "l";
}

FxPanel::FxPanel (int laneIndex, MasterData& model) : lane (laneIndex), ledPanel (model), masterData (model)
{
    background.setFill (colorTheme->stepCellColor);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    addAndMakeVisible (ledPanel);
    addAndMakeVisible (tabSelector);

    for (int j = 0; j < numSlots; ++j)
    {
        addAndMakeVisible (rows[(size_t) j]);
        // A slot's row, editor and row buttons all take the same stepFxColors entry, indexed by
        // slot.
        rows[(size_t) j].setBaseColor (colorTheme->stepFxColors[(size_t) j]);
        rows[(size_t) j].setTooltip ("Toggles the grid stete");
    }

    for (int j = 0; j < numSlots; ++j)
    {
        units[(size_t) j] = std::make_unique<FxUnit> (j, colorTheme->stepFxColors[(size_t) j], model);
        addAndMakeVisible (*units[(size_t) j]);
    }

    const VxButtonFaces unitFaces { colorTheme->selOnBgColor, colorTheme->selOffBgColor, colorTheme->selOnTextColor,
                                    colorTheme->selOffTextColor, 0.6f, 0.15f };
    for (int k = 0; k < numUnits; ++k)
    {
        auto& b = unitToggles[(size_t) k];
        addAndMakeVisible (b);
        b.setButtonText ("Track " + juce::String (k + 1));
        b.setLookAndFeel (unitToggleLaf);
        b.getProperties().set (VxProps::fontsize, 0.85f);
        b.getProperties().set (VxProps::fontface, "Medium");
        b.getProperties().set (VxProps::corner, 2.0f);
        unitFaces.applyTo (b);
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::scale, 1.06f);
        b.setTooltip ("Toggles Step FX on/off on this track");
    }

    addAndMakeVisible (stepSizeSlider);
    stepSizeSlider.setName ("Step Size");
    stepSizeSlider.setLookAndFeel (stepSizeLaf);
    stepSizeSlider.setTooltip ("Sets the step size");
    stepSizeSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    stepSizeSlider.getProperties().set (VxProps::fontsize, 0.9f);
    stepSizeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    stepSizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    stepSizeSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd5d5d5));
    stepSizeSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffc0c0c0).brighter (0.8f).withAlpha (0.15f));
    stepSizeSlider.setColour (juce::Slider::trackColourId, juce::Colour (0xff707070));
    stepSizeSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    stepSizeSlider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffa0a0a0));
    // The slider holds the last step index 0..15 and shows it plus one, so 15 reads "16"; it
    // starts at the full sixteen.
    stepSizeSlider.setRange (0.0, (double) lastStepIndex, 1.0);
    stepSizeSlider.setValue ((double) lastStepIndex, juce::dontSendNotification);
    stepSizeSlider.textFromValueFunction = [] (double v) { return juce::String ((int) v + 1); };
    stepSizeSlider.onValueChange = [this] { stepSizeChanged(); };

    const auto menuFace = colorTheme->selOffBgColor.brighter (0.05f);
    setupMenu (directionSelector, "Selects the running direction", *directionLaf, menuFace, directionItems,
               (int) std::size (directionItems), *this);
    setupMenu (clockDivideSelector, "Selects the clock divide factor", *clockDivideLaf, menuFace, clockDivideItems,
               (int) std::size (clockDivideItems), *this);

    for (int j = 0; j < numSlots; ++j)
    {
        const auto c = colorTheme->stepFxColors[(size_t) j];
        const TrackFxSetup::ButtonLook look { 0.7f, 4.0f, c, c.darker (0.7f), c, c.darker (0.7f) };
        const VxButtonFaces faces { c, c.darker (0.7f), c, c.darker (0.7f), 0.6f, 0.15f };
        for (int k = 0; k < 2; ++k)
        {
            auto& b = rowButtons[(size_t) (2 * j + k)];
            // k 0 is the randomise button, k 1 the reset button.
            const juce::String icon (k == 0 ? "dice" : "reset");
            TrackFxSetup::setupTextButton (b, icon, false, look, *this);
            faces.applyTo (b);
            b.setTooltip (k == 0 ? "Randomizes grid states" : "Resets the grid states");
            b.getProperties().set (VxProps::svgname, icon);
            b.getProperties().set (VxProps::scale, 0.99f);
            b.setLookAndFeel (rowButtonLaf);
            // The code is captured by value, so each button keeps its own: slot 2's reset button
            // sends 5.
            b.onClick = [this, code = 2 * j + k] { rndRstNudge (code); };
        }
    }
}

FxPanel::~FxPanel()
{
    // Clearing the callback first keeps a value change during teardown from reaching
    // stepSizeChanged and the rows.
    stepSizeSlider.onValueChange = nullptr;
}

void FxPanel::setValueTree (juce::ValueTree root)
{
    rootTree = root;
    tabSelector.setValueTree (root);
    auto s = root.getChildWithName (vx::stateTree::stepModeTreeType);

    // Without a step-mode tree there is nothing to store into: the controls stay unbound.
    if (s.isValid())
    {
        for (int j = 0; j < numSlots; ++j)
            rows[(size_t) j].setAttachment (s, rowHead (j), rowLaneType, false);
        for (int k = 0; k < numUnits; ++k)
            paramAttacher->attachToButton (s, "B_H_" + juce::String (unitCodes[k]) + "v", true, unitToggles[(size_t) k], false);
        // Stored default is the last step index, with the same 0..15 range and step 1 as the
        // slider.
        paramAttacher->attachToSlider (s, stepSizeId, (float) lastStepIndex, { 0.0, (double) lastStepIndex, 1.0 }, stepSizeSlider);
        paramAttacher->attachToComboBox (s, directionId, 1, directionSelector);
        paramAttacher->attachToComboBox (s, clockDivideId, 1, clockDivideSelector);
    }

    // Every editor gets the root and prepares its parameters even when the step-mode child is
    // missing.
    for (auto& unit : units)
    {
        unit->rootTree = root;
        unit->prepareParams();
    }
    // Pushes the step size now held by the slider to the rows, so they match it before any change
    // arrives.
    stepSizeChanged();
}

void FxPanel::rndRstNudge (int code)
{
    // Codes outside 0 .. 2 * numSlots - 1 are ignored.
    if (code < 0 || code >= 2 * numSlots)
        return;
    Mbutton::Locks locks {};
    const auto& stored = masterData.stepModeData.samplerData.stepLocks;
    // The stored locks are copied so marking extra steps below leaves the model's locks untouched.
    std::copy (stored.begin(), stored.end(), locks.begin());
    // Steps past the step size are out of play: spare them like locked ones.
    const int lastActive = (int) stepSizeSlider.getValue();
    // Example: slider value 7 (eight steps) marks steps 8 up to the end as locked.
    for (int k = lastActive + 1; k < (int) locks.size(); ++k)
        locks[(size_t) k] = true;

    auto& row = rows[(size_t) (code / 2)];
    // code / 2 picks the row; even codes randomise (mode 0 with 1.0f), odd ones reset (mode 1 with
    // 0.0f).
    if (code % 2 == 0)
        row.trigRndRst (0, 1.0f, locks);
    else
        row.trigRndRst (1, 0.0f, locks);
}

void FxPanel::stepSizeChanged()
{
    for (auto& row : rows)
        row.setStepSize ((int) stepSizeSlider.getValue());
}

void FxPanel::setConnectState (const VxStepCells::ConnectState& joined)
{
    for (auto& row : rows)
    {
        row.connectState = joined;
        // resized is called directly so each row lays out again with the new connect state even
        // though its bounds are unchanged.
        row.resized();
    }
}

void FxPanel::trkEditButtonClicked (int id)
{
    // With no VxTrackEditHost above, the click does nothing.
    if (auto* view = findParentComponentOfClass<VxTrackEditHost>())
        view->trkEditButtonClicked (id, false);
}

void FxPanel::handleCommandMessage (int command)
{
    // Command 1000 re-pushes the step size to the rows; 5000 sets the tab selector back to 0.
    if (command == 1000)
        stepSizeChanged();
    else if (command == 5000)
        tabSelector.setValue (0, false);
}

void FxPanel::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The right column keeps up to 928 px and the left gets the rest: width 1200 gives W 928 and L
    // 272; at 928 or less the left column has no width.
    const int W = juce::jmin (w, rightColumnWidth);
    const int L = w - W;
    const auto limit = [] (int v) { return juce::jmax (0, v); };

    // Left column.
    const int e = juce::jmin (tabHeight, limit (h - 2));
    // The tab strip is at most 20 px tall and never more than h - 2.
    tabSelector.setBounds (x, y + 1, limit (L - 3), e);
    const juce::Rectangle<int> back (x, y + e + 2, limit (L - 4), limit (h - e - 2));
    {
        juce::Path p;
        // Only the bottom corners are rounded; the top edge stays square under the tab strip.
        p.addRoundedRectangle ((float) back.getX(), (float) back.getY(), (float) back.getWidth(), (float) back.getHeight(),
                               1.0f, 1.0f, false, false, true, true);
        background.setPath (p);
    }

    auto inside = back;
    // Every removal is capped by what is left, so a short panel shrinks parts to zero instead of
    // asking for negative sizes.
    inside.removeFromBottom (juce::jmin (backgroundBottom, inside.getHeight()));
    inside.removeFromTop (juce::jmin (backgroundTop, inside.getHeight()));
    auto controlRow = inside.removeFromTop (juce::jmin (controlRowHeight, inside.getHeight())).reduced (controlRowInset, 0);
    const int t = (int) (controlPartRatio * (float) controlRow.getWidth());
    juce::Component* controls[] = { &directionSelector, &clockDivideSelector, &stepSizeSlider };
    for (int i = 0; i < 3; ++i)
    {
        // The first two controls take a third each and the step size slider the rest: a 258 px row
        // gives 85, 85 and 88, each then losing 3 px per side.
        auto part = i < 2 ? controlRow.removeFromLeft (juce::jmin (t, controlRow.getWidth())) : controlRow;
        part = part.reduced (controlPartInset, 0);
        controls[i]->setBounds (part.removeFromTop (juce::jmin (controlHeight, part.getHeight())));
    }

    for (auto& b : unitToggles)
    {
        const auto r = inside.removeFromTop (juce::jmin (unitToggleHeight, inside.getHeight()));
        // Toggles start at x + 10 with width L - 24, not at the inside rectangle's edges; five 15
        // px toggles with 6 px gaps use 105 px.
        b.setBounds (x + unitToggleLeft, r.getY(), limit (L - 24), r.getHeight());
        inside.removeFromTop (juce::jmin (unitToggleGap, inside.getHeight()));
    }
    inside.removeFromTop (juce::jmin (rowButtonsGap, inside.getHeight()));
    // The remaining height is split in two, randomise above reset, in columns a quarter of L - 16
    // wide: L 272 gives 64 px cells.
    const int half = (int) (0.5 * inside.getHeight());
    const int cell = (int) (0.25 * (L - 16));
    for (int j = 0; j < numSlots; ++j)
        for (int k = 0; k < 2; ++k)
        {
            const juce::Rectangle<int> r (x + rowButtonsLeft + j * cell, inside.getY() + k * half, cell, half);
            rowButtons[(size_t) (2 * j + k)].setBounds (r.reduced (2));
        }

    // Right column.
    auto right = juce::Rectangle<int> (x + L, y, W, h);
    // The slot rows stack in the bottom 102 px: four 24 px rows and three 2 px gaps fill it
    // exactly, leaving the last gap 0.
    auto rowArea = right.removeFromBottom (juce::jmin (h, stepRowsArea));
    for (auto& row : rows)
    {
        row.setBounds (rowArea.removeFromTop (juce::jmin (stepRowHeight, rowArea.getHeight())));
        rowArea.removeFromTop (juce::jmin (stepRowGap, rowArea.getHeight()));
    }
    right.removeFromBottom (juce::jmin (stepRowGap, right.getHeight()));
    // The LED strip sits 2 px above the rows, with 4 px above it before the editors.
    ledPanel.setBounds (right.removeFromBottom (juce::jmin (ledHeight, right.getHeight())));
    right.removeFromBottom (juce::jmin (4, right.getHeight()));
    right = right.reduced (0, 1);
    for (auto& unit : units)
    {
        // Four 232 px columns span the 928 px right column; each editor is inset 2 px on the left
        // and 1 px on the right.
        const auto column = right.removeFromLeft (juce::jmin (unitColumn, right.getWidth()));
        unit->setBounds (column.getX() + 2, column.getY(), limit (column.getWidth() - 3), column.getHeight());
    }
}
