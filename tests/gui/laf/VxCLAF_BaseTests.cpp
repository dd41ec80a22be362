/*
 * Tests for the base look-and-feel and its embedded fonts. They check that each font accessor
 * hands out its named face and hands back the same one on later calls, and that only well-formed
 * font bytes reach the font engine. They also cover how a font name picks a typeface, how the
 * three text routines fit text into a box, and the label, bubble, lasso, call-out and combo-box
 * helpers. Pixel tests paint into ARGB images and measure them with inkBounds and maxAlpha. Tests
 * that need font lookup through juce::Font install the base as the default look with DefaultBase.
 */
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxFonts.h"

#include "VxBinaryData.h"

#include <gtest/gtest.h>

namespace
{
/** Makes the base the default look-and-feel while a test paints, as the editor does. */
struct DefaultBase
{
    // The typeface cache is cleared on both entry and exit, so fonts resolve through the look now
    // installed rather than one cached earlier.
    DefaultBase() { juce::LookAndFeel::setDefaultLookAndFeel (&laf); juce::Typeface::clearTypefaceCache(); }
    ~DefaultBase() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); juce::Typeface::clearTypefaceCache(); }
    VxCLAF_Base laf;
};

// Returns the smallest rectangle covering every pixel with nonzero alpha; an image with no ink
// gives an empty rectangle, which callers test with isEmpty.
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    juce::Rectangle<int> ink;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                ink = any ? ink.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }
    return ink;
}

// Returns the highest alpha in the image, or 0 for a fully transparent one.
int maxAlpha (const juce::Image& image)
{
    int alpha = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
    return alpha;
}
} // namespace

TEST (VxFonts, EmbeddedBytesAreTheNamedFonts)
{
    struct FaceCase
    {
        juce::Typeface::Ptr (*accessor)();
        const char* family;
        const char* style;
    };
    const FaceCase faces[] = {
        { getLightFont, "Rubik", "Light" },       { getRegFont, "Rubik", "Regular" },
        { getMedFont, "Rubik", "Medium" },        { getSemiBoldFont, "Rubik", "SemiBold" },
        { getBoldFont, "Rubik", "Bold" },         { getNumbFont, "Audiowide", "Regular" },
    };
    for (const auto& f : faces)
    {
        const auto face = f.accessor();
        ASSERT_NE (face, nullptr) << f.family << " " << f.style;
        EXPECT_EQ (face->getName(), f.family);
        EXPECT_EQ (face->getStyle(), f.style);
        // Two calls must return the same pointer, so each face is created once.
        EXPECT_EQ (face.get(), f.accessor().get()) << "created once, then handed out again";
    }
}

TEST (VxFonts, OnlyWholeFontsAreHandedToTheFontEngine)
{
    EXPECT_TRUE (VxFonts::looksLikeFont (VxBinaryData::RubikBlack_ttf, (size_t) VxBinaryData::RubikBlack_ttfSize));
    EXPECT_TRUE (VxFonts::looksLikeFont (VxBinaryData::RubikExtraBold_ttf, (size_t) VxBinaryData::RubikExtraBold_ttfSize));

    const char svg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    EXPECT_FALSE (VxFonts::looksLikeFont (svg, sizeof (svg)));
    // The first 200 bytes of a valid font are rejected, so the check tests that the tables fit the
    // given size, not only the header.
    EXPECT_FALSE (VxFonts::looksLikeFont (VxBinaryData::RubikBold_ttf, 200)) << "a cut-off font's tables lie past its end";
    EXPECT_FALSE (VxFonts::looksLikeFont (nullptr, 0));

    // Bytes that fail the check still yield a typeface, just not Rubik.
    const auto fallback = VxFonts::createFromMemory (svg, sizeof (svg));
    ASSERT_NE (fallback, nullptr);
    EXPECT_NE (fallback->getName(), "Rubik");
}

TEST (VxCLAF_Base, FaceIsChosenByItsKeywordAlone)
{
    VxCLAF_Base laf;
    const struct
    {
        const char* name;
        juce::Typeface::Ptr (*expected)();
    } cases[] = {
        { "Thin", getLightFont },   { "Light", getLightFont },   { "Regular", getRegFont },
        { "Medium", getMedFont },   { "SemiBold", getSemiBoldFont }, { "Bold", getBoldFont },
        { "Black", getBoldFont },   { "Numb", getNumbFont },      { "ExtraBold", getMedFont },
        { "medium", getMedFont },   { "bold", getMedFont },       { "", getMedFont },
        { "Regular ", getMedFont },
    };
    // The keyword alone picks the face, whatever the plain, bold or italic flag. Thin maps to
    // Light and Black to Bold. Wrong case, a trailing space, ExtraBold and the empty name all fall
    // back to Medium.
    for (const auto& c : cases)
        for (int style : { (int) juce::Font::plain, (int) juce::Font::bold, (int) juce::Font::italic })
            EXPECT_EQ (laf.getTypefaceForFont (juce::Font (c.name, 12.0f, style)).get(), c.expected().get())
                << "'" << c.name << "' style " << style;

    // A default juce::Font, with the framework's own name, also resolves to Medium.
    EXPECT_EQ (laf.getTypefaceForFont (juce::Font()).get(), getMedFont().get()) << "the framework's default name";
}

TEST (VxCLAF_Base, FontsNamedAnywhereResolveThroughTheDefaultLook)
{
    DefaultBase base;
    EXPECT_EQ (juce::Font ("SemiBold", 14.0f, juce::Font::plain).getTypefacePtr().get(), getSemiBoldFont().get());
    EXPECT_EQ (juce::Font ("Numb", 14.0f, juce::Font::bold).getTypefacePtr().get(), getNumbFont().get());
}

TEST (VxCLAF_Base, TextIsFittedIntoItsBox)
{
    DefaultBase base;
    const juce::Rectangle<float> box (10, 10, 60, 20);
    const juce::String longText ("A text far wider than the box it has to fit into");

    // Each of the three routines gets text far wider than the box. Its ink must lie within the box
    // grown by 1 px, yet stay wider than 40.
    for (auto draw : { 1, 2, 3 })
    {
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        juce::Graphics g (image);
        if (draw == 1)
            base.laf.drawText (g, longText, "Medium", box, 0.8f, juce::Colours::white, juce::Justification::centred, 0.5f);
        else if (draw == 2)
            base.laf.drawText2 (g, longText, "Bold", box, 0.8f, juce::Colours::white, juce::Justification::centred);
        else
            base.laf.drawText3 (g, longText, "", box, 0.0f, juce::Colours::white, juce::Justification::centred, 12.0f);

        const auto ink = inkBounds (image);
        ASSERT_FALSE (ink.isEmpty()) << "routine " << draw;
        EXPECT_TRUE (box.expanded (1.0f).contains (ink.toFloat())) << "routine " << draw << ": ink " << ink.toString();
        EXPECT_GT (ink.getWidth(), 40) << "squeezed and shortened, not dropped";
    }
}

TEST (VxCLAF_Base, HeightFactorAndJustificationPlaceTheText)
{
    DefaultBase base;
    juce::Image small (juce::Image::ARGB, 200, 100, true), large (juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g (small);
        base.laf.drawText (g, "HH", "Medium", { 0, 0, 200, 100 }, 0.3f, juce::Colours::white, juce::Justification::centredLeft, 1.0f);
    }
    {
        juce::Graphics g (large);
        base.laf.drawText (g, "HH", "Medium", { 0, 0, 200, 100 }, 0.6f, juce::Colours::white, juce::Justification::centredRight, 1.0f);
    }
    const auto a = inkBounds (small), b = inkBounds (large);
    // Doubling the height factor from 0.3 to 0.6 doubles the ink height within 10 %. Left and
    // right justification put the ink within 10 px of each side, and the text is centred near y
    // 50.
    EXPECT_NEAR ((double) b.getHeight() / a.getHeight(), 2.0, 0.2);
    EXPECT_LT (a.getX(), 10);
    EXPECT_GT (b.getRight(), 190);
    EXPECT_NEAR (a.getCentreY(), 50, 3);
}

TEST (VxCLAF_Base, LabelsDrawTheirTextAtTheirPointHeightAndDimWhenDisabled)
{
    DefaultBase base;
    juce::Label label ({}, "Sample");
    label.setLookAndFeel (&base.laf);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label.setFont (juce::Font (12.0f));

    const auto paintLabel = [&label] (int height)
    {
        label.setSize (120, height);
        juce::Image image (juce::Image::ARGB, 120, height, true);
        juce::Graphics g (image);
        label.paintEntireComponent (g, false);
        return image;
    };

    // The 12 pt font sets the ink height in both the 20 and 60 px boxes. The red background is not
    // painted, and enabled text reaches full alpha.
    const auto shortBox = paintLabel (20), tallBox = paintLabel (60);
    EXPECT_EQ (inkBounds (shortBox).getHeight(), inkBounds (tallBox).getHeight()) << "text size ignores the box height";
    EXPECT_EQ (shortBox.getPixelAt (0, 0).getAlpha(), 0) << "no background";
    EXPECT_EQ (maxAlpha (tallBox), 255);

    label.setEnabled (false);
    // 0.38 x 255 is about 97.
    EXPECT_NEAR (maxAlpha (paintLabel (20)), 97, 2) << "alpha 0.38";
    label.setLookAndFeel (nullptr);
}

TEST (VxCLAF_Base, BubbleArrowBaseFollowsTheBody)
{
    // The base grows with the body: 6 for 120 x 40 and 9 for 60 x 200, 0.15 of the shorter side
    // each time, and 15 for a 400 square.
    EXPECT_FLOAT_EQ (VxCLAF_Base::bubbleArrowBase ({ 0, 0, 120, 40 }), 6.0f);
    EXPECT_FLOAT_EQ (VxCLAF_Base::bubbleArrowBase ({ 0, 0, 60, 200 }), 9.0f);
    EXPECT_FLOAT_EQ (VxCLAF_Base::bubbleArrowBase ({ 0, 0, 400, 400 }), 15.0f);
}

TEST (VxCLAF_Base, LassoOutlineColourIsRegisteredSoNoLookupFails)
{
    VxCLAF_Base laf;
    // The outline colour id is registered as black, so looking it up succeeds. drawLasso paints
    // that black at the edge and yellowgreen inside.
    EXPECT_TRUE (laf.isColourSpecified (VxCLAF_Base::lassoOutlineColourId));
    EXPECT_EQ (laf.findColour (VxCLAF_Base::lassoOutlineColourId), juce::Colours::black);

    juce::Component lasso;
    lasso.setLookAndFeel (&laf);
    lasso.setSize (10, 10);
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    laf.drawLasso (g, lasso);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::yellowgreen);
    lasso.setLookAndFeel (nullptr);
}

TEST (VxCLAF_Base, CallOutShadowIsRenderedOnceAndReused)
{
    VxCLAF_Base laf;
    juce::Label content ({}, "menu");
    content.setSize (80, 40);
    juce::Component parent; // a box without a parent would open a window
    parent.setSize (300, 300);
    juce::CallOutBox box (content, { 0, 0, 10, 10 }, &parent);
    box.setBounds (0, 0, 120, 80);

    juce::Path outline;
    outline.addRoundedRectangle (10.0f, 10.0f, 100.0f, 60.0f, 3.0f);
    juce::Image cached, canvas (juce::Image::ARGB, 120, 80, true);
    juce::Graphics g (canvas);

    // The first draw fills the empty cache with an image the size of the box, including shadow at
    // y 73, below the outline's bottom at 70.
    laf.drawCallOutBoxBackground (box, g, outline, cached);
    ASSERT_TRUE (cached.isValid());
    EXPECT_EQ (cached.getBounds(), box.getLocalBounds());
    EXPECT_GT (cached.getPixelAt (60, 73).getAlpha(), 0) << "shadow below the outline";
    const auto* pixels = cached.getPixelData();

    // With a valid cache a second draw keeps the same pixel data, so the shadow is not rendered
    // again.
    laf.drawCallOutBoxBackground (box, g, outline, cached);
    EXPECT_EQ (cached.getPixelData(), pixels);

    cached = {};
    laf.drawCallOutBoxBackground (box, g, outline, cached);
    EXPECT_TRUE (cached.isValid()) << "a cleared cache is rendered again";
}

TEST (VxCLAF_Base, ComboTextBoxLeavesClicksToTheComboBox)
{
    VxCLAF_Base laf;
    juce::ComboBox combo;
    // The caller owns the returned label. It passes clicks on itself and its children through to
    // the combo box, and starts with empty text.
    std::unique_ptr<juce::Label> label (laf.createComboBoxTextBox (combo));
    bool self = true, children = true;
    label->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_TRUE (label->getText().isEmpty());
}
