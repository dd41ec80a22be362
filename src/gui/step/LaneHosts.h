#pragma once

#include "model/MasterData.h"

#include <atomic>

/** What the parameter-lane pages ask of the panels above them. A page walks up its parent
    chain to the first ancestor offering the service; with none the step is skipped. */

/** The lane frame, as its pages use it. */
struct StepLanePageHost
{
    virtual ~StepLanePageHost() = default;
    /** Marks the lane's row in the lane list and shows the lane's page (lane 0..10). */
    virtual void setTabButtonIndex (int lane) = 0;
};

/** A mixer strip, as the pan lane uses it. */
struct StepPanStrip
{
    virtual ~StepPanStrip() = default;
    /** Re-reads the pan lane's Step Control flag and hides or shows the strip's pan knob. */
    virtual void panStepCtrlStateChanged() = 0;
};

/** The step-mode view, as the pan lane uses it: the mixer strip of a unit, nullptr where the
    view has none. */
struct StepMixerHost
{
    virtual ~StepMixerHost() = default;
    virtual StepPanStrip* mixerStripForUnit (int unit) = 0;
};

/** The play position the step clock leaves in the model for the editor's playheads, read
    without a lock. Reads go through here so that the fields' storage can change in one place. */
namespace StepPlayReadout
{
inline bool readFlag (const std::atomic<bool>& f) noexcept { return f.load (std::memory_order_relaxed); }
inline bool readFlag (bool f) noexcept { return f; }
inline int readStep (const std::atomic<int32_t>& s) noexcept { return (int) s.load (std::memory_order_relaxed); }
inline int readStep (int32_t s) noexcept { return (int) s; }

/** True while the clock keeps playing the pattern the editor shows. */
inline bool samePatternPlaying (const MasterData& m) noexcept { return readFlag (m.stepModeData.samePatternPlaying); }

/** The step unit `unit` plays, -1 while stopped (or for a unit outside 0..4). */
inline int currentStep (const MasterData& m, int unit) noexcept
{
    const auto& steps = m.stepModeData.unitPlayStep;
    if (unit < 0 || unit >= (int) steps.size())
        return -1;
    return readStep (steps[(size_t) unit]);
}
} // namespace StepPlayReadout
