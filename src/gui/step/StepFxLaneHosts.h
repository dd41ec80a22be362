#pragma once

#include "gui/step/StepPlayState.h"

/** The live values of the step-effect lane that the audio thread writes and the lane's LED poll
    reads without a lock; a stale value only delays an LED by one poll. */
namespace StepFxPlayState
{
inline bool samePatternPlaying (const MasterData& model) noexcept
{
    return StepPlayState::samePatternPlaying (model);
}

/** The step the step-effect clock is on, -1 after a reset. */
inline int stepFxStep (const MasterData& model) noexcept
{
    return (int) model.stepModeData.stepFxData.laneStep.load (std::memory_order_relaxed);
}
} // namespace StepFxPlayState
