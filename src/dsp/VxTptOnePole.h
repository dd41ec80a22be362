#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <emmintrin.h>
#include <type_traits>

/** First-order TPT filter (low-pass or high-pass) for up to two channels, the same arithmetic
    as juce::dsp::FirstOrderTPTFilter but with the per-sample step inline, for the buses'
    sample loops. The cutoff is clamped below Nyquist. */
template <typename T>
class VxTptOnePole
{
public:
    enum class Type { lowpass, highpass };

    static constexpr size_t maxChannels = 2;

    void setType (Type t) noexcept { type = t; }
    Type getType() const noexcept { return type; }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
        update();
        reset();
    }

    void setCutoffFrequency (T hz) noexcept
    {
        cutoff = hz;
        update();
    }

    T getCutoffFrequency() const noexcept { return cutoff; }

    void reset() noexcept { state.fill (T (0)); }
    /** Sets the state so that a low-pass holds this value. */
    void reset (T value) noexcept { state.fill (value); }
    T getState (size_t channel) const noexcept { return state[channel]; }
    void setState (size_t channel, T value) noexcept { state[channel] = value; }

    inline T processSample (int channel, T x) noexcept
    {
        return step (state[(size_t) channel], x);
    }

    /** One step with the state held by the caller (in a register inside a sample loop). */
    inline T step (T& s, T x) const noexcept
    {
        // y = G x + (1 - G) s and s' = 2 G x + (1 - 2 G) s: the TPT update with only one
        // multiply-add on the state's path from sample to sample.
        const auto y = G * x + oneMinusG * s;
        s = twoG * x + oneMinusTwoG * s;
        return type == Type::lowpass ? y : x - y;
    }

    /** step for two channels at once, in lanes 0 and 1 of s and x (single precision). */
    inline __m128 stepLanes (__m128& s, __m128 x) const noexcept
    {
        static_assert (std::is_same_v<T, float>, "four float lanes");
        const auto y = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (G), x), _mm_mul_ps (_mm_set1_ps (oneMinusG), s));
        s = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (twoG), x), _mm_mul_ps (_mm_set1_ps (oneMinusTwoG), s));
        return type == Type::lowpass ? y : _mm_sub_ps (x, y);
    }

    /** Filters n samples of one channel in place. */
    void processChannel (T* x, int n, int channel) noexcept
    {
        auto s = state[(size_t) channel];
        for (int i = 0; i < n; ++i)
            x[i] = step (s, x[i]);
        state[(size_t) channel] = s;
    }

    /** Runs `first` then `second` over one or two channels in one pass; the channels' chains
        are independent, so they overlap in the pipeline. */
    static void processCascade (VxTptOnePole& first, VxTptOnePole& second, T* const* channels, int numChannels, int n) noexcept
    {
        if (numChannels >= 2)
        {
            auto a0 = first.state[0], a1 = first.state[1], b0 = second.state[0], b1 = second.state[1];
            auto* l = channels[0];
            auto* r = channels[1];
            for (int i = 0; i < n; ++i)
            {
                l[i] = second.step (b0, first.step (a0, l[i]));
                r[i] = second.step (b1, first.step (a1, r[i]));
            }
            first.state[0] = a0; first.state[1] = a1; second.state[0] = b0; second.state[1] = b1;
        }
        else if (numChannels == 1)
        {
            auto a0 = first.state[0], b0 = second.state[0];
            auto* x = channels[0];
            for (int i = 0; i < n; ++i)
                x[i] = second.step (b0, first.step (a0, x[i]));
            first.state[0] = a0; second.state[0] = b0;
        }
        first.snapToZero();
        second.snapToZero();
    }

    void process (const juce::dsp::ProcessContextReplacing<T>& context) noexcept
    {
        auto& block = context.getOutputBlock();
        const auto n = block.getNumSamples();
        for (size_t c = 0; c < juce::jmin (block.getNumChannels(), maxChannels); ++c)
            processChannel (block.getChannelPointer (c), (int) n, (int) c);
        snapToZero();
    }

    void snapToZero() noexcept
    {
        for (auto& s : state)
            if (std::abs (s) < T (1.0e-8))
                s = T (0);
    }

private:
    void update() noexcept
    {
        const auto fc = juce::jlimit (T (0), T (0.4999) * (T) sampleRate, cutoff);
        const auto g = (T) std::tan (juce::MathConstants<double>::pi * (double) fc / sampleRate);
        G = g / (T (1) + g);
        oneMinusG = T (1) - G;
        twoG = T (2) * G;
        oneMinusTwoG = T (1) - twoG;
    }

    Type type = Type::lowpass;
    double sampleRate = 44100.0;
    T cutoff = T (1000);
    T G = T (0), oneMinusG = T (1), twoG = T (0), oneMinusTwoG = T (1);
    std::array<T, maxChannels> state {};
};

/** Multi-channel delay line with linear interpolation: pushSample then popSample (channel,
    delay d) returns the input of d samples earlier, as juce::dsp::DelayLine does. All storage
    is sized in setMaximumDelayInSamples; push and pop are inline and allocation-free. */
class VxFracDelayLine
{
public:
    VxFracDelayLine() { setup (1, 1); }

    /** Message thread / prepare: sizes and clears the line. */
    void setup (int numChannels, int maxDelaySamples)
    {
        maxDelay = juce::jmax (1, maxDelaySamples);
        size = maxDelay + 2;
        channels = juce::jmax (1, numChannels);
        buffer.assign ((size_t) (size * channels), 0.0f);
        writePos.assign ((size_t) channels, 0);
    }

    int getMaximumDelayInSamples() const noexcept { return maxDelay; }
    int getNumChannels() const noexcept { return channels; }

    void reset() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        std::fill (writePos.begin(), writePos.end(), 0);
    }

    /** One channel's push and pop with its write position held by value: a sample loop keeps
        a cursor in registers (the line's float stores cannot then force reloads of it) and
        hands it back with store(). */
    struct Cursor
    {
        float* line;
        int pos, size, maxDelay;

        inline void push (float x) noexcept { line[pos] = x; }

        inline float pop (float d) noexcept
        {
            const auto y = readBack (pos, clamp (d));
            if (++pos >= size)
                pos = 0;
            return y;
        }

        /** What pop (d) will return once `ahead` more samples are pushed, for d (clamped) at
            least ahead + 1: the samples it reads are all in the line already. */
        inline float readAhead (float d, int ahead) const noexcept
        {
            return readBack (pos + ahead, clamp (d));
        }

        inline float clamp (float d) const noexcept
        {
            return d < 0.0f ? 0.0f : (d > (float) maxDelay ? (float) maxDelay : d);
        }

        /** The input d (0..maxDelay) samples before the one at slot `at`, interpolated. */
        inline float readBack (int at, float d) const noexcept
        {
            const auto di = (int) d;
            const auto frac = d - (float) di;
            auto i1 = at - di;
            if (i1 < 0)
                i1 += size;
            auto i2 = i1 - 1;
            if (i2 < 0)
                i2 += size;
            const auto a = line[i1];
            return a + frac * (line[i2] - a);
        }

        /** readAhead of four delays d[0..3] at ahead .. ahead + 3: the same values, with the
            clamp, split and wrap done four lanes at a time. */
        inline __m128 readAhead4 (const float* d, int ahead) const noexcept
        {
            // Operand order as in the scalar clamp: a value equal to a bound is kept as it is.
            const auto v = _mm_min_ps (_mm_set1_ps ((float) maxDelay), _mm_max_ps (_mm_setzero_ps(), _mm_loadu_ps (d)));
            const auto di = _mm_cvttps_epi32 (v);
            const auto frac = _mm_sub_ps (v, _mm_cvtepi32_ps (di));
            const auto zero = _mm_setzero_si128(), sizeV = _mm_set1_epi32 (size);
            auto wrap = [&] (__m128i i) { return _mm_add_epi32 (i, _mm_and_si128 (_mm_cmplt_epi32 (i, zero), sizeV)); };
            const auto i1 = wrap (_mm_sub_epi32 (_mm_add_epi32 (_mm_set1_epi32 (pos + ahead), _mm_setr_epi32 (0, 1, 2, 3)), di));
            const auto i2 = wrap (_mm_sub_epi32 (i1, _mm_set1_epi32 (1)));
            alignas (16) int k1[4], k2[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (k1), i1);
            _mm_store_si128 (reinterpret_cast<__m128i*> (k2), i2);
            const auto a = _mm_setr_ps (line[k1[0]], line[k1[1]], line[k1[2]], line[k1[3]]);
            const auto b = _mm_setr_ps (line[k2[0]], line[k2[1]], line[k2[2]], line[k2[3]]);
            return _mm_add_ps (a, _mm_mul_ps (frac, _mm_sub_ps (b, a)));
        }

        /** The longest run of samples (up to cap) over which every pop of delays d[0..n) reads
            only samples pushed before the run, so the run's reads can all come first; 1 when
            a delay under one sample leaves nothing to gain. */
        int runLength (const float* d, int n, int cap) const noexcept
        {
            // Four lanes at a time: one serial minimum per sample would cost a block's length in
            // latency. The delay comes first in each minimum, so a NaN delay is passed over.
            auto lanes = _mm_set1_ps ((float) maxDelay);
            int i = 0;
            for (; i + 4 <= n; i += 4)
                lanes = _mm_min_ps (_mm_loadu_ps (d + i), lanes);
            alignas (16) float m[4];
            _mm_store_ps (m, lanes);
            auto shortest = juce::jmin (m[0], m[1], m[2], m[3]);
            for (; i < n; ++i)
                shortest = juce::jmin (shortest, d[i]);
            return shortest >= 1.0f ? juce::jmin (cap, (int) shortest) : 1;
        }

        /** push (x[i]) then x[i] = pop (d) for each of n samples, for one fixed delay: the
            pushes go first, in runs that leave the samples the reads need, and the reads
            run along the line as a vector loop. */
        void pushPopFixed (float* x, int n, float d) noexcept
        {
            if (! (d >= 0.0f))
            {
                for (int i = 0; i < n; ++i)
                {
                    push (x[i]);
                    x[i] = pop (d);
                }
                return;
            }
            d = d > (float) maxDelay ? (float) maxDelay : d;
            const auto di = (int) d;
            const auto frac = d - (float) di;
            // A run's writes must not reach the oldest sample its first read takes.
            const auto runCap = juce::jmax (1, size - di - 1);
            while (n > 0)
            {
                const auto count = juce::jmin (n, runCap);
                auto idx = pos - di;
                if (idx < 0)
                    idx += size;
                write (x, count);
                for (int j = 0; j < count;)
                {
                    if (idx == 0)
                    {
                        x[j] = line[0] + frac * (line[size - 1] - line[0]);
                        ++j;
                        idx = 1;
                        continue;
                    }
                    const auto len = juce::jmin (count - j, size - idx);
                    const auto* a = line + idx;
                    auto* y = x + j;
                    for (int t = 0; t < len; ++t)
                        y[t] = a[t] + frac * (a[t - 1] - a[t]);
                    j += len;
                    idx += len;
                    if (idx >= size)
                        idx -= size;
                }
                x += count;
                n -= count;
            }
        }

        /** push (x[i]) then y[i] = pop (d[i]) for each of n samples, with all pushes first: the
            reads then form no chain from sample to sample. Only when no later push of the
            run reaches a slot an earlier read takes; returns false (and does nothing)
            otherwise. */
        bool pushAllThenPop (const float* x, const float* d, float* y, int n) noexcept
        {
            // Delays inside 0..maxDelay need no clamp.
            const auto range = juce::FloatVectorOperations::findMinAndMax (d, n);
            if (! (range.getStart() >= 0.0f && range.getEnd() <= (float) maxDelay)
                || (int) range.getEnd() + n + 1 >= size)
                return false;

            auto p = pos;
            write (x, n);
            for (int i = 0; i < n; ++i)
            {
                y[i] = readBack (p, d[i]);
                if (++p >= size)
                    p = 0;
            }
            return true;
        }

        /** `count` pushes, each followed by the advance of a pop. */
        void write (const float* src, int count) noexcept
        {
            while (count > 0)
            {
                const auto run = juce::jmin (count, size - pos);
                std::copy (src, src + run, line + pos);
                pos += run;
                if (pos >= size)
                    pos = 0;
                src += run;
                count -= run;
            }
        }
    };

    Cursor cursor (int channel) noexcept
    {
        return { buffer.data() + channel * size, writePos[(size_t) channel], size, maxDelay };
    }

    void store (int channel, const Cursor& c) noexcept { writePos[(size_t) channel] = c.pos; }

    inline void pushSample (int channel, float x) noexcept
    {
        buffer[(size_t) (channel * size + writePos[(size_t) channel])] = x;
    }

    /** Reads d samples back from the sample just pushed (d clamped to 0..max), then advances. */
    inline float popSample (int channel, float d) noexcept
    {
        auto c = cursor (channel);
        const auto y = c.pop (d);
        store (channel, c);
        return y;
    }

private:
    std::vector<float> buffer;
    std::vector<int> writePos;
    int size = 3, maxDelay = 1, channels = 1;
};

/** tanh through a Pade approximant, limited to +-5 where it stays within 1e-4 of tanh. */
inline float vxFastTanh (float x) noexcept
{
    x = x < -5.0f ? -5.0f : (x > 5.0f ? 5.0f : x);
    const auto x2 = x * x;
    const auto num = x * (135135.0f + x2 * (17325.0f + x2 * (378.0f + x2)));
    const auto den = 135135.0f + x2 * (62370.0f + x2 * (3150.0f + 28.0f * x2));
    return num / den;
}

/** vxFastTanh on four values, operation for operation (the same limits, NaN passing through). */
inline __m128 vxFastTanh4 (__m128 x) noexcept
{
    x = _mm_min_ps (_mm_set1_ps (5.0f), _mm_max_ps (_mm_set1_ps (-5.0f), x));
    const auto x2 = _mm_mul_ps (x, x);
    const auto c = [] (float v) { return _mm_set1_ps (v); };
    const auto num = _mm_mul_ps (x, _mm_add_ps (c (135135.0f), _mm_mul_ps (x2, _mm_add_ps (c (17325.0f), _mm_mul_ps (x2, _mm_add_ps (c (378.0f), x2))))));
    const auto den = _mm_add_ps (c (135135.0f), _mm_mul_ps (x2, _mm_add_ps (c (62370.0f), _mm_mul_ps (x2, _mm_add_ps (c (3150.0f), _mm_mul_ps (c (28.0f), x2))))));
    return _mm_div_ps (num, den);
}
