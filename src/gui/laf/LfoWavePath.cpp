/*
 * Builds and serves LFO shape icons and value-dependent slider shapes. The constructor fills the
 * shapes table once by running each builder of shapeTable on a 100-unit box, and maps slider keys
 * 0..12 to maker functions. getWavePath clamps its index into the table, and getSLfoWavePath
 * offsets its index past the icon slots. getPathForWaveSlider runs the maker for a key over a
 * value and area. Heights are fractions of the box with y growing downward, so low lies near the
 * bottom and high near the top.
 */
#include "gui/laf/LfoWavePath.h"

#include <cmath>

namespace
{
const juce::Rectangle<float> designBox { 0.0f, 0.0f, 100.0f, 100.0f };
// In the design box, low is 93 and high is 20, so span is a rise of 73.
constexpr float low = 0.93f, high = 0.2f, span = low - high; // shape levels as fractions of the box height
// The sine runs 11 units past each side of the box.
constexpr float sineOverhang = 11.0f;
constexpr int sinePoints = 100;
constexpr float oneThird = 0.333333f, twoThirds = 0.666666f;
constexpr float sliderCornerRadius = 2.0f;

// The eased ramp of the curved shapes: 2√2·t^2.5, mirrored above the middle.
float ease (float t)
{
    // k = 2√2 makes ease(0.5) = 0.5, so the two halves meet. ease(0) is 0 and ease(1) is 1.
    const auto k = 2.0f * std::sqrt (2.0f);
    return t < 0.5f ? k * std::pow (t, 2.5f) : 1.0f - k * std::pow (1.0f - t, 2.5f);
}

void lines (juce::Path& p, std::initializer_list<juce::Point<float>> points)
{
    // The first point starts a subpath and each later point draws a line to it; an empty list
    // leaves p unchanged.
    bool first = true;
    for (auto point : points)
    {
        if (first)
            p.startNewSubPath (point);
        else
            p.lineTo (point);
        first = false;
    }
}

// Slot order: icons 0..13, alternatives 0..12, copies of alternatives 0..11.
const LfoWavePath::ShapeBuilder shapeTable[LfoWavePath::numShapes] = {
    LfoWavePath::drawSinPath, LfoWavePath::drawTriPath, LfoWavePath::drawUpPath, LfoWavePath::drawUpCurve1Path,
    LfoWavePath::drawUpDownLin, LfoWavePath::drawRectUpPath, LfoWavePath::draw3StepsPath,
    LfoWavePath::draw4StepsPath, LfoWavePath::draw4StepsPath, LfoWavePath::draw4StepsPath,
    LfoWavePath::draw4StepsPath, LfoWavePath::draw4StepsPath, LfoWavePath::draw4StepsPath,
    LfoWavePath::draw4StepsPath,
    LfoWavePath::drawSinPath, LfoWavePath::drawSinRevPath, LfoWavePath::drawTriPath, LfoWavePath::drawTriRevPath,
    LfoWavePath::drawUpPath, LfoWavePath::drawDownPath, LfoWavePath::drawUpCurve1Path,
    LfoWavePath::drawDownCurve1Path, LfoWavePath::drawUpDownLin, LfoWavePath::drawDownUpLin,
    LfoWavePath::drawRectUpPath, LfoWavePath::drawRectDownPath, LfoWavePath::drawBiasPath,
    LfoWavePath::drawSinPath, LfoWavePath::drawSinRevPath, LfoWavePath::drawTriPath, LfoWavePath::drawTriRevPath,
    LfoWavePath::drawUpPath, LfoWavePath::drawDownPath, LfoWavePath::drawUpCurve1Path,
    LfoWavePath::drawDownCurve1Path, LfoWavePath::drawUpDownLin, LfoWavePath::drawDownUpLin,
    LfoWavePath::drawRectUpPath, LfoWavePath::drawRectDownPath,
};
} // namespace

LfoWavePath::LfoWavePath()
{
    // Keys follow the alternative slot order from sine to bias, with keys 6 and 7 using the C3
    // curve makers.
    sliderMakers = {
        { 0, makeSinSlider },     { 1, makeSinRevSlider },  { 2, makeTriSlider },     { 3, makeTriRevSlider },
        { 4, makeUpSlider },      { 5, makeDownSlider },    { 6, makeUpC3Slider },    { 7, makeDownC3Slider },
        { 8, makeUpDownSlider },  { 9, makeDownUpSlider },  { 10, makeRectUpSlider }, { 11, makeRectDownSlider },
        { 12, makeBiasSlider },
    };
    createWaveformPath();
}

void LfoWavePath::createWaveformPath()
{
    // Slot i is built by shapeTable[i]; icon slots 7 to 13 all repeat the four-step shape.
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        shapes[i].clear();
        shapeTable[i] (shapes[i], designBox, 1.0f);
    }
}

juce::Path LfoWavePath::getWavePath (int index) const
{
    // For example, -5 gives slot 0, and an index past the end gives the last slot.
    return shapes[(size_t) juce::jlimit (0, numShapes - 1, index)];
}

juce::Path LfoWavePath::getSLfoWavePath (int index) const
{
    // Guard the sum too: a huge index must not wrap round.
    return getWavePath ((int) juce::jlimit<juce::int64> (0, numShapes - 1, (juce::int64) numIcons + index));
}

juce::Path LfoWavePath::getPathForWaveSlider (int key, float value, juce::Rectangle<float> area) const
{
    juce::Path p;
    const auto found = sliderMakers.find (key);
    // An unknown key returns an empty path.
    if (found != sliderMakers.end())
        found->second (p, value, area);
    return p;
}

//==============================================================================
void LfoWavePath::drawSinPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    // In the design box, step = 122 / 100 = 1.22, so x runs from -11 to 109.78. y follows low·h·(1
    // − sin), peaking at 0 at k = 50.
    const auto x0 = a.getX() - sineOverhang, step = (a.getWidth() + 2.0f * sineOverhang) / (float) sinePoints;
    p.startNewSubPath (x0, low * a.getHeight());
    for (int k = 0; k < sinePoints; ++k)
        p.lineTo (x0 + (float) k * step,
                  low * a.getHeight() * (1.0f - std::sin (juce::MathConstants<float>::pi * (float) k / (float) sinePoints)));
}

void LfoWavePath::drawSinRevPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x0 = a.getX() - sineOverhang, step = (a.getWidth() + 2.0f * sineOverhang) / (float) sinePoints;
    // The curve starts at y 0 and dips to 93 at k = 50, returning to 0 at k = 100 near x = 111.
    p.startNewSubPath (x0, 0.0f);
    for (int k = 1; k <= sinePoints; ++k)
        p.lineTo (x0 + (float) k * step,
                  low * a.getHeight() * std::sin (juce::MathConstants<float>::pi * (float) k / (float) sinePoints));
}

void LfoWavePath::drawTriPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    lines (p, { { x, low * h }, { x + 0.5f * w, high * h }, { x + w, low * h } });
}

void LfoWavePath::drawTriRevPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    drawTriPath (p, a, 1.0f);
    // verticalFlip maps y to 109.5 − y (1.5 × a bounds height of 73). So 93 becomes 16.5 and 20
    // becomes 89.5.
    p.applyTransform (juce::AffineTransform::verticalFlip (1.5f * p.getBounds().getHeight()));
}

void LfoWavePath::drawHypTriPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    p.startNewSubPath (x, low * h);
    // Each half bends through a control point near the middle at 0.88 of the height.
    p.quadraticTo (0.45f * w, 0.88f * h, x + 0.5f * w, high * h);
    p.quadraticTo (0.55f * w, 0.88f * h, x + w, low * h);
}

void LfoWavePath::drawExpLogPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    p.startNewSubPath (x, low * h);
    for (int j = 0; j < 100; ++j)
    {
        // t is the distance from the middle. At j = 50 both formulas give y = 0; at j = 0, y is
        // low·h.
        const auto t = std::abs ((float) j / 100.0f - 0.5f);
        const auto y = j <= 50 ? low * h * (1.0f - std::pow (1.0f - 2.0f * t, 2.8f))
                               : low * h * (1.0f - std::sqrt (1.0f - 2.0f * t));
        p.lineTo (x + (float) j * w / 100.0f, y);
    }
    // The loop stops at j = 99, so this line closes the shape at the bottom right.
    p.lineTo (x + w, low * h);
}

void LfoWavePath::drawUpPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    lines (p, { { a.getX(), low * a.getHeight() }, { a.getRight(), high * a.getHeight() } });
}

void LfoWavePath::drawUpCurve1Path (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto h = a.getHeight();
    // At k = 50 the ease is 0.5, so y = 93 − 36.5 = 56.5 in the design box.
    p.startNewSubPath (a.getX(), low * h);
    // x runs over plain numbers 1..99, whatever the area.
    for (int k = 1; k < 100; ++k)
        p.lineTo ((float) k, low * h - span * h * ease ((float) k / 100.0f));
}

void LfoWavePath::drawUpCurve2Path (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    p.startNewSubPath (x, low * h);
    p.quadraticTo (x + 0.4f * w, 0.1f * h, x + w, high * h);
}

void LfoWavePath::drawDownPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    lines (p, { { a.getX(), high * a.getHeight() }, { a.getRight(), low * a.getHeight() } });
}

void LfoWavePath::drawDownCurve1Path (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto h = a.getHeight();
    p.startNewSubPath (a.getX(), high * h);
    // This mirrors the up curve, falling from high by span·ease; k = 50 gives 56.5.
    for (int k = 1; k < 100; ++k)
        p.lineTo ((float) k, high * h + span * h * ease ((float) k / 100.0f));
}

void LfoWavePath::drawDownCurve2Path (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    p.startNewSubPath (x, low * h);
    p.quadraticTo (x + 0.6f * w, 1.03f * h, x + w, high * h);
    // The flip uses the curve's own bounds height, so where it lands depends on the curve's
    // extent.
    p.applyTransform (juce::AffineTransform::verticalFlip (1.31f * p.getBounds().getHeight()));
}

void LfoWavePath::drawUpDownCurv (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    // The curve extends 10 units past each side, from bottom-left to top-right.
    p.startNewSubPath (x - 10.0f, y + h);
    p.quadraticTo (0.2f * w, 0.1f * h, 0.5f * w, 0.5f * h);
    p.quadraticTo (0.8f * w, 0.9f * h, x + w + 10.0f, y);
}

void LfoWavePath::drawUpDownLin (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    // The path rises to 37, falls back to 76 and rises to 20 in the design box.
    lines (p, { { x, low * h }, { 0.25f * w, 0.37f * h }, { 0.75f * w, 0.76f * h }, { x + w, high * h } });
}

void LfoWavePath::drawDownUpLin (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    lines (p, { { x, high * h }, { 0.25f * w, 0.76f * h }, { 0.75f * w, 0.37f * h }, { x + w, low * h } });
}

void LfoWavePath::drawRectUpPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    // The ends are inset by 10 units, with levels of 0.85 and 0.25 rather than low and high.
    lines (p, { { x + 10.0f, 0.85f * h }, { x + 0.5f * w, 0.85f * h }, { x + 0.5f * w, 0.25f * h },
                { x + w - 10.0f, 0.25f * h } });
}

void LfoWavePath::drawRectDownPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    lines (p, { { x, high * h }, { x + 0.5f * w, high * h }, { x + 0.5f * w, low * h }, { x + w, low * h } });
}

void LfoWavePath::draw3StepsPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    // The path has three plateaus across thirds: low, 0.565 of the height, then high.
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight(), mid = 0.565f * h;
    lines (p, { { x, low * h }, { oneThird * w, low * h }, { oneThird * w, mid }, { twoThirds * w, mid },
                { twoThirds * w, high * h }, { x + w, high * h } });
}

void LfoWavePath::draw4StepsPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    // Each step is a third of the span; the design box gives levels of 93, 68.67, 44.33 and 20.
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight(), s = oneThird * span * h;
    lines (p, { { x, low * h }, { 0.25f * w, low * h }, { 0.25f * w, low * h - s }, { 0.5f * w, low * h - s },
                { 0.5f * w, low * h - 2.0f * s }, { 0.75f * w, low * h - 2.0f * s }, { 0.75f * w, high * h },
                { x + w, high * h } });
}

void LfoWavePath::drawTd1Path (juce::Path& p, juce::Rectangle<float> a, float factor)
{
    draw4StepsPath (p, a, factor);
}

void LfoWavePath::drawBiasPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto y = a.getY() + 0.5f * a.getHeight();
    // addLineSegment with thickness 1 makes a filled strip from 0.35 to 0.65 of the width, not an
    // open line.
    p.addLineSegment ({ 0.35f * a.getWidth(), y, 0.65f * a.getWidth(), y }, 1.0f);
}

void LfoWavePath::drawRandomPath (juce::Path& p, juce::Rectangle<float> a, float)
{
    p.clear();
    const auto x = a.getX(), w = a.getWidth(), h = a.getHeight();
    // Six plateaus cross the box in sixths of its width at fixed levels.
    lines (p, { { x, 0.5f * h }, { x + 0.165f * w, 0.5f * h }, { x + 0.165f * w, 0.4f * h }, { x + 0.33f * w, 0.4f * h },
                { x + 0.33f * w, low * h }, { x + 0.495f * w, low * h }, { x + 0.495f * w, 0.71f * h },
                { x + 0.66f * w, 0.71f * h }, { x + 0.66f * w, high * h }, { x + 0.825f * w, high * h },
                { x + 0.825f * w, 0.5f * h }, { x + w, 0.5f * h } });
}

//==============================================================================
// With value v in (x, y, w, h): B the bottom, T the value's level measured from 0, L and R one
// unit outside the sides.
namespace
{
struct SliderFrame
{
    // For example, v = 0.25 and area (10, 0, 40, 80) give T = 60, B = 80, L = 9 and R = 51.
    SliderFrame (float v, juce::Rectangle<float> a)
        : x (a.getX()), w (a.getWidth()), h (a.getHeight()), B (a.getBottom()), T ((1.0f - v) * h),
          L (x - 1.0f), R (x + w + 1.0f)
    {
    }
    float x, w, h, B, T, L, R;
};
} // namespace

void LfoWavePath::makeSinSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    p.startNewSubPath (f.x, f.B);
    // A quadratic's midpoint is (B + control)/2, so with the area at y 0 the arch peaks exactly at
    // T = (1 − v)h.
    p.quadraticTo (f.x + 0.5f * f.w, (1.0f - 2.0f * v) * f.h, f.x + f.w, f.B);
}

void LfoWavePath::makeSinRevSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    // The base lies below the area at (1 + v)h. The sides rise to T at L and R, and the curve dips
    // toward the base between them.
    const auto base = (1.0f + v) * f.h;
    p.startNewSubPath (f.L, base);
    p.lineTo (f.L, f.T);
    p.quadraticTo (f.x + 0.5f * f.w, base, f.R, f.T);
    p.lineTo (f.R, base);
}

void LfoWavePath::makeTriSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    lines (p, { { f.x, f.B }, { f.x + 0.5f * f.w, f.T }, { f.x + f.w, f.B } });
}

void LfoWavePath::makeTriRevSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    // This uses h as its floor rather than B, so it matches B only for an area at y 0.
    lines (p, { { f.L, f.h }, { f.L, f.T }, { f.x + 0.5f * f.w, f.h }, { f.R, f.T }, { f.R, f.h } });
}

void LfoWavePath::makeUpSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    // The line rises to T at R, then drops straight to the bottom.
    lines (p, { { f.x, f.B }, { f.R, f.T }, { f.R, f.B } });
}

void LfoWavePath::makeDownSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    lines (p, { { f.L, f.B }, { f.L, f.T }, { f.x + f.w, f.B } });
}

void LfoWavePath::makeUpC1Slider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    p.startNewSubPath (f.x, f.B);
    // With the control at the bottom and 0.65 of the width, the rise comes late.
    p.quadraticTo (f.x + 0.65f * f.w, f.B, f.R, f.T);
    p.lineTo (f.R, f.B);
}

void LfoWavePath::makeUpC2Slider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    p.startNewSubPath (f.x, f.B);
    p.quadraticTo (f.x + 0.5f * f.w, f.T, f.R, f.T);
    p.lineTo (f.R, f.B);
}

void LfoWavePath::makeUpC3Slider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    p.startNewSubPath (f.x, f.B);
    // The cubic controls at 0.6 and 0.4 of the width give an S-curve from the bottom to T.
    p.cubicTo (0.6f * f.w, f.B, 0.4f * f.w, f.T, f.R, f.T);
    p.lineTo (f.R, f.B);
}

void LfoWavePath::makeDownC1Slider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    // This mirrors the up curves, starting at the right and rising to T at L.
    p.startNewSubPath (f.x + f.w, f.B);
    p.quadraticTo (f.x + 0.35f * f.w, f.B, f.L, f.T);
    p.lineTo (f.L, f.B);
}

void LfoWavePath::makeDownC2Slider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    p.startNewSubPath (f.x + f.w, f.B);
    p.quadraticTo (f.x + 0.5f * f.w, f.T, f.L, f.T);
    p.lineTo (f.L, f.B);
}

void LfoWavePath::makeDownC3Slider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    p.startNewSubPath (f.x + f.w, f.B);
    p.cubicTo (0.4f * f.w, f.B, 0.6f * f.w, f.T, f.L, f.T);
    p.lineTo (f.L, f.B);
}

void LfoWavePath::makeUpDownSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    // For example, v = 1 and h = 100 give points at 35 and 65, then T = 0: a rise, a fall, then a
    // rise.
    lines (p, { { f.x, f.B }, { 0.35f * f.w, (1.0f - 0.65f * v) * f.h }, { 0.65f * f.w, (1.0f - 0.35f * v) * f.h },
                { f.R, f.T }, { f.R, f.B } });
    p = p.createPathWithRoundedCorners (sliderCornerRadius);
}

void LfoWavePath::makeDownUpSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    lines (p, { { f.x + f.w, f.B }, { 0.65f * f.w, (1.0f - 0.65f * v) * f.h },
                { 0.35f * f.w, (1.0f - 0.35f * v) * f.h }, { f.L, f.T }, { f.L, f.B } });
    p = p.createPathWithRoundedCorners (sliderCornerRadius);
}

void LfoWavePath::makeRectUpSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    // The floor is 1 unit above the bottom.
    const auto floor = f.B - 1.0f, mid = f.x + 0.5f * f.w;
    lines (p, { { f.L, floor }, { mid, floor }, { mid, f.T }, { f.R, f.T }, { f.R, floor } });
}

void LfoWavePath::makeRectDownSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    const auto floor = f.B - 1.0f, mid = f.x + 0.5f * f.w;
    lines (p, { { f.L, floor }, { f.L, f.T }, { mid, f.T }, { mid, floor }, { f.R, floor } });
}

void LfoWavePath::makeBiasSlider (juce::Path& p, float v, juce::Rectangle<float> a)
{
    const SliderFrame f (v, a);
    // A box from the bottom up to T, with sides one unit outside the area.
    lines (p, { { f.L, f.B }, { f.L, f.T }, { f.R, f.T }, { f.R, f.B } });
}
