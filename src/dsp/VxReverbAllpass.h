#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** Building blocks of the plate reverb: a fixed Schroeder allpass, a slowly swept allpass and
    two multi-tap lines whose reads and writes the tank performs itself. Lines are built from a
    time in seconds times the rate, so an owner that sets times keeps its sound at every rate. */

/** Allpass H(z) = (g + z^-N) / (1 + g z^-N) on channel 0 of a block. */
class APF_For_Reverb : public juce::dsp::ProcessorBase
{
public:
    APF_For_Reverb();
    ~APF_For_Reverb() override = default;

    /** N = round(delayTime * sampleRate); replaces the line by N zeros, then reset(). */
    void makeDelayLine();
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setDelayTime (float seconds) noexcept { delayTime = seconds; }
    void setGain (float g) noexcept { gain = g; }
    float getGain() const noexcept { return gain; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getDelaySamples() const noexcept { return delaySamples; }

    /** processSample over n samples in place. Each slot of the line is read and then written
        once per pass over it, so a stretch up to the end of the line has no dependency between
        its samples and runs as a vector loop. */
    void processInPlace (float* x, int n) noexcept
    {
        const auto g = gain;
        while (n > 0)
        {
            auto* __restrict slots = writePtr;
            auto* __restrict io = x;
            const auto run = (int) juce::jmin<std::ptrdiff_t> (n, lineEnd - writePtr);
            for (int i = 0; i < run; ++i)
            {
                const auto d = slots[i];
                const auto w = io[i] - g * d;
                slots[i] = w;
                io[i] = g * w + d;
            }
            writePtr += run;
            if (writePtr == lineEnd)
                writePtr = lineStart;
            x += run;
            n -= run;
        }
    }

    inline float processSample (float x) noexcept
    {
        const auto d = *writePtr;
        const auto w = x - gain * d;
        *writePtr = w;
        if (++writePtr == lineEnd)
            writePtr = lineStart;
        return gain * w + d;
    }

private:
    float sampleRate = 44100.0f;
    float delayTime = 0.001f;
    int delaySamples = 44;
    std::vector<float> line;
    float* lineStart = nullptr;
    float* lineEnd = nullptr;
    float* writePtr = nullptr;
    float gain = 0.5f;
};

/** Allpass H(z) = (-g + z^-D) / (1 - g z^-D) whose delay D sweeps from N - sweep to N samples
    at 0.1 Hz; D is recomputed every 64 samples. */
class ModulatedAPF_For_Reverb : public juce::dsp::ProcessorBase
{
public:
    ModulatedAPF_For_Reverb();
    ~ModulatedAPF_For_Reverb() override = default;

    void makeDelayLine();
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setDelayTime (float seconds) noexcept { delayTime = seconds; }
    /** Span of the sweep in seconds (16 samples at 44.1 kHz by default). */
    void setSweepTime (float seconds) noexcept { sweepTime = seconds; }
    void setGain (float g) noexcept { gain = g; }
    int getDelaySamples() const noexcept { return delaySamples; }
    float getCurrentDelay() const noexcept { return static_cast<float> (readSamples) + readFraction; }
    float getLfoPhase() const noexcept { return lfoPhase; }

    inline float processSample (float x) noexcept
    {
        lfoPhase += lfoIncrement;
        if (lfoPhase >= 1.0f)
            lfoPhase -= 1.0f;
        if (--updateCountdown <= 0)
            updateReadPosition();

        const auto a = readBack (readSamples);
        const auto b = readBack (readSamples + 1);
        const auto m = a + (b - a) * readFraction;
        const auto w = x + gain * m;
        *writePtr = w;
        if (++writePtr == lineEnd)
            writePtr = lineStart;
        return m - gain * w;
    }

    /** processSample over n samples in place, with the sweep and line positions held in
        registers: stores through x cannot then force reloads of them. */
    void processInPlace (float* x, int n) noexcept
    {
        auto* wp = writePtr;
        auto phase = lfoPhase;
        auto countdown = updateCountdown;
        auto whole = readSamples;
        auto fraction = readFraction;
        const auto g = gain;
        for (int i = 0; i < n; ++i)
        {
            phase += lfoIncrement;
            if (phase >= 1.0f)
                phase -= 1.0f;
            if (--countdown <= 0)
            {
                lfoPhase = phase;
                updateReadPosition();
                countdown = updateCountdown;
                whole = readSamples;
                fraction = readFraction;
            }

            auto* pa = wp - whole;
            if (pa < lineStart)
                pa += lineSize;
            auto* pb = wp - (whole + 1);
            if (pb < lineStart)
                pb += lineSize;
            const auto a = *pa;
            const auto m = a + (*pb - a) * fraction;
            const auto w = x[i] + g * m;
            *wp = w;
            if (++wp == lineEnd)
                wp = lineStart;
            x[i] = m - g * w;
        }
        writePtr = wp;
        lfoPhase = phase;
        updateCountdown = countdown;
    }

    static constexpr int updateInterval = 64;
    static constexpr float sweepRateHz = 0.1f;
    static constexpr float defaultSweepTime = 16.0f / 44100.0f;

private:
    inline float readBack (int samplesOld) const noexcept
    {
        auto* p = writePtr - samplesOld;
        if (p < lineStart)
            p += lineSize;
        return *p;
    }

    void updateReadPosition() noexcept;

    float sampleRate = 1000.0f;
    float delayTime = 0.0f;
    float gain = 0.5f;
    float baseTime = 0.0f;
    int delaySamples = 0;
    std::vector<float> line;
    float* lineStart = nullptr;
    float* lineEnd = nullptr;
    float* writePtr = nullptr;
    int lineSize = 0;
    int readSamples = 0;
    float readFraction = 0.0f;
    float sweepValue = 0.0f;
    float sweepTime = defaultSweepTime;
    float sweepDepth = 0.0f;
    int updateCountdown = 0;
    float lfoPhase = 0.0f;
    float lfoIncrement = 0.0f;
    juce::dsp::LookupTableTransform<float> sweepShape;
};

/** Storage of a multi-tap line: r(j) is the sample written j samples ago (1..length + 1),
    read before the write of the current sample. */
class VxNoFbMtapDelay : public juce::dsp::ProcessorBase
{
public:
    VxNoFbMtapDelay() { taps.fill (100); }
    ~VxNoFbMtapDelay() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override { std::fill (line.begin(), line.end(), 0.0f); }

    /** Sizes and zeroes the line: one slot more than the length so r(length + 1) exists. */
    void setLength (int newLength);
    int getLength() const noexcept { return lineLength; }
    std::array<int, 4> taps;

    /** The sample written `samplesOld` (1 .. length + 1) samples ago. */
    inline float read (int samplesOld) const noexcept
    {
        // Every sample is stored twice, a line apart, so no read needs a wrap.
        return line[static_cast<size_t> (writePos + lineSize - samplesOld)];
    }

    /** Fractional read q samples back, interpolated linearly. */
    inline float readFrac (float q) const noexcept
    {
        const auto i = static_cast<int> (q);
        const auto f = q - static_cast<float> (i);
        const auto* p = line.data() + (writePos + lineSize - i);
        const auto a = p[0];
        return a + f * (p[-1] - a);
    }

    /** Frame j of the next run reads element j: r(samplesOld) before each frame's write, as
        long as the run is no longer than samplesOld. */
    const float* readRun (int samplesOld) const noexcept
    {
        return line.data() + (writePos + lineSize - samplesOld);
    }

    /** readFrac (q) as frame `ahead` of the next run sees it, before any of the run's writes;
        needs q >= ahead + 1. */
    inline float readFracAhead (float q, int ahead) const noexcept
    {
        const auto i = static_cast<int> (q);
        const auto f = q - static_cast<float> (i);
        const auto* p = line.data() + (writePos + ahead + lineSize - i);
        const auto a = p[0];
        return a + f * (p[-1] - a);
    }

    /** write() of n samples. */
    void writeRun (const float* x, int n) noexcept
    {
        while (n > 0)
        {
            const auto run = juce::jmin (n, lineSize - writePos);
            std::copy (x, x + run, line.data() + writePos);
            std::copy (x, x + run, line.data() + writePos + lineSize);
            writePos += run;
            if (writePos >= lineSize)
                writePos = 0;
            x += run;
            n -= run;
        }
    }

    inline void write (float x) noexcept
    {
        line[static_cast<size_t> (writePos)] = x;
        line[static_cast<size_t> (writePos + lineSize)] = x;
        if (++writePos >= lineSize)
            writePos = 0;
    }

protected:
    std::vector<float> line;
    int lineSize = 0;
    int writePos = 0;
    int lineLength = 1000;
};

/** Multi-tap line whose reads sit at tap - depth * m for a modulation value m. A tap position
    of 0 marks a read that is not performed. */
class VxModMtapDelay : public VxNoFbMtapDelay
{
public:
    VxModMtapDelay() { tapPositions.fill (100.0f); tapDepth.fill (100.0f); }

    std::array<float, 4> tapPositions;
    std::array<float, 4> tapDepth;
};
