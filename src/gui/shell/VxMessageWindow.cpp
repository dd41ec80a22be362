/*
 * Draws two shell windows with JUCE: a framed message over a black cover that closes on a click,
 * and the question shown when a preset name already exists. Each class works out its rectangles in
 * calcGuiBaseStuff, and paint then draws into them. The font height is derived from the text area,
 * so the layout must run before painting. The overwrite window reports its choice through the
 * handler as the clicked button's command ID, then dismisses the call-out box that holds it.
 */
#include "gui/shell/VxMessageWindow.h"

#include "gui/shell/PluginEditor.h"

namespace
{
// Font factor used whenever a detail line is shown, in place of the factor given to the
// constructor.
constexpr float detailFontFactor = 0.33f;
constexpr int maxMessageLines = 10;
constexpr float minTextScale = 0.1f;

juce::Font mediumFont (float pointHeight)
{
    return juce::Font ("Medium", 1.0f, juce::Font::bold).withPointHeight (pointHeight);
}

// Casting to int drops the fraction, so 0.35 × 401 = 140.35 becomes 140.
int truncated (float v)
{
    return (int) v;
}
} // namespace

//==============================================================================
VxMessageWindow::VxMessageWindow (const juce::String& messageText, const juce::String& detailText, float factor,
                                  juce::Colour frame, juce::Colour text, juce::Colour, juce::Colour, juce::Colour,
                                  juce::Colour)
    : fontFactor (factor), givenFontFactor (factor), message (messageText), detail (detailText), frameColour (frame),
      textColour (text)
{
}

void VxMessageWindow::calcGuiBaseStuff()
{
    const auto bounds = getLocalBounds();
    // For bounds of 600 × 400, the inset is 140 on each side, giving a 320 × 120 frame. The text
    // area is then 18 further in (84 high) and loses 8 from its bottom, leaving 76.
    frameArea = bounds.reduced (truncated (0.35f * (float) bounds.getHeight()));
    textArea = frameArea.reduced (truncated (0.15f * (float) frameArea.getHeight()));
    textArea.removeFromBottom (truncated (0.1f * (float) textArea.getHeight()));
    detailArea = {};
    // Reset on every layout so that removing a detail later brings the given factor back.
    fontFactor = givenFontFactor;
    if (detail.isNotEmpty())
    {
        // The detail takes the lower half of the text area. In the 76-high example that is 38, so
        // the font is 38 × 0.33 ≈ 12.5 points.
        fontFactor = detailFontFactor;
        detailArea = textArea.removeFromBottom (truncated (0.5f * (float) textArea.getHeight()));
    }
}

void VxMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (frameColour);
    g.drawRect (frameArea, 1);
    g.setColour (textColour);
    // One font serves both message and detail. It comes from the height set by the last
    // calcGuiBaseStuff.
    g.setFont (mediumFont (getFontHeight()));
    g.drawFittedText (message, textArea, juce::Justification::centred, maxMessageLines, minTextScale);
    if (detail.isNotEmpty())
        g.drawFittedText (detail, detailArea, juce::Justification::centred, maxMessageLines, minTextScale);
}

void VxMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // The editor destroys this window: nothing of it is touched afterwards.
    if (auto* editor = findParentComponentOfClass<Tromblet2AudioProcessorEditor>())
        editor->closeMessageWndw();
}

//==============================================================================
VxOverWritePresetWndw2::VxOverWritePresetWndw2 (ChoiceHandler handler, const juce::String& name, juce::Colour background,
                                                juce::Colour text, juce::Colour face, juce::Colour faceOn,
                                                juce::Colour buttonText, juce::Colour buttonTextOn)
    : fileName (name), backgroundColour (background), textColour (text), onChoice (std::move (handler))
{
    const struct
    {
        juce::TextButton& button;
        const char* text;
        int id;
    } buttons[] = { { overwriteButton, "Overwrite", 0 }, { saveAsNewButton, "Save as new", 1 } };
    for (const auto& b : buttons)
    {
        addAndMakeVisible (b.button);
        b.button.setButtonText (b.text);
        b.button.setLookAndFeel (laf.get());
        b.button.setOpaque (true);
        b.button.setColour (juce::TextButton::buttonOnColourId, faceOn);
        b.button.setColour (juce::TextButton::buttonColourId, face);
        b.button.setColour (juce::TextButton::textColourOffId, buttonText);
        b.button.setColour (juce::TextButton::textColourOnId, buttonTextOn);
        // No command manager is given, so nothing is invoked. The button only stores the ID (0 or
        // 1) that exitWndw reads back and reports.
        b.button.setCommandToTrigger (nullptr, b.id, false);
        auto* button = &b.button;
        // The lambda captures the button's address, not the loop's struct element, which goes out
        // of scope after the constructor.
        b.button.onClick = [this, button] { exitWndw (button); };
    }
    setOpaque (true);
}

juce::String VxOverWritePresetWndw2::questionText() const
{
    // For a file name of My Pad, this gives "My Pad"  already exists., with two spaces before the
    // word.
    return "\"" + fileName + "\"" + " " + " already exists.";
}

void VxOverWritePresetWndw2::calcGuiBaseStuff()
{
    buttonCells.clear();
    const auto b = getLocalBounds();
    const float h = (float) b.getHeight(), w = (float) b.getWidth();
    const int side = truncated (0.15f * h);
    // For bounds of 300 × 200, side is 30, and the text sits at (30, 42) with a size of 240 × 31.
    // That gives a font height of 0.91 × 31 ≈ 28.
    textArea = { b.getX() + side, truncated (0.21f * h), juce::jmax (0, b.getWidth() - 2 * side), truncated (0.155f * h) };

    const int bandTop = textArea.getBottom() + 1;
    // Height from just under the text to the last pixel row: 200 − 1 − 74 = 125. It is clamped to
    // 0 for tiny windows.
    const int r = juce::jmax (0, b.getY() + b.getHeight() - 1 - bandTop);
    juce::Rectangle<int> band (b.getX(), bandTop, b.getWidth(), r);
    // Continuing the example, the band becomes (30, 106, 240, 61), then loses 6 from its top in
    // the next step.
    band = band.reduced (truncated (0.1f * w), truncated (0.26f * (float) r));
    band.removeFromTop (truncated (0.1f * (float) band.getHeight()));
    // Each button cell is 104 wide, at x 30 and x 166, leaving a 32-pixel gap between them.
    const int cell = truncated (0.435f * (float) band.getWidth());
    buttonCells.add (band.withWidth (cell));
    buttonCells.add (band.withTrimmedLeft (band.getWidth() - cell));
}

void VxOverWritePresetWndw2::resized()
{
    calcGuiBaseStuff();
    // Both cells exist here because calcGuiBaseStuff has just refilled the array.
    overwriteButton.setBounds (buttonCells[0]);
    saveAsNewButton.setBounds (buttonCells[1]);
}

void VxOverWritePresetWndw2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (mediumFont (getFontHeight()));
    g.drawFittedText (questionText(), textArea, juce::Justification::centred, 1, minTextScale);
}

void VxOverWritePresetWndw2::exitWndw (juce::Button* button)
{
    // The handler runs before the box is dismissed. Without an enclosing CallOutBox, the window
    // stays put.
    if (button != nullptr && onChoice)
        onChoice (button->getCommandID());
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
