/*
 * Tests for the shell look-and-feels: flat, top-bar, browser, file-browser, send-power and connect
 * buttons, plus the preview and master volume knobs. Most tests draw into a recording context and
 * check the recorded paths, rectangles and glyphs by bounds and colour. Some do this through
 * runCases tables, where each row gives a name, look-and-feel, size, text, state, highlight flag,
 * expected ops and op kinds that must not appear; others check by hand. The corner tests paint
 * into an image and test pixel alpha instead. iconIn gives the bounds an icon takes when fitted
 * into a box, so each expected rectangle follows from its content box alone.
 */
#include "LafTestKit.h"

#include "gui/laf/VxCLAF_BrowserLafs.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/laf/VxCLAF_TopBarButtons.h"

#include <gtest/gtest.h>

using namespace laftest;
using Icon = VxIcons::Icon;

namespace
{
class ShellLaf : public LafTest
{
};
} // namespace

TEST_F (ShellLaf, FlatButtonIconsTextAndHoverWash)
{
    VxCLAF_FlatButton laf;
    // B is the 24 x 24 box inset by half a pixel; C insets it a further 0.23, 1 % of 23, on each
    // side, giving 22.54 square.
    const juce::Rectangle<float> B (0.5f, 0.5f, 23.0f, 23.0f), C (0.73f, 0.73f, 22.54f, 22.54f);
    // With scale 0.5 the icon shrinks to 22.54 x 0.5 = 11.27 square about C's centre; with fade 1
    // the wash is the full off face, and with an unknown keyword it is all that is drawn.
    runCases ({
        { "hover level 0.5 washes the box in the off face at half alpha", &laf, 24, 24, "", prop ("fade", 0.5), false,
          { { OpKind::path, B, offFace.withAlpha (0.5f) } }, {} },
        { "an icon keyword draws its icon fitted into the content box", &laf, 24, 24, "", prop ("svgname", "dice"), false,
          { { OpKind::path, iconIn (Icon::svgDice, C), offText } }, { OpKind::glyph } },
        { "highlighted brightens the icon", &laf, 24, 24, "", prop ("svgname", "pwr"), true,
          { { OpKind::path, iconIn (Icon::svgPwr, C), offText.brighter (0.75f) } }, {} },
        { "a toggled icon takes the on text colour", &laf, 24, 24, "", all (prop ("svgname", "E"), toggled), false,
          { { OpKind::path, iconIn (Icon::svgEdit, C), onText } }, {} },
        { "scale shrinks the icon about the content centre", &laf, 24, 24, "", all (prop ("svgname", "add"), prop ("scale", 0.5)), false,
          { { OpKind::path, iconIn (Icon::svgAdd, C).withSizeKeepingCentre (11.27f, 11.27f), offText } }, {} },
        { "keywords are case-sensitive: only the wash", &laf, 24, 24, "", all (prop ("svgname", "Dice"), prop ("fade", 1.0)), false,
          { { OpKind::path, B, offFace } }, { OpKind::glyph } },
        { "text mode: toggled and disabled shows the on face with the off text", &laf, 60, 24, "Go", all (toggled, disabled), false,
          { { OpKind::path, { 0.5f, 0.5f, 59.0f, 23.0f }, onFace }, { OpKind::glyph, {}, offText } }, {} },
    });

    // ">" is "<" mirrored: the same place and size.
    auto left = makeButton (24, 24), right = makeButton (24, 24);
    left->getProperties().set ("svgname", "<");
    right->getProperties().set ("svgname", ">");
    // Each of "<" and ">" must draw exactly one path, with the same bounds but a different
    // outline.
    const auto l = drawButton (laf, *left).visible (OpKind::path), r = drawButton (laf, *right).visible (OpKind::path);
    ASSERT_EQ (l.size(), 1u);
    ASSERT_EQ (r.size(), 1u);
    EXPECT_TRUE (rectNear (r[0].bounds, l[0].bounds));
    EXPECT_NE (r[0].path.toString(), l[0].path.toString());
}

TEST_F (ShellLaf, FlatButtonTextHeightFollowsFontsize)
{
    VxCLAF_FlatButton laf;
    // With no fontsize the text is 0.9 of the 22.54 content height, about 20.29; fontsize 0.5
    // gives 11.27.
    for (auto [fontsize, expected] : { std::pair<double, float> { 0.0, 0.9f * 22.54f }, { 0.5, 0.5f * 22.54f } })
    {
        auto b = makeButton (80, 24, "Text");
        // A fontsize of 0 stands for leaving the property unset, so the default path is tested.
        if (fontsize > 0.0)
            b->getProperties().set ("fontsize", fontsize);
        const auto glyphs = drawButton (laf, *b).visible (OpKind::glyph);
        ASSERT_FALSE (glyphs.empty());
        EXPECT_NEAR (glyphs[0].fontHeight, expected, 0.01f);
    }
}

TEST_F (ShellLaf, TopBarButtons)
{
    VxCLAF_PresetButton preset;
    VxCLAF_PopButton pop;
    VxCLAF_BankButton bank;
    const auto grey = juce::Colour (0xff616263);
    // A quarter of 28 is 7, leaving a 14-high box at y 7 for the preset arrow; for Undo, 17 % of
    // 30 is about 5, leaving a 20-high box. "Bottom" draws no text, and a disabled button ignores
    // hover.
    runCases ({
        { "preset arrow fitted into the height less a quarter top and bottom", &preset, 120, 28, ">", {}, false,
          { { OpKind::path, iconIn (Icon::arrowRightSvgData, { 0, 7, 120, 14 }), offText } }, {} },
        { "a toggled preset arrow takes the default svgoncolor", &preset, 120, 28, ">", toggled, false,
          { { OpKind::path, iconIn (Icon::arrowRightSvgData, { 0, 7, 120, 14 }), grey } }, {} },
        { "undo uses a 17 percent margin", &preset, 60, 30, "Undo", {}, false,
          { { OpKind::path, iconIn (Icon::undoSvgData, { 0, 5, 60, 20 }), offText } }, {} },
        { "a toggled name draws its text in svgoncolor", &preset, 120, 28, "My Preset", toggled, false,
          { { OpKind::glyph, {}, grey } }, {} },
        { "a pressed preset button keeps the off face, content in the on text", &preset, 120, 28, "Save", pressed, false,
          { { OpKind::path, {}, offFace }, { OpKind::glyph, {}, onText } }, {} },
        { "Bottom shows the face only", &preset, 120, 28, "Bottom", {}, false, { { OpKind::path, {}, offFace } }, { OpKind::glyph } },
        { "hovering adds a darker fill and an outline", &preset, 120, 28, "Save", {}, true,
          { { OpKind::path, {}, offFace.darker (0.55f) }, { OpKind::path, {}, onFace } }, {} },
        { "hovering a disabled preset button adds nothing", &preset, 120, 28, "Save", disabled, true,
          { { OpKind::path, {}, offFace } }, {} },
        { "pop-up icon at the right of the content box", &pop, 100, 24, "Mixer", {}, false,
          { { OpKind::path, { 78.5f, 4.5f, 15.0f, 15.0f }, offText }, { OpKind::glyph, {}, offText } }, {} },
        { "a disabled pop-up button draws its face only", &pop, 100, 24, "Mixer", all (toggled, disabled), false,
          { { OpKind::path, {}, offFace } }, { OpKind::glyph } },
        { "an on pop-up button brightens its on face when highlighted", &pop, 100, 24, "Mixer", toggled, true,
          { { OpKind::path, { 0.5f, 0.5f, 99.0f, 23.0f }, onFace.brighter (0.25f) } }, {} },
        { "bank button: on face brightened by 0.15 under the mouse", &bank, 50, 20, "STEP", toggled, true,
          { { OpKind::path, {}, onFace.brighter (0.15f) }, { OpKind::glyph, {}, onText } }, {} },
        { "a 1 px high bank button draws no face", &bank, 50, 1, "STEP", {}, false, {}, { OpKind::path } },
    });

    // The pop-up label stays in the part left of the icon.
    auto b = makeButton (100, 24, "Mixer");
    const auto glyphs = drawButton (pop, *b).visible (OpKind::glyph);
    ASSERT_FALSE (glyphs.empty());
    // The label starts at least 3 in and ends by 75.5, three pixels short of the icon's left edge
    // at 78.5.
    EXPECT_GE (unionOf (glyphs).getX(), 3.0f);
    EXPECT_LE (unionOf (glyphs).getRight(), 75.5f);
}

TEST_F (ShellLaf, ConnectedEdgesSquareTheCornersOfTopBarFaces)
{
    VxCLAF_BankButton bank;
    struct Case { int flags; bool tl, tr, bl, br; };
    // A connected side squares both corners it touches: left squares the two left corners, and
    // right with bottom leaves only the top-left one rounded.
    const Case cases[] = {
        { 0, true, true, true, true },
        { juce::Button::ConnectedOnLeft, false, true, false, true },
        { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, false, false, false, false },
        { juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, false, false, false, false },
        { juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom, true, false, false, false },
    };
    for (auto& c : cases)
    {
        auto b = makeButton (40, 20, "");
        b->getProperties().set ("cornerfactor", 6.0);
        b->setConnectedEdges (c.flags);
        // The look-and-feel is attached only for the paint and detached before bank goes out of
        // scope.
        b->setLookAndFeel (&bank);
        const auto img = paint (*b);
        b->setLookAndFeel (nullptr);
        // A rounded corner leaves its outermost pixel empty; a square one fills it.
        EXPECT_EQ (img.getPixelAt (1, 1).getAlpha() > 200, ! c.tl) << c.flags;
        // (38, 1), (1, 18) and (38, 18) are the other three corner pixels of the 40 x 20 image.
        EXPECT_EQ (img.getPixelAt (38, 1).getAlpha() > 200, ! c.tr) << c.flags;
        EXPECT_EQ (img.getPixelAt (1, 18).getAlpha() > 200, ! c.bl) << c.flags;
        EXPECT_EQ (img.getPixelAt (38, 18).getAlpha() > 200, ! c.br) << c.flags;
        // The centre pixel shows the off face whatever the connected edges.
        EXPECT_TRUE (colourNear (img.getPixelAt (20, 10), offFace));
    }
}

TEST_F (ShellLaf, BrowserButtonsPickTheirIconByText)
{
    VxCLAF_BrowserButton laf;
    VxCLAF_RootButton root;
    const juce::Rectangle<float> area (0.78f, 0.78f, 28.44f, 28.44f); // box of 30 x 30 less 1 %
    // For pwr, 80 % of 28.44 is 22.752, centred by moving it down 10 %, 2.844. A capitalised or
    // empty text matches no icon and draws neither path nor glyph.
    runCases ({
        { "play", &laf, 30, 30, "play", {}, false, { { OpKind::path, iconIn (Icon::svgBrwPly, area), offText } }, {} },
        { "pressed stop takes the on text colour", &laf, 30, 30, "stop", pressed, false,
          { { OpKind::path, iconIn (Icon::svgBrwStp, area), onText } }, {} },
        { "highlighted folder brightens by 0.3", &laf, 30, 30, "folder", {}, true,
          { { OpKind::path, iconIn (Icon::svgFolder, area), offText.brighter (0.3f) } }, {} },
        { "pwr keeps 80 percent of the height", &laf, 30, 30, "pwr", {}, false,
          { { OpKind::path, iconIn (Icon::svgPwr, { 0.78f, 0.78f + 2.844f, 28.44f, 22.752f }), offText } }, {} },
        { "auto draws AUTO and a ring; disabled and toggled stays off", &laf, 30, 30, "auto", all (toggled, disabled), false,
          { { OpKind::path, iconIn (Icon::svgCrcl, area), offText }, { OpKind::glyph, {}, offText } }, {} },
        { "Play with a capital matches nothing", &laf, 30, 30, "Play", {}, false, {}, { OpKind::path, OpKind::glyph } },
        { "an empty text draws nothing", &laf, 30, 30, "", {}, false, {}, { OpKind::path, OpKind::glyph } },
        { "root button text in the on text colour whatever its state", &root, 120, 20, "Samples", prop ("fontsize", 0.55), false,
          { { OpKind::glyph, {}, onText } }, { OpKind::path } },
    });

    auto b = makeButton (120, 20, "Samples");
    b->getProperties().set ("fontsize", 0.55);
    const auto glyphs = drawButton (root, *b).visible (OpKind::glyph);
    ASSERT_FALSE (glyphs.empty());
    // 19 is the 20 px height less one, so the root text is 0.55 x 19 = 10.45 high.
    EXPECT_NEAR (glyphs[0].fontHeight, 0.55f * 19.0f, 0.01f);
}


TEST_F (ShellLaf, FileBrowserRowsAndTheirIconRectangle)
{
    VxCLAF_FileBrowserComp laf;
    laf.setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xffc0c0c0));
    laf.setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colour (0xff101112));
    laf.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colours::white.withAlpha (0.7f));

    // The thread and contents list exist only to build the TestList that the row drawing is given.
    juce::TimeSliceThread thread ("scan");
    juce::DirectoryContentsList contents (nullptr, thread);
    TestList list (contents);
    list.setSize (220, 300);
    list.setLookAndFeel (&laf);
    const juce::File file ("/tmp/kick.wav");
    auto row = [&] (int w, int h, bool dir, bool selected) {
        return record ([&] (juce::Graphics& g) { laf.drawFileBrowserRow (g, w, h, file, "kick.wav", nullptr, {}, {}, dir, selected, 0, list); });
    };

    // Before any row is drawn the icon rectangle is 50 x 50; a 200 x 20 row sets it to a 14
    // square, the row height less 6, inset by 3.
    EXPECT_TRUE (rectNear (laf.getIconRect(), { 0, 0, 50, 50 }));
    const auto plain = row (200, 20, false, false);
    EXPECT_TRUE (rectNear (laf.getIconRect(), { 3, 3, 14, 14 }));
    const auto icons = plain.visible (OpKind::path);
    ASSERT_EQ (icons.size(), 1u);
    EXPECT_TRUE (rectNear (icons[0].bounds, iconIn (Icon::svgSound, { 3, 3, 14, 14 })));
    // The file icon takes a fixed light grey, not the list's text colour.
    EXPECT_TRUE (colourNear (icons[0].colour, juce::Colour (0xffe0e0e0)));
    // An unselected row fills no background.
    EXPECT_TRUE (plain.visible (OpKind::rect).empty());
    const auto glyphs = plain.visible (OpKind::glyph);
    ASSERT_FALSE (glyphs.empty());
    // The name is 13 high and starts just right of the icon column, which ends at 3 + 14 = 17.
    EXPECT_NEAR (glyphs[0].fontHeight, 13.0f, 0.01f);
    EXPECT_GE (glyphs[0].bounds.getX(), 20.0f);
    EXPECT_LT (glyphs[0].bounds.getX(), 22.0f);
    EXPECT_TRUE (colourNear (glyphs[0].colour, juce::Colour (0xffc0c0c0)));

    // A selected directory row fills the highlight over the whole 220 x 300 list, not just the 200
    // x 20 row. It also draws the folder icon and the name in the highlighted text colour.
    const auto chosen = row (200, 20, true, true);
    const auto fills = chosen.visible (OpKind::rect);
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_TRUE (rectNear (fills[0].bounds, { 0, 0, 220, 300 }));
    EXPECT_TRUE (colourNear (fills[0].colour, juce::Colours::white.withAlpha (0.7f)));
    ASSERT_EQ (chosen.visible (OpKind::path).size(), 1u);
    EXPECT_TRUE (rectNear (chosen.visible (OpKind::path)[0].bounds, iconIn (Icon::svgFolder2, { 3, 3, 14, 14 })));
    EXPECT_TRUE (colourNear (chosen.visible (OpKind::path)[0].colour, juce::Colour (0xff101112)));
    EXPECT_TRUE (colourNear (chosen.visible (OpKind::glyph)[0].colour, juce::Colour (0xff101112)));

    // A narrow row keeps the icon column at its width.
    row (10, 20, false, false);
    EXPECT_TRUE (rectNear (laf.getIconRect(), { 3, 3, 4, 14 }));
    list.setLookAndFeel (nullptr);
}

namespace
{
// The smallest preview the layout can place; file changes are ignored.
struct TestPreview : public juce::FilePreviewComponent
{
    void selectedFileChanged (const juce::File&) override {}
};
} // namespace

TEST_F (ShellLaf, FileBrowserLayoutHasNoDebugFills)
{
    VxCLAF_FileBrowserComp laf;
    juce::FileBrowserComponent browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, {}, nullptr, nullptr);
    browser.setBounds (0, 0, 300, 200);
    browser.setColour (juce::ComboBox::textColourId, juce::Colour (0xffc0c0c0));
    juce::TimeSliceThread thread ("scan");
    juce::DirectoryContentsList contents (nullptr, thread);
    TestList list (contents);
    TestPreview preview;
    juce::ComboBox pathBox;
    juce::TextEditor nameBox;
    juce::TextButton up;

    // In a 300 x 200 browser everything sits inside 20 px side margins. The path box runs 20 to
    // 280 at y 5, and the up button gets zero width at its right edge. The name box sits 5 above
    // the bottom, and the list and preview split the middle at x 194.
    laf.layoutFileBrowserComponent (browser, &list, &preview, &pathBox, &nameBox, &up);
    EXPECT_EQ (pathBox.getBounds(), juce::Rectangle<int> (20, 5, 260, 22));
    EXPECT_EQ (up.getBounds(), juce::Rectangle<int> (280, 5, 0, 22));
    EXPECT_EQ (nameBox.getBounds(), juce::Rectangle<int> (40, 173, 240, 22));
    EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (194, 27, 86, 146));
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (20, 37, 174, 126));

    // The path and name boxes show the browser through them, never an opaque red.
    EXPECT_TRUE (pathBox.findColour (juce::ComboBox::backgroundColourId).isTransparent());
    EXPECT_TRUE (nameBox.findColour (juce::TextEditor::backgroundColourId).isTransparent());
    EXPECT_EQ (pathBox.findColour (juce::ComboBox::textColourId), juce::Colour (0xffc0c0c0));
    EXPECT_EQ (nameBox.findColour (juce::TextEditor::textColourId), juce::Colour (0xffc0c0c0));

    // A 30-high browser fits only a 20-high path box; the name box and list are left at zero
    // height.
    browser.setBounds (0, 0, 300, 30);
    laf.layoutFileBrowserComponent (browser, &list, &preview, &pathBox, &nameBox, &up);
    EXPECT_EQ (pathBox.getHeight(), 20);
    EXPECT_EQ (nameBox.getHeight(), 0);
    EXPECT_EQ (list.getHeight(), 0);
}

TEST_F (ShellLaf, PreviewVolumeKnobArcs)
{
    VxCLAF_VolKnob laf;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRotaryParameters (3.7699115f, 8.796459f, true);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff707070));
    knob.setColour (juce::Slider::trackColourId, juce::Colour (0xfff0f0f0));
    knob.setSize (40, 40);
    // The same start and end angles are passed to drawRotarySlider as to the slider.
    const auto rc = record ([&] (juce::Graphics& g) { laf.drawRotarySlider (g, 0, 0, 40, 40, 0.5f, 3.7699115f, 8.796459f, knob); });
    const auto arcs = rc.visible (OpKind::path);
    // Two paths are expected: the track in the outline colour first, then the value arc in the
    // track colour.
    ASSERT_EQ (arcs.size(), 2u);
    // Radius 17.29 and stroke 5.6: the track's outer edge reaches 20 - 17.29 - 2.8 at the top and left.
    EXPECT_TRUE (colourNear (arcs[0].colour, juce::Colour (0xff707070)));
    EXPECT_NEAR (arcs[0].bounds.getY(), -0.09f, 0.05f);
    EXPECT_NEAR (arcs[0].bounds.getX(), -0.09f, 0.05f);
    // The right edge mirrors the left: 20 + 17.29 + 2.8 = 40.09.
    EXPECT_NEAR (arcs[0].bounds.getRight(), 40.09f, 0.05f);
    // Half way the value arc ends at twelve o'clock (its square cap reaches half a stroke past).
    EXPECT_TRUE (colourNear (arcs[1].colour, juce::Colour (0xfff0f0f0)));
    EXPECT_NEAR (arcs[1].bounds.getX(), -0.09f, 0.05f);
    EXPECT_NEAR (arcs[1].bounds.getRight(), 20.0f + 2.8f, 0.1f);
}

TEST_F (ShellLaf, MasterVolumeBox)
{
    VxCLAF_MasterVolBox laf;
    juce::Slider vol (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    vol.setRange (0.0, 1.0);
    vol.setValue (0.5);
    vol.setSize (100, 24);
    vol.getProperties().set ("fontsize", 0.71);
    vol.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff656565));
    vol.setColour (juce::Slider::thumbColourId, juce::Colour (0xff3ea8fb));
    vol.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc0c0c0));
    vol.setLookAndFeel (&laf);
    auto draw = [&] { return record ([&] (juce::Graphics& g) { laf.drawRotarySlider (g, 0, 0, 100, 24, 0.5f, 0.0f, 1.0f, vol); }); };

    auto rc = draw();
    const auto rects = rc.visible (OpKind::rect);
    const auto bar = findOp (rects, juce::Colour (0xff3ea8fb));
    ASSERT_TRUE (bar);
    // At height 24 the inset is 0.07 x 23 = 1.61 plus the half-pixel edge, 2.11, so the bar is 24
    // - 4.22 = 19.78 high. It runs to x 50, half the width, for value 0.5.
    EXPECT_TRUE (rectNear (bar->bounds, { 2.11f, 2.11f, 47.89f, 19.78f }));
    // The cursor is the 1 px strip at the bar's end, in the thumb colour at 0.3 alpha; it may be
    // drawn as several rectangles, so they are unioned.
    std::vector<Op> cursor;
    for (auto& op : rc.visible (OpKind::rect))
        if (colourDistance (op.colour, juce::Colour (0xff3ea8fb).withAlpha (0.3f)) <= 2)
            cursor.push_back (op);
    ASSERT_FALSE (cursor.empty());
    EXPECT_TRUE (rectNear (unionOf (cursor), { 49.0f, 2.11f, 1.0f, 19.78f }));
    const auto glyphs = rc.visible (OpKind::glyph);
    // At least one glyph for each character of the two texts.
    ASSERT_GE (glyphs.size(), 6u + 3u); // "Master" and "0.5"
    // 14.91 is fontsize 0.71 times 21.
    EXPECT_NEAR (glyphs[0].fontHeight, 14.91f, 0.01f);
    EXPECT_GE (glyphs[0].bounds.getX(), 4.4f);
    EXPECT_LE (unionOf (glyphs).getRight(), 45.8965f + 49.6385f + 0.05f);
    // The bar is drawn over the texts.
    size_t barIndex = 0, lastGlyph = 0;
    for (size_t i = 0; i < rc.ops.size(); ++i)
    {
        if (rc.ops[i].kind == OpKind::glyph)
            lastGlyph = i;
        if (rc.ops[i].kind == OpKind::rect && colourDistance (rc.ops[i].colour, juce::Colour (0xff3ea8fb)) <= 2)
            barIndex = i;
    }
    EXPECT_GT (barIndex, lastGlyph);

    // Hover brightens the outline; disabled leaves only the outline.
    vol.getProperties().set ("fade", 1.0);
    rc = draw();
    const auto outlines = rc.visible (OpKind::path);
    EXPECT_TRUE (findOp (outlines, juce::Colour (0xff656565).brighter (0.35f)));
    vol.setEnabled (false);
    rc = draw();
    // Disabled leaves exactly one path, the outline, and no text or bar.
    EXPECT_EQ (rc.visible (OpKind::path).size(), 1u);
    EXPECT_TRUE (rc.visible (OpKind::glyph).empty());
    EXPECT_TRUE (rc.visible (OpKind::rect).empty());

    // The bar inset: 1 below 15.29 px, 0.07 (h - 1) above, at most 8.
    vol.setEnabled (true);
    // h 15 gives 0.07 x 14 = 0.98, which the floor raises to 1; h 16 gives 0.07 x 15 = 1.05; h 200
    // gives 13.93, capped at 8. Each bar top is then 0.5 + d.
    for (auto [h, d] : { std::pair<int, float> { 15, 1.0f }, { 16, 1.05f }, { 200, 8.0f } })
    {
        vol.setSize (100, h);
        rc = record ([&] (juce::Graphics& g) { laf.drawRotarySlider (g, 0, 0, 100, h, 0.5f, 0.0f, 1.0f, vol); });
        const auto bars = rc.visible (OpKind::rect);
        const auto op = findOp (bars, juce::Colour (0xff3ea8fb));
        ASSERT_TRUE (op);
        EXPECT_NEAR (op->bounds.getY(), 0.5f + d, 0.01f) << h;
    }
    vol.setLookAndFeel (nullptr);
}

TEST_F (ShellLaf, SendPowerAndConnectButtons)
{
    VxCLAF_SendFxPwrButton pwr;
    VxCLAF_ConnectButton connect;
    // The power icon sits 3 px in from each side of 30 x 20, and pressing alone does not turn it
    // on. For the ping-pong icon, {2, 2, 46, 16} takes 2 px, a tenth of the 20 px height, off each
    // side.
    runCases ({
        { "a pressed untoggled power button shows the off colour", &pwr, 30, 20, "", pressed, false,
          { { OpKind::path, iconIn (Icon::svgPwr, { 3, 3, 24, 14 }), offText }, { OpKind::path, { 0.5f, 0.5f, 29, 19 }, offFace } }, {} },
        { "a toggled power button under the mouse", &pwr, 30, 20, "", toggled, true,
          { { OpKind::path, {}, onText.brighter (0.25f) } }, {} },
        { "a 1 px wide power button has no face", &pwr, 1, 20, "", {}, false, {}, { OpKind::path } },
        { "a pressed connect button shows the on colours", &connect, 50, 20, "Sync", pressed, false,
          { { OpKind::path, {}, onFace }, { OpKind::glyph, {}, onText } }, {} },
        { "with svg 1 the ping-pong icon fits the content less 10 percent", &connect, 50, 20, "Ppng", prop ("svg", 1), false,
          { { OpKind::path, iconIn (Icon::svgPingPong, { 2, 2, 46, 16 }), offText } }, { OpKind::glyph } },
        { "svg 1 with lower-case sync shows the face only", &connect, 50, 20, "sync", prop ("svg", 1), false,
          { { OpKind::path, {}, offFace } }, { OpKind::glyph } },
        { "a disabled connect button shows only its face", &connect, 50, 20, "Sync", all (toggled, disabled), false,
          { { OpKind::path, {}, offFace } }, { OpKind::glyph } },
    });

    auto b = makeButton (50, 20, "Sync");
    const auto glyphs = drawButton (connect, *b).visible (OpKind::glyph);
    ASSERT_FALSE (glyphs.empty());
    // The connect button's default text height in a 20-high box.
    EXPECT_NEAR (glyphs[0].fontHeight, 11.7f, 0.01f);

    // The power face is square on the right whatever the connected edges; the connect face follows them.
    for (auto* laf : std::initializer_list<juce::LookAndFeel*> { &pwr, &connect })
    {
        auto btn = makeButton (30, 20);
        btn->getProperties().set ("cornerfactor", 6.0);
        btn->setConnectedEdges (juce::Button::ConnectedOnRight);
        btn->setLookAndFeel (laf);
        const auto img = paint (*btn);
        btn->setLookAndFeel (nullptr);
        // For both, the top-left pixel stays empty, so it is rounded, and the top-right is filled,
        // so it is square.
        EXPECT_LT (img.getPixelAt (1, 1).getAlpha(), 200);
        EXPECT_GT (img.getPixelAt (28, 1).getAlpha(), 200);
    }
}
