/*
 * Shows a three-way type choice as three stacked radio toggles over a hidden slider, and keeps the
 * two in step. A click that turns a button on writes its index to the slider synchronously. A
 * slider change only restarts a 100 ms one-shot timer, whether it comes from the attachment or
 * from that click. When the timer fires, it reads the slider through typeFor and lights the
 * matching button without notification. currentType is shared by both paths, so neither repeats
 * the other's work; setAttachments must run before the slider follows a parameter.
 */
#include "gui/grid/LofiTypeButton.h"

#include "gui/laf/VxComponentProps.h"
#include "gui/step/TrackFxSetup.h"

namespace
{
// JUCE radio group id shared by all three buttons, so turning one on turns the others off.
constexpr int radioGroup = 1000;
const juce::Identifier indexProp ("index");
} // namespace

LofiTypeButton::LofiTypeButton()
{
    typeSlider.setName ("ClockType");
    typeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    typeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    const auto& t = *colorTheme;
    using E = juce::Button::ConnectedEdgeFlags;
    // The top button is joined below, the middle one on both sides and the bottom one above, so
    // the column draws as one block; indexed by i, so it needs numTypes entries.
    const int edges[] = { E::ConnectedOnBottom, E::ConnectedOnTop | E::ConnectedOnBottom, E::ConnectedOnTop };
    for (int i = 0; i < numTypes; ++i)
    {
        auto& b = buttons[(size_t) i];
        const auto text = juce::String (i + 1);
        TrackFxSetup::setupTextButton (b, text, true, { 0.9f, 2.0f, t.selOnBgColor, t.selOffBgColor, t.selOnTextColor, t.selOffTextColor },
                                       *this);
        b.setTooltip (text);
        b.setRadioGroupId (radioGroup);
        // The index is stored on the button so buttonClicked can tell which one fired without
        // searching the array.
        b.getProperties().set (indexProp, i);
        b.onBaseColor = t.selOnBgColor;
        b.offBaseColor = t.selOffBgColor;
        b.onAmount = 0.2f;
        b.offAmount = 0.09f;
        b.setConnectedEdges (edges[i]);
        b.setLookAndFeel (connectLaf);
        // The reference stays valid because the buttons are an array member living as long as this
        // component.
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
}

LofiTypeButton::~LofiTypeButton()
{
    // The timer is stopped first so no callback reads the slider during teardown, and the
    // attachment goes while the slider it drives still exists.
    stopTimer (syncTimer);
    attachment.reset();
    typeSlider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void LofiTypeButton::setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The new attachment is built before the old one is released by the assignment below.
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, typeSlider);
    attachment = std::move (fresh);
    // Remove then add, so calling setAttachments again does not register this listener twice.
    typeSlider.removeListener (this);
    typeSlider.addListener (this);
    // Reads the value the attachment just pushed, e.g. 2.7 gives 2, 5 gives 2 and -1 gives 0; no
    // notification, so no click runs at startup.
    currentType = typeFor (typeSlider.getValue());
    buttons[(size_t) currentType].setToggleState (true, juce::dontSendNotification);
}

void LofiTypeButton::setValue (float v)
{
    // The synchronous notification runs the button's click action, which writes the slider; if
    // that button is already on, nothing changes.
    buttons[(size_t) typeFor (v)].setToggleState (true, juce::sendNotificationSync);
}

void LofiTypeButton::buttonClicked (juce::Button* b)
{
    // The radio group also reports the button being turned off; only the one now on may act.
    if (b == nullptr || ! b->getToggleState())
        return;
    const int i = (int) b->getProperties().getWithDefault (indexProp, 0);
    // Skipping an unchanged index avoids rewriting the slider; after a write, the timer finds the
    // slider equal to currentType and does nothing.
    if (i != currentType && i >= 0)
    {
        currentType = i;
        typeSlider.setValue ((double) i, juce::sendNotificationSync);
    }
}

void LofiTypeButton::timerCallback (int timerID)
{
    if (timerID != syncTimer)
        return;
    // One-shot: the timer restarts only on the next slider change.
    stopTimer (syncTimer);
    // A stored value past the last type shows the last type rather than no button at all.
    const int v = typeFor (typeSlider.getValue());
    if (v != currentType)
    {
        currentType = v;
        buttons[(size_t) v].setToggleState (true, juce::dontSendNotification);
    }
}

void LofiTypeButton::resized()
{
    const auto b = getLocalBounds();
    // Example: height 32 gives H 30 and c 9, and y1 = 1 + (int) 1.5 = 2, so the buttons sit at y
    // 2, 11 and 20, each 9 high.
    const int H = juce::jmax (b.getHeight() - 2, 0);
    const int c = (int) (0.33 * H);
    const int y1 = b.getY() + 1 + (int) ((H - 3 * c) * 0.5);
    for (int k = 0; k < numTypes; ++k)
        buttons[(size_t) k].setBounds (b.getX() + 1, y1 + k * c, juce::jmax (b.getWidth() - 2, 0), c);
}
