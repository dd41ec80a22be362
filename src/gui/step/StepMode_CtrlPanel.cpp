/*
 * Builds the step-mode control strip: clock power, speed and shuffle knobs, a clock-type selector,
 * and unit A's voice-mode button, with captions drawn as paths. The controls can be bound two
 * ways: to processor parameters through attachments when parameters are given, or to the step-mode
 * state tree through setValueTree. Layout splits the strip into two rounded panels and places each
 * panel's items left to right with a width-limited cursor. The file also builds a direction
 * selector, whose radio buttons and hidden slider mirror each other and which re-reads the bound
 * value once after a delay.
 */
#include "gui/step/StepMode_CtrlPanel.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/step/StepTextPaths.h"
#include "params/VxStateTreeSchema.h"

namespace
{
// powerHover is the base colour the power button's hover fade starts from, whether the button is
// on or off.
const juce::Colour powerOn (0xffe5e5e5), powerOff (0xffd0d0d0), powerTextOff (0xff404040), powerHover (0xff606060);
const juce::Colour captionColour (0xff909090);
constexpr float hoverAmount = 0.09f;
// Seven labels for the speed values 0 to 6, matching the speed knob's stepped range in
// setValueTree.
const char* const speedTexts[] = { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
// Inserted into the voice-mode parameter ID: unit 0 gives "B_C_A_Q_f".
const char* const unitLetters[] = { "A_", "B_", "C_", "D_", "E_" };

// Layout, in units of the strip.
constexpr int panelTop = 4, panelGap = 2, rowInset = 8, rowTrim = 18, captionTop = 8, knobTop = 12;
// Fixed widths of the left row's items. The gaps between them are the skip calls in resized.
constexpr int speedCaptionW = 42, speedKnobW = 60, clockTypeW = 50, shuffleCaptionW = 48, shuffleKnobW = 52;
constexpr int voiceCaptionW = 46, voiceColumnW = 62;
// Share of the voice column height given to the "Track1" caption. With a column height of 40 the
// caption gets 17 pixels.
constexpr float trackCaptionShare = 0.43f;

struct DirItem
{
    const char* caption;
    const char* tooltip;
};
// Six entries, one for each value 0 to 5 of the direction slider's range. The index is also stored
// on each button and read back on click.
const DirItem dirItems[] = { { ">", "Forward direction,  e.g. 1 > 2 > 3 > 4..." },
                             { "<", "Backward direction,  e.g. 4 > 3 > 2 > 1..." },
                             { "><1", "Forward/Back direction,  e.g. 1 > 2 > 3 > 4 > 3 > 2 > 1 > 2..." },
                             { "><2", "Forward/Back direction2,  e.g. 1 > 2 > 3 > 4 > 4 > 3 > 2 > 1 > 1 > 2..." },
                             { "?", "Random direction" },
                             { "??", "Random direction without repeating same step" } };

/** Items laid left to right: each takes its width of what remains of the row, or the rest. */
struct RowCursor
{
    // x is the next left edge, and remaining is the width still free in the row.
    int x, remaining;
    juce::Rectangle<int> take (int width, int y, int height)
    {
        // Widths are cut to what remains. With 10 pixels left, take (42, …) returns a width of 10,
        // and every later item then gets zero width at the row's end.
        const int w = juce::jmin (width, juce::jmax (remaining, 0));
        juce::Rectangle<int> r (x, y, w, juce::jmax (height, 0));
        x += w;
        remaining -= w;
        return r;
    }
    // A gap is taken like an item, so it also uses up row width.
    void skip (int width) { take (width, 0, 0); }
};

juce::Rectangle<float> toFloat (juce::Rectangle<int> r) { return r.toFloat(); }
} // namespace

StepMode_CtrlPanel::StepMode_CtrlPanel (juce::AudioProcessorValueTreeState* parameters, MasterData&)
{
    const auto& t = *colorTheme;
    background.setFill (t.stepCellColor);
    // Every caption is drawn in the same grey.
    for (auto* d : { &speedShuffleCaptions, &trackCaption, &voiceModeCaption })
        d->setFill (captionColour);
    for (auto* d : { &background, &speedShuffleCaptions, &trackCaption, &voiceModeCaption })
    {
        // The background and captions ignore the mouse, so clicks always reach the controls.
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }

    addAndMakeVisible (clockType);
    for (auto& b : clockType.optionButtons)
        VxButtonFaces { t.selOnBgColor, t.stepCellColor.brighter (0.1f), b.findColour (juce::TextButton::textColourOnId),
                        b.findColour (juce::TextButton::textColourOffId), b.onAmount, b.offAmount }
            .applyTo (b);

    addAndMakeVisible (powerButton);
    powerButton.setClickingTogglesState (true);
    auto& pp = powerButton.getProperties();
    pp.set (VxProps::fontsize, 0.7);
    pp.set (VxProps::cornerfactor, 4);
    pp.set (VxProps::svgname, "pwr");
    pp.set (VxProps::scale, 0.92);
    powerButton.setLookAndFeel (flatButtonLaf);
    VxButtonFaces { powerOn, powerOff, powerOn, powerTextOff, hoverAmount, hoverAmount }.applyTo (powerButton);
    // The faces above are the toggle's colours; the hover fade starts from grey.
    powerButton.onBaseColor = powerHover;
    powerButton.offBaseColor = powerHover;
    powerButton.setTooltip ("Toggles the master clock on/off");

    // The speed and shuffle knobs share one setup and differ only in tooltip and the shuffle's
    // extra property.
    setUpKnob (speedKnob, "Sets the speed of the master clock");
    setUpKnob (shuffleKnob, "Adjusts the shuffle depth");
    shuffleKnob.getProperties().set (VxProps::biflag, 1);

    // Every voice button is styled, but resized gives bounds only to button 0. The others keep a
    // zero size.
    for (auto& b : voiceButtons)
    {
        addAndMakeVisible (b);
        b.setLookAndFeel (monoPolyLaf);
        b.setClickingTogglesState (true);
        auto& vp = b.getProperties();
        vp.set (VxProps::fontsize, 0.93);
        vp.set (VxProps::fontface, "Medium");
        vp.set (VxProps::curvefactor, 2);
        VxProps::setColour (b, VxProps::outlinecolor, juce::Colour (0xff000000));
        VxButtonFaces { t.selOnBgColor, t.stepCellColor.brighter (0.1f), t.selOnTextColor, t.selOffTextColor.brighter (0.05f),
                        hoverAmount, hoverAmount }
            .applyTo (b);
        b.setButtonText ("Mono");
        b.setTooltip ("Selects the voice mode of each sampler track. When the voice mode is Mono, older step will be off when "
                      "new active step is triggered.");
    }

    // With no parameters, the controls stay unbound until setValueTree attaches them to the state
    // tree.
    if (parameters != nullptr)
        setAttachment (*parameters);
}

StepMode_CtrlPanel::~StepMode_CtrlPanel()
{
    // Releases the attachments explicitly, before the look-and-feels are cleared, so they detach
    // from controls that still exist whatever the member order.
    speedAttachment.reset();
    shuffleAttachment.reset();
    powerAttachment.reset();
    for (auto& a : voiceAttachments)
        a.reset();
    powerButton.setLookAndFeel (nullptr);
    speedKnob.setLookAndFeel (nullptr);
    shuffleKnob.setLookAndFeel (nullptr);
    for (auto& b : voiceButtons)
        b.setLookAndFeel (nullptr);
}

void StepMode_CtrlPanel::setUpKnob (AniSlider& knob, const juce::String& tooltip)
{
    const auto& t = *colorTheme;
    addAndMakeVisible (knob);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setColour (juce::Slider::thumbColourId, t.knobThumbColor);
    knob.setColour (juce::Slider::textBoxOutlineColourId, t.knobOutlineColor.brighter (0.1f));
    knob.getProperties().set (VxProps::fontface, "Medium");
    knob.getProperties().set (VxProps::fontsize, 0.71);
    // A rotary drag with no text box; the value text comes from the textFromValueFunction set in
    // setValueTree.
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setLookAndFeel (numboxLaf);
    knob.setTooltip (tooltip);
}

juce::String StepMode_CtrlPanel::voiceModeParameterID (int unit)
{
    // The unit index is clamped, so an out-of-range unit maps to the first or last letter.
    return juce::String ("B_C_") + unitLetters[juce::jlimit (0, numVoiceButtons - 1, unit)] + "Q" + "_f";
}

void StepMode_CtrlPanel::setAttachment (juce::AudioProcessorValueTreeState& parameters)
{
    // Only unit A is sequenced: the other voice-mode buttons stay unbound.
    voiceAttachments[0] = std::make_unique<ButtonAttachment> (parameters, voiceModeParameterID (0), voiceButtons[0]);
    // These are the same IDs that setValueTree binds through the state tree: power "B_Z_a", speed
    // "B_Z_c", clock type "B_Z_d" and shuffle "B_Z_f".
    powerAttachment = std::make_unique<ButtonAttachment> (parameters, "B_Z_a", powerButton);
    speedAttachment = std::make_unique<SliderAttachment> (parameters, "B_Z_c", speedKnob);
    shuffleAttachment = std::make_unique<SliderAttachment> (parameters, "B_Z_f", shuffleKnob);
    clockType.setAttachment (parameters, "B_Z_d");
}

juce::String StepMode_CtrlPanel::speedText (double v)
{
    // Truncates, then clamps to 0–6: 4.0 gives "1/16", 9 gives "1/64" and -1 gives "1/1".
    return speedTexts[juce::jlimit (0, 6, (int) v)];
}

juce::String StepMode_CtrlPanel::shuffleText (double v)
{
    // Floors rather than truncating, so 0.257 shows "25 %" but -0.257 shows "-26 %".
    return juce::String ((int) std::floor (v * 100.0)) + " %";
}

void StepMode_CtrlPanel::setValueTree (juce::ValueTree tree)
{
    auto steps = tree.getChildWithName (vx::stateTree::stepModeTreeType);
    // Without a step-mode child nothing is bound, and the text functions are not set either.
    if (! steps.isValid())
        return;
    paramAttacher->attachToButton (steps, "B_Z_a", true, powerButton, false);
    // The stepped range 0 to 6 keeps the speed on the seven labels of speedTexts.
    paramAttacher->attachToSlider (steps, "B_Z_c", 4.0f, juce::NormalisableRange<double> (0.0, 6.0, 1.0), speedKnob);
    speedKnob.textFromValueFunction = [] (double v) { return speedText (v); };
    clockType.prepareParams (steps, "B_Z_d");
    // The shuffle range is -1 to 1, unstepped, and shows as a floored percentage.
    paramAttacher->attachToSlider (steps, "B_Z_f", 0.0f, juce::NormalisableRange<double> (-1.0, 1.0), shuffleKnob);
    shuffleKnob.textFromValueFunction = [] (double v) { return shuffleText (v); };
    shuffleKnob.repaint();
}

void StepMode_CtrlPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // P is the panel height below a 4-pixel top offset. For a 60-pixel strip, P = 48, caption
    // height C = 40 and knob height 32.
    const int P = juce::jmax (H - 12, 0);
    const int half = juce::jmin ((int) std::floor ((float) W * 0.5f), W);
    juce::Path panels;
    // Two rounded panels split at half with a 2-pixel gap on each side of it. At width 800 the
    // left panel is 398 wide and the right one starts at 402.
    panels.addRoundedRectangle (0.0f, (float) panelTop, (float) juce::jmax (half - panelGap, 0), (float) P, 1.0f);
    panels.addRoundedRectangle ((float) (half + panelGap), (float) panelTop, (float) juce::jmax (W - half - panelGap, 0), (float) P,
                                1.0f);
    background.setPath (panels);

    const int C = juce::jmax (P - 8, 0);
    const int knobH = juce::jmax (P - 16, 0);

    // Left row: power, Speed, clock type, Shuffle.
    RowCursor left { rowInset, juce::jmax (half - rowTrim, 0) };
    // The power cell is square at the panel height, unless the row is narrower.
    const int cell = juce::jmin (P, left.remaining);
    const auto powerCell = left.take (cell, captionTop, C);
    // The power button sits at a fixed y of 10 and is inset 2 pixels on each side of its cell. At
    // P = 48 it is 44 by 36.
    powerButton.setBounds (powerCell.getX() + 2, 10, juce::jmax (powerCell.getWidth() - 4, 0), juce::jmax (P - 12, 0));
    left.skip (4);
    const auto speedCaption = left.take (speedCaptionW, captionTop, C);
    left.skip (4);
    speedKnob.setBounds (left.take (speedKnobW, knobTop, knobH));
    left.skip (8);
    clockType.setBounds (left.take (clockTypeW, knobTop, knobH));
    left.skip (16);
    const auto shuffleCaption = left.take (shuffleCaptionW, captionTop, C);
    left.skip (4);
    shuffleKnob.setBounds (left.take (shuffleKnobW, knobTop, knobH));

    // The captions are fitted into the rectangles the cursor reserved. If the row ran out of
    // width, those rectangles have zero width.
    juce::Path captions = StepTextPaths::fitted ("Speed", "Medium", 12.0f, toFloat (speedCaption), juce::Justification::centredLeft,
                                                 1, 0.95f);
    captions.addPath (StepTextPaths::fitted ("Shuffle", "Medium", 12.0f, toFloat (shuffleCaption),
                                             juce::Justification::centredLeft, 1, 0.95f));
    speedShuffleCaptions.setPath (captions);

    // Right row: "Voice Mode", then "Track1" above unit A's voice-mode button.
    RowCursor right { half + 10, juce::jmax (W - half - rowTrim, 0) };
    const auto voiceCaption = right.take (voiceCaptionW, captionTop, C);
    right.skip (8);
    const auto column = right.take (voiceColumnW, captionTop, C);
    // At C = 40: top = 17, so "Track1" gets the upper 17 pixels and the voice button starts 1
    // pixel below it with a height of 22.
    const int top = juce::jmin ((int) std::floor ((float) C * trackCaptionShare), C);
    voiceModeCaption.setPath (StepTextPaths::fitted ("Voice\nMode", "Medium", 11.0f, toFloat (voiceCaption),
                                                     juce::Justification::centred, 2, 0.95f));
    trackCaption.setPath (StepTextPaths::fitted ("Track1", "Medium", 10.0f, toFloat (column.withHeight (top)),
                                                 juce::Justification::centred, 1, 0.75f));
    voiceButtons[0].setBounds (column.getX(), column.getY() + top + 1, column.getWidth(), juce::jmax (C - top - 1, 0));
}

//==============================================================================
DirButton::DirButton()
{
    const auto& t = *colorTheme;
    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible (b);
        // A shared radio group keeps exactly one direction lit.
        b.setRadioGroupId (radioGroup);
        b.setLookAndFeel (dirLaf);
        b.setClickingTogglesState (true);
        auto& p = b.getProperties();
        p.set (VxProps::fontsize, 0.8);
        p.set (VxProps::fontface, "SemiBold");
        p.set (VxProps::curvefactor, 2);
        VxProps::setColour (b, VxProps::outlinecolor, juce::Colour (0xff000000));
        // The index stored here is what buttonClicked reads back to find the direction.
        p.set (VxProps::index, i);
        VxButtonFaces { t.selOnBgColor, t.stepCellColor.brighter (0.1f), t.selOnTextColor, t.selOffTextColor.brighter (0.05f), 0.6f,
                        0.1f }
            .applyTo (b);
        b.setButtonText (dirItems[i].caption);
        b.setTooltip (dirItems[i].tooltip);
        b.setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight
                                    : i == numButtons - 1 ? juce::Button::ConnectedOnLeft
                                                          : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        b.addListener (this);
    }
    // The slider is never added as a child component. It only holds the bound direction value.
    indexSlider.setName ("DirButton");
    indexSlider.addListener (this);
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

DirButton::~DirButton()
{
    stopTimer (0);
    indexSlider.getValueObject().removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void DirButton::setAttachment (juce::ValueTree tree, const juce::String& property)
{
    // Binds the slider over 0 to 5 in steps of 1, shows its current value and listens to it. It
    // also starts a one-shot timer that re-reads the value once after followUpMs.
    paramAttacher->attachToSlider (tree, property, 0.0f, juce::NormalisableRange<double> (0.0, 5.0, 1.0), indexSlider);
    curIndex = juce::jlimit (0, numButtons - 1, (int) indexSlider.getValue());
    buttons[(size_t) curIndex].setToggleState (true, juce::dontSendNotification);
    indexSlider.getValueObject().addListener (this);
    startTimer (0, followUpMs);
}

void DirButton::setValue (float v)
{
    // Sending the notification makes the toggle call buttonClicked, which writes the slider.
    // Values outside the range pick the first or last button.
    buttons[(size_t) juce::jlimit (0, numButtons - 1, (int) v)].setToggleState (true, juce::sendNotification);
}

void DirButton::buttonClicked (juce::Button* b)
{
    // Radio buttons being switched off also notify, so only the button that turned on is handled.
    if (b == nullptr || ! b->getToggleState())
        return;
    const int index = VxProps::getInt (*b, VxProps::index, 0);
    // An unchanged index is not written again, so re-selecting the current direction sends
    // nothing.
    if (index != curIndex && index >= 0)
    {
        curIndex = index;
        indexSlider.setValue ((double) index, juce::sendNotification);
    }
}

void DirButton::timerCallback (int timerID)
{
    const int v = (int) indexSlider.getValue();
    // Brings the toggles in line with a value that arrived late, without notifying, so nothing is
    // written back to the slider. The timer then stops, so this runs once.
    if (v != curIndex && v >= 0)
    {
        curIndex = juce::jlimit (0, numButtons - 1, v);
        buttons[(size_t) curIndex].setToggleState (true, juce::dontSendNotification);
    }
    stopTimer (timerID);
}

void DirButton::resized()
{
    const int W2 = juce::jmax (getWidth() - 2, 0);
    // Each button is 16.2% of the inner width, and the row is centred. At width 302: W2 = 300 and
    // b = 48, so six buttons span 288 and x0 = 7.
    const int b = (int) std::floor ((float) W2 * 0.162f);
    const int x0 = (int) std::floor ((float) (W2 - numButtons * b) * 0.5f) + 1;
    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setBounds (x0 + i * b, 1, b, juce::jmax (getHeight() - 2, 0));
}
