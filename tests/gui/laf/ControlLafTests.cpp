/*
 * Tests the look-and-feel classes for knobs, sliders, value boxes, combo boxes, labels and the
 * scrollbar. Each test calls a drawing method, records the operations it produces, and checks the
 * visible ones by kind, colour and bounds. The helpers give every slider part its own colour, so a
 * part can be found by colour alone. countIn and colourNear allow for the small rounding that
 * alpha and brightness arithmetic leaves. Component properties such as "fade", "center", "biflag"
 * or "arrowsize" switch drawing modes, so tests set them between draws on the same component.
 */
#include "LafTestKit.h"

#include "gui/laf/VxCLAF_Knobs.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_Sliders.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"

#include <gtest/gtest.h>

using namespace laftest;
using Icon = VxIcons::Icon;

namespace
{
// Empty fixture: the tests in this file reuse the LafTest setup under their own suite name.
class ControlLaf : public LafTest
{
};

// Rotary start and end angles in radians, about 1.3π and 2.7π, so the track spans 1.4π and its
// midpoint, 2π, is twelve o'clock.
constexpr float trackStart = 4.08407f, trackEnd = 8.482301f;

// Builds a 0..1 rotary slider without a text box. Each colour id gets a distinct value, so the
// paths a look-and-feel draws from it can be told apart. The value is set without notification, so
// no listener runs.
std::unique_ptr<juce::Slider> makeKnob (int w, int h, const juce::String& name, double value = 0.5)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    s->setName (name);
    s->setRange (0.0, 1.0);
    s->setValue (value, juce::dontSendNotification);
    s->setSize (w, h);
    s->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc0c0c0));
    s->setColour (juce::Slider::trackColourId, juce::Colour (0xff3ea8fb));
    s->setColour (juce::Slider::thumbColourId, juce::Colour (0xff8a75fe));
    s->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff3f3f3f));
    s->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff707070));
    s->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff161616));
    return s;
}

// Attaches laf only around the single drawRotarySlider call and detaches it afterwards. The next
// helper call can then attach a different look-and-feel to the same slider. pos is the
// proportional position, 0..1 along the track.
RecordingContext drawRotary (juce::LookAndFeel& laf, juce::Slider& s, float pos)
{
    s.setLookAndFeel (&laf);
    auto rc = record ([&] (juce::Graphics& g) {
        laf.drawRotarySlider (g, 0, 0, s.getWidth(), s.getHeight(), pos, trackStart, trackEnd, s);
    });
    s.setLookAndFeel (nullptr);
    return rc;
}

// Like drawRotary, but sliderPos is a pixel coordinate. The min and max positions are passed as 0,
// and the style comes from the slider itself.
RecordingContext drawLinear (juce::LookAndFeel& laf, juce::Slider& s, float sliderPos)
{
    s.setLookAndFeel (&laf);
    auto rc = record ([&] (juce::Graphics& g) {
        laf.drawLinearSlider (g, 0, 0, s.getWidth(), s.getHeight(), sliderPos, 0.0f, 0.0f, s.getSliderStyle(), s);
    });
    s.setLookAndFeel (nullptr);
    return rc;
}

RecordingContext drawLabel (juce::LookAndFeel& laf, juce::Label& l)
{
    l.setLookAndFeel (&laf);
    auto rc = record ([&] (juce::Graphics& g) { laf.drawLabel (g, l); });
    l.setLookAndFeel (nullptr);
    return rc;
}

// Counts the ops, not just whether one exists, so tests can require a colour exactly n times. A
// distance of 2 lets derived colours such as withAlpha (0.5f) still match.
size_t countIn (const std::vector<Op>& ops, juce::Colour c)
{
    size_t n = 0;
    for (auto& op : ops)
        n += colourDistance (op.colour, c) <= 2 ? 1u : 0u;
    return n;
}
} // namespace

TEST_F (ControlLaf, FlatKnobLayoutArcsAndCaption)
{
    VxCLAF_FlatKnob laf;
    auto knob = makeKnob (60, 80, "Time");
    // Position 0.75 puts the value arc well past the start, so the arc is drawn and can be
    // counted.
    auto rc = drawRotary (laf, *knob, 0.75f);
    const auto paths = rc.visible (OpKind::path);
    // Track, inner disc, ring, pointer and value arc.
    EXPECT_EQ (countIn (paths, juce::Colour (0xff404040)), 2u); // track and disc
    EXPECT_EQ (countIn (paths, juce::Colour (0xffdddddd)), 1u);
    EXPECT_EQ (countIn (paths, juce::Colour (0xff101010)), 2u); // ring and pointer
    // Knob square of side 51.95 centred at (30, 29.64): the track's top edge at cy - r - s / 2.
    const auto track = findOp (paths, juce::Colour (0xff404040));
    ASSERT_TRUE (track);
    EXPECT_NEAR (track->bounds.getY(), 29.6352f - 25.9752f - 2.5975f, 0.05f);
    // Inner disc 0.6 of the side.
    EXPECT_NEAR (paths[1].bounds.getWidth(), 0.6f * 51.9504f, 0.05f);
    const auto glyphs = rc.visible (OpKind::glyph);
    // "Time" has four characters, so there are four glyphs.
    ASSERT_EQ (glyphs.size(), 4u);
    EXPECT_NEAR (glyphs[0].fontHeight, 0.65f * 22.752f, 0.01f);
    // The knob square ends at 29.6352 + 25.9752 = 55.61, so the caption lies wholly below it.
    EXPECT_GE (unionOf (glyphs).getY(), 56.7f);
    EXPECT_TRUE (colourNear (glyphs[0].colour, juce::Colour (0xffc0c0c0)));

    // "----" shows the track but no value arc, and a darker caption.
    knob->setName ("----");
    rc = drawRotary (laf, *knob, 0.75f);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xffdddddd)), 0u);
    EXPECT_TRUE (colourNear (rc.visible (OpKind::glyph)[0].colour, juce::Colour (0xffc0c0c0).darker (0.9f)));

    // Centred: two track arcs, and a dead zone either side of twelve o'clock.
    knob->setName ("Pan");
    // "center" switches to a centred knob whose value arc grows from twelve o'clock.
    knob->getProperties().set ("center", 1);
    // With the angles above, 0.55 maps to 0.07π ≈ 0.22 rad past twelve and 0.45 to 0.22 rad before
    // it, both inside the 0.2513 dead zone. 0.6 maps to 0.14π ≈ 0.44 rad and 0.2 to 0.42π before
    // twelve, so both draw an arc.
    for (auto [pos, arcs] : { std::pair<float, size_t> { 0.5f, 0u }, { 0.55f, 0u }, { 0.45f, 0u }, { 0.6f, 1u }, { 0.2f, 1u } })
    {
        rc = drawRotary (laf, *knob, pos);
        EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xffdddddd)), arcs) << pos;
        // A centred knob draws three paths in the track colour at every position, whatever the arc
        // does.
        EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xff404040)), 3u) << pos;
    }
    // Just past the dead zone the arc starts 0.2513 from twelve o'clock, not at the track's gap.
    rc = drawRotary (laf, *knob, 0.6f);
    const auto arc = findOp (rc.visible (OpKind::path), juce::Colour (0xffdddddd));
    ASSERT_TRUE (arc);
    // The arc's left bound is the centre x 30 plus r times sin 0.2513, less about half the stroke
    // width.
    EXPECT_NEAR (arc->bounds.getX(), 30.0f + 25.9752f * std::sin (0.25132743f) - 2.6f, 0.3f);

    // The disc lightens with the hover level; a zero-sized knob draws nothing visible.
    knob->getProperties().set ("fade", 0.5);
    rc = drawRotary (laf, *knob, 0.3f);
    // At "fade" 0.5 exactly one path, the disc, takes the caption colour at alpha 0.5.
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xffc0c0c0).withAlpha (0.5f)), 1u);
    auto empty = makeKnob (0, 0, "Zero");
    // A 0 by 0 knob must leave nothing visible, not just draw smaller.
    EXPECT_FALSE (drawRotary (laf, *empty, 0.5f).anyVisible());
}

TEST_F (ControlLaf, SendKnobAndTrackColouredKnob)
{
    VxCLAF_FlatKnob2 knob2;
    VxCLAF_FlatKnob3 knob3;
    auto knob = makeKnob (60, 80, "Send");
    knob->setTextValueSuffix (" dB");

    auto rc = drawRotary (knob2, *knob, 0.5f);
    // The dot is the part that reacts to "fade", so its width at rest is kept as the reference.
    auto dot = findOp (rc.visible (OpKind::path), juce::Colour (0xffd0d0d0));
    ASSERT_TRUE (dot);
    const float restDot = dot->bounds.getWidth();
    knob->getProperties().set ("fade", 1.0);
    rc = drawRotary (knob2, *knob, 0.5f);
    dot = findOp (rc.visible (OpKind::path), juce::Colour (0xffd0d0d0));
    ASSERT_TRUE (dot);
    // At "fade" 1.0 the dot is twice its resting width.
    EXPECT_NEAR (dot->bounds.getWidth(), 2.0f * restDot, 0.05f);
    // Caption at full alpha, the value text (with its suffix) at 0.7 of it, 0.34 of the knob square.
    const auto glyphs = rc.visible (OpKind::glyph);
    // "Send" gives four glyphs in the plain text colour.
    EXPECT_EQ (countIn (glyphs, juce::Colour (0xffc0c0c0)), 4u);
    // At least five, not an exact count, because the value text's digits depend on the slider's
    // formatting of 0.5 plus the " dB" suffix.
    EXPECT_GE (countIn (glyphs, juce::Colour (0xffc0c0c0).withAlpha (0.7f)), 5u);

    // Disabled: the dot disappears and the caption drops to alpha 0.4.
    knob->setEnabled (false);
    rc = drawRotary (knob2, *knob, 0.5f);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xffd0d0d0)), 0u);
    EXPECT_EQ (countIn (rc.visible (OpKind::glyph), juce::Colour (0xffc0c0c0).withAlpha (0.4f)), 4u);

    // A name of "--" marks an unused slot on the third knob: only the faint track is drawn.
    auto fx = makeKnob (60, 80, "--");
    rc = drawRotary (knob3, *fx, 0.7f);
    const auto paths = rc.visible (OpKind::path);
    EXPECT_EQ (paths.size(), 1u); // the track only: no disc, no arc
    EXPECT_TRUE (colourNear (paths[0].colour, juce::Colour (0xff3ea8fb).withAlpha (0.2f)));
    // With a real name the value arc appears, in the track colour brightened by 0.2.
    fx->setName ("Rate");
    rc = drawRotary (knob3, *fx, 0.7f);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xff3ea8fb).brighter (0.2f)), 1u);

    // Value labels: the main knob's dims when disabled, the third's vanishes.
    VxCLAF_FlatKnob knob1;
    juce::Label value ({}, "12.5");
    value.setSize (40, 16);
    value.setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
    value.setEnabled (false);
    // The four glyphs of "12.5" drop to alpha 0.3 when the label is disabled.
    EXPECT_EQ (countIn (drawLabel (knob1, value).visible (OpKind::glyph), juce::Colour (0xffc0c0c0).withAlpha (0.3f)), 4u);
    EXPECT_FALSE (drawLabel (knob3, value).anyVisible());
}

TEST_F (ControlLaf, ModulationKnobs)
{
    VxCLAF_ModKnob mod;
    auto knob = makeKnob (30, 30, "Mod");
    auto rc = drawRotary (mod, *knob, 0.5f);
    const auto target = rc.visible (OpKind::path);
    // The plain mod knob draws only its target icon, in the rotary outline colour, inset 1.95 on
    // each side of the 30 px square.
    ASSERT_EQ (target.size(), 1u);
    EXPECT_TRUE (colourNear (target[0].colour, juce::Colour (0xff707070)));
    EXPECT_TRUE (rectNear (target[0].bounds, iconIn (Icon::svgModTarget, { 1.95f, 1.95f, 26.1f, 26.1f })));

    // "indicator" adds one black path over the icon.
    knob->getProperties().set ("indicator", 1);
    rc = drawRotary (mod, *knob, 0.5f);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colours::black), 1u);
    EXPECT_EQ (rc.visible (OpKind::path).size(), 2u);

    VxCLAF_ModKnob2 depth;
    auto box = makeKnob (40, 20, "Mod");
    box->setRange (-1.0, 1.0);
    // The depth trace comes from the slider value, not from the fixed 0.5 position passed to the
    // draw. "polindex" picks unipolar (0) or bipolar (1). An absent trace returns an empty
    // rectangle so the zero case can be checked with isEmpty.
    auto trace = [&] (double value, int pol) {
        box->setValue (value, juce::dontSendNotification);
        box->getProperties().set ("polindex", pol);
        const auto ops = drawRotary (depth, *box, 0.5f).visible (OpKind::path);
        const auto t = findOp (ops, juce::Colour (0xff3ea8fb).brighter (0.05f).brighter (0.8f));
        return ! t ? juce::Rectangle<float>() : t->bounds;
    };
    // Depth 1 runs from the top centre round the right half; -1 round the left half.
    EXPECT_TRUE (rectNear (trace (1.0, 0), { 20.0f, -0.5f, 20.5f, 21.0f }, 0.05f));
    EXPECT_TRUE (rectNear (trace (-1.0, 0), { -0.5f, -0.5f, 20.5f, 21.0f }, 0.05f));
    // Bipolar -0.5: a quarter of the outline from the bottom centre, half of it to each side.
    EXPECT_TRUE (rectNear (trace (-0.5, 1), { 5.0f, 19.5f, 30.0f, 1.0f }, 0.05f));
    EXPECT_TRUE (trace (0.0, 0).isEmpty());

    box->setValue (0.3);
    // "modsrc" supplies the caption; "LFO1" gives four glyphs.
    box->getProperties().set ("modsrc", "LFO1");
    const auto caption = drawRotary (depth, *box, 0.5f).visible (OpKind::glyph);
    ASSERT_EQ (caption.size(), 4u);
    EXPECT_NEAR (caption[0].fontHeight, 0.88f * 16.0f, 0.01f);
    box->setEnabled (false);
    // A disabled depth box draws nothing unless "indicator" is set.
    EXPECT_FALSE (drawRotary (depth, *box, 0.5f).anyVisible());
    box->getProperties().set ("indicator", 1);
    EXPECT_TRUE (drawRotary (depth, *box, 0.5f).anyVisible());
}

TEST_F (ControlLaf, SizeBoxAndNumbox)
{
    VxCLAF_SizeBox size;
    auto box = makeKnob (40, 20, "Size");
    box->setRange (0.0, 3.0, 1.0);
    const juce::StringArray tokens { "16", "?2", ">", "x" };
    // The value indexes the tokens, so each value makes the box draw a different token.
    box->textFromValueFunction = [tokens] (double v) { return tokens[(int) v]; };
    box->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffeeeeee));

    auto show = [&] (double v) {
        box->setValue (v, juce::dontSendNotification);
        return drawRotary (size, *box, 0.0f);
    };
    // Value 0 shows "16" as two plain glyphs in the box text colour.
    auto rc = show (0);
    EXPECT_EQ (countIn (rc.visible (OpKind::glyph), juce::Colour (0xffeeeeee)), 2u);
    rc = show (1);
    const auto question = findOp (rc.visible (OpKind::path), juce::Colour (0xffeeeeee));
    ASSERT_TRUE (question);
    // "?2" draws the question icon in the left 0.7 of the 34 px wide inner area, inset 3.
    EXPECT_TRUE (rectNear (question->bounds, iconIn (Icon::svgQuestion, { 3, 3, 0.7f * 34.0f, 13.8f })));
    const auto digit = rc.visible (OpKind::glyph);
    ASSERT_EQ (digit.size(), 1u);
    EXPECT_TRUE (colourNear (digit[0].colour, juce::Colour (0xffc0c0c0)));
    // The digit after "?" is a separate glyph, placed towards the right and bottom, in a colour
    // other than the icon's.
    EXPECT_GE (digit[0].bounds.getX(), 18.0f);
    EXPECT_GE (digit[0].bounds.getY(), 9.0f);
    rc = show (2);
    const auto chevron = findOp (rc.visible (OpKind::path), juce::Colour (0xffeeeeee));
    ASSERT_TRUE (chevron);
    // The ">" token draws the svgLeft icon across the whole inner area.
    EXPECT_TRUE (rectNear (chevron->bounds, iconIn (Icon::svgLeft, { 3, 3, 34, 13.8f })));
    box->setEnabled (false);
    rc = show (0);
    EXPECT_TRUE (rc.visible (OpKind::glyph).empty());
    // Disabled: the token is hidden and only the brackets remain.
    EXPECT_EQ (rc.visible (OpKind::path).size(), 1u); // the brackets

    VxCLAF_Numbox num;
    auto value = makeKnob (60, 20, "Gain");
    const auto thumb = juce::Colour (0xff8a75fe);
    auto bars = [&] (double v) {
        value->setValue (v, juce::dontSendNotification);
        return drawRotary (num, *value, 0.0f).visible (OpKind::rect);
    };
    auto r = bars (0.25);
    ASSERT_TRUE (findOp (r, thumb));
    // 20 px high: inset 0.08 x 19 = 1.52, so the bar sits at 2.02 and is 15.96 high.
    EXPECT_TRUE (rectNear (findOp (r, thumb)->bounds, { 0.5f, 2.02f, 14.75f, 15.96f }));
    // "barflag" 0 hides the value bar entirely.
    value->getProperties().set ("barflag", 0);
    EXPECT_FALSE (findOp (bars (0.25), thumb));
    // "biflag" 1 makes the bar bipolar. At 0.5 there is no bar, only a 1 px centre line in the
    // outline colour at x 29.5.
    value->getProperties().set ("biflag", 1);
    r = bars (0.5);
    EXPECT_FALSE (findOp (r, thumb));
    ASSERT_TRUE (findOp (r, juce::Colour (0xff3f3f3f)));
    EXPECT_TRUE (rectNear (findOp (r, juce::Colour (0xff3f3f3f))->bounds, { 29.5f, 0, 1, 20 }));
    r = bars (0.25);
    // Below the middle, the bipolar bar grows leftwards from x 30.
    EXPECT_TRUE (rectNear (findOp (r, thumb)->bounds, { 30.0f - 14.75f, 2.02f, 14.75f, 15.96f }));

    // A low box keeps a fixed 1.5 inset.
    value->getProperties().set ("biflag", 0);
    value->getProperties().set ("barflag", 1);
    value->setSize (60, 12);
    r = bars (1.0);
    // Inset 1.5 on a 12 px box gives y 1.5 and height 12 - 3 = 9. Value 1.0 fills the full 59 px.
    EXPECT_TRUE (rectNear (findOp (r, thumb)->bounds, { 0.5f, 1.5f, 59.0f, 9.0f }));

    // A negative unipolar modulation bar never starts left of 0.5 nor outruns the value position.
    value->setSize (60, 20);
    // "mod1trkcolor" is the name VxProps::modTrackColour (1) builds, and it gives the modulation
    // bar its colour.
    value->getProperties().set ("Mod1", -1.0);
    value->getProperties().set ("mod1trkcolor", "ff00c000");
    r = bars (0.2);
    const auto mod = findOp (r, juce::Colour (0xff00c000).brighter (0.2f));
    ASSERT_TRUE (mod);
    // The value at 0.2 ends at 0.5 + 0.2 × 59 = 12.3. The bar going down by 1.0 is clamped to
    // start at 0.5, so it is 11.8 wide.
    EXPECT_TRUE (rectNear (mod->bounds, { 0.5f, 0.5f, 11.8f, 1.0f }));
}

TEST_F (ControlLaf, LinearSliders)
{
    VxCLAF_PanSlider pan;
    auto p = makeKnob (100, 20, "Pan");
    p->setSliderStyle (juce::Slider::LinearHorizontal);
    // The centre marker depends on the slider value, while the pixel position stays fixed at 50.
    auto marker = [&] (double v) {
        p->setValue (v, juce::dontSendNotification);
        const auto ops = drawLinear (pan, *p, 50.0f).visible (OpKind::path);
        const auto m = findOp (ops, juce::Colour (0xff909090));
        return ! m ? juce::Rectangle<float>() : m->bounds;
    };
    // Exactly centred fills the triangle; anything else only outlines it.
    EXPECT_TRUE (rectNear (marker (0.5), { 43.07f, 0.5f, 13.86f, 6.15f }));
    // Off-centre the triangle is stroked, not filled, so the stroke widens its bounds.
    EXPECT_GT (marker (0.5001).getWidth(), 13.86f + 0.5f);
    // The thumb stays within 7 and 93 percent.
    for (auto [pos, x] : { std::pair<float, float> { -20.0f, 6.93f }, { 200.0f, 92.07f }, { 40.0f, 40.0f } })
    {
        const auto ops = drawLinear (pan, *p, pos).visible (OpKind::path);
        const auto thumb = findOp (ops, juce::Colour (0xffc0c0c0));
        ASSERT_TRUE (thumb);
        EXPECT_NEAR (thumb->bounds.getCentreX(), x, 0.05f) << pos;
    }
    p->setEnabled (false);
    // Disabled: the thumb is dropped, leaving the marker and the track.
    EXPECT_EQ (drawLinear (pan, *p, 40.0f).visible (OpKind::path).size(), 2u); // marker and track

    VxCLAF_MixerSlider fader;
    auto f = makeKnob (30, 120, "Vol");
    f->setSliderStyle (juce::Slider::LinearVertical);
    f->getProperties().set ("fade", 1.0);
    auto rc = drawLinear (fader, *f, 60.0f);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xff707070)), 1u);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xffa0a0a0)), 1u);
    const auto thumb = findOp (rc.visible (OpKind::path), juce::Colour (0xffc8c8c8));
    ASSERT_TRUE (thumb);
    // The fader thumb is 23.2 by 11.9, centred horizontally at half the 30 px width and vertically
    // at the 60 px slider position.
    EXPECT_TRUE (rectNear (thumb->bounds, juce::Rectangle<float> (23.2f, 11.9f).withCentre ({ 15.0f, 60.0f })));
    f->setEnabled (false);
    rc = drawLinear (fader, *f, 60.0f);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xff707070)), 0u);
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xffa0a0a0)), 0u);
    // Disabled: both coloured track paths go, but the thumb stays.
    EXPECT_EQ (countIn (rc.visible (OpKind::path), juce::Colour (0xffc8c8c8)), 1u);

    VxCLAF_VerSlider ver;
    auto v = makeKnob (20, 100, "V");
    v->setSliderStyle (juce::Slider::LinearVertical);
    // The halo path is drawn but invisible at rest, so only two paths count.
    EXPECT_EQ (drawLinear (ver, *v, 50.0f).visible (OpKind::path).size(), 2u); // halo invisible at rest
    v->setEnabled (false);
    EXPECT_EQ (drawLinear (ver, *v, 50.0f).visible (OpKind::path).size(), 1u);
}

TEST_F (ControlLaf, StepBars)
{
    VxCLAF_MSlider bar;
    auto s = makeKnob (50, 100, "Step");
    s->setSliderStyle (juce::Slider::LinearBarVertical);
    const auto thumb = juce::Colour (0xff8a75fe);

    // No "bgc": the cell stays transparent.
    auto rc = drawLinear (bar, *s, 40.0f);
    EXPECT_TRUE (rc.visible (OpKind::rect).empty());
    // The bar runs from the position 40 down to the bottom, inset 0.25 on each side.
    EXPECT_TRUE (rectNear (findOp (rc.visible (OpKind::path), thumb)->bounds, { 0.25f, 40.0f, 49.5f, 60.0f }));

    // "bgc" holds the cell colour as hex text, as VxProps::setColour stores it.
    s->getProperties().set ("bgc", "ff2d2e2f");
    s->getProperties().set ("biflag", 1);
    s->setRange (-24.0, 24.0);
    s->setValue (0.0, juce::dontSendNotification);
    rc = drawLinear (bar, *s, 50.0f);
    EXPECT_TRUE (rectNear (findOp (rc.visible (OpKind::rect), juce::Colour (0xff2d2e2f))->bounds, { 0.25f, 0, 49.5f, 100 }));
    // A bipolar value of 0 on -24..24 draws as a 1 px rect centred on y 50.
    EXPECT_TRUE (rectNear (findOp (rc.visible (OpKind::rect), thumb)->bounds, { 0.25f, 49.5f, 49.5f, 1.0f }));
    s->getProperties().set ("bitype", 1);
    s->setValue (-24.0, juce::dontSendNotification);
    // "bitype" 1 at -24 fills from the middle, 50, down to the bottom, 100.
    rc = drawLinear (bar, *s, 100.0f);
    EXPECT_TRUE (rectNear (findOp (rc.visible (OpKind::path), thumb)->bounds, { 0.25f, 50.0f, 49.5f, 50.0f }));

    // The value text (a path: below the bar top in the background colour) shows only while the
    // pointer is over the step and it is being dragged.
    const auto textBelow = juce::Colour (0xff161616);
    // Looks for the value text at pixel position 60.
    auto valueShown = [&] { return findOp (drawLinear (bar, *s, 60.0f).visible (OpKind::path), textBelow).has_value(); };
    s->setValue (-8.0, juce::dontSendNotification);
    EXPECT_FALSE (valueShown());
    s->getProperties().set ("mouseover", 1);
    EXPECT_FALSE (valueShown());
    s->getProperties().set ("mousedown", 1);
    EXPECT_TRUE (valueShown());
    s->setEnabled (false);
    EXPECT_FALSE (valueShown());
    // The disabled step is still drawn, in another colour.
    EXPECT_TRUE (findOp (drawLinear (bar, *s, 100.0f).visible (OpKind::path), juce::Colour (0xff404142)));

    VxCLAF_MSlider2 hot;
    auto h = makeKnob (50, 100, "Step");
    h->setValue (0.8, juce::dontSendNotification);
    rc = drawLinear (hot, *h, 20.0f);
    EXPECT_TRUE (rectNear (findOp (rc.visible (OpKind::rect), thumb)->bounds, { 0.25f, 61.9939f, 49.5f, 38.0061f }));
    // The rect and the path split the 80 px from position 20 to the bottom, meeting at 61.9939.
    EXPECT_TRUE (rectNear (findOp (rc.visible (OpKind::path), juce::Colour (0xffea5550))->bounds, { 0.25f, 20.0f, 49.5f, 41.9939f }));
}

TEST_F (ControlLaf, ComboBoxes)
{
    VxCLAF_SmallMenu small;
    VxCLAF_FlatMenu flat;
    VxCLAF_FlatMenu2 flat2;
    VxCLAF_StepMenu step;
    juce::Label label;
    label.setSize (40, 20);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));

    // Draws the shared label with new text through the given look-and-feel.
    auto iconOps = [&] (juce::LookAndFeel& laf, const juce::String& text) {
        label.setText (text, juce::dontSendNotification);
        return drawLabel (laf, label);
    };
    // Small menu: tokens as icons, anything else nothing at all.
    auto rc = iconOps (small, "?1");
    ASSERT_EQ (rc.visible (OpKind::path).size(), 1u);
    // "?1" draws the question icon in the left 0.7 of the inner area, and its digit as one glyph.
    EXPECT_TRUE (rectNear (rc.visible (OpKind::path)[0].bounds, iconIn (Icon::svgQuestion, { 4.3f, 4.3f, 0.7f * 31.4f, 11.4f })));
    EXPECT_EQ (rc.visible (OpKind::glyph).size(), 1u);
    // The small menu hides "16" yet draws "Flat". The second flat menu hides "Flat" but draws the
    // "><2" token.
    EXPECT_FALSE (iconOps (small, "16").anyVisible());
    EXPECT_TRUE (iconOps (small, "Flat").anyVisible());
    EXPECT_FALSE (iconOps (flat2, "Flat").anyVisible());
    EXPECT_TRUE (iconOps (flat2, "><2").anyVisible());
    label.setEnabled (false);
    // Disabled labels vanish on these two menus.
    EXPECT_FALSE (iconOps (small, "?").anyVisible());
    EXPECT_FALSE (iconOps (flat2, "<").anyVisible());
    // Step menu: a disabled label still draws, at alpha 0.38.
    rc = iconOps (step, "Up");
    ASSERT_EQ (rc.visible (OpKind::path).size(), 1u);
    EXPECT_TRUE (colourNear (rc.visible (OpKind::path)[0].colour, juce::Colour (0xffeeeeee).withAlpha (0.38f)));
    label.setEnabled (true);

    // The arrow area and the label's place follow "arrowsize".
    juce::ComboBox box;
    box.setSize (100, 20);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff303132));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffeeeeee));
    // Draws with the button area left at zero, so the look-and-feel lays out the arrow from the
    // box's 100 by 20 size and properties.
    auto drawBox = [&] (juce::LookAndFeel& laf) {
        return record ([&] (juce::Graphics& g) { laf.drawComboBox (g, 100, 20, false, 0, 0, 0, 0, box); });
    };
    rc = drawBox (flat);
    const auto arrow = findOp (rc.visible (OpKind::path), juce::Colour (0xffeeeeee));
    ASSERT_TRUE (arrow);
    // The arrow sits in the right 10 px, 8 wide and 4.4 high, centred vertically.
    EXPECT_TRUE (rectNear (arrow->bounds, { 90.0f, 7.8f, 8.0f, 4.4f }));
    juce::Label text;
    flat.positionComboBoxText (box, text);
    // The text stops short of the arrow area.
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (1, 0, 93, 20));
    // "arrowsize" 0 removes the arrow, and the text takes the full width.
    box.getProperties().set ("arrowsize", 0);
    EXPECT_FALSE (findOp (drawBox (flat).visible (OpKind::path), juce::Colour (0xffeeeeee)));
    flat.positionComboBoxText (box, text);
    EXPECT_EQ (text.getWidth(), 100);
    box.setEnabled (false);
    box.getProperties().set ("arrowsize", 0.1);
    // A disabled step menu with a small arrow still draws the arrow at 0.4 of its alpha.
    EXPECT_TRUE (findOp (drawBox (step).visible (OpKind::path), juce::Colour (0xffeeeeee).withMultipliedAlpha (0.4f)));

    // Step menu text is 11 points whatever "fontsize" says.
    box.getProperties().set ("fontsize", 0.9);
    EXPECT_NEAR (step.getComboBoxFont (box).getHeightInPoints(), 11.0f, 0.01f);
    // The flat menu scales "fontsize" by the box height: 0.9 × 20 = 18.
    EXPECT_NEAR (flat.getComboBoxFont (box).getHeightInPoints(), 18.0f, 0.01f);
}

TEST_F (ControlLaf, LabelsAndScrollBar)
{
    VxCLAF_BoxLabel boxLabel;
    VxCLAF_VerticalLabel vertical;
    VxCLAF_VerticalLabel2 vertical2;
    VxCLAF_InfoSvgLabel info;
    VxCLAF_TooltipLabel tooltip;
    juce::Label label ({}, "Cutoff");
    label.setSize (120, 20);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff606060));

    // Box label: left-aligned whatever the label asks, dimmed when disabled.
    auto glyphs = drawLabel (boxLabel, label).visible (OpKind::glyph);
    ASSERT_EQ (glyphs.size(), 6u);
    EXPECT_LT (glyphs[0].bounds.getX(), 2.0f);
    EXPECT_NEAR (glyphs[0].fontHeight, 12.0f, 0.01f);
    label.setEnabled (false);
    EXPECT_TRUE (colourNear (drawLabel (boxLabel, label).visible (OpKind::glyph)[0].colour, juce::Colour (0xffc0c0c0).withAlpha (0.38f)));
    label.setEnabled (true);

    // Vertical labels read upwards: the text runs along the height.
    juce::Label side ({}, "SEND");
    side.setSize (16, 80);
    side.setJustificationType (juce::Justification::centred);
    side.setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
    side.setColour (juce::Label::backgroundColourId, juce::Colour (0xff606060));
    auto rc = drawLabel (vertical, side);
    // The vertical label draws its text as paths, so the size is taken from their union. It is
    // centred at half the 80 px height.
    const auto text = unionOf (rc.visible (OpKind::path));
    EXPECT_GT (text.getHeight(), 2.0f * text.getWidth());
    EXPECT_NEAR (text.getCentreY(), 40.0f, 1.0f);
    rc = drawLabel (vertical2, side);
    // The second vertical label fills two rects in the background colour.
    EXPECT_EQ (countIn (rc.visible (OpKind::rect), juce::Colour (0xff606060)), 2u);

    // Information sign at alpha 0.9; too small a label draws nothing.
    juce::Label sign;
    sign.setSize (20, 20);
    sign.setColour (juce::Label::textColourId, juce::Colour (0xffafafaf));
    rc = drawLabel (info, sign);
    ASSERT_EQ (rc.visible (OpKind::path).size(), 1u);
    // The sign's icon fills the label less a 1 px inset.
    EXPECT_TRUE (rectNear (rc.visible (OpKind::path)[0].bounds, iconIn (Icon::infoSvgData, { 1, 1, 18, 18 })));
    EXPECT_TRUE (colourNear (rc.visible (OpKind::path)[0].colour, juce::Colour (0xffafafaf).withAlpha (0.9f)));
    sign.setSize (2, 2);
    EXPECT_FALSE (drawLabel (info, sign).anyVisible());

    label.setEnabled (false);
    // The tooltip label still draws its text when disabled, at alpha 0.7.
    glyphs = drawLabel (tooltip, label).visible (OpKind::glyph);
    ASSERT_FALSE (glyphs.empty());
    EXPECT_TRUE (colourNear (glyphs[0].colour, juce::Colour (0xffc0c0c0).withAlpha (0.7f)));
    EXPECT_NEAR (glyphs[0].fontHeight, 0.93f * 19.0f, 0.01f);

    VxCLAF_Scrollbar scroll;
    juce::ScrollBar bar (false);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffaaaaaa));
    // Horizontal bar, thumb starting at 40 and 60 long, with no hover or press.
    rc = record ([&] (juce::Graphics& g) { scroll.drawScrollbar (g, bar, 0, 0, 200, 12, false, 40, 60, false, false); });
    const auto thumb = findOp (rc.visible (OpKind::path), juce::Colour (0xffaaaaaa));
    ASSERT_TRUE (thumb);
    // The thumb is inset 1 px on every side.
    EXPECT_TRUE (rectNear (thumb->bounds, { 41, 1, 58, 10 }));
    // A thumb only 2 px long draws nothing, even while hovered and pressed.
    rc = record ([&] (juce::Graphics& g) { scroll.drawScrollbar (g, bar, 0, 0, 200, 12, false, 40, 2, true, true); });
    EXPECT_FALSE (rc.anyVisible());
}
