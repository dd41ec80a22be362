/*
 * A ladder low-pass that runs on a 2x oversampled copy of the block. prepare builds the
 * oversampler, takes its latency for the dry path and prepares the filter at twice the rate.
 * process gates the input and reads the knobs once per block. It then filters the upsampled signal
 * in 64-sample chunks and downsamples before the dry copy is added back.
 */
#include "fx/VxLadderEngine.h"

#include "dsp/Scurve.h"

VxLadderEngine::VxLadderEngine (int slotIndex, int kind, MasterData& data) : VxFxEngineBase (slotIndex, kind, data)
{
    // An exponential cutoff table with 512 points, from 20 Hz at 0 to 20 × 1100 = 22000 Hz at 1.
    cutoffCurve.initialise ([] (float x) { return std::exp (7.0030654587864625f * x + std::log (20.0f)); }, 0.0f, 1.0f, 512);
}

VxLadderEngine::~VxLadderEngine() = default;

int VxLadderEngine::getNumLatency()
{
    // Returns 0 until prepare has built the oversampler.
    return oversampler != nullptr ? (int) oversampler->getLatencyInSamples() : 0;
}

void VxLadderEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    dryDelay.setup (2, maxDryDelay);
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        juce::jmax ((size_t) 1, (size_t) spec.numChannels), 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
        false, false);
    oversampler->initProcessing (spec.maximumBlockSize);
    // The latency is kept fractional and clamped to the dry delay line's 64 samples.
    latency = juce::jlimit (0.0f, (float) maxDryDelay, oversampler->getLatencyInSamples());
    auto twice = spec;
    twice.sampleRate *= 2.0;
    twice.maximumBlockSize *= 2;
    filter.prepare (twice);
    reset();
}

void VxLadderEngine::reset()
{
    settleGate();
    filter.reset();
    resonance.reset (vx::curves::rampSteps (0.0005, spec.sampleRate));
    drive.reset (vx::curves::rampSteps (0.0002, spec.sampleRate));
    // Drive starts unsaturated at 1 after every reset.
    drive.setCurrentAndTargetValue (1.0f);
    if (oversampler != nullptr)
        oversampler->reset();
}

void VxLadderEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    cutoffTarget = vxfx::clip (r.knobs[0], 0.00001f, 0.999999f);
    const auto y = vxfx::clip (r.knobs[1], 0.00001f, 0.999999f);
    resonance.setTargetValue (vxfx::clip (scurve->calcModDep5 (y), 0.0000001f, 0.9999999f));
    // Drive runs from 1 to 5, so a knob at 0.5 gives 3; it advances one ramp step per block.
    drive.setTargetValue (1.0f + 4.0f * vxfx::clip (r.knobs[2], 0.00001f, 0.999999f));
    filter.setDrive (drive.getNextValue());
    filter.setMode (juce::dsp::LadderFilterMode::LPF24);
}

void VxLadderEngine::process (const Context& context)
{
    auto& block = context.getOutputBlock();
    const int n = sampleCount (context);
    // Unprepared or empty blocks pass through untouched.
    if (n <= 0 || oversampler == nullptr)
        return;
    // The dry copy runs as late as the oversampled path.
    copyToDry (block);
    delayDry (dryDelay, latency, n);
    gateIn (block, 1, false);
    updateParams (modSigBlk, n);

    auto up = oversampler->processSamplesUp (block);
    const int total = (int) up.getNumSamples();
    const int upChans = juce::jmin ((int) up.getNumChannels(), 2);
    for (int start = 0; start < total; start += chunk)
    {
        const int len = juce::jmin (chunk, total - start);
        // Cutoff and resonance change once per chunk, every 64 oversampled or 32 input samples,
        // while the filter's own smoothers advance every sample.
        filter.setCutoffFrequencyHz (cutoffFor (cutoffTarget), 0.0f);
        filter.setResonance (resonance.getNextValue());
        for (int i = start; i < start + len; ++i)
        {
            filter.updateSmoothers();
            for (int ch = 0; ch < upChans; ++ch)
            {
                auto* x = up.getChannelPointer ((size_t) ch);
                x[i] = filter.processSample (x[i], (size_t) ch);
            }
        }
    }
    oversampler->processSamplesDown (block);
    gateOut (block);
}
