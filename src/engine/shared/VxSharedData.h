#pragma once

#include "dsp/VxCurveTable.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

/** The process-wide parameter-mapping curves (addressed by index 0 to 28) and synced-rate
    captions. Held through juce::SharedResourcePointer<SharedTable>: the first holder builds
    it, the last one destroys it. Immutable after construction, so the audio thread and the
    message thread read it at once without locks. */
class SharedTable
{
public:
    SharedTable();

    static constexpr int numTables = 29;
    static constexpr int numSyncedRates = 14;

    /** Curve indexes, part of every caller's contract. */
    enum Curve
    {
        freeRateHz = 0,          // 0.01 .. 20 Hz
        smoothSeconds = 18,      // 0.005 .. 0.38 s
        swingDepth = 11,         // [-1, 1] -> 0 .. 1
        loFiBitLevels = 26,
        loFiRateHz = 27,
        unitLevel = 28
    };

    /** Curve of an index clamped to 0..28 (callers may take the index from a setting), read
        with its input limited to the curve's range; a non-finite input reads the bottom. */
    float lookup (int index, float x) const noexcept
    {
        const auto& t = tables[(size_t) juce::jlimit (0, numTables - 1, index)];
        return t.processSample (std::isfinite (x) ? x : -std::numeric_limits<float>::max());
    }

    /** Caption of a synced rate (index limited to 0..13) with "T" for type 1 (triplet) or
        "D" for type 2 (dotted). */
    juce::String getSyncedRateText (int rateIndex, int rateType) const;

    std::array<VxCurveTable, numTables> tables;
    std::array<juce::String, numSyncedRates> syncedRateTexts;
};

// The other process-wide tables and the grid voices' modulation engines, one file per family.
#include "engine/shared/FxSharedData.h"
#include "engine/shared/LfoSharedTable.h"
#include "engine/shared/ModSrcHandler.h"
#include "engine/shared/VxStepWaveData.h"
