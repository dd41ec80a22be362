/*
 * Gives the modulator displays their shared geometry and timing. frameArea insets the panel by
 * half a pixel, backgroundPath rounds that frame by 4 px, plotArea cuts margins from it and
 * centreLine draws across the result. Each of these takes the output of the one before.
 * pollWhileShowing is meant to be called repeatedly and starts or stops one timer of a MultiTimer
 * depending on whether the panel is showing and enabled.
 */
#include "gui/grid/ModDispKit.h"

namespace
{
constexpr float cornerSize = 4.0f;
} // namespace

namespace moddisp
{
void addPaths (juce::Component& panel, std::initializer_list<juce::DrawablePath*> paths)
{
    for (auto* p : paths)
    {
        panel.addAndMakeVisible (*p);
        p->setInterceptsMouseClicks (false, false);
    }
    // toBack runs after all the paths are added, so the first one ends up behind them all.
    if (paths.size() > 0)
        (*paths.begin())->toBack();
}

juce::Rectangle<float> frameArea (const juce::Component& panel)
{
    return { 0.5f, 0.5f, juce::jmax ((float) panel.getWidth() - 1.0f, 0.0f), juce::jmax ((float) panel.getHeight() - 1.0f, 0.0f) };
}

juce::Path backgroundPath (juce::Rectangle<float> frame)
{
    juce::Path bg;
    bg.addRoundedRectangle (frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight(), cornerSize);
    return bg;
}

juce::Rectangle<float> plotArea (juce::Rectangle<float> frame)
{
    const float W = frame.getWidth(), H = frame.getHeight();
    // Example: a 200 × 50 frame gives a vertical margin of 6 and a side margin of 4, leaving a 192
    // × 38 plot.
    const float mv = juce::jmax (0.12f * H, 1.0f), mh = juce::jmax (0.02f * W, 1.0f);
    return { frame.getX() + mh, frame.getY() + mv, juce::jmax (W - 2.0f * mh, 0.0f), juce::jmax (H - 2.0f * mv, 0.0f) };
}

juce::Path centreLine (juce::Rectangle<float> plot)
{
    juce::Path centre;
    centre.addRectangle (plot.getX(), plot.getY() + 0.5f * plot.getHeight() - 0.25f, plot.getWidth(), 0.5f);
    return centre;
}

bool pollWhileShowing (juce::Component& panel, juce::MultiTimer& timers, int pollTimer, int pollMs)
{
    const bool active = panel.isShowing() && panel.isEnabled();
    if (active)
    {
        // Started only when not running, because restarting a running JUCE timer resets its
        // countdown and frequent calls would delay each poll.
        if (! timers.isTimerRunning (pollTimer))
            timers.startTimer (pollTimer, pollMs);
    }
    else if (timers.isTimerRunning (pollTimer))
    {
        timers.stopTimer (pollTimer);
    }
    return active;
}
} // namespace moddisp
