/*
 * Hosts the one slice-lane unit and drives its playhead from two timers: a 500 ms visibility check
 * starts or stops a 45 ms poll, and each poll passes the unit whether the same pattern is playing.
 * Unit-indexed nudges and pastes reach the unit only when the index matches its own.
 */
#include "gui/step/StepMode_SliceLane.h"

#include "gui/step/StepPlayState.h"

StepMode_SliceLane::StepMode_SliceLane (juce::AudioProcessorValueTreeState* parameters, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                                        MasterData& model)
    : unit (parameters, 0, thumbnails, model), masterData (model)
{
    addAndMakeVisible (unit);
    startTimer (showingTimer, showingMs);
}

StepMode_SliceLane::~StepMode_SliceLane()
{
    // Both timers stop before the unit member is destroyed, so no later tick reaches it.
    stopTimer (pollTimer);
    stopTimer (showingTimer);
}

void StepMode_SliceLane::resized()
{
    // Height is capped at maxHeight, then trimmed by 2 at top and bottom: height 60 gives 46 at y
    // = 2, and height 3 clamps to 0.
    unit.setBounds (0, 2, getWidth(), juce::jmax (juce::jmin (getHeight(), maxHeight) - 4, 0));
}

void StepMode_SliceLane::timerCallback (int timerID)
{
    if (timerID == showingTimer)
    {
        // The 45 ms poll runs only while the lane can be seen.
        if (isShowing())
        {
            if (! isTimerRunning (pollTimer))
                startTimer (pollTimer, pollMs);
        }
        else if (isTimerRunning (pollTimer))
            stopTimer (pollTimer);
    }
    else if (timerID == pollTimer)
        unit.updateStepPos (StepPlayState::samePatternPlaying (masterData));
}

void StepMode_SliceLane::stepModeStepNudge (int unitIndex)
{
    if (unitIndex == unit.unit)
        unit.stepModeStepNudge();
}

void StepMode_SliceLane::pasteCopiedState (int unitIndex, int step)
{
    if (unitIndex == unit.unit)
        unit.setCopiedStates (copiedStates, step);
}
