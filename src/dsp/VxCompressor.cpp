/*
 * Compresses a block with a stereo-linked peak detector, an envelope follower, a static gain curve
 * and attack/release gain smoothing, then adds makeup gain, a dry/wet blend and meter updates.
 * setParams steps the four parameter smoothers once per call. It recomputes the threshold gain,
 * ratio terms and time coefficients only when a value moved, or on the first call after reset.
 * process splits the block into pieces no longer than the prepared size. For each piece it fills a
 * detector channel and a gain channel in scratch memory, then multiplies every audio channel by
 * the gains. The envelope and gain state carry across blocks. VxCompressorFxBase adds a makeup
 * Gain and a mixer fed with the dry block before compression, and feeds a CompMeter from the
 * compressor's peak and block gain.
 */
#include "dsp/VxCompressor.h"

#include "dsp/VxBlockOps.h"
#include "dsp/VxShaperSimd.h"
#include "dsp/VxCurves.h"
#include <cmath>

namespace
{
    constexpr int curvePoints = 128;
    constexpr int chunkSize = 32;
    // 10^(dB / 20) as e^(dB * 0.05 * ln 10).
    constexpr float ln10 = 2.3025851f;

    // Values at or below -100 dB map to exactly 0; -6 dB gives 0.501 and +12 dB gives 3.98.
    float dbToGain (float db) noexcept
    {
        return db > -100.0f ? std::exp (db * 0.05f * ln10) : 0.0f;
    }
}

//==============================================================================
VxCompressor::VxCompressor()
{
    timeCurve.initialise ([] (float x) { return (float) vx::curves::pow20Curve ((double) x); },
                          0.0f, 1.0f, (size_t) curvePoints);
}

float VxCompressor::thresholdToGain (float t) noexcept
{
    // -60 dB at 0, +6 dB at 1.
    return dbToGain (66.0f * std::pow (t, 0.7f) - 60.0f);
}

void VxCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax ((float) spec.sampleRate, minSampleRate);
    // Two channels of maximumBlockSize samples. Channel 0 holds the detector; channel 1 holds, in
    // turn, the envelope, the target gain and the smoothed gain.
    scratch = juce::dsp::AudioBlock<float> (scratchMemory, 2, (size_t) spec.maximumBlockSize, 16);

    // Every parameter smoother ramps over the same step count, and a step is taken per setParams
    // call, not per sample.
    rampSteps = vx::curves::rampSteps (rampSeconds, sampleRate);
    for (auto* ramp : { &threshold, &attack, &release, &ratio })
        ramp->reset (rampSteps);

    reset();
}

void VxCompressor::reset()
{
    // The threshold gain stays 1 until the next setParams, which runs the threshold branch because
    // forceUpdate is set below.
    thresholdGain = 1.0f;
    scratch.clear();

    for (auto* ramp : { &threshold, &attack, &release, &ratio })
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());

    // Ratio terms with T = 1 (gainScale = 1) until the next setParams brings the threshold back.
    const auto r = ratioFromValue (curve (ratio.getTargetValue()));
    // These are the same terms as in recomputeRatioTerms, but lastRatio is left alone.
    ratioValue = r;
    invRatio = 1.0f / juce::jmax (r, 1.0f);
    gainExponent = invRatio - 1.0f;
    gainScale = std::pow (thresholdGain, 1.0f - invRatio);

    calcAtkCoef (attack.getTargetValue());
    calcRelCoef (release.getTargetValue());

    // Silent envelope and unity gain, so the first samples start from no reduction.
    envelope = 0.0f;
    gainState = 1.0f;
    forceUpdate = true;
}

void VxCompressor::calcAtkCoef (float attackValue)
{
    // Attack time in samples, at least 1: an attack of 10 ms at 48 kHz gives n = 480. The
    // coefficient is padeExp(timeConstLog / n) and is applied once per sample in processLoop.
    const auto n = juce::jmax (1.0f, 0.001f * sampleRate * attackMs (curve (attackValue)));
    attackCoef = vx::curves::padeExp (timeConstLog / n);
}

void VxCompressor::calcRelCoef (float releaseValue)
{
    // Release time in samples; the same n feeds both the gain coefficient and the envelope
    // coefficient.
    const auto n = 0.001f * sampleRate * releaseMs (curve (releaseValue));
    releaseCoef = vx::curves::padeExp (timeConstLog / n);
    // The envelope falls four times as fast as the gain recovers.
    envReleaseCoef = vx::curves::padeExp (4.0f * timeConstLog / n);
}

void VxCompressor::recomputeRatioTerms (float ratioSetting) noexcept
{
    // Above threshold T the gain is (T / e)^(1 - 1/r), formed as e raised to 1/r - 1 times a scale
    // of T^(1 - 1/r). At e = T the gain is 1, so the curve is continuous. Worked: r = 4, T = 0.1
    // and e = 1 give 0.1^0.75 = 0.178.
    ratioValue = ratioFromValue (curve (ratioSetting));
    // Read by the makeup stage for auto makeup.
    lastRatio = ratioValue;
    // Ratios below 1 count as 1: the exponent becomes 0 and the scale 1, so the gain stays at 1.
    invRatio = 1.0f / juce::jmax (ratioValue, 1.0f);
    gainExponent = invRatio - 1.0f;
    gainScale = std::pow (thresholdGain, 1.0f - invRatio);
}

void VxCompressor::calcRatioCoef (float ratioSetting)
{
    recomputeRatioTerms (ratioSetting);
}

bool VxCompressor::advance (Ramp& ramp, float newValue) noexcept
{
    // True when the target changes or a ramp is still in flight. Each call takes exactly one
    // smoother step.
    const auto moved = newValue != ramp.getTargetValue() || ramp.isSmoothing();
    ramp.setTargetValue (newValue);
    ramp.getNextValue();
    return moved;
}

void VxCompressor::setParams (float newThreshold, float newRatio, float newAttack, float newRelease)
{
    // The ratio terms depend on the threshold gain through gainScale, so a threshold change
    // recomputes them too. ratio is advanced in whichever branch runs, so it takes exactly one
    // step per call.
    if (advance (threshold, newThreshold) || forceUpdate)
    {
        thresholdGain = thresholdToGain (threshold.getCurrentValue());
        // Kept for auto makeup, and updated only in this branch.
        lastThresholdGain = thresholdGain;
        advance (ratio, newRatio);
        recomputeRatioTerms (ratio.getCurrentValue());
    }
    else if (advance (ratio, newRatio))
    {
        recomputeRatioTerms (ratio.getCurrentValue());
    }

    if (advance (attack, newAttack))
        calcAtkCoef (attack.getCurrentValue());

    if (advance (release, newRelease))
        calcRelCoef (release.getCurrentValue());

    // forceUpdate lasts for one call only.
    forceUpdate = false;
}

void VxCompressor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    const auto capacity = scratch.getNumSamples();
    const auto numSamples = out.getNumSamples();
    // Capacity is zero before prepare; the block is then returned without processing.
    if (capacity == 0 || out.getNumChannels() == 0)
        return;

    // Longer blocks than prepared are taken in pieces rather than overrunning the work block.
    float peak = 0.0f, gainMax = 0.0f;
    // A 1000-sample block with a capacity of 512 runs as 512 samples, then 488. Peak and gain are
    // maxima over the pieces, and the largest gain marks the least reduction in the block.
    for (size_t start = 0; start < numSamples; start += capacity)
    {
        processChunk (out.getSubBlock (start, juce::jmin (capacity, numSamples - start)));
        peak = juce::jmax (peak, inputPeak);
        gainMax = juce::jmax (gainMax, blockGain);
    }
    inputPeak = peak;
    blockGain = gainMax;
}

void VxCompressor::processChunk (juce::dsp::AudioBlock<float> block)
{
    const auto n = (int) block.getNumSamples();
    auto* detector = scratch.getChannelPointer (0);

    // Stereo-linked detector on the larger magnitude, so a loud negative peak on one
    // channel is seen whatever the other channel does.
    const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const auto* left = block.getChannelPointer (0);
    const auto* right = block.getNumChannels() == 2 ? block.getChannelPointer (1) : left;
    auto peak = _mm_setzero_ps();
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const auto m = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (left + i), absMask), _mm_and_ps (_mm_loadu_ps (right + i), absMask));
        _mm_storeu_ps (detector + i, m);
        peak = _mm_max_ps (peak, m);
    }
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, peak);
    auto peakValue = juce::jmax (lanes[0], lanes[1], juce::jmax (lanes[2], lanes[3]));
    for (; i < n; ++i)
    {
        detector[i] = juce::jmax (std::abs (left[i]), std::abs (right[i]));
        peakValue = juce::jmax (peakValue, detector[i]);
    }
    // Peak magnitude of this piece before compression; process combines the pieces.
    inputPeak = peakValue;

    auto detectorBlock = scratch.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);
    auto gainBlock = scratch.getSingleChannelBlock (1).getSubBlock (0, (size_t) n);
    processLoop (block, detectorBlock, gainBlock, n);
}

void VxCompressor::processLoop (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& detector,
                                juce::dsp::AudioBlock<float>& gains, int numSamples)
{
    const auto* d = detector.getChannelPointer (0);
    auto* g = gains.getChannelPointer (0);

    // Parameters and state are copied into locals so the loops see fixed values. The state is
    // written back once, at the end.
    const auto t = thresholdGain, exponent = gainExponent, scale = gainScale;
    const auto atk = attackCoef, rel = releaseCoef, envRel = envReleaseCoef;
    auto env = envelope;
    auto state = gainState;

    // Envelope (instant attack, release by envRel) and gain ballistics, branch-free and with
    // short serial paths: y + (s - y) c is formed as s c + y (1 - c), the y terms off the path.
    // The envelope keeps the larger of x and its decay; the ballistics pick attack or release
    // by comparison. Chunks are software-pipelined so the ballistics of one chunk run beside
    // the envelope of the next.
    const auto envC = _mm_set_ss (envRel), envK = _mm_set_ss (1.0f - envRel);
    const auto atkC = _mm_set_ss (atk), atkK = _mm_set_ss (1.0f - atk);
    const auto relC = _mm_set_ss (rel), relK = _mm_set_ss (1.0f - rel);
    auto envV = _mm_set_ss (env), stateV = _mm_set_ss (state);

    // envStep writes the envelope into g. curveChunk then turns it, in place, into the target
    // gain. gainStep smooths that target and overwrites it with the applied gain. Every sample
    // must pass through these three in this order.
    auto envStep = [&] (int i)
    {
        const auto x = _mm_load_ss (d + i);
        envV = _mm_max_ss (x, _mm_add_ss (_mm_mul_ss (envV, envC), _mm_mul_ss (x, envK)));
        _mm_store_ss (g + i, envV);
    };

    auto gainStep = [&] (int i)
    {
        const auto target = _mm_load_ss (g + i);
        // A falling gain, meaning more reduction, uses the attack coefficient; a rising gain uses
        // release.
        const auto falling = _mm_cmpgt_ss (stateV, target);
        const auto down = _mm_add_ss (_mm_mul_ss (stateV, atkC), _mm_mul_ss (target, atkK));
        const auto up = _mm_add_ss (_mm_mul_ss (stateV, relC), _mm_mul_ss (target, relK));
        stateV = _mm_or_ps (_mm_and_ps (falling, down), _mm_andnot_ps (falling, up));
        _mm_store_ss (g + i, stateV);
    };

    const auto tv = _mm_set1_ps (t), ev = _mm_set1_ps (exponent), sv = _mm_set1_ps (scale), onev = _mm_set1_ps (1.0f);
    auto curveChunk = [&] (int from, int to)
    {
        int i = from;
        for (; i + 4 <= to; i += 4)
        {
            const auto e = _mm_loadu_ps (g + i);
            const auto above = _mm_cmpgt_ps (e, tv);
            // Below the threshold the gain is 1: the power is only formed where it is used.
            if (_mm_movemask_ps (above) == 0)
            {
                _mm_storeu_ps (g + i, onev);
                continue;
            }
            const auto curve = _mm_mul_ps (vx::shaper::pow (e, ev), sv);
            // In a mixed group, lanes at or below the threshold are still set to 1.
            _mm_storeu_ps (g + i, _mm_or_ps (_mm_and_ps (above, curve), _mm_andnot_ps (above, onev)));
        }
        for (; i < to; ++i)
            g[i] = g[i] > t ? std::pow (g[i], exponent) * scale : 1.0f;
    };

    // The prologue runs the envelope and curve for the first chunk, so the loop below always has a
    // finished target chunk to smooth.
    const auto firstEnd = juce::jmin (numSamples, chunkSize);
    for (int i = 0; i < firstEnd; ++i)
        envStep (i);
    curveChunk (0, firstEnd);

    // With 70 samples and chunks of 32, the prologue covers 0..31. Pass one smooths 0..31 while
    // enveloping 32..63, then curves 32..63. Pass two smooths 32..37 alongside 64..69, then 38..63
    // alone, and curves 64..69. Pass three smooths 64..69 with no next chunk.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto end = juce::jmin (numSamples, start + chunkSize);
        const auto nextEnd = juce::jmin (numSamples, end + chunkSize);
        const auto nextLength = nextEnd - end;

        int j = 0;
        for (; j < nextLength; ++j)
        {
            gainStep (start + j);
            envStep (end + j);
        }
        for (; start + j < end; ++j)
            gainStep (start + j);

        curveChunk (end, nextEnd);
    }

    env = _mm_cvtss_f32 (envV);
    state = _mm_cvtss_f32 (stateV);

    envelope = env;
    gainState = state;

    // The gains are positive, so this is the largest gain, and so the smallest reduction, in the
    // piece.
    blockGain = numSamples > 0 ? std::abs (juce::FloatVectorOperations::findMaximum (g, numSamples)) : 0.0f;

    const auto len = (int) juce::jmin ((size_t) numSamples, io.getNumSamples());
    for (size_t ch = 0; ch < io.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (io.getChannelPointer (ch), g, len);

    // A decayed envelope within +-snapLevel is set to exactly 0 for the next block.
    if (! (envelope < -snapLevel || envelope > snapLevel))
        envelope = 0.0f;
}

//==============================================================================
VxCompressorFxBase::VxCompressorFxBase (CompMeter& meterToFeed, double makeupRampSeconds)
    : meter (meterToFeed), makeupSeconds (makeupRampSeconds)
{
    // Makeup starts at zero gain with no ramp. The ramp length is set in prepare, after
    // makeup.prepare.
    makeup.setGainLinear (0.0f);
    makeup.setRampDurationSeconds (0.0);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void VxCompressorFxBase::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    compressor.prepare (spec);
    makeup.prepare (spec);
    mixer.prepare (spec);
    meter.postLevel (0.0f);
    makeup.setRampDurationSeconds (makeupSeconds);
    reset();
}

void VxCompressorFxBase::reset()
{
    compressor.reset();
    makeup.reset();
    mixer.reset();
    meter.gainReduction.store (0.0, std::memory_order_relaxed);
    meter.clearLevels();
}

float VxCompressorFxBase::autoMakeupFactor (float ratio, float thresholdGain) noexcept
{
    // A non-positive ratio or threshold gives no makeup.
    if (ratio <= 0.0f || thresholdGain <= 0.0f)
        return 1.0f;

    // q = (1 - 1/r) / T. The makeup is q/2, capped at 20, once q reaches 2. Worked: r = 4 and T =
    // 0.1 give q = 7.5 and a factor of 3.75; r = 2 and T = 0.5 give q = 1 and a factor of 1.
    const auto q = (1.0f - 1.0f / ratio) * (1.0f / thresholdGain);
    return q >= 2.0f ? juce::jmin (20.0f, 0.5f * q) : 1.0f;
}

void VxCompressorFxBase::updateParams (const Params& p)
{
    updateParams (std::get<0> (p), std::get<1> (p), std::get<2> (p), std::get<3> (p),
                  std::get<4> (p), std::get<5> (p), std::get<6> (p));
}

void VxCompressorFxBase::updateParams (float thresholdValue, float ratioSetting, float attackValue,
                                       float releaseValue, float makeupValue, float mixValue, bool autoMakeup)
{
    // Threshold and ratio are kept strictly inside 0..1; attack and release pass through
    // unclamped.
    compressor.setParams (juce::jlimit (0.00001f, 0.999999f, thresholdValue),
                          juce::jlimit (0.00001f, 0.999999f, ratioSetting),
                          attackValue, releaseValue);

    mixer.setWetMixProportion (juce::jlimit (0.0000001f, 0.9999999f, mixValue));

    // Uses the terms that setParams has just stored, so auto makeup follows the smoothed threshold
    // and ratio.
    const auto factor = autoMakeup ? autoMakeupFactor (compressor.getLastRatio(), compressor.getLastThresholdGain())
                                   : 1.0f;
    const auto m = juce::jlimit (0.00000001f, 1.0f, makeupValue);
    // The makeup control m maps to 24 m - 12 dB: m = 0 gives -12 dB (0.25), 0.5 gives unity and 1
    // gives +12 dB (3.98). The result is then multiplied by the auto factor.
    makeup.setGainLinear (dbToGain (24.0f * m - 12.0f) * factor);
}

void VxCompressorFxBase::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto numSamples = (int) context.getOutputBlock().getNumSamples();

    // The dry copy is taken first, before compression and makeup change the block in place.
    mixer.pushDrySamples (context.getInputBlock());
    compressor.process (context);
    vx::blockops::applyGain (makeup, context);
    mixer.mixWetSamples (context.getOutputBlock());

    // Meter hand-off: try-lock, capped list, never waits or reallocates.
    meter.postLevel (meterLevelScale * compressor.getInputPeak());

    meterCountdown -= numSamples;
    if (meterCountdown <= 0)
    {
        // Adding the interval back keeps the cadence when blocks don't divide it evenly: with an
        // interval of 2048 and 512-sample blocks, every fourth block reports.
        meterCountdown += meterInterval;
        // 1 minus the block's largest gain, which is 0 when no sample was reduced.
        meter.gainReduction.store (1.0 - (double) compressor.getBlockGain(), std::memory_order_relaxed);
    }
}
