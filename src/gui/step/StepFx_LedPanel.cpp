/*
 * Drives the sixteen-LED playhead strip of the step-effect lane. The panel's slow timer turns a
 * fast poll on or off as the strip becomes visible or hidden. Each poll reads the lane step
 * through StepFxPlayState. When the step differs from the last one seen, the poll lights the new
 * LED and starts the old LED's fade. Each LED fades on its own timer, so fades can overlap while
 * the playhead moves on.
 */
#include "gui/step/StepFx_LedPanel.h"

#include "gui/step/StepFxLaneHosts.h"

AniStepLed3::AniStepLed3 (int i) : index (i), litColour (juce::Colour (0xffe95464).darker (0.3f))
{
    // The bar starts transparent, so an LED that has never played shows nothing.
    bar.setFill (juce::Colours::transparentBlack);
    bar.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (bar);
}

AniStepLed3::~AniStepLed3()
{
    stopTimer();
}

void AniStepLed3::setTrigState (bool lit)
{
    isLit = lit;
    if (lit)
    {
        stopTimer();
        bar.setFill (litColour);
        return;
    }
    // Each tick lowers fadeLevel by fadeStep before painting, so the first painted alpha is 0.9.
    // Until that tick, 25 ms later, the bar keeps the full lit colour.
    fadeLevel = 1.0f;
    startTimerHz (fadeHz);
}

void AniStepLed3::timerCallback()
{
    // A level of exactly zero runs one more tick, which paints alpha 0 and leaves the level
    // negative. A negative level returns without painting.
    if (fadeLevel <= 0.0f)
    {
        stopTimer();
        if (fadeLevel < 0.0f)
            return;
    }
    fadeLevel -= fadeStep;
    bar.setFill (litColour.withAlpha (juce::jmax (fadeLevel, 0.0f)));
}

void AniStepLed3::resized()
{
    const auto r = getLocalBounds();
    juce::Path p;
    // Leaves a 4-pixel gap at each side: a 58-wide LED gets a 50-wide bar at x 4.
    p.addRectangle (juce::Rectangle<int> (r.getX() + 4, r.getY(), juce::jmax (0, r.getWidth() - 8), r.getHeight()).toFloat());
    bar.setPath (p);
}

//==============================================================================
StepFx_LedPanel::StepFx_LedPanel (MasterData& model) : masterData (model)
{
    setInterceptsMouseClicks (false, false);
    for (int i = 0; i < numLeds; ++i)
        addAndMakeVisible (leds.add (new AniStepLed3 (i)));
    startTimer (showingTimer, showingMs);
}

StepFx_LedPanel::~StepFx_LedPanel()
{
    stopTimer (pollTimer);
    stopTimer (showingTimer);
}

void StepFx_LedPanel::timerCallback (int timerID)
{
    if (timerID == showingTimer)
    {
        // The 45 ms poll runs only while the strip can be seen.
        if (isShowing())
        {
            if (! isTimerRunning (pollTimer))
                startTimer (pollTimer, pollMs);
        }
        else if (isTimerRunning (pollTimer))
            stopTimer (pollTimer);
    }
    else if (timerID == pollTimer)
        updateStepPos();
}

void StepFx_LedPanel::updateStepPos()
{
    // Steps past the last LED share LED 15, and any negative step maps to no LED.
    const auto ledOf = [] (int step) { return step >= 0 ? juce::jmin (step, numLeds - 1) : -1; };
    // While another pattern plays the step reads as -1, which turns the lit LED off.
    const int step = StepFxPlayState::samePatternPlaying (masterData) ? StepFxPlayState::stepFxStep (masterData) : -1;
    if (step == lastStep)
        return;

    const int oldLed = ledOf (lastStep), newLed = ledOf (step);
    // Steps past the last share its LED: it stays lit rather than fading under the new step.
    if (oldLed >= 0 && oldLed != newLed)
        leds[oldLed]->setTrigState (false);
    if (newLed >= 0 && newLed != oldLed)
        leds[newLed]->setTrigState (true);
    lastStep = step;
}

void StepFx_LedPanel::resized()
{
    auto r = getLocalBounds();
    // Each LED takes ledPitch pixels or whatever is left. Below 928 pixels (16 × 58) the last LEDs
    // get zero width.
    for (auto* led : leds)
        led->setBounds (r.removeFromLeft (juce::jmin (ledPitch, r.getWidth())));
}
