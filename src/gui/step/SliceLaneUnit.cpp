/*
 * Draws and runs one unit's slice lane: a left box with the unit number and track menu, a control
 * area with direction, clock divide, step size, mute and solo, and a right-aligned strip of
 * sixteen step cells. Each cell may be joined to the next by a connect flag kept in the steps tree
 * ("B_H_" + prefix + step key + "_c"). prepareParams reads those flags, and resized() lays out
 * merged cells from them. The step overlay is shown with showHideOverlay, sized by mouse drags
 * through updateOverlaySize, and committed by stepLengChanged, which writes the flags back and
 * lays the cells out again. Nudges and clears go up to the enclosing SliceLane*Host components,
 * and nothing happens when no such ancestor exists.
 */
#include "gui/step/SliceLaneUnit.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/step/StepPlayState.h"

namespace
{
const char* const unitPrefixes[] = { "A_", "B_", "C_", "D_", "E_" };
const char* const unitLetters[] = { "A", "B", "C", "D", "E" };
const char* const directionItems[] = { ">", "<", "><1", "><2", "?1", "?2" };
const char* const clockDivideItems[] = { "1/1", "1/2", "1/4", "1/8" };
constexpr juce::uint32 numberColour = 0xffc0c0c0, highlightColour = 0xfffff352;
constexpr float numberPointHeight = 11.0f, numberMinScale = 0.95f;
constexpr float topBandShare = 0.47f, menuShare = 0.333333f;
// Flag s joins step s to step s + 1, so the last flag that can join anything belongs to step 14,
// the one before the final step.
constexpr int lastJoinableFlag = 14;
// The step size box and the two menus.
constexpr juce::uint32 sizeTextColour = 0xffd5d5d5, sizeTrackColour = 0xff707070, sizeOutlineColour = 0xff606060,
                       sizeHighlightColour = 0xffa0a0a0, sizeThumbBase = 0xffc0c0c0;
constexpr juce::uint32 menuOutlineColour = 0xff4a4a4a, menuTextColour = 0xffe0e0e0, menuArrowColour = 0xff999999;
constexpr float menuBgBrighten = 0.05f, menuHoverAmount = 0.09f;

// Keeps the computed sizes in resized() from going negative when the component is narrower or
// shorter than its fixed margins.
int clamp0 (int v)
{
    return juce::jmax (v, 0);
}

// Step keys start at 100, so unit A's step 3 gives the connect property "B_H_A_103_c".
juce::String stepKey (int step)
{
    return juce::String (100 + step);
}
} // namespace

SliceLaneUnit::SliceLaneUnit (juce::AudioProcessorValueTreeState* parameters, int u, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                              MasterData& model)
    : LanePanelBase (model), unit (juce::jlimit (0, 4, u))
{
    for (int s = 0; s < numSteps; ++s)
        stepPanels.add (new SliceLane_StepSamplePanel (unit, s, thumbnails));
    isShortMenu = true;

    bgPath.setFill (colorTheme->stepCellColor);
    trkBoxPath.setFill (colorTheme->stepCellColor.brighter (0.1f));
    // The overlay path starts hidden (see the end of the constructor); the number path bgPath2
    // gets the grey number colour.
    overlayPath.setFill (juce::Colour (highlightColour).brighter (0.1f));
    bgPath2.setFill (juce::Colour (numberColour));
    for (auto* d : { &bgPath, &trkBoxPath, &overlayPath, &bgPath2 })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
    for (auto* cell : stepPanels)
        addAndMakeVisible (cell);
    addChildComponent (stepOverlay);
    stepOverlay.setInterceptsMouseClicks (false, false);
    addMenuButton();
    prepareParams();

    setUpTextButton (editButton, "E");
    editButton.setTooltip ("Opens parameter edit panel of this track");
    editButton.setLookAndFeel (trkEditLaf);
    editButton.setClickingTogglesState (true);
    editButton.getProperties().set (VxProps::svgname, "E");
    editButton.getProperties().set (VxProps::scale, 0.98);
    editButton.onClick = [this] { editButtonClicked(); };

    const auto letter = juce::String (unitLetters[unit]);
    // Mute and solo bind to processor parameters "B_C_" + letter + "_Q_a" / "_Q_b"; without a
    // parameter state the buttons still toggle but drive nothing.
    for (auto [b, text, tip, suffix] : { std::tuple { &muteButton, "M", "Mute", "_a" }, std::tuple { &soloButton, "S", "Solo", "_b" } })
    {
        setUpTextButton (*b, text);
        b->setTooltip (tip);
        b->setClickingTogglesState (true);
        b->getProperties().set (VxProps::fontsize, 0.9);
        if (parameters != nullptr)
            (b == &muteButton ? muteAttachment : soloAttachment) =
                std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (*parameters, "B_C_" + letter + "_Q" + suffix, *b);
    }

    menuButton.setTooltip ("Opens track menu");
    menuButton.getProperties().set (VxProps::svgname, "menu3");
    menuButton.getProperties().set (VxProps::scale, 0.8);
    menuButton.setColour (juce::TextButton::textColourOffId, colorTheme->selOffTextColor.brighter (0.1f));

    addAndMakeVisible (stepSizeSlider);
    stepSizeSlider.setTooltip ("Sets the step size of this track");
    stepSizeSlider.setName ("Step Size");
    stepSizeSlider.setLookAndFeel (sizeBoxLaf);
    stepSizeSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    auto& sliderProps = stepSizeSlider.getProperties();
    sliderProps.set (VxProps::barflag, 0);
    sliderProps.set ("dispbipolar", 0);
    sliderProps.set ("maxval", 1.0);
    sliderProps.set ("outline", 1);
    sliderProps.set (VxProps::fontsize, 0.9);
    stepSizeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    stepSizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The slider holds 0..15 and shows one more, so the value is the index of the last active step
    // and the text is the step count.
    stepSizeSlider.textFromValueFunction = [] (double v) { return juce::String ((int) v + 1); };
    stepSizeSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (sizeTextColour));
    stepSizeSlider.setColour (juce::Slider::thumbColourId, juce::Colour (sizeThumbBase).brighter (0.8f).withAlpha (0.15f));
    stepSizeSlider.setColour (juce::Slider::trackColourId, juce::Colour (sizeTrackColour));
    stepSizeSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (sizeOutlineColour));
    stepSizeSlider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (sizeHighlightColour));
    stepSizeSlider.onValueChange = [this] { stepSizeChanged(); };

    const auto menuBg = colorTheme->selOffBgColor.brighter (menuBgBrighten);
    for (auto [menu, tip] : { std::pair { &dirMenu, "Selects the running direction" },
                              std::pair { &clockDivMenu, "Selects the clock divide factor" } })
    {
        addAndMakeVisible (menu);
        menu->setTooltip (tip);
        menu->setLookAndFeel (menu == &dirMenu ? (juce::LookAndFeel*) flatMenu2Laf.get() : (juce::LookAndFeel*) flatMenu3Laf.get());
        menu->getProperties().set (VxProps::fontsize, 0.75);
        menu->getProperties().set (VxProps::arrowsize, 0.09);
        menu->setColour (juce::ComboBox::backgroundColourId, menuBg);
        menu->setColour (juce::ComboBox::outlineColourId, juce::Colour (menuOutlineColour));
        menu->setColour (juce::ComboBox::textColourId, juce::Colour (menuTextColour));
        menu->setColour (juce::ComboBox::arrowColourId, juce::Colour (menuArrowColour));
        menu->baseColor = menuBg;
        menu->amount = menuHoverAmount;
    }
    // Item IDs start at 1 because a ComboBox treats ID 0 as no selection; the attachments in
    // setValueTree use the same 1-based IDs.
    for (int i = 0; i < (int) std::size (directionItems); ++i)
        dirMenu.addItem (directionItems[i], i + 1);
    for (int i = 0; i < (int) std::size (clockDivideItems); ++i)
        clockDivMenu.addItem (clockDivideItems[i], i + 1);

    // The delayed relayout checks the SafePointer, so a panel deleted within startupLayoutMs is
    // skipped instead of being touched.
    juce::Component::SafePointer<SliceLaneUnit> safe (this);
    juce::Timer::callAfterDelay (startupLayoutMs, [safe]
    {
        if (safe != nullptr)
        {
            safe->resized();
            if (safe->editButton.getToggleState())
                safe->editButtonClicked();
        }
    });
    overlayPath.setVisible (false);
    startTimer (overlayTimer, highlightMs);
}

SliceLaneUnit::~SliceLaneUnit()
{
    stopTimer (menuClosedTimer);
    stopTimer (overlayTimer);
    // The attachments are released before the buttons they point at are destroyed, and the
    // look-and-feel pointers are cleared so no widget keeps a reference to a shared look-and-feel.
    muteAttachment.reset();
    soloAttachment.reset();
    for (juce::Component* c : { (juce::Component*) &editButton, (juce::Component*) &muteButton, (juce::Component*) &soloButton,
                                (juce::Component*) &stepSizeSlider, (juce::Component*) &dirMenu, (juce::Component*) &clockDivMenu })
        c->setLookAndFeel (nullptr);
}

juce::String SliceLaneUnit::unitPrefix() const
{
    return unitPrefixes[unit];
}

void SliceLaneUnit::setUpTextButton (AniButton& b, const juce::String& text)
{
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setLookAndFeel (flatButtonLaf);
    b.getProperties().set (VxProps::fontsize, 0.79);
    b.getProperties().set (VxProps::fontface, "Medium");
    b.getProperties().set (VxProps::corner, 2);
    VxButtonFaces { colorTheme->selOnBgColor, colorTheme->selOffBgColor, colorTheme->selOnTextColor, colorTheme->selOffTextColor, 0.6f,
                    0.15f }
        .applyTo (b);
}

//==============================================================================
void SliceLaneUnit::setValueTree (const juce::ValueTree& tree)
{
    stateTree = tree;
    auto steps = stepsTree();
    if (steps.isValid())
    {
        // The edit flag, step size (default 15, meaning all sixteen steps), direction and clock
        // divide are all bound to properties of the steps tree, not to processor parameters.
        paramAttacher->attachToButton (steps, "B_H_" + unitPrefix() + "w", false, editButton, true);
        paramAttacher->attachToSlider (steps, "B_C_" + unitPrefix() + "Q_c", 15.0f, juce::NormalisableRange<double> (0.0, 15.0, 1.0, 1.0),
                                       stepSizeSlider);
        paramAttacher->attachToComboBox (steps, "B_C_" + unitPrefix() + "Q_d", 1, dirMenu);
        paramAttacher->attachToComboBox (steps, "B_C_" + unitPrefix() + "Q_e", 1, clockDivMenu);
    }
    for (auto* cell : stepPanels)
        cell->setValueTree (tree);
    // The attachment may have set the edit button from the tree, so its action is repeated, and
    // stepSizeChanged brings the cells' enabled state in line with the loaded size.
    if (editButton.getToggleState())
        editButtonClicked();
    stepSizeChanged();
}

void SliceLaneUnit::stepModeStepNudge()
{
    for (auto* cell : stepPanels)
        cell->loadStateFromVt();
}

void SliceLaneUnit::snapChanged()
{
    stepModeStepNudge();
    stepSizeChanged();
}

void SliceLaneUnit::newSampleFileLoaded()
{
    for (auto* cell : stepPanels)
        cell->repaint();
}

// Steps 0..value are enabled: a slider value of 7 shows "8" and leaves steps 8..15 disabled.
void SliceLaneUnit::stepSizeChanged()
{
    const auto last = (int) stepSizeSlider.getValue();
    for (int s = 0; s < numSteps; ++s)
        stepPanels[s]->setEnabled (s <= last);
}

void SliceLaneUnit::updateStepPos (bool samePattern)
{
    // On a pattern change, the LED that was lit goes off and the position is forgotten, so the
    // next call in the same pattern lights a fresh step.
    if (! samePattern)
    {
        if (lastStepPos >= 0)
            stepPanels[juce::jmin (lastStepPos, numSteps - 1)]->led.setTrigState (false);
        lastStepPos = -1;
        return;
    }
    const auto p = StepPlayState::playStep (masterData, unit);
    // Only a changed position touches the LEDs. The new LED is lit before the old one goes off,
    // and a negative play step just turns the old one off.
    if (p == lastStepPos)
        return;
    if (p >= 0)
        stepPanels[juce::jmin (p, numSteps - 1)]->led.setTrigState (true);
    if (lastStepPos >= 0)
        stepPanels[juce::jmin (lastStepPos, numSteps - 1)]->led.setTrigState (false);
    lastStepPos = p;
}

void SliceLaneUnit::prepareParams()
{
    const auto steps = stepsTree();
    // A flag counts as set when the property's integer value is above 0. With no valid steps tree
    // every step stands alone.
    for (int s = 0; s < numSteps; ++s)
        stepConnectStates[(size_t) s] = steps.isValid()
                                        && steps.getProperty ("B_H_" + unitPrefix() + stepKey (s) + "_c", 0).toString().getIntValue() > 0;
}

void SliceLaneUnit::updateStepConnectVt()
{
    auto steps = stepsTree();
    if (! steps.isValid())
        return;
    for (int s = 0; s < numSteps; ++s)
        steps.setProperty ("B_H_" + unitPrefix() + stepKey (s) + "_c", stepConnectStates[(size_t) s], nullptr);
}

void SliceLaneUnit::setCopiedStates (SliceRecord record, int step)
{
    stepPanels[juce::jlimit (0, numSteps - 1, step)]->setCopiedStates (record);
}

void SliceLaneUnit::editButtonClicked()
{
    // The track edit view opens from the tree flag "B_H_" + U + "w"; the lane has nothing more to do.
}

//==============================================================================
void SliceLaneUnit::showHideOverlay (bool show, int step)
{
    if (! show)
    {
        stepOverlay.setVisible (false);
        return;
    }
    // Callers pass a step index; anything else is held to the sixteen steps, and a start past
    // the last step reaches no further.
    overlayStep = juce::jlimit (0, numSteps - 1, step);
    int n = 0;
    while (step < numSteps && overlayStep + n < numSteps && stepConnectStates[(size_t) (overlayStep + n)])
        ++n;
    overlayLeng = n;
    const auto e = juce::jmin (overlayStep + n, numSteps - 1);
    // stepRects is empty until resized() has run with a non-zero height, and the overlay is then
    // shown with empty bounds.
    if (overlayStep < stepRects.size() && e < stepRects.size())
    {
        const auto& first = stepRects.getReference (overlayStep);
        stepOverlay.setBounds (first.getX(), first.getY(), clamp0 (stepRects.getReference (e).getRight() - first.getX()),
                               first.getHeight());
    }
    else
        stepOverlay.setBounds ({});
    stepOverlay.setVisible (true);
}

void SliceLaneUnit::updateOverlaySize (const juce::MouseEvent& e)
{
    if (! stepOverlay.isVisible() || stepRects.isEmpty())
        return;
    const auto start = juce::jlimit (0, stepRects.size() - 1, overlayStep);
    const auto& first = stepRects.getReference (start);
    // The drag position is held at least at the overlay's left edge, so dragging left of the start
    // step cannot shrink it below one step.
    const auto x = juce::jmax (e.getPosition().x, first.getX());
    for (int i = 0; i < stepRects.size(); ++i)
    {
        const auto& r = stepRects.getReference (i);
        // A step counts only once the pointer is past the first third of its width: with a
        // 30-pixel step starting at 93, x = 100 leaves the overlay as it was and x = 105 extends
        // it to that step.
        if (r.contains (x, overlayHitY) && x >= r.getX() + (int) ((float) r.getWidth() * 0.3333f))
        {
            stepOverlay.setBounds (first.getX(), first.getY(), clamp0 (r.getRight() - first.getX()), first.getHeight());
            overlayLeng = juce::jmax (i - overlayStep, 0);
            return;
        }
    }
}

void SliceLaneUnit::stepLengChanged()
{
    if (! stepOverlay.isVisible())
        return;
    // The old run of joined flags from the overlay's start is cleared first, so shortening a
    // merged cell frees the steps it gave up; then overlayLeng flags are set and the cell spans
    // overlayLeng + 1 steps.
    for (int s = overlayStep; s <= lastJoinableFlag && stepConnectStates[(size_t) s]; ++s)
        stepConnectStates[(size_t) s] = false;
    for (int s = overlayStep; s < overlayStep + overlayLeng && s < numSteps; ++s)
        stepConnectStates[(size_t) s] = true;
    updateStepConnectVt();
    resized();
}

//==============================================================================
void SliceLaneUnit::mouseDown (const juce::MouseEvent& e)
{
    // Clicking the unit number can only switch edit on; sendNotification lets the button's
    // attachment and onClick react as if it had been clicked.
    if (trkNumberArea.contains (e.getPosition()) && ! editButton.getToggleState())
        editButton.setToggleState (true, juce::sendNotification);
}

void SliceLaneUnit::rndRstNudge (int code)
{
    if (code != shiftLeftCode && code != shiftRightCode)
        return;
    // The direction is the offset from the left shift code, so a left shift gives 0.
    const auto dir = code - shiftLeftCode;
    auto* editor = findParentComponentOfClass<SliceLaneEditorHost>();
    // Without an editor host nothing moves, and the main panel is not told either, so the lanes
    // never shift without the slice row.
    if (editor == nullptr)
        return;
    // The lanes with per-step menus move only after the processor moved the steps, so the
    // slice row and the lanes stay in line.
    editor->stepModeStepNudge (unit, dir);
    if (auto* main = findParentComponentOfClass<SliceLaneMainHost>())
        main->trigStepNudgeForStepMenus (unit, dir);
}

void SliceLaneUnit::clearStepStates()
{
    const auto steps = stepsTree();
    if (! steps.isValid())
        return;
    // Lock flags live at "B_G_a" + (10 + step), e.g. "B_G_a10" for step 0.
    std::array<bool, numSteps> locks {};
    for (int s = 0; s < numSteps; ++s)
        locks[(size_t) s] = steps.getProperty ("B_G_a" + juce::String (10 + s), 0).toString().getIntValue() > 0;
    for (int s = 0; s < numSteps; ++s)
        if (! locks[(size_t) s])
        {
            // Unlocked cells are emptied and switched on locally without notification, and then
            // the editor clears the same steps in the sampler data using the same lock array.
            stepPanels[s]->clearAssignedSlice (true);
            stepPanels[s]->onOffButton.setToggleState (true, juce::dontSendNotification);
        }
    if (auto* editor = findParentComponentOfClass<SliceLaneEditorHost>())
        editor->clearStepSliceLane (unit, locks);
}

//==============================================================================
void SliceLaneUnit::resized()
{
    const int W = getWidth(), H = getHeight();
    // A is the width inside 3-pixel side margins. The step strip takes up to stripWidth and is
    // right-aligned at x0, and the L pixels left of it hold the unit box (BW) and the control area
    // (LW) after a 2-pixel gap.
    const int A = clamp0 (W - 6), C = juce::jmin (A, stripWidth), x0 = 3 + A - C, L = A - C;
    const int IH = clamp0 (H - 4), L1 = L - juce::jmin (L, 2), BW = juce::jmin (L1, unitBoxWidth), LW = L1 - BW;

    juce::Path box;
    // Only the box's left corners are rounded, so it meets the control area with a straight edge.
    box.addRoundedRectangle (3.0f, 2.0f, (float) BW, (float) IH, 2.0f, 2.0f, true, false, true, false);
    trkBoxPath.setPath (box);
    juce::Path control;
    control.addRectangle (3.0f + (float) BW, 2.0f, (float) LW, (float) IH);
    bgPath.setPath (control);

    stepRects.clear();
    cellRects.clear();
    juce::Array<SliceLane_StepSamplePanel*> visibleCells;
    for (int s = 0; s < numSteps; ++s)
    {
        // stepRects is indexed by step and always keeps sixteen entries when the height is
        // non-zero, while cellRects holds one entry per visible cell; visibleCells and cellRects
        // are paired by position below.
        if (H > 0)
            stepRects.add ({ x0 + stepPitch * s, 0, stepPitch, H });
        auto* cell = stepPanels[s];
        // A step whose predecessor's flag is set is hidden because the previous cell covers it.
        // With flags 2 and 3 set, cell 2 spans steps 2 to 4 and cells 3 and 4 are hidden.
        const bool joinedToPrevious = s > 0 && stepConnectStates[(size_t) (s - 1)];
        cell->setVisible (! joinedToPrevious);
        if (joinedToPrevious)
            continue;
        int n = 0;
        while (s + n <= lastJoinableFlag && stepConnectStates[(size_t) (s + n)])
            ++n;
        visibleCells.add (cell);
        if (H > 0)
            cellRects.add ({ x0 + stepPitch * s, 0, stepPitch * (1 + n), H });
    }
    for (int k = 0; k < visibleCells.size() && k < cellRects.size(); ++k)
    {
        const auto& r = cellRects.getReference (k);
        // Each cell is inset one pixel on the left, which leaves a gap between neighbouring cells.
        visibleCells[k]->setBounds (r.getX() + 1, r.getY(), clamp0 (r.getWidth() - 1), r.getHeight());
    }
    if (cellRects.isEmpty())
        stepPanels[0]->setBounds (1, 0, 0, 0);
    // The overlay drag tests points at half the first cell's height, so the pointer's vertical
    // position never matters.
    overlayHitY = cellRects.isEmpty() ? 0 : cellRects.getReference (0).getY() + cellRects.getReference (0).getHeight() / 2;

    const int boxInner = clamp0 (BW - 1), S1 = juce::jmin (boxInner, clamp0 (IH - 4));
    // The menu button is a square at the bottom of the unit box, at most as tall as the box's
    // inner height, and the unit number fills the space above it less a 2-pixel gap.
    menuButton.setBounds (4, clamp0 (IH - 4) + 4 - S1, boxInner, S1);
    const int D = clamp0 (IH - 4) - S1, numberHeight = D - juce::jmin (D, 2);
    const juce::Rectangle<float> numberArea (3.5f, 4.0f, (float) boxInner, (float) numberHeight);
    trkNumberArea = { 4, 4, boxInner, numberHeight };

    juce::GlyphArrangement glyphs;
    // The unit number (unit + 1) becomes a path fitted on one line, shrinking to no less than 0.95
    // of the point height, so it scales with the box instead of being drawn as text.
    glyphs.addFittedText (juce::Font ("SemiBold", numberPointHeight, juce::Font::plain).withPointHeight (numberPointHeight),
                          juce::String (unit + 1), numberArea.getX(), numberArea.getY(), numberArea.getWidth(), numberArea.getHeight(),
                          juce::Justification::centredTop, 1, numberMinScale);
    juce::Path number;
    glyphs.createPath (number);
    bgPath2.setPath (number);

    // The bottom row takes about 47% of the inner height plus one. With IH = 60, TH is 29, the top
    // row height TOPH is 24, and mute and solo sit at y = 36 with height 24.
    const int TH = juce::jmin ((int) ((float) IH * topBandShare) + 1, IH);
    const int RW0 = clamp0 (LW - 4), g = juce::jmin (RW0, 2), RW = RW0 - g, RX = BW + 5 + g;
    // The direction menu gets a third of the row width, the clock divide menu the same width
    // capped to what is left, and the step size box the remainder.
    const int T3 = juce::jmin ((int) ((float) RW * menuShare), RW), REST = RW - T3, P2 = juce::jmin (T3, REST), REST2 = REST - P2;
    const int TOPH = clamp0 (clamp0 (clamp0 (IH - TH - 4) - 2) - 1);
    dirMenu.setBounds (RX + 2, 6, clamp0 (T3 - 4), TOPH);
    clockDivMenu.setBounds (RX + T3 + 2, 6, clamp0 (P2 - 4), TOPH);
    stepSizeSlider.setBounds (RX + T3 + P2 + 2, 6, clamp0 (REST2 - 4), TOPH);

    const int E1 = juce::jmin (TH, 1), rowTop = IH - TH + 4 + E1, rowHeight = clamp0 (TH - E1 - 4);
    // The bottom row uses columns of width P2: the first is left empty, mute takes the second and
    // solo the third, each held within LW.
    const int C1 = juce::jmin (LW, P2), C2 = juce::jmin (P2, LW - C1), C3 = juce::jmin (P2, LW - C1 - C2);
    muteButton.setBounds (RX + C1 + 2, rowTop, clamp0 (C2 - 4), rowHeight);
    soloButton.setBounds (RX + C1 + C2 + 2, rowTop, clamp0 (C3 - 4), rowHeight);
}
