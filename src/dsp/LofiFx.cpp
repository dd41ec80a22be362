/*
 * Reproduces a lo-fi chain. VxSrr holds samples so the signal sounds like a lower sample rate.
 * VxBitCrusher quantises the signal between a matched pre-gain and post-gain pair. LofiFx then
 * runs optional one-pole high-pass and low-pass tone filters and blends the result with the dry
 * signal. LofiFx::process hands the input to the mixer as dry first, because the reducer, the
 * crusher and the filters all overwrite the same block in place. updateParams advances the tone
 * ramps one step per block and only recomputes a cutoff when its ramp moved. prepare must run
 * before process: it sizes the rate ramps and the dither buffer and sets the low-pass range.
 */
#include "dsp/LofiFx.h"

#include "dsp/VxBlockOps.h"
#include "dsp/VxDeltaSigma.h"
#include "dsp/VxCurves.h"
#include <emmintrin.h>
#include <cmath>
#include <limits>

namespace
{
    // Values within ±1e-8 become exactly 0, so decaying loop state ends at zero instead of
    // lingering as tiny values.
    inline float snap (float v) noexcept { return (v < -1.0e-8f || v > 1.0e-8f) ? v : 0.0f; }

    // Maps 0..1 to a bit depth: x = 0 gives 1, x = 0.5 gives floor(8.75) = 8, and x = 1 gives
    // floor(16.5) = 16.
    float bitsFor (float x) noexcept { return std::floor (15.5f * x + 1.0f); }

    // Geometric interpolation in double: v = 0 gives lo, v = 1 gives hi, and v = 0.5 gives
    // sqrt(lo·hi), for example about 173 Hz for the range 20..1500.
    float logMap (float v, float lo, float hi) noexcept
    {
        const auto a = std::log ((double) lo), b = std::log ((double) hi);
        return (float) std::exp (a + (double) v * (b - a));
    }
}

//==============================================================================
VxSrr::VxSrr()
{
    // A single ramp exists before prepare, so setSrFactor and the channel-0 getters have something
    // to act on.
    rateRamps.emplace_back (2);
}

// The shaped factor q becomes 100 + 44000·q Hz, truncated toward zero; q = 0.5 gives 22100.
int VxSrr::rateForFactor (float factor) noexcept
{
    const auto q = (float) vx::curves::pow20Curve ((double) factor);
    return (int) (100.0f + 44000.0f * q);
}

void VxSrr::setSrFactor (float factor)
{
    const auto rate = rateForFactor (factor);
    // Every channel gets the same target, and each ramp glides there linearly over the steps set
    // in reset.
    for (auto& r : rateRamps)
        r.setTargetValue (rate);
}

void VxSrr::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The floor of 8000 keeps the ramp length at least floor(0.05·8000) = 400 steps.
    sampleRate = juce::jmax ((float) spec.sampleRate, 8000.0f);
    // Existing ramps keep their values; only newly added ramps start at 0.
    rateRamps.resize (juce::jmax ((size_t) 1, (size_t) spec.numChannels), juce::SmoothedValue<int, juce::ValueSmoothingTypes::Linear> (0));
    reset();
}

void VxSrr::reset()
{
    // At 48 kHz this is 2400 steps. SmoothedValue::reset also jumps each ramp to its target.
    const auto steps = (int) std::floor (rampSeconds * sampleRate);
    for (auto& r : rateRamps)
        r.reset (steps);
    heldSample[0] = heldSample[1] = 0.0f;
}

// A phase counter subtracts the current rate every sample. When the counter reaches 0 or below, a
// new sample is taken and 44100 is added back. For example, rate 11025 starting from phase 0 takes
// sample 0 (phase -11025 becomes 33075), holds samples 1 to 3, then takes sample 4. Every fourth
// sample is taken, whatever the host rate.
void VxSrr::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();
    if (context.isBypassed)
    {
        // When working in place, the output already holds the input, so nothing needs copying.
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    // At most two channels are processed, because heldSample has two slots.
    const auto numChannels = juce::jmin (out.getNumChannels(), rateRamps.size(), (size_t) 2);
    const auto n = out.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* s = out.getChannelPointer (ch);
        auto& ramp = rateRamps[ch];
        auto held = heldSample[ch];
        // Each channel starts from the shared phase, so channels with equal ramps take samples at
        // the same indices. Only the last channel's end phase is stored.
        auto phase = holdPhase;

        size_t i = 0;
        // While the ramp is gliding, the rate changes every sample. Once it settles, the rest of
        // the block falls through to the steady loop.
        for (; i < n && ramp.isSmoothing(); ++i)
        {
            phase -= ramp.getNextValue();
            if (phase > 0)
                s[i] = held;
            else
            {
                // Adding rather than assigning keeps the overshoot, so rates that don't divide
                // 44100 evenly still average out right.
                phase += referenceRate;
                held = s[i];
            }
        }

        // Steady rate: the same hold without branches (the take pattern is irregular).
        const auto steadyRate = ramp.getTargetValue();
        for (; i < n; ++i)
        {
            phase -= steadyRate;
            // These selects give exactly the same results as the branch in the loop above.
            const auto take = phase <= 0;
            phase += take ? referenceRate : 0;
            held = take ? s[i] : held;
            s[i] = held;
        }

        heldSample[ch] = held;
        holdPhase = phase;
    }
}

//==============================================================================
VxBitCrusher::VxBitCrusher()
    : useSse41 (vx::deltasigma::hasSse41())
{
    // Both gains sit at 0 only until reset, which prepare calls and which sets them to unity.
    preGain.setGainLinear (0.0f);
    postGain.setGainLinear (0.0f);
    // 128-point tables over 0..1, interpolated between points: the levels curve is 2^(bits-1) and
    // the step curve is 2^-bits. For example, x = 1 gives 16 bits, which means 32768 levels and a
    // step of 1/65536.
    levelsCurve.initialise ([] (float x) { return std::exp2 (bitsFor (x) - 1.0f); }, 0.0f, 1.0f, 128);
    stepCurve.initialise ([] (float x) { return std::exp2 (-bitsFor (x)); }, 0.0f, 1.0f, 128);
}

// g = m + (1 - m)·q^1.5, with q kept above 0. In mode 0, q = 0.25 gives 0.33 + 0.67·0.125 ≈ 0.414.
// In mode 2, q near 0 gives about 0.85. q = 1 gives 1 in every mode.
float VxBitCrusher::qualityGain (float q, int forMode) noexcept
{
    q = juce::jlimit (0.000001f, 1.0f, q);
    const auto m = forMode == 2 ? 0.85f : 0.33f;
    return juce::jmax (0.2f, m + (1.0f - m) * q * std::sqrt (q));
}

void VxBitCrusher::setQualityFactor (float q)
{
    // The gain depends on the current mode, so the mode must be set first, as updateParams does.
    const auto g = qualityGain (q, mode);
    preGain.setGainLinear (g);
    // The signal is scaled by g before quantising and by 1/g after, so the level is unchanged but
    // a smaller g uses fewer levels.
    postGain.setGainLinear (1.0f / g);
}

void VxBitCrusher::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    noiseSize = (size_t) spec.maximumBlockSize;
    // calloc zeroes the buffer; blocks larger than it are handled by chunking in process.
    noise.calloc (juce::jmax ((size_t) 1, noiseSize));

    for (auto* g : { &preGain, &postGain })
    {
        g->prepare (spec);
        g->setRampDurationSeconds (gainRampSeconds);
    }
    reset();
}

void VxBitCrusher::reset()
{
    // The bit ramp advances once per process call. At 48 kHz floor(4.8) = 4 steps, so a change
    // takes four blocks to arrive, not four samples.
    bitFactor.reset ((int) std::floor (bitRampSeconds * sampleRate));
    for (auto* g : { &preGain, &postGain })
    {
        // Gains jump to unity here; the next setQualityFactor glides them from there.
        g->setGainLinear (1.0f);
        g->reset();
    }
}

void VxBitCrusher::makeDither (int n) noexcept
{
    // juce::Random's generator and nextFloat, inlined for the per-sample loop.
    auto seed = (juce::uint64) random.getSeed();
    for (int i = 0; i < n; ++i)
    {
        seed = (seed * 0x5deece66dULL + 11) & 0xffffffffffffULL;
        // The top 32 of the 48 state bits, divided by 2^32, give a value in [0, 1). Float rounding
        // can still produce exactly 1.0, which the next line pulls back.
        auto r = (float) (juce::uint32) (seed >> 16) / 4294967296.0f;
        if (r == 1.0f)
            r = 1.0f - std::numeric_limits<float>::epsilon();
        // [0, 1) maps to [-ditherAmount, +ditherAmount).
        noise[i] = (r - 0.5f) * 2.0f * ditherAmount;
    }
    // The advanced seed is written back, so the noise continues across blocks instead of
    // repeating.
    random.setSeed ((juce::int64) seed);
}

void VxBitCrusher::quantise (juce::dsp::AudioBlock<float>& block, const float* dither, int n, float x) noexcept
{
    const auto numChannels = (int) juce::jmin (block.getNumChannels(), (size_t) 2);
    if (numChannels == 0)
        return;
    // A mono block gets a null second pointer; numChannels tells the quantisers to ignore it.
    float* s[2] = { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };

    namespace ds = vx::deltasigma;
    switch (mode)
    {
        // The integrator and lastOutput arrays carry per-channel loop state from block to block.
        case 0:
        {
            const auto levels = levelsCurve.processSample (x);
            if (useSse41)
                ds::firstOrderSse41 (s, numChannels, dither, n, levels, 1.0f / levels, integrator1, lastOutput);
            else
                ds::firstOrder<ds::FloorSse2> (s, numChannels, dither, n, levels, 1.0f / levels, integrator1, lastOutput);
            break;
        }
        // This mode takes no dither, which is why process skips makeDither for it.
        case 1:
        {
            const auto levels = levelsCurve.processSample (x);
            if (useSse41)
                ds::secondOrderSse41 (s, numChannels, n, levels, 1.0f / levels, integrator1, integrator2, lastOutput);
            else
                ds::secondOrder<ds::FloorSse2> (s, numChannels, n, levels, 1.0f / levels, integrator1, integrator2, lastOutput);
            break;
        }
        // Plain rounding keeps no state; both channels read the same dither buffer.
        case 2:
        {
            const auto step = stepCurve.processSample (x);
            for (int c = 0; c < numChannels; ++c)
            {
                if (useSse41)
                    ds::roundWithDitherSse41 (s[c], dither, n, step);
                else
                    ds::roundWithDither<ds::FloorSse2> (s[c], dither, n, step);
            }
            break;
        }
        // Other modes leave the samples to the gain pair alone.
        default:
            break;
    }
}

// Runs once per block after every chunk. In mode 0 a quiet channel keeps 0.98^10 ≈ 0.82 of
// integrator1 after ten blocks; in other modes it keeps 0.9^10 ≈ 0.35.
void VxBitCrusher::stateCare() noexcept
{
    const auto leak1 = mode == 0 ? 0.98f : 0.9f;
    for (int ch = 0; ch < 2; ++ch)
    {
        integrator1[ch] = snap (integrator1[ch]);
        integrator2[ch] = snap (integrator2[ch]);
        lastOutput[ch] = snap (lastOutput[ch]);

        // The integrators leak while the output is near silence, so the loop settles.
        if (std::abs (lastOutput[ch]) < 0.01f)
        {
            integrator1[ch] *= leak1;
            integrator2[ch] *= 0.9f;
        }
    }

    // Rounding uses none of this state, so it is cleared, and a switch back to delta-sigma starts
    // from rest.
    if (mode == 2)
        for (int ch = 0; ch < 2; ++ch)
            integrator1[ch] = integrator2[ch] = lastOutput[ch] = 0.0f;
}

void VxBitCrusher::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    const auto total = out.getNumSamples();
    // One value of the bit ramp serves the whole block, all chunks included.
    const auto x = juce::jlimit (0.0f, 1.0f, bitFactor.getNextValue());

    // Blocks longer than the dither memory are quantised in pieces of that length.
    const auto chunk = juce::jmax ((size_t) 1, noiseSize);
    for (size_t start = 0; start < total; start += chunk)
    {
        const auto n = (int) juce::jmin (chunk, total - start);
        auto block = out.getSubBlock (start, (size_t) n);

        if (mode != 1 && noiseSize > 0)
            makeDither (n);

        vx::blockops::applyGain (preGain, juce::dsp::ProcessContextReplacing<float> (block));

        // noiseSize is 0 until prepare gives a block size; until then only the gains run.
        if (noiseSize > 0)
            quantise (block, noise.get(), n, x);

        vx::blockops::applyGain (postGain, juce::dsp::ProcessContextReplacing<float> (block));
    }

    stateCare();
}

//==============================================================================
LofiFx::LofiFx()
{
    lowPass.setType (VxFxOnePole::Type::lowpass);
    highPass.setType (VxFxOnePole::Type::highpass);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

// A tone value of exactly 0 switches the high-pass off and clears its state, so turning it back on
// starts from silence. Any other value maps log-wise onto 20..1500 Hz.
void LofiFx::applyHighTone()
{
    const auto v = highCut.getCurrentValue();
    if (v != 0.0f)
    {
        highPassOn = true;
        const auto f = logMap (v, highCutRange[0], highCutRange[1]);
        // Tone values outside 0..1 would leave the filter's stable range.
        highPass.setCutoffFrequency (juce::jlimit (20.0f, 0.49f * (float) spec.sampleRate, f));
    }
    else
    {
        highPass.reset();
        highPassOn = false;
    }
}

void LofiFx::applyLowTone()
{
    const auto v = lowCut.getCurrentValue();
    // Exactly 1 means fully open and switches the low-pass off. Otherwise the value maps log-wise
    // from 100 Hz up to the rate-dependent top.
    if (v != 1.0f)
    {
        lowPassOn = true;
        const auto f = logMap (v, lowCutRange[0], lowCutRange[1]);
        lowPass.setCutoffFrequency (juce::jlimit (20.0f, lowCutRange[1], f));
    }
    else
    {
        lowPass.reset();
        lowPassOn = false;
    }
}

void LofiFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    reducer.prepare (spec);
    crusher.prepare (spec);
    highPass.prepare (spec);
    lowPass.prepare (spec);
    // The top is min(0.49·fs, 20000): at 44.1 kHz it is 20000, at 32 kHz it is 15680.
    lowCutRange[1] = juce::jmin (0.49f * (float) spec.sampleRate, 20000.0f);
    lowCut.getNextValue();
    applyLowTone();
    mixer.prepare (spec);
    reset();
}

void LofiFx::reset()
{
    reducer.reset();
    crusher.reset();
    highPass.reset();
    lowPass.reset();

    // 0.0004 s at 48 kHz is 19 steps, but updateParams advances a step only once per block, so a
    // glide lasts 19 blocks.
    const auto steps = (int) std::floor (toneRampSeconds * (float) spec.sampleRate);
    highCut.reset (steps);
    lowCut.reset (steps);

    // The ramps just jumped to their targets: the filters follow, so neither keeps a cutoff
    // from mid-glide nor runs at the framework's default before the first move.
    applyHighTone();
    applyLowTone();
}

void LofiFx::updateParams (const Params& p)
{
    updateParams (std::get<0> (p), std::get<1> (p), std::get<2> (p), std::get<3> (p),
                  std::get<4> (p), std::get<5> (p), std::get<6> (p));
}

void LofiFx::updateParams (int quantiseMode, float rate, float bits, float quality, float mix,
                           float highTone, float lowTone)
{
    // Returns true while the value changed or is still gliding, and moves the ramp exactly one
    // step.
    auto advance = [] (auto& ramp, float value)
    {
        const auto moved = value != ramp.getTargetValue() || ramp.isSmoothing();
        ramp.setTargetValue (value);
        ramp.getNextValue();
        return moved;
    };

    if (advance (highCut, highTone))
        applyHighTone();
    if (advance (lowCut, lowTone))
        applyLowTone();

    reducer.setSrFactor (juce::jlimit (0.00001f, 1.0f, rate));
    // The mode goes in before the quality, because qualityGain reads the current mode.
    crusher.setQuantizeMode (quantiseMode);
    crusher.setQualityFactor (juce::jlimit (0.00001f, 1.0f, quality));
    crusher.setBitFactor (juce::jlimit (0.00001f, 1.0f, bits));

    const auto w = juce::jlimit (0.0f, 1.0f, mix);
    // The wet proportion is w^1.5: a mix of 0.5 gives about 0.354.
    mixer.setWetMixProportion (w * std::sqrt (w));
}

void LofiFx::runFilter (VxFxOnePole& filter, juce::dsp::AudioBlock<float>& block)
{
    // Filtering is limited by the block, the prepared channel count and the filter's own channel
    // limit.
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) spec.numChannels, (size_t) VxFxOnePole::maxChannels);
    for (size_t ch = 0; ch < numChannels; ++ch)
        filter.process (block.getChannelPointer (ch), (int) block.getNumSamples(), (int) ch);
    filter.snapToZero();
}

void LofiFx::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    // The dry copy must be taken before the reducer overwrites the block in place.
    mixer.pushDrySamples (context.getInputBlock());
    reducer.process (context);
    crusher.process (context);

    if (! context.isBypassed)
    {
        // The stereo path needs two channels in both the block and the spec; cascadeStereo skips a
        // filter passed as null.
        if (out.getNumChannels() >= 2 && spec.numChannels >= 2)
        {
            // Both tone filters over both channels in one loop.
            if (highPassOn || lowPassOn)
            {
                VxFxOnePole::cascadeStereo (highPassOn ? &highPass : nullptr, lowPassOn ? &lowPass : nullptr,
                                            out.getChannelPointer (0), out.getChannelPointer (1), (int) out.getNumSamples());
                highPass.snapToZero();
                lowPass.snapToZero();
            }
        }
        else
        {
            if (highPassOn)
                runFilter (highPass, out);
            if (lowPassOn)
                runFilter (lowPass, out);
        }
    }

    // Mixing runs even when bypassed.
    mixer.mixWetSamples (out);
}
