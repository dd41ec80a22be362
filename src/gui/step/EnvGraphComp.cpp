/*
 * Draws an attack, hold and decay outline as one filled and stroked path. resized lays out the
 * frame and createPath builds the shape. A resize restarts a 5 ms build timer, and the 60 ms and
 * 1500 ms timers started at construction supply the first builds. A build that falls due while
 * hidden waits until the component shows.
 */
#include "gui/step/EnvGraphComp.h"

namespace
{
// Each stage may take a third of the width.
constexpr float stageShare = 0.333333f;
constexpr float attackBend = 0.450025f, decayBend = 0.05f;
constexpr float fillAlpha = 0.1f, strokeWidth = 1.3f;
} // namespace

EnvGraphComp::EnvGraphComp()
{
    shape.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (shape);
    setInterceptsMouseClicks (false, false);
    startTimer (buildTimer, firstBuildMs);
    startTimer (lateBuildTimer, lateBuildMs);
}

EnvGraphComp::~EnvGraphComp()
{
    stopTimer (buildTimer);
    stopTimer (lateBuildTimer);
}

void EnvGraphComp::setEnvInfo (Envelope info)
{
    const auto [a, h, d] = info;
    if (a == attack && h == hold && d == decay)
        return;
    attack = a;
    hold = h;
    decay = d;
    createPath();
}

void EnvGraphComp::createPath()
{
    // Each stage spans its value times a third of the width. With a width of 300 and (0.5, 1,
    // 0.5), the stages span 50, 100 and 50 pixels, ending 200 pixels right of x0.
    const float A = attack * width * stageShare, Hd = hold * width * stageShare, D = decay * width * stageShare;
    const float xA = x0 + A, xH = xA + Hd, xD = xH + D;

    // The control points' y values are absolute coordinates, as the shape always had them.
    juce::Path p;
    p.startNewSubPath (x0, bottom);
    p.cubicTo (x0, bottom, x0 + attackBend * A, 0.5f * top, xA, top);
    p.lineTo (xH, top);
    p.cubicTo (xH, top, xH + decayBend * D, bottom - 0.9f * top, xD, bottom);

    ++buildCount;
    shape.setFill (curveColour.withAlpha (fillAlpha));
    shape.setStrokeFill (curveColour);
    shape.setStrokeThickness (strokeWidth);
    // An unchanged path is not handed over again, which spares a repaint.
    if (p != shape.getPath())
        shape.setPath (p);
}

void EnvGraphComp::resized()
{
    const auto r = getLocalBounds().toFloat();
    const float W = juce::jmax (r.getWidth() - 2.0f, 0.0f), H = juce::jmax (r.getHeight() - 2.0f, 0.0f);
    const float padX = juce::jmax (0.015f * W, 2.0f);
    const float padTop = juce::jmin (juce::jmax (0.07f * H, 2.0f), H);
    const float H3 = (H - padTop) - juce::jmin (H - padTop, 1.0f);
    // The inset k applies only once H3 reaches about 33.3, where 3% of it is one pixel, and it
    // stops at 8. A height of 102 gives H 100, padTop 7, H3 92, k 2.76 and a drawing height of
    // 86.48.
    const float k = H3 >= 33.333336f ? juce::jmin (0.03f * H3, 8.0f) : 1.0f;
    const float drawH = juce::jmax (H3 - 2.0f * k, 0.0f);
    x0 = r.getX() + 2.0f + padX;
    width = juce::jmax (juce::jmax (W - 2.0f * padX, 0.0f) - 2.0f, 0.0f);
    top = r.getY() + 1.0f + padTop + k;
    bottom = top + drawH;
    // Restarting the timer drops any pending build, so a burst of resizes builds once.
    startTimer (buildTimer, afterResizeMs);
}

void EnvGraphComp::timerCallback (int timerID)
{
    stopTimer (timerID);
    // The late timer builds even while hidden, and both timers are one-shots.
    if (timerID == lateBuildTimer || isShowing())
    {
        createPath();
        return;
    }
    // Hidden: build once it shows instead of polling.
    buildWhenShown = true;
}

void EnvGraphComp::visibilityChanged()
{
    if (buildWhenShown && isShowing())
    {
        buildWhenShown = false;
        startTimer (buildTimer, afterResizeMs);
    }
}
