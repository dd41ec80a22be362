/*
 * Runs the reverb on a send bus. It sums the two channels, filters the sum once, and passes it
 * through the diffuser. The diffused signal is copied back to stereo for the chorus, the tank and
 * the output gain, and can be ducked from the dry mix. Parameters come from the send settings at
 * the top of each processBlock. process only refreshes them.
 */
#include "engine/shared/SendFX_Reverb.h"

#include "dsp/VxCurves.h"

#include "dsp/VxSendFxMapping.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
    // Every reverb setting goes through the same mapping before it reaches a stage.
    float clampSetting (float x) { return VxSendFxMapping::reverbSetting (x); }
    int steps (double rate, double seconds) { return vx::curves::rampSteps (seconds, rate); }
}

SendFX_Reverb::SendFX_Reverb (MasterData& d, bool isStepMode)
    : stepMode (isStepMode), data (d)
{
    // The chorus starts with no feedback, full stereo and full mix; updateParams then sets its
    // rate and mix on every block.
    highPass.setType (VxTptOnePole<float>::Type::highpass);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
    outputGain.setGainLinear (1.0f);
    chorus.setFeedback (0.0f);
    chorus.setStereo (1.0f);
    chorus.setMix (1.0f);
    chorus.setRate (3.0f);
    chorus.setDepth (0.7f);
}

const SendFxSettings& SendFX_Reverb::settings() const noexcept
{
    return stepMode ? data.stepModeData.sendFx : data.gridSendFx;
}

void SendFX_Reverb::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const juce::dsp::ProcessSpec stereo { spec.sampleRate, juce::jmax<juce::uint32> (1, spec.maximumBlockSize), 2 };
    highPass.prepare (stereo);
    lowPass.prepare (stereo);
    diffuser.prepare (stereo);
    tank.prepare (stereo);

    outputGain.prepare (stereo);
    outputGain.setRampDurationSeconds (gainRampSeconds);
    chorus.prepare (stereo);
    ducker.prepare (stereo);
    highPass.setType (VxTptOnePole<float>::Type::highpass);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);

    lowPassMax = juce::jmin (0.49f * (float) spec.sampleRate, VxSendFxMapping::reverbLowPassMaxHz);
    // Both filters start from their positions, not from a constructed cutoff.
    highPass.setCutoffFrequency (VxSendFxMapping::reverbHighPassHz (highPassPos.getCurrentValue()));
    lowPass.setCutoffFrequency (VxSendFxMapping::reverbLowPassHz (lowPassPos.getCurrentValue(), lowPassMax));
    // The cutoffs are set above from the ramps' current values before reset also snaps both ramps
    // to their targets.
    reset();
}

void SendFX_Reverb::reset()
{
    highPassPos.reset (steps (spec.sampleRate, filterRampSeconds));
    lowPassPos.reset (steps (spec.sampleRate, filterRampSeconds));
    chorus.reset();
    highPass.reset();
    lowPass.reset();
    diffuser.reset();
    tank.reset();
    outputGain.reset();
    ducker.reset();
}

void SendFX_Reverb::updateParams (int)
{
    const auto& s = settings();
    diffuser.setPreDelay (clampSetting (s.reverbPreDelay));
    tank.setDamp (clampSetting (s.reverbDamp));
    tank.setDecay (clampSetting (s.reverbDecay));

    const auto hp = clampSetting (s.reverbHighpass);
    // The cutoff is recomputed only while the position changes or ramps. getNextValue runs once
    // per block, so the ramp advances one step per block.
    if (hp != highPassPos.getTargetValue() || highPassPos.isSmoothing())
    {
        highPassPos.setTargetValue (hp);
        highPass.setCutoffFrequency (VxSendFxMapping::reverbHighPassHz (highPassPos.getNextValue()));
    }
    const auto lp = clampSetting (s.reverbLowpass);
    if (lp != lowPassPos.getTargetValue() || lowPassPos.isSmoothing())
    {
        lowPassPos.setTargetValue (lp);
        lowPass.setCutoffFrequency (VxSendFxMapping::reverbLowPassHz (lowPassPos.getNextValue(), lowPassMax));
    }

    // exp (dB * 0.05 * ln 10) equals 10 ^ (dB / 20); -6 dB gives about 0.501.
    outputGain.setGainLinear (std::exp (VxSendFxMapping::reverbGainDb (s.reverbGain) * 0.05f * 2.3025851f));

    const auto rate = (float) VxSendFxMapping::reverbModRateHz ((double) s.reverbModRate);
    modRateHz = rate;
    chorus.setRate (rate);
    const auto depth = VxSendFxMapping::clampTo (s.reverbModDepth, 0.0f, 1.0f);
    // The depth sets the chorus mix up to chorusMixCeiling, and drives the tank's modulation at
    // full value.
    chorus.setMix (juce::jmin (depth, chorusMixCeiling));
    tank.setModRateDep (rate, depth);
}

void SendFX_Reverb::process (const juce::dsp::ProcessContextReplacing<float>&)
{
    // Leaves the context's audio untouched.
    updateParams();
}

void SendFX_Reverb::processBlock (juce::dsp::AudioBlock<float>& sendIn, juce::dsp::AudioBlock<float>& dry)
{
    // Blocks with fewer than two channels pass through unchanged. Samples beyond the prepared
    // maximum block size are not processed.
    const auto n = (int) juce::jmin<size_t> (sendIn.getNumSamples(), juce::jmax<juce::uint32> (1, spec.maximumBlockSize));
    if (sendIn.getNumChannels() < 2 || n <= 0)
        return;
    auto send = sendIn.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);

    updateParams (n);
    const auto& s = settings();
    const auto ducking = s.reverbDuckSens > 0.0f;
    if (ducking)
        ducker.pushSourceSamples (dry);

    // The diffuser sums the channels right after the input filters; the filters are linear and
    // alike on both channels, so they run once on the sum.
    auto* left = send.getChannelPointer (0);
    auto* right = send.getChannelPointer (1);
    // Left now holds L + R; monoSumGain scales the sum after the filters.
    juce::FloatVectorOperations::add (left, right, n);
    float* mono[] = { left };
    VxTptOnePole<float>::processCascade (highPass, lowPass, mono, 1, n);
    juce::FloatVectorOperations::multiply (left, DattoroDiffuser::monoSumGain, n);

    auto monoBlock = send.getSingleChannelBlock (0);
    diffuser.process (juce::dsp::ProcessContextReplacing<float> (monoBlock));
    // Both channels enter the chorus with the same diffused signal.
    juce::FloatVectorOperations::copy (right, left, n);

    juce::dsp::ProcessContextReplacing<float> context (send);
    chorus.process (context);
    tank.process (context);
    outputGain.process (context);

    if (ducking)
    {
        // The curve of this block was built with the values of the last one.
        ducker.setSens (s.reverbDuckSens);
        ducker.setRelease (s.reverbDuckRelease);
        ducker.processBlock (send);
        duckerActive = true;
    }
    else if (duckerActive)
    {
        ducker.reset();
        duckerActive = false;
    }
}
