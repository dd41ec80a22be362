#pragma once

#include <juce_dsp/juce_dsp.h>
#include <emmintrin.h>
#include <algorithm>
#include <iterator>
#include <vector>

/** 2x up/down sampler with the framework's polyphase IIR half-band design (one stage, not
    maximum quality: up 0.06 transition / -70 dB, down 0.075 / -60 dB) and the same
    arithmetic, run with both channels and both polyphase paths in one four-lane vector.
    Reports the framework's latency for aligning a dry path. At most two channels. */
class VxOversampler2x
{
public:
    VxOversampler2x();

    /** Not on the audio thread: sizes the up-sampled buffer. */
    void prepare (size_t numChannels, size_t maximumBlockSize);
    void reset() noexcept;

    /** Up-samples the input (at most two channels, at most the prepared length) into the
        internal buffer and returns it: 2 n samples per channel. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;
    /** Down-samples the internal buffer into the output block (the length given to the last up). */
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    /** Up-samples, applies `curve` to each frame's four values (L even, L odd, R even, R odd)
        and down-samples, frame by frame, from `input` into `output` (which may be the same
        memory). Gives the same samples as up, curve over the buffer, down. */
    template <typename Curve>
    void processFused (const juce::dsp::AudioBlock<const float>& input, juce::dsp::AudioBlock<float>& output, Curve&& curve) noexcept
    {
        const auto n = juce::jmin (input.getNumSamples(), output.getNumSamples());
        const auto stereo = input.getNumChannels() > 1 && output.getNumChannels() > 1 && numChannels > 1;
        const auto* inL = input.getChannelPointer (0);
        const auto* inR = stereo ? input.getChannelPointer (1) : nullptr;
        auto* outL = output.getChannelPointer (0);
        auto* outR = stereo ? output.getChannelPointer (1) : nullptr;

        // The design's shape (2 + 1 stages up, 2 down) gets a fully unrolled loop.
        if (up.sharedStages == 2 && up.hasExtra && down.sharedStages == 2 && ! down.hasExtra)
            fusedLoop<2, 1, 2, 0> (inL, inR, outL, outR, n, curve);
        else
            fusedLoop<-1, -1, -1, -1> (inL, inR, outL, outR, n, curve);

        up.snap();
        down.snap();
    }

    float getLatencyInSamples() const noexcept { return latency; }
    size_t getNumChannels() const noexcept { return numChannels; }

    static constexpr size_t maxChannels = 2;

private:
    struct Path
    {
        std::vector<float> direct, delayed; // allpass coefficients of the two branches
        float latency = 0.0f;
    };

    static Path design (float transitionWidth, float stopbandDb);

    /** One set of cascaded allpass stages over four lanes: (L direct, L delayed, R direct, R delayed). */
    struct Lanes
    {
        static constexpr int maxStages = 8;

        void setup (const Path& p);
        void clear() noexcept;
        void snap() noexcept;

        __m128 step (__m128 input) noexcept { return run (input, state, sharedStages, hasExtra); }

        /** The stage cascade with the state held by the caller (kept in registers in loops). */
        template <int Shared = -1, int Extra = -1>
        inline __m128 run (__m128 input, __m128* s, int shared, bool extra) const noexcept
        {
            const auto count = Shared >= 0 ? Shared : shared;
            for (int n = 0; n < count; ++n)
            {
                const auto a = alpha[n];
                const auto output = _mm_add_ps (_mm_mul_ps (a, input), s[n]);
                s[n] = _mm_sub_ps (input, _mm_mul_ps (a, output));
                input = output;
            }

            if (Extra >= 0 ? Extra == 1 : extra)
            {
                // A branch one stage shorter passes its lanes through the last stage.
                const auto a = alpha[count];
                const auto output = _mm_add_ps (_mm_mul_ps (a, input), s[count]);
                s[count] = _mm_sub_ps (input, _mm_mul_ps (a, output));
                input = _mm_or_ps (_mm_and_ps (keepLast, input), _mm_andnot_ps (keepLast, output));
            }
            return input;
        }

        __m128 alpha[maxStages] {}, state[maxStages] {};
        int sharedStages = 0;      // stages both branches have
        bool hasExtra = false;     // the direct branch has one more
        __m128 keepLast {};        // lanes whose branch lacks the last stage (all-ones)
    };

    template <int UpShared, int UpExtra, int DownShared, int DownExtra, typename Curve>
    void fusedLoop (const float* inL, const float* inR, float* outL, float* outR, size_t n, Curve& curve) noexcept
    {
        __m128 su[Lanes::maxStages], sd[Lanes::maxStages];
        std::copy (std::begin (up.state), std::end (up.state), su);
        std::copy (std::begin (down.state), std::end (down.state), sd);
        auto delayL = delayDown[0], delayR = delayDown[1];
        const auto half = _mm_set1_ps (0.5f);
        const auto upShared = up.sharedStages, downShared = down.sharedStages;
        const auto upExtra = up.hasExtra, downExtra = down.hasExtra;

        for (size_t i = 0; i < n; ++i)
        {
            const auto l = inL[i], r = inR != nullptr ? inR[i] : 0.0f;
            const auto shaped = curve (up.run<UpShared, UpExtra> (_mm_setr_ps (l, l, r, r), su, upShared, upExtra));
            const auto w = down.run<DownShared, DownExtra> (shaped, sd, downShared, downExtra);

            // out = (delay + direct) / 2, then delay = delayed branch; lanes 0/1 left, 2/3 right.
            const auto direct = _mm_shuffle_ps (w, w, _MM_SHUFFLE (2, 2, 2, 0));
            const auto y = _mm_mul_ps (_mm_add_ps (_mm_setr_ps (delayL, delayR, 0.0f, 0.0f), direct), half);
            _mm_store_ss (outL + i, y);
            if (outR != nullptr)
                _mm_store_ss (outR + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
            delayL = _mm_cvtss_f32 (_mm_shuffle_ps (w, w, _MM_SHUFFLE (1, 1, 1, 1)));
            delayR = _mm_cvtss_f32 (_mm_shuffle_ps (w, w, _MM_SHUFFLE (3, 3, 3, 3)));
        }

        std::copy (su, su + Lanes::maxStages, up.state);
        std::copy (sd, sd + Lanes::maxStages, down.state);
        delayDown[0] = delayL;
        delayDown[1] = delayR;
    }

    Lanes up, down;
    float latency = 0.0f;
    size_t numChannels = 0;
    juce::HeapBlock<char> bufferMemory;
    juce::dsp::AudioBlock<float> buffer;
    size_t lastUpLength = 0;
    float delayDown[maxChannels] = { 0.0f, 0.0f };
};
