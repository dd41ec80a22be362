/*
 * Builds the master clipper section: a column of four clip-type buttons that mirrors a hidden
 * slider bound to the clip-type parameter, three knobs bound to drive, low-pass and mix, a power
 * switch that enables them, and a plot of the selected clip curve. A button press writes the
 * slider at once and asks the enclosing VxClipShapeHost to redraw. A change arriving through the
 * slider or its value object waits 100 ms on a timer, then toggles the matching button. The
 * panel's drawShape samples shapeValue across the drive span using the selector's current index,
 * and its resized lays out the strips, boxes and captions before redrawing the shape.
 */
#include "gui/master/MasterClipPanel.h"

#include "gui/master/MasterFxSetup.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

using namespace vxfxsetup;

namespace
{
constexpr juce::uint32 titleText = 0xffc0c0c0, titleBg = 0xff606060, crosshairColour = 0xff555555, shapeColour = 0xffe0e0e0;
constexpr float titleSize = 0.8f, boxBrighten = 0.05f, captionAlpha = 0.7f, typeFontSize = 0.7f, typeCorner = 4.0f;
constexpr float typeOnAmount = 0.2f, typeOffAmount = 0.09f;

// Button label and tooltip for one clip type; the array order gives each type its index 0 to 3,
// which is both the slider value and the case chosen in shapeValue.
struct ClipType
{
    const char* text;
    const char* tooltip;
};
constexpr ClipType clipTypes[] = { { "Hard Clip", "Hard clip" }, { "Soft Clip", "Soft clip" }, { "Cubic", "Cubic clip" },
                                   { "Sine", "Sine clip" } };

// Caption, parameter-id suffix and tooltip for one knob; the suffix follows the mode head and
// "_C", so Drive binds to I_C_c in step mode and H_C_c otherwise.
struct KnobSpec
{
    const char* caption;
    const char* suffix;
    const char* tooltip;
};
constexpr KnobSpec knobSpecs[] = { { "Drive", "_c", "Sets the drive level" },
                                   { "LP", "_d", "Sets the cutoff frequency of the lowpass filter" },
                                   { "Mix", "_e", "Adjusts the mix balance" } };

// Selector: 21-unit buttons every 22 units, the column of four centred on 87 units.
constexpr int typeButtonHeight = 21, typeButtonPitch = 22, typeColumnHeight = 87;

// Section layout, in units.
constexpr int titleStrip = 24, powerSize = 16, powerStripMax = 24;
constexpr float bottomFactor = 0.41f, selectorFactor = 0.33f, partFactor = 0.333333f, captionPoints = 12.0f;
// Shape: drive input from -3 to +3, stroked 1.8 wide, fitted with small margins.
constexpr float driveSpan = 6.0f, shapeStroke = 1.8f, fitX = 0.03f, fitY = 0.06f;
// Sample indices where the cubic curve is held flat: with 1024 shape points, index 341.33 is where
// drive d reaches -1 and 682.67 where it reaches +1, the points at which d - d cubed / 3 peaks at
// minus or plus 2/3.
constexpr float cubicLow = 341.3333f, cubicHigh = 682.6667f;
} // namespace

//==============================================================================
MasterClipTypeButton::MasterClipTypeButton()
{
    slider.setName ("ClockType");
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Whole steps from 0 to 3, one per clip type, so the slider value is always a button index.
    slider.setRange (0.0, 3.0, 1.0);

    for (int i = 0; i < numTypes; ++i)
    {
        auto& b = buttons[(size_t) i];
        // All four buttons share one radio group, so toggling one on turns the others off.
        setupTextButton (b, clipTypes[i].text, true, typeFontSize, typeCorner, radioGroup,
                         { colorTheme->sel2OnBgColor, colorTheme->sel2OffBgColor, colorTheme->sel2OnTextColor,
                           colorTheme->sel2OffTextColor },
                         *this);
        b.setLookAndFeel (laf.get());
        b.getProperties().set ("index", i);
        setHover (b, colorTheme->sel2OnBgColor, colorTheme->sel2OffBgColor, typeOnAmount, typeOffAmount);
        // Captures the button by reference; the buttons live in a fixed std::array member, so the
        // reference holds for the selector's lifetime.
        b.onClick = [this, &b] { buttonClicked (&b); };
        b.setTooltip (clipTypes[i].tooltip);
    }
    // Joined edges make the four buttons draw as one column: the first and last are open only on
    // their inner side.
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[2].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[3].setConnectedEdges (juce::Button::ConnectedOnTop);
    // Every slider change, including ones this class makes itself, restarts the follow timer (see
    // timerCallback).
    slider.addListener (this);
}

MasterClipTypeButton::~MasterClipTypeButton()
{
    // Timer and listeners are detached first so no callback reaches members being torn down, and
    // the attachment is dropped while the slider still exists.
    stopTimer (0);
    slider.getValueObject().removeListener (this);
    slider.removeListener (this);
    attachment.reset();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void MasterClipTypeButton::setAttachments (juce::AudioProcessorValueTreeState& params, const juce::String& id)
{
    // Binds only when the parameter exists; otherwise the slider keeps its own value and the
    // buttons still select locally.
    if (params.getParameter (id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (params, id, slider);
    // Listens to the value object too, so a change through either path starts the follow timer.
    slider.getValueObject().addListener (this);
    // Shows the attached value without a notification, so setting up never writes back to the
    // parameter.
    current = juce::jlimit (0, numTypes - 1, (int) slider.getValue());
    buttons[(size_t) current].setToggleState (true, juce::dontSendNotification);
}

void MasterClipTypeButton::setValue (float v)
{
    // Clamps any value into 0..3 (2.7 picks button 2, -1 picks button 0) and toggles with a
    // synchronous notification so the button's click handling follows at once.
    buttons[(size_t) juce::jlimit (0, numTypes - 1, (int) v)].setToggleState (true, juce::sendNotificationSync);
}

void MasterClipTypeButton::timerCallback (int timerID)
{
    // One-shot: stopped on entry so it fires once per burst of changes.
    stopTimer (timerID);
    const int b = (int) slider.getValue();
    // Skips values already shown, such as the echo of a button press (buttonClicked has already
    // set current), and out-of-range values.
    if (b == current || b < 0 || b >= numTypes)
        return;
    current = b;
    // No notification here, so following the parameter never writes it back.
    buttons[(size_t) b].setToggleState (true, juce::dontSendNotification);
    redrawShape();
}

void MasterClipTypeButton::buttonClicked (juce::Button* b)
{
    // Acts only for a button that is now on; a call for a button that is off returns here.
    if (b == nullptr || ! b->getToggleState())
        return;
    // Reads the index property set in the constructor; a button lacking it would read as 0.
    const int index = (int) b->getProperties().getWithDefault ("index", 0);
    if (index == current || index < 0)
        return;
    current = index;
    // Synchronous write through the attachment to the parameter; the slider callback it causes
    // only starts the timer, which then finds nothing new.
    slider.setValue (index, juce::sendNotificationSync);
    redrawShape();
}

void MasterClipTypeButton::redrawShape()
{
    // The redraw reaches the panel only through an enclosing VxClipShapeHost; without one the
    // selection still changes but no shape is drawn.
    if (auto* host = findParentComponentOfClass<VxClipShapeHost>())
        host->drawShape();
}

void MasterClipTypeButton::resized()
{
    // Centres the 87-unit column: at height 120, top is 16 and the buttons start at 16, 38, 60 and
    // 82, the last ending at 103.
    const int top = (int) ((float) (getHeight() - typeColumnHeight) * 0.5f);
    for (int i = 0; i < numTypes; ++i)
        buttons[(size_t) i].setBounds (1, top + i * typeButtonPitch, getWidth() - 1, typeButtonHeight);
}

//==============================================================================
float MasterClipPanel::shapeValue (int type, int index, float d)
{
    // Type 0 hard-clips to plus or minus 1, type 1 is d over the root of d squared plus 1, type 2
    // is the cubic, and any other type falls to the sine curve; index matters only to the cubic.
    switch (type)
    {
        case 0: return juce::jlimit (-1.0f, 1.0f, d);
        case 1: return d / std::sqrt (d * d + 1.0f);
        case 2:
            // Outside d from -1 to +1 the raw cubic turns back (at d = 3 it gives -6), so the
            // tails are held at the curve's peak.
            if ((float) index <= cubicLow)
                return -2.0f / 3.0f;
            if ((float) index >= cubicHigh)
                return 2.0f / 3.0f;
            return d - d * d * d / 3.0f;
        // Drive from -3 to 3 maps to a sine argument from -3π/4 to 3π/4.
        default: return juce::dsp::FastMathApproximations::sin (juce::MathConstants<float>::pi * d / 4.0f);
    }
}

MasterClipPanel::MasterClipPanel (juce::AudioProcessorValueTreeState& params, MasterData&, bool isStepMode)
{
    // Step mode binds the I_ parameter set and grid mode the H_ set; the rest of each id names the
    // control.
    const juce::String head = isStepMode ? "I" : "H";
    boxes.setFill (colorTheme->sectionBgColor.brighter (boxBrighten));
    captions.setFill (juce::Colours::white.withAlpha (captionAlpha));
    addAndMakeVisible (boxes);
    // The knob boxes sit behind every other child.
    boxes.toBack();
    addAndMakeVisible (captions);

    setupLabel (title, "CLIP", juce::Colour (titleText), titleSize, "Medium", juce::Justification::centred, *this);
    title.setLookAndFeel (titleLaf.get());
    title.setColour (juce::Label::backgroundColourId, juce::Colour (titleBg));

    // Power maps to <head>_C_a and the type to _C_b; the knobs take _C_c to _C_e from knobSpecs.
    setupSectionPower (powerButton, "Master clipper on/off", *powerLaf, *this);
    buttonAttachment = attachButton (params, head + "_C_a", powerButton);
    powerButton.onClick = [this] { pwrButtonClicked(); };

    for (int i = 0; i < numKnobs; ++i)
    {
        auto& k = knobs[(size_t) i];
        setupSectionKnob (k, *colorTheme, *knobLaf, *this);
        sliderAttachments.push_back (attachSlider (params, head + "_C" + knobSpecs[i].suffix, k));
        k.setTooltip (knobSpecs[i].tooltip);
    }

    addAndMakeVisible (selector);
    selector.setAttachments (params, head + "_C_b");
    crosshair.setFill (juce::Colour (crosshairColour));
    shapeLayer.setFill (juce::Colour (shapeColour));
    // Both drawing layers let clicks pass through to whatever lies under them.
    for (auto* layer : { &crosshair, &shapeLayer })
    {
        layer->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*layer);
    }
    // Applies the power state the attachment has already loaded, so a panel built with the clipper
    // off starts with its controls disabled.
    pwrButtonClicked();
}

MasterClipPanel::~MasterClipPanel()
{
    title.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k.setLookAndFeel (nullptr);
}

void MasterClipPanel::pwrButtonClicked()
{
    // Off disables the knobs and selector and hides the curve; the crosshair stays.
    const bool on = powerButton.getToggleState();
    for (auto& k : knobs)
        k.setEnabled (on);
    selector.setEnabled (on);
    shapeLayer.setVisible (on);
}

void MasterClipPanel::drawShape()
{
    // Nothing to draw before the first layout gives shapeArea a width, or while the panel is
    // disabled.
    if (shapeArea.getWidth() <= 0.0f || ! isEnabled())
        return;
    const float X = shapeArea.getX(), Y = shapeArea.getY(), W = shapeArea.getWidth(), H = shapeArea.getHeight();
    juce::Path p;
    for (int j = 0; j < shapePoints; ++j)
    {
        // Drive runs from -3 at j = 0 to just under +3 at j = 1023 (2.994); x grows with d and y
        // is the negated output, so positive output points up.
        const float d = ((float) j / (float) shapePoints - 0.5f) * driveSpan;
        const juce::Point<float> pt (X + d * W, -shapeValue (selector.current, j, d) * H);
        if (j == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    // Margins are 3% of width and 6% of height, at least 1 unit. scaleToFit stretches the path's
    // own bounds into the box without keeping proportions, so each curve fills the box height
    // whatever its peak: soft clip's 0.95 reaches the edges just as hard clip's 1 does.
    const float f = juce::jmax (fitX * W, 1.0f), g = juce::jmax (fitY * H, 1.0f);
    p.scaleToFit (X + f, Y + g, juce::jmax (W - 2.0f * f, 0.0f), juce::jmax (H - 2.0f * g, 0.0f), false);
    juce::Path stroked;
    juce::PathStrokeType (shapeStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, p);
    shapeLayer.setPath (stroked);
}

void MasterClipPanel::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    // Layout works inside a 2-unit border: a 24-wide title strip at the left, the power button
    // over its top, and the content from x 34 with 6 units spare at the right.
    const int H = juce::jmax (h - 4, 0);
    const juce::Rectangle<int> strip (x + 2, y + 2, titleStrip, H);
    title.setBounds (strip);
    powerButton.setBounds (x + 6, y + 6, powerSize, juce::jmax (0, juce::jmin (powerStripMax, H) - 8));
    const int cx = x + 34, Wc = juce::jmax (w - 40, 0);

    // The knob box takes the lower 41% of the inner height, starting 4 units below the selector
    // and shape region above it.
    const int bh = juce::jmin ((int) (bottomFactor * (float) H), H);
    const juce::Rectangle<int> knobBox (cx, y + 2 + H - bh + 4, Wc, juce::jmax (0, bh - 4));
    juce::Path boxPath, captionPath;
    boxPath.addRoundedRectangle (knobBox.toFloat(), boxCorner);

    const int tH = juce::jmax (H - bh - 2, 0);
    // The type selector takes a third of the content width; the shape area fills the rest above
    // the knob box, inset so its edges clear the selector.
    const int s = juce::jmin ((int) (selectorFactor * (float) Wc), Wc);
    selector.setBounds (cx, y + 3, juce::jmax (s - 2, 0), tH);
    shapeArea = juce::Rectangle<int> (cx + s + 5, y + 7, juce::jmax (Wc - s - 9, 0), juce::jmax (tH - 8, 0)).toFloat();

    const float X = shapeArea.getX(), Y = shapeArea.getY(), SW = shapeArea.getWidth(), SH = shapeArea.getHeight();
    juce::Path cross;
    cross.addLineSegment ({ X - 0.25f + 0.5f * SW, Y + 0.25f, X - 0.25f + 0.5f * SW, Y + SH - 0.25f }, 0.5f);
    cross.addLineSegment ({ X + 0.25f, Y - 0.25f + 0.5f * SH, X + SW - 0.25f, Y - 0.25f + 0.5f * SH }, 0.5f);
    crosshair.setPath (cross);

    auto row = juce::Rectangle<int> (cx + 4, knobBox.getY(), juce::jmax (0, Wc - 8), knobBox.getHeight());
    // Each knob gets a third of the row and the last takes whatever remains, so truncation leaves
    // no gap: with Wc 200 the parts are 63, 63 and 66.
    const int partWidth = juce::jmax (0, (int) (partFactor * (float) (Wc - 8)));
    for (int i = 0; i < numKnobs; ++i)
    {
        const auto part = i == numKnobs - 1 ? row : row.removeFromLeft (juce::jmin (partWidth, row.getWidth()));
        addCaption (captionPath, knobSpecs[i].caption,
                    juce::Rectangle<int> (part.getX() + 4, knobBox.getY() + 2, part.getWidth() - 8, 18).toFloat(), captionPoints,
                    juce::Justification::centredLeft, 0.95f);
        // Centres the 20-high knob in the space below the 18-unit caption.
        knobs[(size_t) i].setBounds (part.getX() + 8, knobBox.getY() + 20 + (knobBox.getHeight() - 24) / 2 - 10,
                                     juce::jmax (0, part.getWidth() - 16), 20);
    }
    captions.setPath (captionPath);
    boxes.setPath (boxPath);
    // shapeArea has just changed, so the curve is rebuilt at the new size.
    drawShape();
}
