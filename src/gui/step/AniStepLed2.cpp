/*
 * Lights a fixed-colour rectangle while its step is triggered. On release the level goes to 1 and
 * each 25 ms tick (40 Hz) takes 0.1 off the alpha, so about ten ticks fade it out.
 */
#include "gui/step/AniStepLed2.h"

AniStepLed2::AniStepLed2 (int s) : step (s), ledColour (juce::Colour (0xffe95464).brighter (0.1f))
{
    shape.setFill (juce::Colours::transparentBlack);
    shape.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (shape);
}

AniStepLed2::~AniStepLed2()
{
    stopTimer();
}

void AniStepLed2::resized()
{
    juce::Path p;
    p.addRectangle (getLocalBounds().toFloat());
    shape.setPath (p);
}

void AniStepLed2::setTrigState (bool on)
{
    trigState = on;
    if (on)
    {
        stopTimer();
        shape.setFill (ledColour);
        return;
    }
    fadeLevel = 1.0f;
    startTimerHz (fadeHz);
}

void AniStepLed2::timerCallback()
{
    // A level at or below zero stops the timer, and only a negative level returns at once.
    if (fadeLevel <= 0.0f)
    {
        stopTimer();
        if (fadeLevel < 0.0f)
            return;
    }
    fadeLevel -= fadeStep;
    shape.setFill (ledColour.withAlpha (juce::jmax (fadeLevel, 0.0f)));
}
