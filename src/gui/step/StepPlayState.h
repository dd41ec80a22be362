#pragma once

#include "model/MasterData.h"

/** The live step-mode values the audio thread writes and the playhead polls read, as they are
    and without a lock: a stale value only delays an LED by one poll. */
namespace StepPlayState
{
inline bool samePatternPlaying (const MasterData& model) noexcept
{
    return model.stepModeData.samePatternPlaying;
}

/** The step unit `unit` plays, -1 while the clock stands. */
inline int playStep (const MasterData& model, int unit) noexcept
{
    return unit >= 0 && unit < (int) model.stepModeData.unitPlayStep.size() ? (int) model.stepModeData.unitPlayStep[(size_t) unit]
                                                                            : -1;
}
} // namespace StepPlayState
