/*
 * Shows and edits the sixteen steps of the pattern chainer. Each cell renders its pattern and
 * repeat as a glyph path built from two hidden widgets bound to the step's parameters; a click
 * opens a ChainerStepPopup in a call-out box whose visible controls bind to the same parameters.
 * The pop-up refreshes its cell through a safe pointer on every change, and its destructor posts
 * cmdPopupClosed so the cell redraws once the pop-up is gone. The panel lays out the cells and
 * moves a translucent highlight to the step the chainer plays, read from MasterData atomics by a
 * 50 ms timer that runs only while the panel is showing, checked every 500 ms.
 */
#include "gui/master/ChainerStepPanel.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"
#include "model/MasterData.h"
#include "plugin/PluginProcessor.h"

namespace
{
// Four banks of eight give the 32 chainable patterns, items 1 to 32 after "None".
constexpr int numBanks = 4, patternsPerBank = 8;
const char* const bankLetters[] = { "A", "B", "C", "D" };

// Cell text: insets and height as fractions of the frame box's height.
constexpr float textSideInset = 0.07f, textTopInset = 0.06f, textHeight = 0.63f, textMinScale = 0.8f;

// Pop-up.
constexpr float popupWidthShare = 0.09f, popupHeightShare = 0.11f;
// Colour ids set on the call-out box for its fill and its outline.
constexpr int callOutFillId = 0x1000af0, callOutOutlineId = 0x1000af1;
constexpr juce::uint32 popupFill = 0xff101010, popupOutline = 0xff757575, labelColour = 0xff909090;
constexpr juce::uint32 menuOutline = 0xff4a4a4a, menuText = 0xffe0e0e0;
// Pop-up layout shares: the margin is a share of the pop-up's height, the close strip a share of
// the height inside the margins.
constexpr float marginShare = 0.06f, closeStripShare = 0.28f, closeTopShare = 0.25f, closeBottomShare = 0.1f;
constexpr float rowShare = 0.5f, columnShare = 0.5f, controlIndentShare = 0.1f, controlInsetShare = 0.2f;

// Highlight: the chainer's colour, brightened and translucent.
constexpr juce::uint32 highlightBase = 0xffea618e;

juce::Font faceFont (const char* face, float height)
{
    return juce::Font (VxFonts::forName (face)).withHeight (height);
}

void addText (juce::Path& path, const juce::String& s, const char* face, float height, juce::Rectangle<float> area,
              juce::Justification justification, float minScale)
{
    juce::GlyphArrangement glyphs;
    // One line only, shrunk horizontally no further than minScale before the text is cut.
    glyphs.addFittedText (faceFont (face, height), s, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification, 1, minScale);
    // createPath adds the glyph outlines to the path it is given, so two calls on one path combine
    // both texts.
    glyphs.createPath (path);
}

juce::String chainParamId (bool stepMode, const char* lane, int cellIndex)
{
    // Cells 0 to 15 map to suffixes 10 to 25: step-mode cell 0 on lane "s" gives "W_s10",
    // grid-mode cell 15 on lane "t" gives "Y_t25".
    return juce::String (stepMode ? "W_" : "Y_") + lane + juce::String (cellIndex + 10);
}
} // namespace

//==============================================================================
ChainerStepUnit::ChainerStepUnit (int i, bool isStepMode) : stepMode (isStepMode), index (i)
{
    // The frame is only stroked; its fill stays transparent.
    frame.setFill (juce::Colours::transparentBlack);
    frame.setStrokeFill (juce::Colour (frameColour));
    frame.setStrokeType (juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    text.setFill (juce::Colour (textColour));
    for (auto* d : { &frame, &text })
    {
        // Neither drawable takes clicks, so mouse events reach the cell and open the pop-up.
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
    // Neither the slider nor patternMenu is added as a child; they only carry values between the
    // attachments and updateDisp.
    repeatSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    repeatSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

ChainerStepUnit::~ChainerStepUnit()
{
    // Detaches both widgets from their parameters before anything else is torn down.
    menuAttachment.reset();
    repeatAttachment.reset();
    // Closes a pop-up this cell opened, so none stays on screen for a cell that is gone.
    if (openBox != nullptr)
        openBox->dismiss();
}

void ChainerStepUnit::fillPatternMenu (juce::ComboBox& menu)
{
    // Cleared without notification, so rebuilding does not fire onChange.
    menu.clear (juce::dontSendNotification);
    auto* root = menu.getRootMenu();
    // Item id 1 is "None" at index 0; patterns follow from index 1.
    root->addItem (1, "None");
    for (int b = 0; b < numBanks; ++b)
    {
        juce::PopupMenu bank;
        for (int k = 1; k <= patternsPerBank; ++k)
            bank.addItem (patternsPerBank * b + (k - 1) + 2, juce::String (bankLetters[b]) + "-" + juce::String (k));
        root->addSubMenu (juce::String ("Bank ") + bankLetters[b], bank);
    }
}

ChainerStepUnit::Texts ChainerStepUnit::textsFor (int item, int repeatValue)
{
    // Index 0 ("None"), -1 (no selection) and anything past 32 all show "--" with no repeat text.
    if (item < 1 || item > numBanks * patternsPerBank)
        return { "--", {} };
    // Index 11 gives bank (10 / 8) = 1, "B", and pattern 10 % 8 + 1 = 3, so "B3"; repeat value 3
    // shows as "x4".
    return { juce::String (bankLetters[(item - 1) / patternsPerBank]) + juce::String ((item - 1) % patternsPerBank + 1),
             "x" + juce::String (repeatValue + 1) };
}

void ChainerStepUnit::setAttachment (juce::AudioProcessorValueTreeState& parameters)
{
    // Kept so makePopup can bind the pop-up to the same parameters.
    boundParameters = &parameters;
    // The menu is filled before attaching, so the attachment can select the item matching the
    // parameter's value.
    fillPatternMenu (patternMenu);
    menuAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, chainParamId (stepMode, "s", index), patternMenu);
    repeatAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, chainParamId (stepMode, "t", index), repeatSlider);
    patternMenu.onChange = [this] { updateDisp(); };
    repeatSlider.onValueChange = [this] { updateDisp(); };
    // Draws the values the attachments just loaded; the callbacks set above only cover later
    // changes.
    updateDisp();
}

void ChainerStepUnit::updateDisp()
{
    // The item index, not the id, selects the texts, and the repeat value is truncated to an int.
    const auto texts = textsFor (patternMenu.getSelectedItemIndex(), (int) repeatSlider.getValue());
    shownPattern = texts.pattern;
    shownRepeat = texts.repeat;
    // All insets scale with the box height: at height 30 the sides lose 2.1, top and bottom 1.8,
    // and text is 18.9 high.
    const auto boxHeight = frameBox.getHeight();
    const auto area = juce::Rectangle<float> (frameBox.getX() + textSideInset * boxHeight, frameBox.getY() + textTopInset * boxHeight,
                                              juce::jmax (0.0f, frameBox.getWidth() - 2.0f * textSideInset * boxHeight),
                                              juce::jmax (0.0f, boxHeight - 2.0f * textTopInset * boxHeight));
    const auto h = textHeight * boxHeight;
    juce::Path path;
    // Only "--" has no repeat text, so it alone is centred in the lighter face.
    if (texts.repeat.isEmpty())
        addText (path, texts.pattern, "Medium", h, area, juce::Justification::centred, textMinScale);
    else
    {
        // Pattern top left and repeat bottom right share one path and one fill.
        addText (path, texts.pattern, "SemiBold", h, area, juce::Justification::topLeft, textMinScale);
        addText (path, texts.repeat, "SemiBold", h, area, juce::Justification::bottomRight, textMinScale);
    }
    text.setPath (path);
}

std::unique_ptr<ChainerStepPopup> ChainerStepUnit::makePopup()
{
    auto popup = std::make_unique<ChainerStepPopup> (*this, stepMode);
    // Without bound parameters the pop-up's widgets stay unattached.
    if (boundParameters != nullptr)
        popup->setAttachment (*boundParameters, index);
    return popup;
}

bool ChainerStepUnit::openPopup()
{
    auto* editor = VxEditorLink::findEditor (*this);
    // No pop-up opens on a disabled cell or one not yet inside the plug-in editor.
    if (editor == nullptr || ! isEnabled())
        return false;
    // If setAttachment was never called, the parameters are taken from the editor host on first
    // open.
    if (boundParameters == nullptr)
    {
        auto* host = VxEditorLink::findEditorHost (*this);
        if (host == nullptr)
            return false;
        boundParameters = &host->getParameterState();
    }
    // At most one pop-up per cell: an earlier one is dismissed first.
    if (openBox != nullptr)
        openBox->dismiss();
    auto popup = makePopup();
    const auto editorSize = VxEditorLink::editorSizeIn (*this, *editor);
    // Sized from the editor: a 1000 by 600 editor gives a 90 by 66 pop-up.
    popup->setSize ((int) (popupWidthShare * editorSize.x), (int) (popupHeightShare * editorSize.y));
    auto& box = VxEditorLink::launchCallOut (std::move (popup), *this, getLocalBounds(), *editor);
    box.setColour (callOutFillId, juce::Colour (popupFill));
    box.setColour (callOutOutlineId, juce::Colour (popupOutline));
    // The safe pointer clears itself when the box is deleted, so later dismiss calls are skipped.
    openBox = &box;
    return true;
}

void ChainerStepUnit::mouseEnter (const juce::MouseEvent&)
{
    // Hover brightens only the frame stroke, and only on an enabled cell.
    if (isEnabled())
        frame.setStrokeFill (juce::Colour (hoverColour));
}

void ChainerStepUnit::mouseExit (const juce::MouseEvent&)
{
    if (isEnabled())
        frame.setStrokeFill (juce::Colour (frameColour));
}

void ChainerStepUnit::mouseDown (const juce::MouseEvent&)
{
    // The result is ignored; a click that cannot open a pop-up does nothing.
    openPopup();
}

void ChainerStepUnit::enablementChanged()
{
    // Text dims when disabled; the frame colour is left as it is.
    text.setFill (juce::Colour (isEnabled() ? textColour : disabledTextColour));
}

void ChainerStepUnit::handleCommandMessage (int commandId)
{
    if (commandId != cmdPopupClosed)
        return;
    // Counts close notices received, one per pop-up destroyed while this cell exists.
    ++popupsClosed;
    // Redraws from the hidden widgets, which the attachments have kept in step with any edits made
    // in the pop-up.
    updateDisp();
}

void ChainerStepUnit::resized()
{
    // One pixel in from each edge, clamped at zero for tiny cells.
    frameBox = { 1.0f, 1.0f, juce::jmax (0.0f, (float) getWidth() - 2.0f), juce::jmax (0.0f, (float) getHeight() - 2.0f) };
    juce::Path box;
    box.addRoundedRectangle (frameBox, 1.0f);
    frame.setPath (box);
    // Text insets and height depend on frameBox, so the text path is rebuilt with it.
    updateDisp();
}

//==============================================================================
ChainerStepPopup::ChainerStepPopup (ChainerStepUnit& owner, bool isStepMode) : stepMode (isStepMode), cell (&owner)
{
    const auto& t = *colorTheme;
    labels.setFill (juce::Colour (labelColour));
    labels.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (labels);

    // Same items and ids as the cell's hidden menu, so both attachments map a parameter value to
    // the same item.
    ChainerStepUnit::fillPatternMenu (patternMenu);
    patternMenu.setTooltip ("Selects trigger pattern for this step");
    patternMenu.getProperties().set (VxProps::fontsize, 0.7f);
    patternMenu.getProperties().set (VxProps::arrowsize, 0.2f);
    patternMenu.setLookAndFeel (menuLaf.get());
    patternMenu.setColour (juce::ComboBox::backgroundColourId, t.selOffBgColor);
    patternMenu.setColour (juce::ComboBox::outlineColourId, juce::Colour (menuOutline));
    patternMenu.setColour (juce::ComboBox::textColourId, juce::Colour (menuText));
    patternMenu.baseColor = t.selOffBgColor;
    patternMenu.amount = 0.09f;
    addAndMakeVisible (patternMenu);

    repeatBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    repeatBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    repeatBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    repeatBox.setColour (juce::Slider::thumbColourId, t.knobThumbColor);
    repeatBox.setColour (juce::Slider::textBoxOutlineColourId, t.knobOutlineColor.brighter (0.1f));
    repeatBox.getProperties().set (VxProps::fontface, "Medium");
    repeatBox.getProperties().set (VxProps::fontsize, 0.8f);
    repeatBox.setLookAndFeel (sizeBoxLaf.get());
    addAndMakeVisible (repeatBox);

    closeButton.setButtonText ("Close");
    closeButton.getProperties().set (VxProps::fontsize, 0.75f);
    closeButton.getProperties().set (VxProps::cornerfactor, 2.0f);
    closeButton.getProperties().set (VxProps::fontface, "Medium");
    closeButton.setLookAndFeel (buttonLaf.get());
    VxButtonFaces { t.selOnBgColor, t.selOffBgColor, t.selOnTextColor, t.selOffTextColor.brighter (0.05f), 0.2f, 0.09f }
        .applyTo (closeButton);
    closeButton.setClickingTogglesState (true);
    closeButton.onClick = [this] { closeButtonClicked(); };
    addAndMakeVisible (closeButton);
}

ChainerStepPopup::~ChainerStepPopup()
{
    // Detaches from the parameters before the widgets' look-and-feels are cleared.
    repeatAttachment.reset();
    menuAttachment.reset();
    // Each widget drops its pointer to a shared look-and-feel before the holders release those
    // instances.
    patternMenu.setLookAndFeel (nullptr);
    repeatBox.setLookAndFeel (nullptr);
    closeButton.setLookAndFeel (nullptr);
    // The one close notice of this pop-up, however it was closed.
    if (cell != nullptr)
        cell->postCommandMessage (ChainerStepUnit::cmdPopupClosed);
}

void ChainerStepPopup::setAttachment (juce::AudioProcessorValueTreeState& parameters, int cellIndex)
{
    // The same parameter ids as the cell's hidden widgets, so edits here reach the cell through
    // the parameters.
    repeatAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, chainParamId (stepMode, "t", cellIndex), repeatBox);
    menuAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, chainParamId (stepMode, "s", cellIndex), patternMenu);
    // The lambda holds a copy of the safe pointer, not this, so a change arriving after the cell
    // is deleted does nothing.
    const auto refreshCell = [safeCell = cell]
    {
        if (safeCell != nullptr)
            safeCell->updateDisp();
    };
    patternMenu.onChange = refreshCell;
    repeatBox.onValueChange = refreshCell;
}

void ChainerStepPopup::closeButtonClicked()
{
    // Once dismissal has started, further clicks are ignored.
    if (closing)
        return;
    // Without an enclosing call-out box, as with a pop-up made by makePopup alone, the click does
    // nothing.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        closing = true;
        box->dismiss();
    }
}

void ChainerStepPopup::resized()
{
    // At height 66: margin 3, H 60, strip 16 at y 47; 4 comes off its top and 1 off its bottom,
    // leaving an 11-pixel button.
    const int m = (int) (marginShare * (float) getHeight());
    const int W = juce::jmax (getWidth() - 2 * m, 0), H = juce::jmax (getHeight() - 2 * m, 0);
    const int s = juce::jmin ((int) (closeStripShare * (float) H), H);
    auto strip = juce::Rectangle<int> (m, m + H - s, W, s);
    strip.removeFromTop ((int) (closeTopShare * (float) s));
    strip.removeFromBottom ((int) (closeBottomShare * (float) strip.getHeight()));
    closeButton.setBounds (strip);

    // The rest above the strip splits into two rows: upper 44 gives r1 22 and r2 22.
    const int upper = H - s;
    const int r1 = juce::jmin ((int) (rowShare * (float) upper), upper), r2 = upper - r1;
    const int left = juce::jmin ((int) (columnShare * (float) W), W);
    juce::Path path;
    // Labels are half a row high, left-justified in the left column.
    const auto labelHeight = 0.5f * (float) r1;
    addText (path, "Pattern", "Medium", labelHeight, juce::Rectangle<int> (m, m, left, r1).toFloat(),
             juce::Justification::centredLeft, 0.8f);
    addText (path, "Repeat", "Medium", labelHeight, juce::Rectangle<int> (m, m + r1, left, r2).toFloat(),
             juce::Justification::centredLeft, 0.8f);
    labels.setPath (path);

    // Controls fill the right column after an indent of 10% of its width.
    auto column = juce::Rectangle<int> (m + left, m, W - left, upper);
    column.removeFromLeft ((int) (controlIndentShare * (float) column.getWidth()));
    // Both controls lose the same inset top and bottom: 0.2 × 22 gives 4 pixels.
    const int inset = (int) (controlInsetShare * (float) r1);
    patternMenu.setBounds (column.withHeight (r1).reduced (0, inset));
    repeatBox.setBounds (column.withTrimmedTop (r1).reduced (0, inset));
}

//==============================================================================
ChainerStepPanel::ChainerStepPanel (MasterData* model, bool isStepMode) : stepMode (isStepMode), masterData (model)
{
    // The highlight stays click-through, so clicks reach the cell beneath it.
    highlight.setFill (juce::Colour (highlightBase).brighter (0.1f).withAlpha (0.3f));
    highlight.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (highlight);
    for (int k = 0; k < numSteps; ++k)
        addAndMakeVisible (cells.add (new ChainerStepUnit (k, stepMode)));
    // Only the visibility timer starts here; it starts and stops the step timer.
    startTimer (visibilityTimer, visibilityPollMs);
}

ChainerStepPanel::~ChainerStepPanel()
{
    stopTimer (stepTimer);
    stopTimer (visibilityTimer);
}

void ChainerStepPanel::setAttachment (juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* cell : cells)
        cell->setAttachment (parameters);
}

void ChainerStepPanel::pwrButtonChanged (bool on)
{
    // The highlight shows only while the chainer is powered.
    highlight.setVisible (on);
}

void ChainerStepPanel::resized()
{
    const int w = getWidth();
    // Each cell takes a sixteenth of the width, truncated: at 330 each is 20 wide and the last 10
    // pixels stay empty.
    const int c = (int) (0.0625f * (float) w);
    cellRects.clear();
    for (int k = 0; k < numSteps; ++k)
    {
        // Positions and widths are clamped to the panel, so on a narrow panel trailing cells get
        // zero width.
        const int x = juce::jmin (k * c, w);
        const auto r = juce::Rectangle<int> (x, 0, juce::jmin (c, w - x), getHeight());
        cells[k]->setBounds (r);
        // Zero-width cells are left out, so cellRects can hold fewer than numSteps rectangles.
        if (r.getWidth() > 0)
            cellRects.push_back (r.toFloat());
    }
    highlight.setPath (highlightPath (shownStep, cellRects));
}

juce::Path ChainerStepPanel::highlightPath (int step, const std::vector<juce::Rectangle<float>>& rects)
{
    juce::Path p;
    // A negative step or no rectangles gives an empty path, which hides the highlight.
    if (step < 0 || rects.empty())
        return p;
    // A step past the last rectangle highlights the last one.
    const auto& r = rects[(size_t) juce::jmin (step, (int) rects.size() - 1)];
    // One pixel inside the cell rectangle, clamped at zero.
    p.addRoundedRectangle (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (r.getWidth() - 2.0f, 0.0f),
                           juce::jmax (r.getHeight() - 2.0f, 0.0f), 1.0f);
    return p;
}

void ChainerStepPanel::showStep (int step)
{
    shownStep = step;
    // Built here on the message thread: one small path, no worker needed.
    highlight.setPath (highlightPath (shownStep, cellRects));
}

void ChainerStepPanel::timerCallback (int timerID)
{
    if (timerID == visibilityTimer)
    {
        // Step polling runs only while the panel is on screen; when it is hidden, polling stops
        // and the highlight is cleared.
        if (isShowing() && ! isTimerRunning (stepTimer))
            startTimer (stepTimer, stepPollMs);
        else if (! isShowing() && isTimerRunning (stepTimer))
        {
            stopTimer (stepTimer);
            showStep (-1);
        }
        return;
    }
    // Without a model or with an incomplete layout the highlight is left unchanged.
    if (masterData == nullptr || (int) cellRects.size() != numSteps)
        return;
    if (stepMode)
    {
        const auto& steps = masterData->stepModeData;
        // While chainerOn is false the highlight keeps the step it last showed.
        if (steps.chainerOn)
            showStep (steps.chainerStep.load (std::memory_order_relaxed));
        return;
    }
    // Only the step value is read, with no ordering against other data, so a relaxed load is
    // enough.
    const int running = masterData->gridSeqData.chainerStep.load (std::memory_order_relaxed);
    // Grid mode updates the path only when the running step changes.
    if (running != shownStep)
        showStep (running);
}
