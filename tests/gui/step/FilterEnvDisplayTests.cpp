// The quick panel's filter and envelope displays on a bare model: the coefficients they draw,
// the published coefficients taken once, the levels of the curve, and the envelope's frame and
// shape, built inline and only when a value changed.
#include "gui/step/EnvGraphComp.h"
#include "gui/step/FilterDispPanel2.h"

#include "support/ModelKit.h"

#include <gtest/gtest.h>

namespace
{
/** The bounds of what a path draws (its control points left out). */
juce::Rectangle<float> drawnBounds (const juce::Path& path)
{
    juce::Path flat;
    for (juce::PathFlatteningIterator it (path, {}, 0.01f); it.next();)
    {
        flat.startNewSubPath (it.x1, it.y1);
        flat.lineTo (it.x2, it.y2);
    }
    return flat.getBounds();
}

struct FilterKit
{
    FilterKit() : display (0, model->model) { display.setSize (110, 56); }
    std::unique_ptr<vxtest::BareModel> model = std::make_unique<vxtest::BareModel>();
    FilterDispPanel2 display;
    juce::SharedResourcePointer<Scurve> scurve;
};
} // namespace

TEST (FilterDisplay, PublishedCoefficientsAreTakenOnceThenTheKnobsDrawAgain)
{
    FilterKit k;
    auto& sd = k.model->model.stepModeData.samplerData;
    const FilterDispPanel2::Coefficients voices { 0.2f, 0.4f, 0.2f, 1.0f, -0.3f, 0.1f };
    sd.filterCurveCoeffs[0] = voices;
    sd.filterCurveChanged[0].store (true);

    k.display.timerCallback (FilterDispPanel2::copyTimer);
    EXPECT_EQ (k.display.getCoefficients(), voices);
    EXPECT_FALSE (sd.filterCurveChanged[0].load()) << "taking the coefficients clears the flag";
    EXPECT_TRUE (k.display.isRebuildPending());
    const int builds = k.display.getBuildCount();
    k.display.timerCallback (FilterDispPanel2::rebuildTimer);
    EXPECT_EQ (k.display.getBuildCount(), builds + 1);
    k.display.timerCallback (FilterDispPanel2::rebuildTimer);
    EXPECT_EQ (k.display.getBuildCount(), builds + 1) << "nothing new, nothing rebuilt";

    // The knobs move after the voices published once: their curve stays.
    k.display.setDrawInfo ({ 0, 0.4f, 0.2f });
    const auto knobs = FilterDispPanel2::coefficientsFor (0, 0.4f, 0.2f, *k.scurve);
    EXPECT_EQ (k.display.getCoefficients(), knobs);
    k.display.timerCallback (FilterDispPanel2::copyTimer);
    EXPECT_EQ (k.display.getCoefficients(), knobs);
    EXPECT_FALSE (k.display.isRebuildPending());

    // Another unit's publication is not this display's.
    sd.filterCurveChanged[1].store (true);
    k.display.timerCallback (FilterDispPanel2::copyTimer);
    EXPECT_EQ (k.display.getCoefficients(), knobs);
    EXPECT_TRUE (sd.filterCurveChanged[1].load());
}

TEST (FilterDisplay, TypeIsClampedAndCoefficientsFollowTheFormulas)
{
    FilterKit k;
    struct Case { int type; int expected; };
    for (const auto& c : { Case { 0, 0 }, Case { 1, 1 }, Case { 2, 2 }, Case { 5, 2 }, Case { -3, 0 } })
    {
        k.display.setDrawInfo ({ c.type, 0.5f, 0.3f });
        EXPECT_EQ (k.display.getFilterType(), c.expected) << c.type;
        EXPECT_EQ (k.display.getCoefficients(), FilterDispPanel2::coefficientsFor (c.expected, 0.5f, 0.3f, *k.scurve)) << c.type;
    }

    // Low-pass at resonance 0: Q 0.707, unity gain at DC (b sum over a sum).
    const auto lp = FilterDispPanel2::coefficientsFor (0, 0.5f, 0.0f, *k.scurve);
    EXPECT_NEAR ((lp[0] + lp[1] + lp[2]) / (lp[3] + lp[4] + lp[5]), 1.0, 1e-4);
    // Cutoff is held at 0.99: 1.0 draws the same filter.
    EXPECT_EQ (FilterDispPanel2::coefficientsFor (2, 1.0f, 0.2f, *k.scurve), FilterDispPanel2::coefficientsFor (2, 0.99f, 0.2f, *k.scurve));
    // Band-pass stays un-normalised: a0 = 1 + sin w / 2Q.
    const auto bp = FilterDispPanel2::coefficientsFor (1, 0.5f, 0.0f, *k.scurve);
    EXPECT_GT (bp[3], 1.0f);
    EXPECT_FLOAT_EQ (bp[0], -bp[2]);
}

TEST (FilterDisplay, LevelsCurveEndsAndEnablement)
{
    struct Case { double magnitude; float level; };
    for (const auto& c : { Case { 1.0, 0.58332f }, Case { 0.01, 0.058332f }, Case { 0.063096, 0.058332f * 1.0f },
                           Case { 100.0, 0.58332f * 1.69f }, Case { 0.0, 0.058332f } })
        EXPECT_NEAR (FilterDispPanel2::levelOf (c.magnitude), c.level, 1e-4) << c.magnitude;

    FilterKit k;
    // A flat low-pass pass band sits at half height (0 dB), the high-pass ends right of the frame.
    k.display.setDrawInfo ({ 0, 0.9f, 0.0f });
    const float H = 54.0f, W = 108.0f;
    EXPECT_NEAR (k.display.curvePath.getPath().getBounds().getY(), 0.5f * H, 1.0f);
    k.display.setDrawInfo ({ 2, 0.3f, 0.0f });
    const auto bounds = k.display.curvePath.getPath().getBounds();
    EXPECT_NEAR (bounds.getRight(), W * 128.0f / 127.0f, 1e-3);
    EXPECT_NEAR (bounds.getBottom(), 1.2f * H, 1e-3);

    k.display.setEnabled (false);
    EXPECT_FALSE (k.display.curvePath.isVisible());
    EXPECT_TRUE (k.display.axesPath.isVisible());
    k.display.setEnabled (true);
    EXPECT_TRUE (k.display.curvePath.isVisible());

    // Not on screen: the watch stops the two polls.
    k.display.timerCallback (FilterDispPanel2::watchTimer);
    EXPECT_FALSE (k.display.isTimerRunning (FilterDispPanel2::copyTimer));
    EXPECT_FALSE (k.display.isTimerRunning (FilterDispPanel2::rebuildTimer));
}

//==============================================================================
TEST (EnvelopeDisplay, FrameShapeAndOnlyRealChangesRebuild)
{
    EnvGraphComp env;
    env.setSize (110, 52);
    const auto f = env.getFrame();
    EXPECT_FLOAT_EQ (f.getX(), 4.0f);
    EXPECT_FLOAT_EQ (f.getWidth(), 102.0f);
    EXPECT_NEAR (f.getY(), 5.865f, 1e-4);
    EXPECT_NEAR (f.getBottom(), 48.635f, 1e-4);

    const int builds = env.getBuildCount();
    env.setEnvInfo ({ 0.0f, 1.0f, 0.5f }); // the values it holds
    EXPECT_EQ (env.getBuildCount(), builds);

    // Hold alone: a plateau from x0 to a third of the width along the top.
    env.setEnvInfo ({ 0.0f, 1.0f, 0.0f });
    EXPECT_EQ (env.getBuildCount(), builds + 1) << "built at once, on this thread";
    auto b = drawnBounds (env.shape.getPath());
    EXPECT_NEAR (b.getX(), 4.0f, 1e-3);
    EXPECT_NEAR (b.getRight(), 4.0f + 102.0f * 0.333333f, 1e-3);
    // The attack's second control point lies above the frame (half of top, absolute): the
    // vertical rise overshoots the plateau by a fraction of a unit.
    EXPECT_NEAR (b.getY(), f.getY(), 0.2);

    // All three at zero: no width left, everything at x0 (the fill covers nothing).
    env.setEnvInfo ({ 0.0f, 0.0f, 0.0f });
    b = drawnBounds (env.shape.getPath());
    EXPECT_NEAR (b.getWidth(), 0.0f, 1e-4);
    EXPECT_NEAR (b.getX(), 4.0f, 1e-4);
    EXPECT_NEAR (b.getBottom(), f.getBottom(), 1e-3);

    // Attack, hold and decay each take their third.
    env.setEnvInfo ({ 1.0f, 1.0f, 1.0f });
    EXPECT_NEAR (drawnBounds (env.shape.getPath()).getRight(), 4.0f + 102.0f * 3.0f * 0.333333f, 1e-2);
}

TEST (EnvelopeDisplay, OffScreenItWaitsInsteadOfPolling)
{
    EnvGraphComp env;
    env.setSize (110, 52);
    const int builds = env.getBuildCount();
    env.timerCallback (EnvGraphComp::buildTimer);
    EXPECT_FALSE (env.isTimerRunning (EnvGraphComp::buildTimer)) << "no tick every 60 ms while unseen";
    EXPECT_EQ (env.getBuildCount(), builds);
    // The late build still comes, once.
    env.timerCallback (EnvGraphComp::lateBuildTimer);
    EXPECT_EQ (env.getBuildCount(), builds + 1);
    EXPECT_FALSE (env.isTimerRunning (EnvGraphComp::lateBuildTimer));
}
