/*
 * Runs a stereo feedback delay on a send bus. Each block it reads the send settings and turns the
 * synced or free time into per-sample times in ms. It glides those times through a slow one-pole,
 * adds a folded LFO, and converts the sum into delays in samples. One of four loops (ping-pong,
 * chunked stereo, per-sample stereo, mono) then writes input minus saturated feedback into the
 * line and returns the high- and low-passed read. Drive and the ducker then run on the return.
 * processBlock ducks from the dry mix and fades the input in; process ducks from the send itself
 * and skips drive when bypassed. prepare must run first, since it sizes every buffer and the line.
 */
#include "engine/shared/SendFX_Delay.h"

#include "dsp/VxCurves.h"

#include "dsp/VxSendFxMapping.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
    // Ramp lengths in seconds: feedback and filter positions take 1 ms, modulation depth 20 ms and
    // the input fade 10 ms.
    constexpr double filterRampSeconds = 0.001;
    constexpr double modDepthRampSeconds = 0.02;
    constexpr double fadeRampSeconds = 0.01;
    constexpr float glideCutoffHz = 0.35f;
    constexpr float loopLowPassStartHz = 12000.0f;
    // The line is allocated lineHeadroom samples beyond n, while delays are capped lineGuard
    // samples below n, which leaves slack on both sides of the longest allowed read.
    constexpr int lineHeadroom = 128;
    constexpr int lineGuard = 16;
    // In ms: a channel whose glide state lies this close to its target is set to the target and
    // not filtered.
    constexpr double glideSettledMs = 1.0e-6;

    // Takes rate first and passes the two arguments to rampSteps in the order (seconds, rate).
    int steps (double rate, double seconds) { return vx::curves::rampSteps (seconds, rate); }

    // Longest run of samples the stereo loop processes stage by stage (stack storage).
    constexpr int delayChunk = 64;
}

SendFX_Delay::SendFX_Delay (MasterData& d, bool isStepMode)
    : stepMode (isStepMode), data (d)
{
    // Table of 128 points over 0 .. 1: x = 0 and x = 1 give 1, x = 0.5 gives -1, x = 0.25 gives
    // (0.5 - 0.707) * 2, about -0.414.
    foldCurve.initialise ([] (float x) { return (0.5f - std::abs (std::sin (juce::MathConstants<float>::pi * x))) * 2.0f; },
                          0.0f, 1.0f, 128);
    highPass.setType (VxTptOnePole<float>::Type::highpass);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
    timeGlide.setType (VxTptOnePole<double>::Type::lowpass);
    highPass.reset();
    lowPass.reset();
    timeGlide.reset();
}

const SendFxSettings& SendFX_Delay::settings() const noexcept
{
    // Step mode and grid mode each keep their own send settings in the data model.
    return stepMode ? data.stepModeData.sendFx : data.gridSendFx;
}

float SendFX_Delay::minutesPerBeat() const noexcept
{
    const auto mpb = data.hostBpmRecip;
    // A non-finite or non-positive host value falls back to 120 BPM, that is 1 / 120 minutes per
    // beat.
    return std::isfinite (mpb) && mpb > 0.0f ? mpb : 1.0f / 120.0f;
}

void SendFX_Delay::bpmChanged()
{
    // At 48 kHz maxDelay is 1295984, so lineTime is about 27 s. At 120 BPM, 540 / 120 gives
    // maxTime = 4.5 s; at 20 BPM, 540 / 20 = 27 is held to lineTime. The inner jmax keeps the
    // upper bound at or above 1.5 s for short lines.
    const auto lineTime = (maxDelay - 1.0f) / (samplesPerMs * 1000.0f);
    maxTime = juce::jlimit (minMaxTime, juce::jmax (minMaxTime, lineTime),
                            maxTimeBeatsFactor * minutesPerBeat());
}

void SendFX_Delay::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto rate = (float) spec.sampleRate;
    // A zero maximumBlockSize counts as 1, so the buffers below never have zero length.
    const auto maxBlock = (size_t) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    lowPassMax = juce::jmin (0.49f * rate, VxSendFxMapping::delayLowPassMaxHz);
    // Keeps lowPassMin at or below the new ceiling.
    lowPassMin = juce::jmin (lowPassMin, lowPassMax);
    samplesPerMs = 0.001f * rate;

    // timeBlock takes its two channels of maxBlock samples from timeStorage; it carries each
    // block's delay times in ms.
    timeBlock = juce::dsp::AudioBlock<float> (timeStorage, 2, maxBlock);
    timeBlock.clear();
    modBuffer.setSize (2, (int) maxBlock, false, false, true);

    // The line is sized here only: a reset on the audio thread must never reallocate.
    const auto n = juce::jmax (2048, juce::roundToInt (rate * lineSeconds));
    // At 48 kHz n = 1296000 and maxDelay = 1295984; the 2048 floor only applies below about 76 Hz.
    maxDelay = (float) (n - lineGuard);

    const juce::dsp::ProcessSpec stereo { spec.sampleRate, (juce::uint32) maxBlock, 2 };
    reverse.prepare (stereo);
    ducker.prepare (stereo);
    lfo.prepare (stereo);
    timeGlide.prepare (stereo);
    timeGlide.setCutoffFrequency ((double) glideCutoffHz);
    delayLine.setup (2, n + lineHeadroom);
    highPass.prepare (stereo);
    lowPass.prepare (stereo);
    drive.prepare (stereo);
    highPass.setCutoffFrequency (highPassMin);
    lowPass.setCutoffFrequency (juce::jmin (loopLowPassStartHz, lowPassMax));

    // Uses samplesPerMs and maxDelay from above, so it must come after them.
    bpmChanged();

    // reset (steps) also sets each ramp's current value to its target. After construction
    // inputFade therefore starts at 0, and the first blocks fade in from silence.
    feedback.reset (steps (spec.sampleRate, filterRampSeconds));
    highPassPos.reset (steps (spec.sampleRate, filterRampSeconds));
    lowPassPos.reset (steps (spec.sampleRate, filterRampSeconds));
    modDepth.reset (steps (spec.sampleRate, modDepthRampSeconds));
    inputFade.reset (steps (spec.sampleRate, fadeRampSeconds));
}

void SendFX_Delay::reset()
{
    // Clears signal state only: the parameter ramps keep their values and the line keeps its size.
    delayLine.reset();
    highPass.reset();
    lowPass.reset();
    drive.reset();
    feedbackState[0] = feedbackState[1] = 0.0f;
    ducker.reset();
    reverse.reset();
    lfo.reset();
    timeBlock.clear();
    bpmChanged();
}

void SendFX_Delay::updateDuckerParams()
{
    const auto& s = settings();
    ducker.setSens (s.delayDuckSens);
    ducker.setRelease (s.delayDuckRelease);
}

void SendFX_Delay::updateDelayTime (int numSamples)
{
    const auto& s = settings();
    bpmChanged();

    double t;
    if (s.delaySync)
    {
        // At 120 BPM, k = 3 gives t = 15 / 120 = 0.125 s. Clock type 2 scales that by 1.5 to
        // 0.1875 s; any type other than 1 or 2 keeps factor 1.
        const auto k = (size_t) juce::jlimit (0, 7, (int) s.delaySyncTime);
        const auto type = s.delayClockType == 1 || s.delayClockType == 2 ? (size_t) s.delayClockType : 0;
        t = (double) (syncBeatFactors[k] * minutesPerBeat()) * (double) syncTypeFactors[type];
    }
    else
    {
        t = VxSendFxMapping::delayFreeTimeSeconds ((double) s.delayTime);
    }

    float left;
    // Written as a negated comparison so that a NaN time also falls back to the minimum.
    if (! (t >= (double) VxSendFxMapping::minDelaySeconds))
        left = VxSendFxMapping::minDelaySeconds;
    else
        left = juce::jmin ((float) t, maxTime);
    leftMs = 1000.0f * left;

    // The right time is the left time scaled by the offset factor, and is capped at maxTime on its
    // own.
    const auto right = juce::jmin (VxSendFxMapping::delayRightFactor (s.delayLrOffset) * left, maxTime);
    timeLeft = left;
    timeRight = right;

    // Each channel holds one constant time for the whole block; the glide smooths it afterwards.
    const auto n = juce::jmin (numSamples, (int) timeBlock.getNumSamples());
    juce::FloatVectorOperations::fill (timeBlock.getChannelPointer (0), leftMs, n);
    juce::FloatVectorOperations::fill (timeBlock.getChannelPointer (1), 1000.0f * right, n);
    // firstUpdate is still true only during the first call, so only the first block seeds the
    // glide instead of filtering.
    firstBlock = firstUpdate;
}

void SendFX_Delay::updateParams (int numSamples)
{
    const auto& s = settings();
    // Once the target is 1, setting it again every block changes nothing.
    inputFade.setTargetValue (1.0f);
    updateDelayTime (numSamples);
    pingPong = s.delayPingPong;
    feedback.setTargetValue (VxSendFxMapping::delayFeedbackGain (s.delayFeedback));

    using VxSendFxMapping::clampTo;
    highPassPos.setTargetValue (clampTo (s.delayHighpass, VxSendFxMapping::filterPosMin, VxSendFxMapping::filterPosMax));
    lowPassPos.setTargetValue (clampTo (s.delayLowpass, VxSendFxMapping::filterPosMin, VxSendFxMapping::filterPosMax));
    // getNextValue runs at most once per block here, so the position ramps move one step per
    // block. On the first update the cutoffs are set even though no ramp is running.
    if (highPassPos.isSmoothing() || firstUpdate)
        highPass.setCutoffFrequency (VxSendFxMapping::delayHighPassHz (highPassPos.getNextValue()));
    if (lowPassPos.isSmoothing() || firstUpdate)
        lowPass.setCutoffFrequency (VxSendFxMapping::delayLowPassHz (lowPassPos.getNextValue(), lowPassMax));

    drive.setDrive (clampTo (s.delayDrive, 0.000001f, 1.0f));
    modRateHz = (float) VxSendFxMapping::delayModRateHz ((double) s.delayModRate);
    lfo.setFrequency (modRateHz);
    // Half the depth setting. The same target later offsets the folded LFO, so modulation only
    // adds delay.
    modDepth.setTargetValue (0.5f * s.delayModDepth);
    firstUpdate = false;
}

void SendFX_Delay::processBlock (juce::dsp::AudioBlock<float>& send, juce::dsp::AudioBlock<float>& dry)
{
    runBus (send, &dry, true, false);
}

void SendFX_Delay::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    runBus (block, nullptr, false, context.isBypassed);
}

void SendFX_Delay::runBus (juce::dsp::AudioBlock<float>& sendIn, const juce::dsp::AudioBlock<float>* duckSource,
                           bool fadeIn, bool bypassDrive)
{
    // At most two channels are used, and at most as many samples as timeBlock holds.
    const auto numChannels = juce::jmin<size_t> (2, sendIn.getNumChannels());
    const auto n = (int) juce::jmin (sendIn.getNumSamples(), timeBlock.getNumSamples());
    if (numChannels == 0 || n <= 0)
        return;
    auto send = sendIn.getSubsetChannelBlock (0, numChannels).getSubBlock (0, (size_t) n);

    updateParams (n);
    const auto& s = settings();

    // The gain ramps per sample and applies to both channels alike.
    if (fadeIn && (inputFade.isSmoothing() || inputFade.getCurrentValue() != 1.0f))
    {
        for (int i = 0; i < n; ++i)
        {
            const auto g = inputFade.getNextValue();
            for (size_t c = 0; c < numChannels; ++c)
                send.getChannelPointer (c)[i] *= g;
        }
    }

    const auto usePingPong = pingPong && numChannels > 1;
    // One feedback gain per block, because the ramp advances one step per call.
    const auto g = feedback.getNextValue();

    const auto ducking = s.delayDuckSens > 0.0f;
    if (ducking)
    {
        updateDuckerParams();
        // The source is pushed before the loops below overwrite the send.
        ducker.pushSourceSamples (duckSource != nullptr ? juce::dsp::AudioBlock<const float> (*duckSource)
                                                        : juce::dsp::AudioBlock<const float> (send));
    }

    // Modulation: fold the LFO ramp into 1 .. -1 .. 1 and scale by the depth.
    juce::dsp::AudioBlock<float> modBlock (modBuffer);
    lfo.process (modBlock, n);
    auto* m0 = modBuffer.getWritePointer (0);
    auto* m1 = modBuffer.getWritePointer (1);
    foldCurve.processInPlace (m0, n);
    foldCurve.processInPlace (m1, n);
    // The depth ramps per sample while it moves; otherwise one multiply per channel.
    if (modDepth.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const auto dep = modDepth.getNextValue();
            m0[i] *= dep;
            m1[i] *= dep;
        }
    }
    else
    {
        juce::FloatVectorOperations::multiply (m0, modDepth.getCurrentValue(), n);
        juce::FloatVectorOperations::multiply (m1, modDepth.getCurrentValue(), n);
    }

    // Time glide (about 0.45 s), skipped on the very first block.
    if (firstBlock)
    {
        // Seeds the glide at the left time in ms; this block uses the unfiltered times.
        timeGlide.reset ((double) leftMs);
    }
    else
    {
        for (size_t c = 0; c < 2; ++c)
        {
            auto* t = timeBlock.getChannelPointer (c);
            // A settled glide would only return the target: skip the per-sample work.
            const auto target = (double) t[0];
            // Checking t[0] alone is enough because updateDelayTime fills each channel with a
            // single value.
            if (std::abs (timeGlide.getState (c) - target) <= glideSettledMs)
            {
                timeGlide.setState (c, target);
                continue;
            }
            for (int i = 0; i < n; ++i)
                t[i] = (float) timeGlide.processSample ((int) c, (double) t[i]);
        }
    }

    // Delay in samples: the modulation only lengthens the delay, by up to 15 D ms.
    const auto depthTarget = modDepth.getTargetValue();
    for (size_t c = 0; c < 2; ++c)
    {
        auto* m = modBuffer.getWritePointer ((int) c);
        const auto* t = timeBlock.getChannelPointer (c);
        for (int i = 0; i < n; ++i)
            m[i] = juce::jmin (maxDelay, juce::jmax ((m[i] + depthTarget) * modRangeMs + t[i], 1.0f) * samplesPerMs);
    }

    // Filter states, coefficients and line positions live in registers for the loop (copies:
    // the loop's float stores could otherwise alias them); both channels' chains overlap.
    auto hp0 = highPass.getState (0), hp1 = highPass.getState (1);
    auto lp0 = lowPass.getState (0), lp1 = lowPass.getState (1);
    const auto hpf = highPass, lpf = lowPass;
    auto line0 = delayLine.cursor (0);
    auto line1 = delayLine.cursor (juce::jmin (1, delayLine.getNumChannels() - 1));
    // The chunk is the smaller run both cursors allow for this block's delays, capped at
    // delayChunk; ping-pong and mono take 1.
    const auto maxChunk = ! usePingPong && numChannels == 2
                              ? juce::jmin (line0.runLength (m0, n, delayChunk), line1.runLength (m1, n, delayChunk))
                              : 1;
    if (usePingPong)
    {
        auto* left = send.getChannelPointer (0);
        auto* right = send.getChannelPointer (1);
        auto fb1 = feedbackState[1];
        auto y0 = feedbackState[0];
        for (int i = 0; i < n; ++i)
        {
            // The two lines form one loop. The left line takes the scaled mono sum minus the
            // saturated right return. Its filtered read is the left output and the right line's
            // input, and the right read closes the loop.
            line0.push (pingPongSumGain * (left[i] + right[i]) - fb1);
            y0 = lpf.step (lp0, hpf.step (hp0, line0.pop (m0[i])));
            left[i] = y0;

            line1.push (y0);
            const auto y1 = lpf.step (lp1, hpf.step (hp1, line1.pop (m1[i])));
            right[i] = y1;
            fb1 = vxFastTanh (g * y1);
        }
        // Here slot 0 keeps the last left output, and slot 1 keeps the saturated right return that
        // feeds the next block.
        feedbackState[0] = y0;
        feedbackState[1] = fb1;
        delayLine.store (0, line0);
        delayLine.store (1, line1);
    }
    else if (numChannels == 2 && maxChunk > 1)
    {
        // The loop's output comes back to the line's reads only after the delay: within a
        // chunk no longer than the shortest delay, every read sees samples written before the
        // chunk, so reads, filters, saturation and writes each run as a loop of their own.
        auto* left = send.getChannelPointer (0);
        auto* right = send.getChannelPointer (1);
        auto fb0 = feedbackState[0], fb1 = feedbackState[1];
        // Lane 0 holds the left filter state and lane 1 the right; the upper two lanes are unused.
        auto hpLanes = _mm_setr_ps (hp0, hp1, 0.0f, 0.0f), lpLanes = _mm_setr_ps (lp0, lp1, 0.0f, 0.0f);
        std::array<float, delayChunk> y0, y1, in0, in1, sat0, sat1;
        for (int start = 0; start < n; start += maxChunk)
        {
            const auto count = juce::jmin (maxChunk, n - start);
            auto* l = left + start;
            auto* r = right + start;
            const auto* d0 = m0 + start;
            const auto* d1 = m1 + start;
            int k = 0;
            for (; k + 4 <= count; k += 4)
            {
                // The second argument is the frame's offset within the chunk, since nothing has
                // been written to the line yet in this chunk.
                _mm_storeu_ps (y0.data() + k, line0.readAhead4 (d0 + k, k));
                _mm_storeu_ps (y1.data() + k, line1.readAhead4 (d1 + k, k));
            }
            for (; k < count; ++k)
            {
                y0[(size_t) k] = line0.readAhead (d0[k], k);
                y1[(size_t) k] = line1.readAhead (d1[k], k);
            }
            // Both channels' filters in the two low lanes: the same steps, half the work.
            for (size_t j = 0; j < (size_t) count; ++j)
            {
                // x = {y0[j], y1[j], 0, 0}; after filtering, lane 1 is broadcast by the shuffle to
                // extract the right sample.
                const auto x = _mm_unpacklo_ps (_mm_load_ss (y0.data() + j), _mm_load_ss (y1.data() + j));
                const auto v = lpf.stepLanes (lpLanes, hpf.stepLanes (hpLanes, x));
                _mm_store_ss (y0.data() + j, v);
                _mm_store_ss (y1.data() + j, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
            }
            // Saturated feedback of every frame, four at a time; frame j feeds frame j + 1.
            const auto gv = _mm_set1_ps (g);
            int j = 0;
            for (; j + 4 <= count; j += 4)
            {
                _mm_storeu_ps (sat0.data() + j, vxFastTanh4 (_mm_mul_ps (gv, _mm_loadu_ps (y0.data() + j))));
                _mm_storeu_ps (sat1.data() + j, vxFastTanh4 (_mm_mul_ps (gv, _mm_loadu_ps (y1.data() + j))));
            }
            for (; j < count; ++j)
            {
                sat0[(size_t) j] = vxFastTanh (g * y0[(size_t) j]);
                sat1[(size_t) j] = vxFastTanh (g * y1[(size_t) j]);
            }
            // With count = 3: in[0] = l0 - fb, in[1] = l1 - sat[0], in[2] = l2 - sat[1], and
            // sat[2] becomes the feedback for the next chunk.
            in0[0] = l[0] - fb0;
            in1[0] = r[0] - fb1;
            for (size_t f = 1; f < (size_t) count; ++f)
            {
                in0[f] = l[f] - sat0[f - 1];
                in1[f] = r[f] - sat1[f - 1];
            }
            fb0 = sat0[(size_t) count - 1];
            fb1 = sat1[(size_t) count - 1];
            line0.write (in0.data(), count);
            line1.write (in1.data(), count);
            std::copy (y0.begin(), y0.begin() + count, l);
            std::copy (y1.begin(), y1.begin() + count, r);
        }
        feedbackState[0] = fb0;
        feedbackState[1] = fb1;
        delayLine.store (0, line0);
        delayLine.store (1, line1);
        // The states leave the registers through an aligned array so the shared write-back below
        // serves every path.
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, hpLanes);
        hp0 = lanes[0];
        hp1 = lanes[1];
        _mm_store_ps (lanes, lpLanes);
        lp0 = lanes[0];
        lp1 = lanes[1];
    }
    else if (numChannels == 2)
    {
        auto* left = send.getChannelPointer (0);
        auto* right = send.getChannelPointer (1);
        auto fb0 = feedbackState[0], fb1 = feedbackState[1];
        for (int i = 0; i < n; ++i)
        {
            // The same stereo loop, one frame at a time, taken when the chunk length comes out at
            // 1.
            line0.push (left[i] - fb0);
            line1.push (right[i] - fb1);
            const auto y0 = lpf.step (lp0, hpf.step (hp0, line0.pop (m0[i])));
            const auto y1 = lpf.step (lp1, hpf.step (hp1, line1.pop (m1[i])));
            left[i] = y0;
            right[i] = y1;
            fb0 = vxFastTanh (g * y0);
            fb1 = vxFastTanh (g * y1);
        }
        feedbackState[0] = fb0;
        feedbackState[1] = fb1;
        delayLine.store (0, line0);
        delayLine.store (1, line1);
    }
    else
    {
        auto* x = send.getChannelPointer (0);
        auto fb = feedbackState[0];
        for (int i = 0; i < n; ++i)
        {
            // Only channel 0 of the line and of each state is used here.
            line0.push (x[i] - fb);
            const auto y = lpf.step (lp0, hpf.step (hp0, line0.pop (m0[i])));
            x[i] = y;
            fb = vxFastTanh (g * y);
        }
        feedbackState[0] = fb;
        delayLine.store (0, line0);
    }
    highPass.setState (0, hp0);
    highPass.setState (1, hp1);
    lowPass.setState (0, lp0);
    lowPass.setState (1, lp1);
    // Runs after the states are written back, so it acts on this block's final filter state.
    highPass.snapToZero();
    lowPass.snapToZero();

    if (! bypassDrive)
        drive.processBlk (send);

    // Without ducking, the ducker is reset every block, so turning it on again starts from its
    // reset state.
    if (ducking)
        ducker.processBlock (send);
    else
        ducker.reset();
}
