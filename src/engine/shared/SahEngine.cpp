/*
 * Produces a sample-and-hold modulation signal on top of the phasor base. Each block advances the
 * phase ramp; when the phase has wrapped since the last block and the spacing countdown has run
 * out, a new uniform value in 0 .. 1 is drawn. That value is held either as a step or as a linear
 * glide lasting one cycle. The signal is built in channel 0, copied to the other channels, then
 * shifted for bipolar, smoothed and scaled by a ramped level.
 */
#include "engine/shared/SahEngine.h"

#include "model/MasterData.h"

#include <atomic>
#include <cmath>

namespace
{
    // Every instance draws its own sequence, so two voices never hold the same values.
    juce::int64 nextSeed (int track, int slot) noexcept
    {
        // The atomic counter differs on every call, so instances built in the same millisecond on
        // the same track and slot still get different seeds.
        static std::atomic<juce::int64> instances { 0 };
        return (juce::Time::currentTimeMillis() << 16) ^ (++instances * 7919) ^ (track * 31 + slot);
    }
}

SahEngine::SahEngine (int t, int s, MasterData& d) : VxPhasorModEngine (t, s, d), random (nextSeed (t, s)) {}

void SahEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    VxPhasorModEngine::prepare (s);
    phasor.prepare (s);
    smoother.prepare (s);
    for (auto* r : { &glideRamp, &levelRamp })
    {
        // Snapping current to target drops any unfinished ramp; both ramps take the 1 ms level
        // length here, and the glide gets a per-cycle length at each draw.
        r->setCurrentAndTargetValue (r->getTargetValue());
        r->reset ((int) std::floor (levelRampSeconds * s.sampleRate));
    }
}

void SahEngine::reset()
{
    smoother.reset();
    phasor.reset();
    glideRamp.setCurrentAndTargetValue (glideRamp.getTargetValue());
    levelRamp.setCurrentAndTargetValue (levelRamp.getTargetValue());
}

void SahEngine::handleParamMod (float& smooth, float& level)
{
    // A smooth value at or below smoothOffBelow gives a time of 0. A non-finite level keeps the
    // previous target.
    smoother.setSmthTimeSec (smooth > smoothOffBelow ? sharedTable->lookup (SharedTable::smoothSeconds, smooth) : 0.0f);
    if (std::isfinite (level))
        levelRamp.setTargetValue (level);
}

void SahEngine::fillHeld (float* x, int from, int to, bool glide) noexcept
{
    if (to <= from)
        return;
    if (! glide || ! glideRamp.isSmoothing())
    {
        juce::FloatVectorOperations::fill (x + from, glide ? glideRamp.getTargetValue() : heldValue, to - from);
        return;
    }
    for (int i = from; i < to; ++i)
        x[i] = glideRamp.getNextValue();
}

void SahEngine::processBlock (juce::dsp::AudioBlock<float> block, bool)
{
    auto& r = settings();
    const int n = (int) block.getNumSamples();
    if (n < 1 || block.getNumChannels() == 0)
        return;

    // Counts down on every block, on or off; after a draw it restarts at 512, so with 128-sample
    // blocks a wrap can only draw again four blocks later.
    spacingCountdown -= n;

    if (! r.on)
    {
        updatePhasorRate();
        phasor.advance (n);   // nobody reads the ramp, but the phase runs on
        block.clear();
        return;
    }

    updatePhasorRate();
    if (wantsHostSync (r.sync))
        syncToHost (hostPosition(), false);

    phasor.process (block, n);
    const float e = phasor.getCurPhasePos();
    auto* x = block.getChannelPointer (0);

    // A phase below the last block's end phase means a wrap; a wrap that comes while the countdown
    // is still positive draws nothing.
    if (e < lastPhase && spacingCountdown <= 0)
    {
        const float inc = phasor.phaseInc.getTargetValue();
        const float q = inc > 0.0f ? std::fmod (e, 1.0f) / inc : 0.0f;
        // With e = 0.01 and inc = 0.002, q = 5 and k = 5: samples 0 to 4 keep the old value. The
        // new value starts at sample 5.
        const int k = q < 0.0f || ! std::isfinite (q) ? 0 : juce::jmin (n - 1, (int) q);

        if (k > 0)
            fillHeld (x, 0, k, r.glide);

        heldValue = random.nextFloat();
        const float hz = inc * phasor.sampleRate;
        // This equals round(1 / inc): inc = 0.001 gives a 1000-sample glide.
        const int length = hz > 0.0f ? (int) std::lround (phasor.sampleRate / hz) : 0;
        if (heldValue != glideRamp.getTargetValue())
        {
            const float from = glideRamp.getTargetValue();
            if (length > 0)
            {
                glideRamp.reset (length);
                glideRamp.setCurrentAndTargetValue (from);
                glideRamp.setTargetValue (heldValue);
            }
            else
            {
                glideRamp.setCurrentAndTargetValue (heldValue);
            }
        }

        fillHeld (x, k, n, r.glide);
        spacingCountdown = minSpacing;
    }
    else
    {
        fillHeld (x, 0, n, r.glide);
    }

    for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::copy (block.getChannelPointer (ch), x, n);

    lastPhase = e;

    if (r.bipolar)
        block.add (-0.5f);

    float smooth = r.smooth, level = r.level;
    handleParamMod (smooth, level);

    if (smoother.isActive())
        smoother.process (block, n);

    applyLevel (block, levelRamp);

    // Adds back the bipolar 0.5 shift for the display value.
    const float v = x[n - 1] + (r.bipolar ? 0.5f : 0.0f);
    shownValue = v + random.nextFloat() * displayJitter;
    shownPhase = phasor.getCurPhasePos();
    r.displayValue = shownValue;
    r.displayPhase = shownPhase;
}
