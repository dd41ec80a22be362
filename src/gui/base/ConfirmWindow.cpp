/*
 * A small rounded confirmation dialog. The question is rendered as a glyph path above a Cancel
 * button and an OK button, and either button ends the modal state with its result, 0 or 1.
 */
#include "gui/base/ConfirmWindow.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"

namespace
{
const juce::Colour buttonColour (0xff606162), bodyColour (0xff505152);
const auto textColour = juce::Colours::white.withAlpha (0.7f);
constexpr float margin = 12.0f, textHeight = 24.0f, textGap = 20.0f, cancelWidth = 68.0f, buttonGap = 24.0f,
                okWidth = 176.0f, pointHeight = 16.0f;
} // namespace

ConfirmWindow::ConfirmWindow() : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    // The AlertWindow's own background is cleared; paint draws the rounded body instead.
    setColour (juce::AlertWindow::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (textPath);
    textPath.setFill (textColour);

    auto setUp = [this] (AniButton& b, const juce::String& caption, int result)
    {
        addAndMakeVisible (b);
        b.setButtonText (caption);
        b.setLookAndFeel (flatButton2Laf);
        b.getProperties().set (VxProps::fontsize, 0.58);
        VxButtonFaces { buttonColour, buttonColour, textColour, textColour, 0.0f, 0.1f }.applyTo (b);
        b.onClick = [this, result] { exitModalState (result); };
    };
    setUp (cancelButton, "Cancel", 0);
    setUp (okButton, "OK", 1);
}

ConfirmWindow::~ConfirmWindow()
{
    // Both buttons are detached from the shared look-and-feel, so neither still refers to it while
    // the window is torn down.
    cancelButton.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
}

void ConfirmWindow::paint (juce::Graphics& g)
{
    g.setColour (bodyColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

void ConfirmWindow::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX() + margin, y = b.getY() + margin;
    // The inner area is the bounds less a 12 px margin on each side, and it is never negative.
    const float w = juce::jmax (b.getWidth() - 2.0f * margin, 0.0f), h = juce::jmax (b.getHeight() - 2.0f * margin, 0.0f);

    const float t = juce::jmin (textHeight, h);
    textBox = { x - 3.0f, y, w, t };
    juce::GlyphArrangement glyphs;
    // The question is fitted on one line with no horizontal squashing; setDispText only takes
    // effect at the next resized.
    glyphs.addFittedText (juce::Font (VxFonts::forName ("Medium")).withPointHeight (pointHeight), dispText, textBox.getX(),
                          textBox.getY(), textBox.getWidth(), textBox.getHeight(), juce::Justification::centredLeft, 1, 1.0f);
    juce::Path p;
    glyphs.createPath (p);
    textPath.setPath (p);

    // Each row takes what is left after the one above it, so a short window loses the gap and the
    // button row first. Example: a 300 x 100 window gives text 24 px high, a 20 px gap and a 32 px
    // button row at y 68; Cancel is 68 px wide, and OK is 176 px wide starting at x 104.
    const float g = juce::jmin (textGap, h - t);
    const float rowY = y + t + g, rowH = h - t - g;
    const float cw = juce::jmin (cancelWidth, w);
    const float rest = w - cw;
    const float gap = juce::jmin (buttonGap, rest);
    cancelButton.setBounds (juce::Rectangle<float> (x, rowY, cw, rowH).toNearestInt());
    okButton.setBounds (juce::Rectangle<float> (x + cw + gap, rowY, juce::jmin (okWidth, rest - gap), rowH).toNearestInt());
}
