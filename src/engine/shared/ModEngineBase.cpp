/*
 * Implements the shared rules of the modulation engines. These cover the clamped track and slot
 * binding and the conversion of synced or free rate settings into phasor frequencies. They also
 * cover host-position alignment, which repeats for synced engines and happens once for free ones
 * through resyncPending, and the output level ramp. The record overloads pick the settings of this
 * engine's track and slot by type.
 */
#include "engine/shared/ModEngineBase.h"

#include "model/MasterData.h"

#include <cmath>

// Clamping here keeps every later record() index in range.
VxModEngineBase::VxModEngineBase (int t, int s, MasterData& d)
    : track (juce::jlimit (0, vxmodel::numGridTracks - 1, t)), slot (juce::jlimit (0, 1, s)), data (d)
{
}

float VxModEngineBase::frac (float x) noexcept
{
    // At or beyond 2^23 every float is a whole number, so the fraction would be 0. The negated
    // test also sends NaN and infinity to 0.
    if (! (std::abs (x) < 8388608.0f))
        return 0.0f;
    return x - std::floor (x);
}

float VxModEngineBase::rateHz (bool sync, int syncType, int syncedRate, float freeRate, float bpm, const SharedTable& table) noexcept
{
    // Cycle length in seconds is factor × syncedCycles[i] / bpm. For example, i = 9, straight, at
    // 120 bpm gives 60 / 120 = 0.5 s, which is 2 Hz. i is clamped to 0..13, and a tempo at or
    // below 10 or not finite counts as 10.
    if (sync)
    {
        const int i = juce::jlimit (0, 13, syncedRate);
        const float factor = syncType == 1 ? tripletFactor : (syncType == 2 ? dottedFactor : 1.0f);
        const float b = bpm > 10.0f && std::isfinite (bpm) ? bpm : 10.0f;
        return juce::jlimit (minSyncedHz, maxRateHz, 1.0f / (factor * syncedCycles[i] / b));
    }

    const float x = std::isfinite (freeRate) ? freeRate : 0.0f;
    // The free rate goes through the shared table and is limited to 0.01..20 Hz.
    return juce::jlimit (minFreeHz, maxRateHz, table.lookup (SharedTable::freeRateHz, x));
}

void VxModEngineBase::applyRate (VxSimdPhasor& phasor, bool sync, int syncType, int syncedRate, float freeRate) noexcept
{
    phasor.setSyncedState (sync ? 1.0f : 0.0f);
    phasor.setBpm (data.hostBpm);
    // setBpm must come first, because the rate is computed from phasor.bpm.
    phasor.setFrequency (rateHz (sync, syncType, syncedRate, freeRate, phasor.bpm, *sharedTable));
}

void VxModEngineBase::applyRateWithoutMod (VxSimdPhasor& phasor, bool sync, int syncType, int syncedRate, float freeRate) noexcept
{
    // Unlike rateHz, this version has no limits and accepts index 14. The phasor's previous synced
    // state also selects the synced formula. An out-of-range index leaves 1 Hz.
    float hz = 1.0f;
    if (phasor.syncedState || sync)
    {
        if (syncedRate >= 0 && syncedRate <= 14)
        {
            const float factor = syncType == 1 ? tripletFactor : (syncType == 2 ? dottedFactor : 1.0f);
            hz = 1.0f / (factor * syncedCycles[syncedRate] / phasor.bpm);
        }
    }
    else
    {
        hz = sharedTable->lookup (SharedTable::freeRateHz, freeRate);
    }
    phasor.setFrequency (std::abs (hz));
}

void VxModEngineBase::alignToHost (VxSimdPhasor& phasor, float ppq, bool force, bool sync, int syncType, int syncedRate, float freeRate) noexcept
{
    // Non-finite positions change nothing and leave a pending resync pending.
    if (! std::isfinite (ppq))
        return;

    const float p = std::abs (ppq);
    // When forced or pending, the phase becomes the fractional part of beats × samples per beat ×
    // increment. Free engines align only for non-negative positions, with freeStartLead beats
    // added, and use the target increment.
    if (force || resyncPending)
    {
        applyRateWithoutMod (phasor, sync, syncType, syncedRate, freeRate);
        if (sync)
            phasor.setPos (frac (p * phasor.samplesPerBeat * phasor.phaseInc.getCurrentValue()));
        else if (ppq >= 0.0f)
            phasor.setPos (frac ((p + freeStartLead) * phasor.samplesPerBeat * phasor.phaseInc.getTargetValue()));
    }
    else if (sync)
    {
        phasor.setPos (frac (p * phasor.samplesPerBeat * phasor.phaseInc.getCurrentValue()));
    }
    // Cleared in every finite case, even when a free engine at a negative position set nothing.
    resyncPending = false;
}

bool VxModEngineBase::wantsHostSync (bool sync) const noexcept
{
    return (sync && data.hostIsPlaying) || resyncPending;
}

float VxModEngineBase::hostPosition() const noexcept
{
    return data.hostPpq;
}

void VxModEngineBase::applyLevel (juce::dsp::AudioBlock<float>& block,
                                  juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& level) noexcept
{
    // While the ramp moves, each sample takes the next gain, applied to all channels.
    if (level.isSmoothing())
    {
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float g = level.getNextValue();
            for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
                block.getChannelPointer (ch)[i] *= g;
        }
    }
    else if (level.getCurrentValue() != 1.0f)
    {
        block.multiplyBy (level.getCurrentValue());
    }
}

// The overload is chosen by pointer type; VxPhasorModEngine::settings passes a null pointer of its
// own Settings type.
LfoSettings& VxModEngineBase::record (const LfoSettings*) const noexcept    { return data.gridSamplers[(size_t) track].lfos[(size_t) slot]; }
TdLfoSettings& VxModEngineBase::record (const TdLfoSettings*) const noexcept { return data.gridSamplers[(size_t) track].lfos2d[(size_t) slot]; }
SahSettings& VxModEngineBase::record (const SahSettings*) const noexcept    { return data.gridSamplers[(size_t) track].sahs[(size_t) slot]; }
EnvSettings& VxModEngineBase::record (const EnvSettings*) const noexcept    { return data.gridSamplers[(size_t) track].envs[(size_t) slot]; }
