/*
 * Checks the button look-and-feels by recording what each one draws instead of comparing whole
 * images. runCases takes rows of a label, a look-and-feel, a button size, text, state, a
 * mouse-over flag, the drawing operations expected with their bounds and colours, and the
 * operation kinds that must not appear. Bounds are mostly the button box inset by half a pixel, or
 * an icon fitted with iconIn into a smaller box, so each row pins both a layout rule and the
 * colour chosen for a state. Where a rule depends on corner rounding, the button is painted and
 * single pixel alphas are read instead.
 */
#include "LafTestKit.h"

#include "gui/laf/VxCLAF_DirButtons.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_RsButtons.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxCLAF_TabButtons.h"
#include "gui/laf/VxCLAF_ToolbarButtons.h"
#include "gui/laf/VxCLAF_TrackButtons.h"
#include "gui/laf/VxCLAF_WaveButtons.h"

#include <gtest/gtest.h>

using namespace laftest;
using Icon = VxIcons::Icon;

namespace
{
class ButtonLaf : public LafTest
{
};

// Returns the height of the first visible text glyph the look-and-feel draws for b, or 0 when it
// draws none. A missing label then fails the caller's EXPECT_NEAR rather than indexing an empty
// list.
float firstGlyphHeight (juce::LookAndFeel& laf, juce::TextButton& b)
{
    const auto glyphs = drawButton (laf, b).visible (OpKind::glyph);
    return glyphs.empty() ? 0.0f : glyphs[0].fontHeight;
}
} // namespace

TEST_F (ButtonLaf, FlatButtonVariants)
{
    VxCLAF_FlatButton2 flat2;
    VxCLAF_FlatButton3 flat3;
    VxCLAF_FlatButton4 flat4;
    VxCLAF_FlatButton5 flat5;
    // The 60 by 20 button box inset by half a pixel, the bounds of each full face in the rows
    // below.
    const juce::Rectangle<float> B (0.5f, 0.5f, 59.0f, 19.0f);
    // Text versus icon is chosen by exact case (Close against close). The close cross fills the
    // middle three fifths of the 19 px inner height, from 0.5 + 0.2 × 19 = 4.3 and spanning 0.6 ×
    // 19 = 11.4. The hover veil and outline are white, with alpha scaled from the fade property.
    runCases ({
        { "flat 2: a disabled toggled button shows the off face alone", &flat2, 60, 20, "Reset", all (toggled, disabled), false,
          { { OpKind::path, B, offFace } }, { OpKind::glyph } },
        { "flat 2: Close with a capital is text with the outline", &flat2, 60, 20, "Close", {}, false,
          { { OpKind::path, B, offFace }, { OpKind::path, {}, onFace }, { OpKind::glyph, {}, offText } }, {} },
        { "flat 2: close is the cross in the middle three fifths", &flat2, 60, 20, "close", {}, false,
          { { OpKind::path, iconIn (Icon::svgClose, { 0.5f, 4.3f, 59.0f, 11.4f }), offText } }, { OpKind::glyph } },
        { "flat 3: hover level 0 draws no face, only the content", &flat3, 60, 20, "pwr", {}, false,
          { { OpKind::path, iconIn (Icon::svgPwr, { 1.5f, 1.83f, 57.0f, 16.34f }), offText } }, {} },
        { "flat 3: the veil is white at 0.3 of the hover level", &flat3, 60, 20, "MENU", prop ("fade", 1.0), false,
          { { OpKind::path, B, juce::Colours::white.withAlpha (0.3f) }, { OpKind::glyph, {}, offText } }, {} },
        { "flat 4: disabled at hover level 0 shows nothing", &flat4, 60, 20, "Volume", all (toggled, disabled), false, {},
          { OpKind::path, OpKind::glyph, OpKind::rect } },
        { "flat 4: on fills the on face over the hover outline", &flat4, 60, 20, "Volume", all (toggled, prop ("fade", 1.0)), false,
          { { OpKind::path, B, onFace }, { OpKind::path, {}, juce::Colours::white.withAlpha (0.6f) }, { OpKind::glyph, {}, onText } }, {} },
        { "flat 5: arrows are characters", &flat5, 60, 20, "<", {}, false, { { OpKind::glyph, {}, offText } }, {} },
        { "flat 5: pressing turns it on", &flat5, 60, 20, "Opt", pressed, false, { { OpKind::path, B, onFace }, { OpKind::glyph, {}, onText } }, {} },
    });

    // ">" is "<" mirrored about the box width, then scaled by 0.6 about the centre.
    auto left = makeButton (40, 20, "<"), right = makeButton (40, 20, ">");
    // Each arrow draws its face and then the chevron, so index 1 is the chevron.
    const auto l = drawButton (flat2, *left).visible (OpKind::path), r = drawButton (flat2, *right).visible (OpKind::path);
    ASSERT_EQ (l.size(), 2u);
    ASSERT_EQ (r.size(), 2u);
    // The left chevron fitted to the 40 by 20 box inset by half a pixel, then shrunk to 0.6 about
    // its own centre.
    const auto chevron = fittedIcon (Icon::svgArrowLeft, { 0.5f, 0.5f, 39.0f, 19.0f }).getBounds();
    EXPECT_TRUE (rectNear (l[1].bounds, chevron.withSizeKeepingCentre (0.6f * chevron.getWidth(), 0.6f * chevron.getHeight())));
    // Mirrored to x -> 39 - x puts its centre at 19, then scaled about 20.
    EXPECT_NEAR (r[1].bounds.getCentreX(), 19.4f, 0.05f);

    // textpos: 1 insets left-aligned text, 2 aligns left without the inset, 0 centres.
    for (auto [pos, minX, maxX] : { std::tuple<int, float, float> { 1, 3.5f, 4.6f }, { 2, 0.5f, 1.6f }, { 0, 10.0f, 60.0f } })
    {
        // A 120 px wide button leaves room for centred text to start well right of the inset, so
        // the three textpos values fall into separate ranges.
        auto b = makeButton (120, 20, "Wide");
        b->getProperties().set ("textpos", pos);
        const auto glyphs = drawButton (flat4, *b).visible (OpKind::glyph);
        ASSERT_FALSE (glyphs.empty());
        EXPECT_GE (unionOf (glyphs).getX(), minX) << pos;
        EXPECT_LE (unionOf (glyphs).getX(), maxX) << pos;
    }

    // "corner" as a number or its text gives the same face; text that is no number squares it.
    auto corner = [&] (juce::var v) {
        // Paints a 40 by 20 button with the given corner value and returns the alpha at (1, 1),
        // just inside the top-left corner. It is low where the corner is rounded and high where
        // the face reaches it. The look-and-feel is detached again afterwards.
        auto b = makeButton (40, 20);
        b->getProperties().set ("corner", v);
        b->setLookAndFeel (&flat2);
        const auto img = paint (*b);
        b->setLookAndFeel (nullptr);
        return img.getPixelAt (1, 1).getAlpha();
    };
    EXPECT_EQ (corner (6), corner ("6"));
    EXPECT_LT (corner (6), 100);
    EXPECT_GT (corner ("six"), 200);
}

TEST_F (ButtonLaf, ToggleTabAndCloseButtons)
{
    VxCLAF_ToggleButton toggle;
    VxCLAF_TabButton tab;
    VxCLAF_TabSelButton tabSel;
    VxCLAF_CloseButton close;
    VxCLAF_CloseButton2 close2;
    const juce::Rectangle<float> B (0.5f, 0.5f, 39.0f, 19.0f);
    // The switch scales its icon about the box centre. Tab selector text 0 becomes the grid icon
    // in a box 3 px in on each side (40 - 6 = 34 by 25 - 6 = 19), while 00 stays text. The close
    // cross is a 0.9 × 18.62 square inside a box 0.69 px in from every edge.
    runCases ({
        { "switch on: the on icon in the on text, on the off face", &toggle, 40, 20, "x", toggled, false,
          { { OpKind::path, B, offFace }, { OpKind::path, iconIn (Icon::svgTglOn, B), onText } }, { OpKind::glyph } },
        { "switch scale 0.5 halves the icon about the box centre", &toggle, 40, 20, "", prop ("scale", 0.5), false,
          { { OpKind::path, iconIn (Icon::svgTglOf, B).withSizeKeepingCentre (0.5f * iconIn (Icon::svgTglOf, B).getWidth(),
                                                                               0.5f * iconIn (Icon::svgTglOf, B).getHeight()), offText } }, {} },
        { "tab label brightened by the off face's brightness; toggled but disabled stays off", &tab, 80, 20, "LFO",
          all (toggled, disabled), false, { { OpKind::glyph, {}, offText.brighter (offFace.getBrightness()) } }, { OpKind::path } },
        { "tab selector 0 shows the grid", &tabSel, 40, 25, "0", {}, false,
          { { OpKind::path, iconIn (Icon::svgGrid, { 3, 3, 34, 19 }), offText } }, { OpKind::glyph } },
        { "tab selector 00 is text", &tabSel, 40, 25, "00", {}, false, { { OpKind::glyph, {}, offText } }, {} },
        { "a disabled tab selector keeps its face, no label", &tabSel, 40, 25, "3", disabled, false,
          { { OpKind::path, {}, offFace } }, { OpKind::glyph } },
        { "highlighted tab selector off face brightened by 0.08", &tabSel, 40, 25, "3", {}, true,
          { { OpKind::path, {}, offFace.brighter (0.08f) } }, {} },
        { "close: no face whatever the corner and svgname, the cross scaled 0.9", &close, 40, 20, "x",
          all (prop ("corner", 8), prop ("svgname", "dice")), false,
          { { OpKind::path, iconIn (Icon::svgClose, { 0.69f, 0.69f, 38.62f, 18.62f }).withSizeKeepingCentre (0.9f * 18.62f, 0.9f * 18.62f), offText } },
          {} },
        { "close under the mouse brightens the off text by 0.6", &close, 40, 20, "", {}, true,
          { { OpKind::path, {}, offText.brighter (0.6f) } }, {} },
        { "pressed close uses the on text, unbrightened", &close, 40, 20, "", pressed, true, { { OpKind::path, {}, onText } }, {} },
        { "close 2 disabled and toggled: off face and no cross", &close2, 40, 20, "Close", all (toggled, disabled), false,
          { { OpKind::path, B, offFace } }, {} },
        { "close 2 cross in the middle three fifths", &close2, 40, 20, "Close", {}, false,
          { { OpKind::path, iconIn (Icon::svgClose, { 0.5f, 4.3f, 39.0f, 11.4f }), offText } }, { OpKind::glyph } },
    });

    // The close button draws only the cross: its face colours play no part.
    auto b = makeButton (40, 20);
    // A plain close button yields one path, the cross. A disabled close 2 also yields one path,
    // its face, since the disabled state hides the cross.
    EXPECT_EQ (drawButton (close, *b).visible (OpKind::path).size(), 1u);
    auto c2 = makeButton (40, 20, "Close");
    c2->setEnabled (false);
    EXPECT_EQ (drawButton (close2, *c2).visible (OpKind::path).size(), 1u);

    // Tab selector label inset: 0 up to 12 px, 1 from 13, 2 at 25.
    for (auto [h, d] : { std::pair<int, int> { 12, 0 }, { 13, 1 }, { 25, 2 } })
    {
        auto t = makeButton (40, h, "2");
        EXPECT_NEAR (firstGlyphHeight (tabSel, *t), 0.65f * (float) (h - 2 * d), 0.01f) << h;
    }
}

TEST_F (ButtonLaf, StepCells)
{
    VxCLAF_StepButton step;
    VxCLAF_StepButton2 step2;
    VxCLAF_StpButton stp;
    VxCLAF_StepPrmButton prm;
    VxCLAF_RvrsButton rvrs;
    // B is the 30 by 40 cell box. A is the icon box, 4.89 px in from top and bottom but only 0.89
    // px from the sides.
    const juce::Rectangle<float> B (0.5f, 0.5f, 29.0f, 39.0f);
    const juce::Rectangle<float> A (0.89f, 4.89f, 28.22f, 30.22f);
    // svgname picks the lock icon only in lower case, closed or open by the toggle state. Fade 1
    // brightens the on face by 0.5. Disabled cells fade the face to alpha 0.38 when off and 0.3
    // when on. The step control's bar icon sits in a box 30 - 1.58 = 28.42 square, scaled to 0.71.
    runCases ({
        { "lock on: closed lock in the on text", &step, 30, 40, "", all (prop ("svgname", "lock"), toggled), false,
          { { OpKind::path, B, onFace }, { OpKind::path, iconIn (Icon::svgLockClose, A), onText } }, {} },
        { "lock off: open lock in the off text darkened", &step, 30, 40, "", prop ("svgname", "lock"), false,
          { { OpKind::path, B, offFace }, { OpKind::path, iconIn (Icon::svgLockOpen, A), offText.darker (0.1f) } }, {} },
        { "Lock with a capital shows the face only", &step, 30, 40, "", prop ("svgname", "Lock"), false, { { OpKind::path, B, offFace } }, {} },
        { "hover 1 brightens the on face by 0.5", &step, 30, 40, "", all (toggled, prop ("fade", 1.0)), false,
          { { OpKind::path, B, onFace.brighter (0.5f) } }, {} },
        { "disabled off cell: alpha 0.38, no icon", &step, 30, 40, "", all (disabled, prop ("svgname", "onoff")), false,
          { { OpKind::path, B, offFace.withAlpha (0.38f) } }, {} },
        { "disabled on cell: on face at alpha 0.3", &step, 30, 40, "", all (disabled, toggled), false,
          { { OpKind::path, B, onFace.withAlpha (0.3f) } }, {} },
        { "slice-lane switch shows ON in the on text", &step2, 40, 20, "anything", toggled, false,
          { { OpKind::path, { 0, 1, 40, 18.5f }, onFace }, { OpKind::glyph, {}, onText } }, {} },
        { "disabled slice-lane switch at alpha 0.35", &step2, 40, 20, "x", disabled, false,
          { { OpKind::path, {}, offFace.withAlpha (0.35f) }, { OpKind::glyph, {}, offText.withAlpha (0.35f) } }, {} },
        { "step control: bar icon at 71 percent; on but disabled in the off text", &stp, 30, 30, "stp", all (toggled, disabled), false,
          { { OpKind::path, iconIn (Icon::svgBar, { 0.79f, 0.79f, 28.42f, 28.42f }).withSizeKeepingCentre (0.71f * 28.42f, 0.71f * 28.42f), offText } },
          {} },
        { "step parameter: disabled and toggled shows the off face, no text", &prm, 60, 20, "Pan", all (toggled, disabled), false,
          { { OpKind::path, {}, offFace } }, { OpKind::glyph } },
        { "step parameter: the outline colour from outlinecolor", &prm, 60, 20, "Pan", prop ("outlinecolor", "ff404040"), false,
          { { OpKind::path, {}, juce::Colour (0xff404040) }, { OpKind::glyph, {}, offText } }, {} },
        { "step parameter: svg 1 with other text shows no content", &prm, 60, 20, "Pan", prop ("svg", 1), false, {}, { OpKind::glyph } },
        { "reverse toggle disabled and on: off face, no icon", &rvrs, 20, 20, "rvrs", all (toggled, disabled), false,
          { { OpKind::path, { 0.5f, 0.5f, 19, 19 }, offFace } }, {} },
        { "reverse toggle: back arrow in the box less 3", &rvrs, 20, 20, "rvrs", toggled, false,
          { { OpKind::path, iconIn (Icon::svgBack, { 3.5f, 3.5f, 13, 13 }), onText } }, {} },
    });

    // ON and OFF by state, never the button's own text.
    auto sw = makeButton (40, 20, "Whatever");
    // The slice-lane switch writes OFF as three glyphs and ON as two, whatever the button's own
    // text.
    EXPECT_EQ (drawButton (step2, *sw).visible (OpKind::glyph).size(), 3u);
    sw->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (drawButton (step2, *sw).visible (OpKind::glyph).size(), 2u);

    // Step-parameter faces connected on top and bottom are square; without outlinecolor no outline shows.
    auto p = makeButton (60, 20, "Pan");
    // Connected top and bottom edges square the corners even with cornerfactor 6, so the pixel at
    // (1, 1) stays nearly opaque.
    p->setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    p->getProperties().set ("cornerfactor", 6);
    p->setLookAndFeel (&prm);
    const auto img = paint (*p);
    p->setLookAndFeel (nullptr);
    EXPECT_GT (img.getPixelAt (1, 1).getAlpha(), 200);
    p->getProperties().remove ("cornerfactor");
    // With neither cornerfactor nor outlinecolor set, only the face path remains.
    const auto faces = drawButton (prm, *p).visible (OpKind::path);
    EXPECT_EQ (faces.size(), 1u);
}

TEST_F (ButtonLaf, TrackMixerAndSlotButtons)
{
    VxCLAF_MixerTrkButton mixer;
    VxCLAF_MonoPolyButton monoPoly;
    VxCLAF_TrkEditButton trkEdit;
    VxCLAF_TrkEditButton2 trkEdit2;
    VxCLAF_SlicerUnitSelButton slot;
    // Mono/poly splits a 60 px button at x 30 into halves 29.5 wide; toggled lights the left half,
    // and each label takes the other half's face colour darkened by 0.3. The slot icon box is the
    // 24 by 20 button less 2.8 px on each side, 18.4 by 14.4.
    runCases ({
        { "mixer button pressed: on face and on text", &mixer, 30, 20, "M", pressed, false,
          { { OpKind::path, {}, onFace }, { OpKind::glyph, {}, onText } }, {} },
        { "mixer button toggled and disabled: on face, off text", &mixer, 30, 20, "S", all (toggled, disabled), false,
          { { OpKind::path, {}, onFace }, { OpKind::glyph, {}, offText } }, {} },
        { "mixer button off under the mouse: off face brightened by 0.1", &mixer, 30, 20, "S", {}, true,
          { { OpKind::path, {}, offFace.brighter (0.1f) } }, {} },
        { "mono/poly toggled: Mono half lit, labels in the other half's colour darkened", &monoPoly, 60, 20, "", toggled, false,
          { { OpKind::path, { 0.5f, 1.5f, 29.5f, 18.0f }, onFace }, { OpKind::path, { 30.0f, 1.5f, 29.5f, 18.0f }, offFace },
            { OpKind::glyph, {}, offFace.darker (0.3f) }, { OpKind::glyph, {}, onFace.darker (0.3f) } }, {} },
        { "mono/poly ignores pressing and disabling", &monoPoly, 60, 20, "", all (pressed, disabled), true,
          { { OpKind::path, { 0.5f, 1.5f, 29.5f, 18.0f }, offFace }, { OpKind::path, { 30.0f, 1.5f, 29.5f, 18.0f }, onFace } }, {} },
        { "track edit on but disabled: content in the off text", &trkEdit, 40, 30, "A", all (toggled, disabled), false,
          { { OpKind::glyph, {}, offText } }, {} },
        { "track edit 2: pencil at 80 percent of the inner box", &trkEdit2, 40, 30, "", {}, false,
          { { OpKind::path, iconIn (Icon::svgEdit, { 0.79f, 0.79f, 38.42f, 28.42f }).withSizeKeepingCentre (0.8f * 28.42f, 0.8f * 28.42f), offText } },
          { OpKind::glyph } },
        { "slot 1 loaded and selected: unit icon in 0xff101010", &slot, 24, 20, "1", toggled, false,
          { { OpKind::path, iconIn (Icon::svgUnit, { 2.8f, 2.8f, 18.4f, 14.4f }), juce::Colour (0xff101010) } }, {} },
        { "slot empty: the rule in the on face at alpha 0.6", &slot, 24, 20, "10", {}, false,
          { { OpKind::path, iconIn (Icon::svgRule, { 2.8f, 2.8f, 18.4f, 14.4f }), onFace.withAlpha (0.6f) } }, {} },
    });

    auto mp = makeButton (60, 20);
    // The expected mono/poly label height for a 60 by 20 button.
    EXPECT_NEAR (firstGlyphHeight (monoPoly, *mp), 15.84f, 0.01f);
    auto edit = makeButton (40, 30, "A");
    const auto rc = drawButton (trkEdit, *edit);
    ASSERT_FALSE (rc.visible (OpKind::glyph).empty());
    // Checks the track edit text size and right edge limit for a 40 by 30 button. The second path
    // is its icon, centred near y 12.16 rather than the box centre 15.
    EXPECT_NEAR (rc.visible (OpKind::glyph)[0].fontHeight, 15.3468f, 0.01f);
    EXPECT_LE (rc.visible (OpKind::glyph)[0].bounds.getRight(), 38.21f + 0.05f);
    const auto icon = rc.visible (OpKind::path);
    ASSERT_EQ (icon.size(), 2u);
    EXPECT_NEAR (icon[1].bounds.getCentreY(), 12.158f, 0.05f);
    // An 11 px wide slot shrinks its rule box to 8 by 17, 1.5 px in on every side; the rule is the
    // last path drawn.
    auto narrowSlot = makeButton (11, 20, "0");
    EXPECT_TRUE (rectNear (drawButton (slot, *narrowSlot).visible (OpKind::path).back().bounds,
                           iconIn (Icon::svgRule, { 1.5f, 1.5f, 8.0f, 17.0f })));
}

TEST_F (ButtonLaf, DirectionMenuAddAndEditButtons)
{
    VxCLAF_DirButton dir;
    VxCLAF_DirButton2 dir2;
    VxCLAF_DotMenuButton dots;
    VxCLAF_PrevButton prev;
    VxCLAF_AddButton add;
    VxCLAF_EditButton edit;
    // svgflag is accepted as the string "1" or the number 1. Menu's bars fit the 39 by 19 inner
    // box inset by a quarter of 40 by 20 on each side: 0.5 + 10 = 10.5 and 39 - 20 = 19 across,
    // 0.5 + 5 = 5.5 and 19 - 10 = 9 down.
    runCases ({
        { "dir: a disabled toggled button shows the off face, no label", &dir, 40, 20, "T", all (toggled, disabled), false,
          { { OpKind::path, {}, offFace } }, { OpKind::glyph } },
        { "dir: on face and on text", &dir, 40, 20, "T", toggled, false, { { OpKind::path, {}, onFace }, { OpKind::glyph, {}, onText } }, {} },
        { "dir 2: > is a chevron whatever svgflag", &dir2, 40, 20, ">", {}, false,
          { { OpKind::path, iconIn (Icon::arrowRightSvgData, { 9.36f, 4.96f, 21.28f, 10.08f }), offText } }, { OpKind::glyph } },
        { "dir 2: Menu is text by default", &dir2, 40, 20, "Menu", {}, false, { { OpKind::glyph, {}, offText } }, {} },
        { "dir 2: Menu with svgflag 1 is the bars with a quarter inset", &dir2, 40, 20, "Menu", prop ("svgflag", "1"), false,
          { { OpKind::path, iconIn (Icon::menuSvgData, { 10.5f, 5.5f, 19, 9 }), offText } }, { OpKind::glyph } },
        { "dir 2: ? with svgflag 1 draws nothing in the text area", &dir2, 40, 20, "?", prop ("svgflag", 1), false, {}, { OpKind::glyph } },
        { "dir 2: highlighted on face brightened by 0.25", &dir2, 40, 20, "<", toggled, true, { { OpKind::path, {}, onFace.brighter (0.25f) } }, {} },
        { "dots: toggled but disabled in the off text", &dots, 40, 20, "", all (toggled, disabled), false,
          { { OpKind::path, {}, offText } }, {} },
        { "dots: highlighted off brightened by 0.11 then 0.6", &dots, 40, 20, "", {}, true,
          { { OpKind::path, {}, offText.brighter (0.11f).brighter (0.6f) } }, {} },
        { "preview: toggled frame and triangle in the on face", &prev, 30, 20, "prev", toggled, true,
          { { OpKind::path, {}, onFace } }, {} },
        { "preview: off and not hovered in the off face darkened", &prev, 30, 20, "prev", {}, false,
          { { OpKind::path, {}, offFace.darker (0.6f) } }, {} },
        { "add: the plus, never the text", &add, 30, 30, "Add lane", {}, false,
          { { OpKind::path, { 1, 1, 28, 28 }, offFace }, { OpKind::path, iconIn (Icon::svgAdd2, { 4.5f, 4.5f, 21, 21 }), offText } },
          { OpKind::glyph } },
        { "add: 2 px high has no face (and disabled no plus)", &add, 30, 2, "", disabled, false, {}, { OpKind::path } },
        { "edit: no hover shows only the symbol", &edit, 30, 30, "", {}, false,
          { { OpKind::path, iconIn (Icon::svgStep, { 0.79f, 0.79f, 28.42f, 28.42f }), offText } }, {} },
    });

    // Text inset: 0 up to 12 px, 1 from 13, 2 from 25.
    for (auto [h, d] : { std::pair<int, int> { 12, 0 }, { 13, 1 }, { 25, 2 } })
    {
        auto b = makeButton (40, h, "N");
        EXPECT_NEAR (firstGlyphHeight (dir, *b), 0.65f * (float) (h - 2 * d), 0.01f) << h;
    }
    // A low preview button keeps its frame but has no triangle.
    auto low = makeButton (30, 5, "prev");
    const auto frameOnly = drawButton (prev, *low).visible (OpKind::path);
    EXPECT_EQ (frameOnly.size(), 1u);
    auto tall = makeButton (30, 20, "prev");
    const auto both = drawButton (prev, *tall).visible (OpKind::path);
    ASSERT_EQ (both.size(), 2u);
    EXPECT_NEAR (both[1].bounds.getCentreY(), 10.25f, 1.0f);
    EXPECT_LE (both[1].bounds.getHeight(), 14.5f);
}

TEST_F (ButtonLaf, WaveformAndOptionButtons)
{
    VxCLAF_WaveformButton wave;
    VxCLAF_LfoButton lfo;
    // Sin, sin and Saw draw the same wave path, so the wave depends on neither the text nor its
    // case.
    auto sin = makeButton (40, 20, "Sin"), lower = makeButton (40, 20, "sin"), other = makeButton (40, 20, "Saw");
    const auto a = drawButton (wave, *sin).visible (OpKind::path), b = drawButton (wave, *lower).visible (OpKind::path),
               c = drawButton (wave, *other).visible (OpKind::path);
    ASSERT_EQ (a.size(), 2u);
    ASSERT_EQ (b.size(), 2u);
    EXPECT_EQ (a[1].path.toString(), b[1].path.toString());
    EXPECT_EQ (a[1].path.toString(), c[1].path.toString());
    // The wave fits the bounds less a fifth of the height on every side.
    EXPECT_GE (a[1].bounds.getY(), 4.0f - 0.6f);
    EXPECT_LE (a[1].bounds.getBottom(), 16.0f + 0.6f);

    // The option button draws the outlinecolor outline first, a second outline in the on face
    // brightened by 0.1 when highlighted, then the metronome icon in a box 3 px down and 14 high.
    runCases ({
        { "a disabled toggled wave button shows the off face and no wave", &wave, 40, 20, "Tri", all (toggled, disabled), false,
          { { OpKind::path, { 0.5f, 0.5f, 39, 19 }, offFace } }, {} },
        { "a 1 px high wave button paints no face", &wave, 40, 1, "Tri", {}, false, {}, {} },
        { "option: outlinecolor gives the outline, highlight a second one", &lfo, 40, 20, "Sync", prop ("outlinecolor", "ff00ff00"), true,
          { { OpKind::path, {}, juce::Colour (0xff00ff00) }, { OpKind::path, {}, onFace.brighter (0.1f) },
            { OpKind::path, iconIn (Icon::svgMetronome, { 0, 3, 40, 14 }), offText } }, {} },
        { "option: ---- toggled draws nothing in its text layer", &lfo, 40, 20, "----", toggled, false,
          { { OpKind::path, { 0.5f, 0.5f, 39, 19 }, onFace } }, { OpKind::glyph } },
        { "option: Bi draws plus and minus", &lfo, 40, 20, "Bi", {}, false, { { OpKind::glyph, {}, offText } }, {} },
    });
    auto one = makeButton (40, 1, "Tri");
    // A 1 px high wave button has no face, leaving at most the wave.
    EXPECT_TRUE (drawButton (wave, *one).visible (OpKind::path).size() <= 1u); // the wave only, no face
    auto bi = makeButton (40, 20, "Bi");
    // Bi draws its plus and minus as two glyphs.
    EXPECT_EQ (drawButton (lfo, *bi).visible (OpKind::glyph).size(), 2u);
    auto faceOnly = makeButton (40, 20, "----");
    faceOnly->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (drawButton (lfo, *faceOnly).visible (OpKind::path).size(), 1u);
}

TEST_F (ButtonLaf, ResetConnectAndDriveButtons)
{
    VxCLAF_RsButton rs;
    VxCLAF_ConnectButton2 connect;
    VxCLAF_DriveButton drive;
    // Icon names are matched in lower case only. The reset icon's box is the bounds less 1 percent
    // on each side: 0.01 × 30 = 0.3 and 0.01 × 12 = 0.12, leaving 29.4 by 11.76.
    runCases ({
        { "a disabled reset button draws nothing", &rs, 30, 30, "dice", all (toggled, disabled), false, {}, { OpKind::path } },
        { "Dice with a capital draws nothing", &rs, 30, 30, "Dice", {}, false, {}, { OpKind::path } },
        { "30 x 12: no inset, the icon in the bounds less 1 percent", &rs, 30, 12, "dice", {}, false,
          { { OpKind::path, iconIn (Icon::svgDice, { 0.3f, 0.12f, 29.4f, 11.76f }), offFace } }, {} },
        { "reset under the mouse: off face brightened by 0.1", &rs, 30, 30, "reset", {}, true,
          { { OpKind::path, {}, offFace.brighter (0.1f) } }, {} },
        { "connect: square top corners, rounded bottom, whatever the flags", &connect, 30, 20, "", toggled, false,
          { { OpKind::path, { 0.5f, 0, 29, 20 }, onFace }, { OpKind::path, iconIn (Icon::svgConnect, { 1.5f, 1.0f, 27.0f, 18.0f }), onText } }, {} },
        { "connect disabled and toggled: off face, no icon", &connect, 30, 20, "", all (toggled, disabled), false,
          { { OpKind::path, {}, offFace } }, {} },
        { "drive off: outlined circle of radius 9 at (20, 10), frame on hover", &drive, 40, 20, "", {}, true,
          { { OpKind::path, { 10.5f, 0.5f, 19, 19 }, offText }, { OpKind::rect, {}, onFace.withAlpha (0.9f) } }, {} },
        { "drive on: filled circle", &drive, 40, 20, "", toggled, false, { { OpKind::path, { 11, 1, 18, 18 }, onText } }, {} },
    });
    // Connected left and bottom, the connect face still has a square top corner, opaque at (1, 0),
    // and a rounded bottom one, less opaque at (1, 19).
    auto con = makeButton (30, 20);
    con->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnBottom);
    con->setLookAndFeel (&connect);
    const auto img = paint (*con);
    con->setLookAndFeel (nullptr);
    EXPECT_GT (img.getPixelAt (1, 0).getAlpha(), 200);
    EXPECT_LT (img.getPixelAt (1, 19).getAlpha(), 200);
    auto d = makeButton (40, 20);
    // The hover frame of a 40 by 20 drive button is 1 px in on every side, 38 by 18.
    auto frame = drawButton (drive, *d, true).visible (OpKind::rect);
    EXPECT_TRUE (rectNear (unionOf (frame), { 1, 1, 38, 18 }, 0.05f));
}

TEST_F (ButtonLaf, ToolbarItems)
{
    VxCLAF_ToolbarButton bar;
    VxCLAF_ToolbarButton2 tag;
    TestToolbarItem item ("TILT");
    item.setSize (60, 30);
    item.setColour (juce::TextButton::textColourOffId, offText);

    // Checks the label for a 60 by 30 item: background rects from y 2 to 28 and one arrow path in
    // 0xff909090 from y 3 to 27. TILT is drawn as four glyphs at height 11.2 in the item's off
    // text colour.
    auto rc = record ([&] (juce::Graphics& g) { bar.paintToolbarButtonLabel (g, 0, 0, 60, 30, "TILT", item); });
    EXPECT_TRUE (rectNear (unionOf (rc.visible (OpKind::rect)), { 0, 2, 60, 26 }, 0.05f));
    const auto arrows = rc.visible (OpKind::path);
    ASSERT_EQ (arrows.size(), 1u);
    EXPECT_TRUE (colourNear (arrows[0].colour, juce::Colour (0xff909090)));
    EXPECT_NEAR (arrows[0].bounds.getY(), 3.0f, 0.05f);
    EXPECT_NEAR (arrows[0].bounds.getBottom(), 27.0f, 0.05f);
    const auto glyphs = rc.visible (OpKind::glyph);
    ASSERT_EQ (glyphs.size(), 4u);
    EXPECT_NEAR (glyphs[0].fontHeight, 11.2f, 0.01f);
    EXPECT_TRUE (colourNear (glyphs[0].colour, offText));

    // A zero-width item draws neither text nor arrow.
    rc = record ([&] (juce::Graphics& g) { bar.paintToolbarButtonLabel (g, 0, 0, 0, 30, "TILT", item); });
    EXPECT_TRUE (rc.visible (OpKind::glyph).empty());
    EXPECT_TRUE (rc.visible (OpKind::path).empty());

    // The tag style on a tall 20 by 120 item: the first path is the body, 1 px in from the sides
    // and half a pixel from top and bottom, and the remaining paths are the caption's outlines.
    rc = record ([&] (juce::Graphics& g) { tag.paintToolbarButtonLabel (g, 0, 0, 20, 120, "COMP", item); });
    const auto shapes = rc.visible (OpKind::path);
    ASSERT_GE (shapes.size(), 1u);
    EXPECT_TRUE (rectNear (shapes[0].bounds, { 1, 0.5f, 18, 119 }));
    EXPECT_TRUE (colourNear (shapes[0].colour, juce::Colour (0xffaaaaaa)));
    // The caption reads upwards: taller than wide, centred on the body.
    juce::Rectangle<float> text;
    // Unions every path after the body to get the caption box.
    for (size_t i = 1; i < shapes.size(); ++i)
        text = text.isEmpty() ? shapes[i].bounds : text.getUnion (shapes[i].bounds);
    EXPECT_GT (text.getHeight(), text.getWidth());
    // The caption box is expected near y 51.075, and the last path drawn is in 0xff202020.
    EXPECT_NEAR (text.getCentreY(), 51.075f, 1.5f);
    EXPECT_TRUE (colourNear (shapes.back().colour, juce::Colour (0xff202020)));
}
