/*
 * Paints the mixer fader, the pan slider, a vertical slider and two step-bar sliders, all drawn as
 * linear sliders from the sliderPos the framework supplies. The step-bar sliders share
 * drawStepBar, set up by StepBarStyle: one can draw bipolar values around the middle, the other
 * turns its top red for high values. Both show their value text only while the "mouseover" and
 * "mousedown" properties are set, clipped so the text changes colour where it crosses the bar.
 * Most colours are fixed constants here; the rest come from the slider's colour ids, and the
 * frames fade with the hover level.
 */
#include "VxCLAF_Sliders.h"

#include "VxLafDraw.h"

using namespace vxlaf;

namespace
{
constexpr juce::uint32 faderTrackColour = 0xff101010;
constexpr juce::uint32 faderValueColour = 0xff707070;
constexpr juce::uint32 faderThumbColour = 0xffc8c8c8;
constexpr juce::uint32 frameColour = 0xffa0a0a0;
constexpr juce::uint32 panMarkerColour = 0xff909090;
constexpr juce::uint32 panTrackColour = 0xff050505;
constexpr juce::uint32 disabledBarColour = 0xff404142;
constexpr juce::uint32 stepTextBoxColour = 0xffc0c0c0;
constexpr juce::uint32 hotBarColour = 0xffea5550;
// The second step bar turns red above this height from the value 0.668 on.
constexpr float hotLevelY = 61.9939f;
constexpr float hotValue = 0.668f;
constexpr float cellInset = 0.25f;

void strokeLine (juce::Graphics& g, float x1, float y1, float x2, float y2, float width, juce::Colour c)
{
    juce::Path line;
    line.startNewSubPath (x1, y1);
    line.lineTo (x2, y2);
    g.setColour (c);
    g.strokePath (line, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// readsBipolar lets the "biflag" property switch to bipolar drawing; hotTop turns on the red top
// at hotValue and above.
struct StepBarStyle
{
    bool readsBipolar;
    bool hotTop;
};

void drawStepBar (juce::Graphics& g, juce::Slider& s, float sliderPos, const StepBarStyle& style)
{
    const float L = cellInset;
    // The fill starts cellInset in from the left and is half a pixel narrower than the slider.
    const float W = juce::jmax ((float) s.getWidth() - 0.5f, 0.0f);
    const float H = (float) s.getHeight();
    const bool enabled = s.isEnabled();

    // The background comes from the "bgc" property and is fully transparent by default.
    g.setColour (VxProps::getColour (s, "bgc", "00000000"));
    g.fillRect (juce::Rectangle<float> (L, 0.0f, W, H));

    const bool bipolar = style.readsBipolar && VxProps::getFloat (s, "biflag", 0.0f) > 0.0f;
    const auto barColour = enabled ? s.findColour (juce::Slider::thumbColourId) : juce::Colour (disabledBarColour);
    g.setColour (barColour);

    if (! bipolar)
    {
        // In the hot case the part below hotLevelY stays a plain rectangle in bar colour, and the
        // part from the thumb down to hotLevelY is red.
        if (style.hotTop && s.getValue() >= hotValue)
        {
            g.fillRect (juce::Rectangle<float> (L, hotLevelY, W, H - hotLevelY));
            g.setColour (juce::Colour (hotBarColour));
            g.fillPath (roundedFace ({ L, sliderPos, W, hotLevelY - sliderPos }, 2.0f, true, true, false, false));
        }
        else
        {
            g.fillPath (roundedFace ({ L, sliderPos, W, H - sliderPos }, 2.0f, true, true, false, false));
        }
    }
    else
    {
        const double v = s.getValue();
        const float half = 0.5f * H;
        // Exactly zero draws a 1-pixel line across the middle.
        if (v == 0.0)
        {
            g.fillRect (juce::Rectangle<float> (L, half - 0.5f, W, 1.0f));
        }
        else if (v > 0.0)
        {
            // Positive values fill from the thumb down to the middle: H 100 and sliderPos 20 give
            // 80 - 50 = 30, ending at 50; a thumb below the middle gives height 0.
            g.fillPath (roundedFace ({ L, sliderPos, W, (H - sliderPos) - juce::jmin (half, H - sliderPos) }, 2.0f, true, true, false, false));
        }
        else
        {
            const int type = VxProps::getInt (s, "bitype", 0);
            // Negative values grow down from the middle with |v| scaled by "bitype": 1 divides by
            // 24 and 2 by 100, so v -12 with type 1 or v -50 with type 2 fills half of the lower
            // half; any other type uses v unscaled.
            const float k = type == 1 ? 1.0f / 24.0f : (type == 2 ? 0.01f : 1.0f);
            g.fillPath (roundedFace ({ L, half, W, half * (float) std::abs (v) * k }, 2.0f, false, false, true, true));
        }
    }

    // The value text appears only while enabled and both properties equal 1.
    if (! enabled || VxProps::getInt (s, "mouseover", 0) != 1 || VxProps::getInt (s, "mousedown", 0) != 1)
        return;

    // Bipolar and hot bars keep 18 pixels clear on the right and use a larger font with less
    // squeeze allowed than the plain bar's 4 pixels.
    const bool wide = bipolar || style.hotTop;
    auto box = juce::Rectangle<float> (L, 0.0f, W, H);
    box.removeFromTop (juce::jmin (2.0f, box.getHeight()));
    box.removeFromLeft (juce::jmin (5.0f, box.getWidth()));
    box.removeFromRight (juce::jmin (wide ? 18.0f : 4.0f, box.getWidth()));
    box.setHeight (juce::jmin (box.getHeight(), 22.0f));

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font ("Regular", 10.0f, juce::Font::plain).withPointHeight (wide ? 18.0f : 17.0f),
                          s.getTextFromValue (s.getValue()), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                          juce::Justification::centredLeft, 1, wide ? 0.8f : 0.05f);
    juce::Path text;
    glyphs.createPath (text);

    {
        // First pass: the part of the text over the bar, below the thumb, is filled in the
        // background colour so it stays readable against the bar.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (juce::Rectangle<float> (L, sliderPos, W, juce::jmax (H - sliderPos, 0.0f)).toNearestInt());
        g.setColour (s.findColour (juce::Slider::backgroundColourId));
        g.fillPath (text);
    }
    // Second pass: the part of the text above the thumb uses the bar colour, and the clips of the
    // two passes meet at sliderPos.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (juce::Rectangle<float> (L, 0.0f, W, juce::jmax (sliderPos, 0.0f)).toNearestInt());
    g.setColour (barColour);
    g.fillPath (text);
}

juce::Label* stepTextBox (juce::LookAndFeel_V4& laf, juce::Slider& s)
{
    // Starts from LookAndFeel_V4's own text box, skipping any override in the calling class, then
    // sets a bold font whose point height is 99% of the slider height.
    auto* label = laf.LookAndFeel_V4::createSliderTextBox (s);
    label->setFont (juce::Font ("Medium", 10.0f, juce::Font::bold).withPointHeight (0.99f * (float) s.getHeight()));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (stepTextBoxColour));
    return label;
}
} // namespace

void VxCLAF_MixerSlider::drawLinearSlider (juce::Graphics& g, int xi, int yi, int width, int height, float sliderPos,
                                           float, float, juce::Slider::SliderStyle, juce::Slider& s)
{
    const bool enabled = s.isEnabled();
    const float x = (float) xi, y = (float) yi, w = (float) width, h = (float) height;
    const float bw = juce::jmax ((float) s.getWidth() - 1.0f, 0.0f), bh = juce::jmax ((float) s.getHeight() - 1.0f, 0.0f);
    // Track thickness is 13% of the width clamped to 2..12: width 40 gives 5.2 and width 10 gives
    // 2.
    const float t = juce::jmin (12.0f, juce::jmax (2.0f, 0.13f * w));
    const float cx = x + 0.5f * w, bottom = y + h;

    strokeLine (g, cx, bottom, cx, y, t, juce::Colour (faderTrackColour));
    // Horizontal sliders put the thumb on the middle line at sliderPos; the value line always
    // starts at the bottom centre.
    const auto thumb = s.isVertical() ? juce::Point<float> (cx, sliderPos) : juce::Point<float> (sliderPos, y + 0.5f * h);
    if (enabled)
        strokeLine (g, cx, bottom, thumb.x, thumb.y, juce::jmax (t - 2.0f, 1.0f), juce::Colour (faderValueColour));

    // The thumb is 80% of the slider width and 10% of its height: a slider 200 pixels high gives a
    // 20-pixel thumb with shadow radius 6 and offset 8.
    const float tw = juce::jmax (0.0f, 0.8f * bw), th = juce::jmax (0.0f, 0.1f * bh);
    juce::Path thumbPath;
    thumbPath.addRoundedRectangle (juce::Rectangle<float> (tw, th).withCentre (thumb), 2.0f);
    shadow = std::make_unique<juce::DropShadow> (juce::Colours::black, juce::jmax (1, (int) (0.3f * th)),
                                                 juce::Point<int> (0, (int) (0.4f * th)));
    shadow->drawForPath (g, thumbPath);
    g.setColour (juce::Colour (faderThumbColour));
    g.fillPath (thumbPath);

    if (enabled)
    {
        // The frame path is copied, then scaled to the slider bounds, and fades in with the hover
        // level clamped to 0..1.
        auto frame = frames.getSliderFramePath();
        frame.scaleToFit (0.5f, 0.5f, bw, bh, false);
        g.setColour (juce::Colour (frameColour).withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (s))));
        g.strokePath (frame, juce::PathStrokeType (1.2f));
    }
}

juce::Label* VxCLAF_MixerSlider::createSliderTextBox (juce::Slider& s)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (s);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (frameColour));
    return label;
}

VxCLAF_PanSlider::VxCLAF_PanSlider()
{
    // Each of the four rows describes one corner for brackets; the frame is scaled to the slider
    // at draw time, so only the proportions count.
    static const float corners[4][6] = { { 0, 5, 0, 0, 18, 0 }, { 0, 15, 0, 20, 18, 20 }, { 200, 5, 200, 0, 182, 0 }, { 200, 15, 200, 20, 182, 20 } };
    frame = vxlaf::brackets (corners);
}

void VxCLAF_PanSlider::drawLinearSlider (juce::Graphics& g, int xi, int yi, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& s)
{
    const bool hover = s.isMouseOverOrDragging();
    const float x = (float) xi, y = (float) yi, w = (float) width, h = (float) height;
    const float W = juce::jmax ((float) s.getWidth() - 1.0f, 0.0f), H = juce::jmax ((float) s.getHeight() - 1.0f, 0.0f);
    const float cy = y + 0.5f * h;
    const float t = juce::jmax (2.0f, 0.13f * h);

    juce::Path marker;
    const float mid = 0.5f + W / 2.0f;
    // The centre marker is a triangle hanging from the top middle, 14% of the width wide.
    marker.addTriangle (mid - 0.07f * W, 0.5f, mid + 0.07f * W, 0.5f, mid, 0.35f * H);
    g.setColour (juce::Colour (panMarkerColour));
    // The marker is filled only at exactly 0.5 and outlined everywhere else.
    if (s.getValue() == 0.5)
        g.fillPath (marker);
    else
        g.strokePath (marker, juce::PathStrokeType (1.0f));

    strokeLine (g, x, cy, x + w, cy, t, juce::Colour (panTrackColour));

    if (! s.isEnabled())
        return;
    // The thumb centre stays within 7%..93% of the width: W 200 with sliderPos 5 draws at 14, and
    // with 195 at 186.
    const float thumbX = sliderPos < 0.07f * W ? 0.07f * W : juce::jmin (0.93f * W, sliderPos);
    // The thumb diameter is 45% of the track height.
    const float d = 0.45f * h;
    g.setColour (hover ? juce::Colours::white : juce::Colour (0xffc0c0c0));
    g.fillEllipse (thumbX - d / 2.0f, cy - d / 2.0f, d, d);

    auto f = frame;
    f.scaleToFit (0.5f, 0.5f, W, H, false);
    g.setColour (juce::Colour (frameColour).withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (s))));
    g.strokePath (f, juce::PathStrokeType (1.0f));
}

void VxCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int xi, int yi, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& s)
{
    const float cx = (float) xi + 0.5f * (float) width, bottom = (float) (yi + height);
    // The full track uses the outline colour id and the part from the bottom to the thumb the
    // track colour, both 8 wide with round caps.
    strokeLine (g, cx, bottom, cx, (float) yi, 8.0f, s.findColour (juce::Slider::rotarySliderOutlineColourId));
    if (! s.isEnabled())
        return;
    strokeLine (g, cx, bottom, cx, sliderPos, 8.0f, s.findColour (juce::Slider::trackColourId));

    // A 16-pixel halo centred on the thumb fades in with hover.
    const float fade = juce::jlimit (0.0f, 1.0f, hoverLevel (s));
    const juce::Rectangle<float> halo (cx - 8.0f, sliderPos - 8.0f, 16.0f, 16.0f);
    g.setColour (s.findColour (juce::Slider::thumbColourId).brighter (0.3f).withAlpha (0.4f * fade));
    g.fillEllipse (halo);
    g.setColour (s.findColour (juce::Slider::backgroundColourId).withAlpha (fade));
    g.drawEllipse (halo, 0.5f);
}

void VxCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                       juce::Slider::SliderStyle, juce::Slider& s)
{
    // This variant can read "biflag" for bipolar drawing but never turns red.
    drawStepBar (g, s, sliderPos, { true, false });
}

juce::Label* VxCLAF_MSlider::createSliderTextBox (juce::Slider& s)
{
    return stepTextBox (*this, s);
}

void VxCLAF_MSlider2::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                        juce::Slider::SliderStyle, juce::Slider& s)
{
    // This variant never reads bipolar but turns red at its top from hotValue on.
    drawStepBar (g, s, sliderPos, { false, true });
}

juce::Label* VxCLAF_MSlider2::createSliderTextBox (juce::Slider& s)
{
    return stepTextBox (*this, s);
}
