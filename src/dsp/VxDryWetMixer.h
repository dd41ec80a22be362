#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxCurves.h"
#include <cmath>

/** Dry/wet mixer whose dry samples live in memory the owner hands over (setDryBlock),
    used as a ring buffer; one dry block may serve several stages that run one after
    the other. Per block: pushDrySamples (input), the owner processes the block in
    place, then mixWetSamples on the same block. Audio thread: no allocation. */
template <typename SampleType>
class VxDryWetMixer
{
public:
    using Rule = juce::dsp::DryWetMixingRule;

    static constexpr int defaultMaxLatency = 64;
    static constexpr double defaultSmoothSeconds = 0.05;

    VxDryWetMixer() : VxDryWetMixer (defaultMaxLatency) {}

    explicit VxDryWetMixer (int maximumWetLatencyInSamples)
        : dryDelayLine (juce::jmax (0, maximumWetLatencyInSamples)),
          maxWetLatency (juce::jmax (0, maximumWetLatencyInSamples))
    {
        dryDelayLine.setDelay (0);
        update();
        reset();
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        dryDelayLine.prepare (spec);
        historyChannels = juce::jmax ((size_t) 1, (size_t) spec.numChannels);
        history.calloc (historyChannels * historyLength());
        update();
        reset();
    }

    void reset()
    {
        const auto steps = rampSteps();
        dryGain.reset (steps);
        wetGain.reset (steps);
        dryDelayLine.reset();
        clearHistory();
        readPos = 0;
        numReadable = 0;
    }

    void setMixingRule (Rule newRule)
    {
        mixingRule = newRule;
        update();
    }

    void setWetMixProportion (SampleType newWetMix)
    {
        wetMix = juce::jlimit (SampleType (0), SampleType (1), newWetMix);
        update();
    }

    /** Delays the dry samples so they line up with a wet path of this latency. */
    void setWetLatency (SampleType latencyInSamples)
    {
        if (maxWetLatency == 0)
            return;

        const auto clamped = juce::jlimit (SampleType (0), (SampleType) dryDelayLine.getMaximumDelayInSamples(), latencyInSamples);
        if (clamped == latency)
            return;

        // While the latency is 0 the line is skipped, so its history is stale: start it clean.
        latency = clamped;
        dryDelayLine.setDelay (latency);
        dryDelayLine.reset();
        clearHistory();
    }

    SampleType getWetLatency() const noexcept { return latency; }

    /** Hands over the dry-sample memory (its description only); the owner keeps it alive. */
    void setDryBlock (const juce::dsp::AudioBlock<SampleType>& block)
    {
        dryBlock = block;
        const auto capacity = dryBlock.getNumSamples();
        if (capacity == 0)
        {
            readPos = 0;
            numReadable = 0;
            return;
        }
        if (readPos >= capacity)
            readPos = 0;
        numReadable = juce::jmin (numReadable, capacity);
    }

    bool hasDryBlock() const noexcept { return dryBlock.getNumChannels() > 0 && dryBlock.getNumSamples() > 0; }

    void setSmthSec (double seconds)
    {
        smoothSeconds = juce::jmax (0.0, seconds);
        reset();
    }

    void setOffset (int newOffset) noexcept { offset = newOffset; }

    bool isSmoothing() const noexcept { return dryGain.isSmoothing(); }

    SampleType getDryGainTarget() const noexcept { return dryGain.getTargetValue(); }
    SampleType getWetGainTarget() const noexcept { return wetGain.getTargetValue(); }
    SampleType getDryGain() const noexcept { return dryGain.getCurrentValue(); }
    SampleType getWetGain() const noexcept { return wetGain.getCurrentValue(); }
    SampleType getWetMixProportion() const noexcept { return wetMix; }
    size_t getNumReadable() const noexcept { return numReadable; }

    /** Audio thread: stores the block as dry samples (surplus beyond free space dropped).
        Without dry storage nothing is stored. */
    void pushDrySamples (const juce::dsp::AudioBlock<const SampleType> input)
    {
        if (! hasDryBlock())
            return;

        const auto capacity = dryBlock.getNumSamples();
        const auto toStore = juce::jmin (input.getNumSamples(), capacity - numReadable);
        if (toStore == 0)
            return;

        const auto numChannels = juce::jmin (input.getNumChannels(), dryBlock.getNumChannels());
        const auto writePos = (readPos + numReadable) % capacity;
        const auto firstRun = juce::jmin (toStore, capacity - writePos);
        const auto useDelay = latency != SampleType (0);
        const auto wholeLatency = useDelay && latency == std::floor (latency) && history != nullptr;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto* src = input.getChannelPointer (ch);
            auto* dst = dryBlock.getChannelPointer (ch);

            if (wholeLatency && ch < historyChannels)
            {
                // A whole-sample delay (what the fractional line gives for it) as block copies.
                auto* hist = history.get() + ch * historyLength();
                copyDelayed (dst + writePos, 0, firstRun, src, hist);
                copyDelayed (dst, firstRun, toStore - firstRun, src, hist);
                advanceHistory (hist, src, toStore);
            }
            else if (useDelay && history != nullptr && ch < historyChannels)
            {
                for (size_t i = 0; i < toStore; ++i)
                {
                    dryDelayLine.pushSample ((int) ch, src[i]);
                    dst[(writePos + i) % capacity] = dryDelayLine.popSample ((int) ch);
                }
            }
            else
            {
                juce::FloatVectorOperations::copy (dst + writePos, src, (int) firstRun);
                if (toStore > firstRun)
                    juce::FloatVectorOperations::copy (dst, src + firstRun, (int) (toStore - firstRun));
            }
        }

        numReadable += toStore;
    }

    /** Audio thread: wet gain on the block, plus the stored dry samples times the dry gain.
        Without dry storage the block passes through untouched. */
    void mixWetSamples (juce::dsp::AudioBlock<SampleType> wetBlock)
    {
        mixWithSplit (wetBlock, 0);
    }

    /** As mixWetSamples, but the gains of the previous block hold until sample `offset`. */
    void mixWetSamples2 (juce::dsp::AudioBlock<SampleType> wetBlock)
    {
        mixWithSplit (wetBlock, (size_t) juce::jlimit (0, (int) wetBlock.getNumSamples(), offset));
    }

    /** Recomputes the dry and wet gain targets from the rule and the wet proportion. */
    void update()
    {
        SampleType dry, wet;
        const auto m = wetMix;
        const auto d = SampleType (1) - m;
        constexpr double halfPi = juce::MathConstants<double>::halfPi;

        switch (mixingRule)
        {
            case Rule::linear:          dry = d; wet = m; break;
            case Rule::balanced:        dry = SampleType (2) * juce::jmin (SampleType (0.5), d);
                                        wet = SampleType (2) * juce::jmin (SampleType (0.5), m); break;
            case Rule::sin3dB:          dry = (SampleType) std::sin (halfPi * (double) d);
                                        wet = (SampleType) std::sin (halfPi * (double) m); break;
            case Rule::sin4p5dB:        dry = pow15 ((SampleType) std::sin (halfPi * (double) d));
                                        wet = pow15 ((SampleType) std::sin (halfPi * (double) m)); break;
            case Rule::sin6dB:          dry = juce::square ((SampleType) std::sin (halfPi * (double) d));
                                        wet = juce::square ((SampleType) std::sin (halfPi * (double) m)); break;
            case Rule::squareRoot3dB:   dry = std::sqrt (d); wet = std::sqrt (m); break;
            case Rule::squareRoot4p5dB: dry = pow075 (d); wet = pow075 (m); break;
            default:                    dry = juce::jmin (SampleType (0.5), d);
                                        wet = juce::jmin (SampleType (0.5), m); break;
        }

        dryGain.setTargetValue (dry);
        wetGain.setTargetValue (wet);
    }

private:
    static SampleType pow15 (SampleType x) noexcept { return x * std::sqrt (x); }
    static SampleType pow075 (SampleType x) noexcept { return std::sqrt (x) * std::sqrt (std::sqrt (x)); }

    int rampSteps() const noexcept { return vx::curves::rampSteps (smoothSeconds, sampleRate); }

    size_t wholeLatency() const noexcept { return (size_t) latency; }

    /** Room for the longest latency the delay line accepts (at least 3 samples). */
    size_t historyLength() const noexcept { return (size_t) juce::jmax (1, dryDelayLine.getMaximumDelayInSamples()); }

    void clearHistory() noexcept
    {
        if (history != nullptr)
            std::fill (history.get(), history.get() + historyChannels * historyLength(), SampleType (0));
    }

    /** Copies the delayed sequence d[k] = k < L ? hist[k] : src[k - L] for k in [from, from + count). */
    void copyDelayed (SampleType* dst, size_t from, size_t count, const SampleType* src, const SampleType* hist) const noexcept
    {
        const auto l = wholeLatency();
        if (count == 0)
            return;
        if (from < l)
        {
            const auto m = juce::jmin (count, l - from);
            std::copy (hist + from, hist + from + m, dst);
            dst += m;
            from += m;
            count -= m;
        }
        if (count > 0)
            std::copy (src + (from - l), src + (from - l) + count, dst);
    }

    /** The last L samples of the delayed input become the history of the next push. */
    void advanceHistory (SampleType* hist, const SampleType* src, size_t stored) const noexcept
    {
        const auto l = wholeLatency();
        if (stored >= l)
        {
            std::copy (src + (stored - l), src + stored, hist);
        }
        else
        {
            std::copy (hist + stored, hist + l, hist);
            std::copy (src, src + stored, hist + (l - stored));
        }
    }

    void mixWithSplit (juce::dsp::AudioBlock<SampleType> wetBlock, size_t split)
    {
        // A mixer without its dry storage cannot mix: pass the block through.
        if (! hasDryBlock())
            return;

        const auto numSamples = wetBlock.getNumSamples();
        const auto numWetChannels = wetBlock.getNumChannels();

        if (split == 0 && ! wetGain.isSmoothing() && ! dryGain.isSmoothing())
        {
            mixSteady (wetBlock);
            return;
        }

        // Wet gain: held for the split part, then ramped or constant.
        if (split > 0)
            wetBlock.getSubBlock (0, split).multiplyBy (wetGain.getCurrentValue());

        if (wetGain.isSmoothing())
        {
            for (size_t i = split; i < numSamples; ++i)
            {
                const auto g = wetGain.getNextValue();
                for (size_t ch = 0; ch < numWetChannels; ++ch)
                    wetBlock.getChannelPointer (ch)[i] *= g;
            }
        }
        else if (numSamples > split)
        {
            wetBlock.getSubBlock (split).multiplyBy (wetGain.getTargetValue());
        }

        // Dry samples, read from the ring in up to two runs.
        const auto capacity = dryBlock.getNumSamples();
        const auto toRead = juce::jmin (numSamples, numReadable);
        const auto numChannels = juce::jmin (numWetChannels, dryBlock.getNumChannels());
        const auto firstRun = juce::jmin (toRead, capacity - readPos);

        applyDryGainAndAdd (wetBlock, 0, readPos, firstRun, split, numChannels);
        if (toRead > firstRun)
            applyDryGainAndAdd (wetBlock, firstRun, 0, toRead - firstRun, split, numChannels);

        numReadable -= toRead;
        readPos = (readPos + toRead) % capacity;
    }

    /** Both gains settled: wet * wetGain + dry * dryGain in one pass per run. */
    void mixSteady (juce::dsp::AudioBlock<SampleType>& wetBlock) noexcept
    {
        const auto numSamples = wetBlock.getNumSamples();
        const auto capacity = dryBlock.getNumSamples();
        const auto toRead = juce::jmin (numSamples, numReadable);
        const auto numChannels = juce::jmin (wetBlock.getNumChannels(), dryBlock.getNumChannels());
        const auto firstRun = juce::jmin (toRead, capacity - readPos);
        const auto wg = wetGain.getTargetValue(), dg = dryGain.getTargetValue();

        for (size_t ch = 0; ch < wetBlock.getNumChannels(); ++ch)
        {
            auto* wet = wetBlock.getChannelPointer (ch);
            if (ch < numChannels)
            {
                const auto* dry = dryBlock.getChannelPointer (ch);
                for (size_t i = 0; i < firstRun; ++i)
                    wet[i] = wet[i] * wg + dry[readPos + i] * dg;
                for (size_t i = firstRun; i < toRead; ++i)
                    wet[i] = wet[i] * wg + dry[i - firstRun] * dg;
                juce::FloatVectorOperations::multiply (wet + toRead, wg, (int) (numSamples - toRead));
            }
            else
            {
                juce::FloatVectorOperations::multiply (wet, wg, (int) numSamples);
            }
        }

        numReadable -= toRead;
        readPos = capacity > 0 ? (readPos + toRead) % capacity : 0;
    }

    /** Scales `count` stored samples from ring position `ringPos` by the dry gain and adds them
        at wet position `wetPos`; wet positions below `split` use the held gain. */
    void applyDryGainAndAdd (juce::dsp::AudioBlock<SampleType>& wetBlock, size_t wetPos, size_t ringPos,
                             size_t count, size_t split, size_t numChannels)
    {
        if (count == 0)
            return;

        const auto held = juce::jlimit (wetPos, wetPos + count, split) - wetPos;
        const auto heldGain = dryGain.getCurrentValue();

        if (dryGain.isSmoothing())
        {
            for (size_t i = 0; i < count; ++i)
            {
                const auto g = i < held ? heldGain : dryGain.getNextValue();
                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    auto* dry = dryBlock.getChannelPointer (ch) + ringPos;
                    dry[i] *= g;
                    wetBlock.getChannelPointer (ch)[wetPos + i] += dry[i];
                }
            }
            return;
        }

        const auto target = dryGain.getTargetValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* dry = dryBlock.getChannelPointer (ch) + ringPos;
            auto* wet = wetBlock.getChannelPointer (ch) + wetPos;
            if (held > 0)
                juce::FloatVectorOperations::multiply (dry, heldGain, (int) held);
            juce::FloatVectorOperations::multiply (dry + held, target, (int) (count - held));
            juce::FloatVectorOperations::add (wet, dry, (int) count);
        }
    }

    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> dryGain, wetGain;
    juce::dsp::DelayLine<SampleType, juce::dsp::DelayLineInterpolationTypes::Thiran> dryDelayLine;
    juce::dsp::AudioBlock<SampleType> dryBlock;
    SampleType wetMix = 1;
    Rule mixingRule = Rule::linear;
    double sampleRate = 44100.0;
    double smoothSeconds = defaultSmoothSeconds;
    int offset = 0;
    size_t readPos = 0;
    size_t numReadable = 0;
    int maxWetLatency = defaultMaxLatency;
    SampleType latency = 0;
    juce::HeapBlock<SampleType> history;
    size_t historyChannels = 0;
};
