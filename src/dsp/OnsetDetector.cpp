/*
 * Finds onset positions in a whole block in two independent ways. VxOnsetDetector::process
 * band-limits a mono mix and measures spectral flux over 512-sample frames. It keeps frames whose
 * flux beats a moving average and the next frame, and thins them to a minimum spacing. It then
 * moves each position to a quiet sample of the first channel, using a second filter pass to get
 * the level that decides the backward move. VxOnsetDetector2::process follows the band-limited
 * first channel with a fast and a slow envelope and fires on their decibel gap. Each call sets up
 * its filters afresh and replaces the previous onset list.
 */
#include "dsp/OnsetDetector.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Any non-finite, zero or negative sample rate becomes 0. Later code treats 0 as having no
    // rate: the hop falls back to frameSize, and every snap window shrinks so that positions stay
    // where they are.
    float finiteRate (double specRate) noexcept
    {
        const auto r = (float) specRate;
        return std::isfinite (r) && r > 0.0f ? r : 0.0f;
    }

    // The filters never run at a rate below 1000 Hz, so a 0 from finiteRate still gives them a
    // finite 1 / rate.
    float filterRate (float rate) noexcept
    {
        return rate > 1000.0f ? rate : 1000.0f;
    }

    /** Mono mix of a block, sanitised and half-wave rectified, through the detector's
        high-pass and low-pass, one sample at a time. */
    class MonoSource
    {
    public:
        MonoSource (const juce::dsp::AudioBlock<float>& block, VxOnsetOnePole& hp, VxOnsetOnePole& lp, float limit)
            : highPass (hp), lowPass (lp), maxMagnitude (limit)
        {
            const auto numChannels = block.getNumChannels();
            first = block.getChannelPointer (0);
            // Only an exactly two-channel block mixes in the second channel; the first is then
            // halved as well, so the mix is (L + R) / 2.
            second = numChannels == 2 ? block.getChannelPointer (1) : nullptr;
            // More than two channels: half of the first channel only.
            scaleFirst = numChannels == 1 ? 1.0f : 0.5f;
        }

        // Calls should run through i in order from 0. The referenced filters keep their state
        // between calls, so each result depends on every sample fed in before it.
        float next (size_t i) noexcept
        {
            float m = scaleFirst * first[i];
            if (second != nullptr)
                m += 0.5f * second[i];

            if (! std::isfinite (m))
                m = 0.0f;
            // Clamping at 0 drops the negative half-wave, and the upper limit keeps a huge peak
            // out of the filters; NaN and infinities were already set to 0 above.
            m = juce::jlimit (0.0f, maxMagnitude, m);
            // High-pass first, then low-pass, each on its own VxOnsetOnePole. highPass() calls
            // lowPass() on the same object, so one object serving both roles would advance its
            // state twice per sample.
            return lowPass.lowPass (highPass.highPass (m));
        }

    private:
        VxOnsetOnePole& highPass;
        VxOnsetOnePole& lowPass;
        const float* first = nullptr;
        const float* second = nullptr;
        float scaleFirst = 1.0f;
        float maxMagnitude;
    };

    /** The three-sample quietness sum around c, indices limited to the last sample. */
    float sum3 (const float* x, int c, int w) noexcept
    {
        // Indices past the end repeat the last sample: with w = 10 and c = 9 the sum is 3 |x[9]|.
        const int last = w - 1;
        return std::abs (x[c]) + std::abs (x[std::min (c + 1, last)]) + std::abs (x[std::min (c + 2, last)]);
    }

    /** Scans candidates from hi down to lo (inclusive): the first one with a lower average
        whose sum is quiet wins at once, otherwise the lowest average seen; 'fallback' when
        none has an average below 1. */
    int quietest (const float* x, int w, int hi, int lo, int fallback) noexcept
    {
        int best = fallback;
        // Starting at 1 means only windows averaging below 1 can be chosen; a region that loud
        // throughout returns the fallback.
        float bestAverage = 1.0f;
        constexpr float third = 1.0f / 3.0f;

        for (int c = hi; c >= lo; --c)
        {
            const float s = sum3 (x, c, w);
            const float a = s * third;
            if (a < bestAverage)
            {
                // The scan runs from hi downward, so the quiet window nearest hi that also sets a
                // new minimum wins, not the quietest one overall.
                if (s <= VxOnsetDetector::quietSum)
                    return c;
                best = c;
                bestAverage = a;
            }
        }

        return best;
    }
}

//==============================================================================
void VxOnsetOnePole::setup (float newRate, float newCutoff) noexcept
{
    rate = newRate;
    invRate = 1.0f / newRate;
    cutoff = newCutoff;
    // Every setup clears the integrator, so a later pass through the same filter starts from
    // silence exactly like the first.
    state[0] = state[1] = 0.0f;

    // Worked example: rate 44100 and cutoff 150 give angle = pi * 150 / 44100 ≈ 0.01069, g ≈
    // 0.01069 and gain ≈ 0.01057.
    const float angle = (juce::MathConstants<float>::pi * cutoff) * invRate;
    const double g = std::tan ((double) angle);
    // k is the rate times its reciprocal, so it is 1 up to rounding and the gain reduces to g / (1
    // + g).
    const double k = (2.0 * (double) rate) * (double) invRate * 0.5;
    gain = (float) (g * k / (1.0 + g * k));
}

float VxOnsetOnePole::lowPass (float x) noexcept
{
    const float v = (x - state[0]) * gain;
    const float y = state[0] + v;
    state[0] = y + v;
    return y;
}

//==============================================================================
VxOnsetDetector::VxOnsetDetector()
{
    spectrum.clear();
    prevSpectrum.clear();
    frameBuffer.clear();
}

VxOnsetDetector::~VxOnsetDetector() = default;

void VxOnsetDetector::process (const juce::dsp::AudioBlock<float>& block, const juce::dsp::ProcessSpec& spec)
{
    // Offline work on the message thread: keep denormals in the filters from slowing it.
    const juce::ScopedNoDenormals noDenormals;

    const float rate = finiteRate (spec.sampleRate);
    const float rf = filterRate (rate);
    // Filters are set up before the early returns, so even an empty block leaves them cleared and
    // the onset list empty.
    highPass.setup (rf, highPassHz);
    lowPass.setup (rf, lowPassHz);
    onsets.clear();

    const auto length = block.getNumSamples();
    // An empty block, a block without channels, or a block too long to index with int yields no
    // onsets.
    if (length == 0 || block.getNumChannels() == 0 || length > (size_t) std::numeric_limits<int>::max())
        return;

    const int w = (int) length;
    // The minimum spacing scales with the sample length: 44100 samples give (int) 1455.3 = 1455.
    const auto minDistance = (int) ((float) w * minDistanceFraction);
    // The frame count rounds up: 1000 samples make 2 frames, the second padded with zeros.
    const int numFrames = (w + frameSize - 1) / frameSize;

    // With a single frame the threshold below would divide by hi - lo = 0, and the peak loop would
    // have no next frame to compare against.
    if (numFrames < 2)
        return;

    // Spectral flux per frame, the mono signal generated on the fly.
    std::vector<float> flux ((size_t) numFrames);
    {
        MonoSource mono (block, highPass, lowPass, maxMonoMagnitude);
        auto* mags = spectrum.getWritePointer (0);
        auto* prev = prevSpectrum.getWritePointer (0);
        auto* frame = frameBuffer.getWritePointer (0);
        spectrum.clear();
        // Clearing prev means the first frame is compared against silence, so its flux is its
        // whole magnitude sum.
        prevSpectrum.clear();

        for (int f = 0; f < numFrames; ++f)
        {
            if (f > 0)
                std::copy (mags, mags + frameSize, prev);

            const int start = f * frameSize;
            const int count = std::min (frameSize, w - start);
            for (int j = 0; j < count; ++j)
                frame[j] = mono.next ((size_t) (start + j));
            // The last, partial frame is zero-padded so the window and the transform always see
            // frameSize samples.
            std::fill (frame + count, frame + frameSize, 0.0f);

            std::copy (frame, frame + frameSize, mags);
            // The transform works in place on 2 * frameSize floats. The second half still holds
            // the previous transform's output, so it is zeroed for every frame.
            std::fill (mags + frameSize, mags + 2 * frameSize, 0.0f);
            window.multiplyWithWindowingTable (mags, (size_t) frameSize);
            fft.performFrequencyOnlyForwardTransform (mags);

            float sum = 0.0f;
            // Only rises in magnitude count, summed over all 2 * frameSize entries.
            for (int k = 0; k < 2 * frameSize; ++k)
                sum += std::max (std::abs (mags[k]) - std::abs (prev[k]), 0.0f);
            flux[(size_t) f] = sum;
        }
    }

    // Adaptive threshold and detection values.
    std::vector<float> detection ((size_t) numFrames);
    for (int f = 0; f < numFrames; ++f)
    {
        const int lo = std::max (f - thresholdRadius, 0);
        const int hi = std::min (f + thresholdRadius, numFrames - 1);
        float sum = 0.0f;
        for (int i = lo; i <= hi; ++i)
            sum += flux[(size_t) i];

        // The divisor is hi - lo, one less than the number of frames summed. An interior frame
        // sums 61 values and divides by 60, so the threshold is 1.8 times a slightly raised mean.
        const float threshold = thresholdFactor * sum / (float) (hi - lo);
        const float value = flux[(size_t) f];
        // Detection is the excess over the threshold and 0 when the flux falls short: flux 5
        // against threshold 3 gives 2.
        detection[(size_t) f] = value >= threshold ? value - threshold : 0.0f;
    }

    // Peaks against the next frame, merged when closer than the minimum distance.
    for (int f = 0; f < numFrames - 1; ++f)
    {
        const float d = detection[(size_t) f];
        // A frame is a peak only if it is positive and strictly above the next frame. The negated
        // tests keep NaN from counting. The last frame has no successor and is never tested.
        if (! (d > detection[(size_t) f + 1]) || ! (d > 0.0f))
            continue;

        int position = 0;
        if (f > 0)
        {
            // hop equals frameSize up to float rounding; a zero rate uses frameSize directly.
            const float hop = rate > 0.0f ? ((float) frameSize / rate) * rate : (float) frameSize;
            const float raw = std::trunc ((float) f * hop);
            // The position is the frame start plus positionLead, clamped into the sample: frame 3
            // gives 3 * 512 + 50 = 1586. Frame 0 stays at 0 and gets no lead.
            position = raw < (float) w ? (int) raw + positionLead : w;
            position = juce::jlimit (0, w - 1, position);
        }

        onsets.emplace_back (d, position);

        // Only the newest two onsets are compared. The survivor then meets the next peak, so a run
        // of close peaks collapses to one.
        if (onsets.size() >= 2)
        {
            const auto& before = onsets[onsets.size() - 2];
            if (position - before.second < minDistance)
            {
                // When two onsets are closer than minDistance the stronger one stays; on equal
                // strength the newer one replaces the older.
                if (before.first > d)
                    onsets.pop_back();
                else
                    onsets.erase (onsets.end() - 2);
            }
        }
    }

    // stable_sort keeps onsets at the same position in their detection order.
    std::stable_sort (onsets.begin(), onsets.end(),
                      [] (const Onset& a, const Onset& b) { return a.second < b.second; });

    // Snapping reads the raw first channel, not the filtered mono mix used for detection.
    const float* x = block.getChannelPointer (0);

    // Forward snap to a quiet point within 1 ms after the onset.
    const auto forward = (int) (forwardSnapSeconds * rate);
    for (auto& onset : onsets)
    {
        const int p = onset.second;
        // An onset whose forward window would reach the end stays put. At 44.1 kHz forward is 44,
        // so quietest scans p + 43 down to p and falls back to p.
        if (p + forward < w)
            onset.second = quietest (x, w, p + forward - 1, p, p);
    }

    if (onsets.empty())
        return;

    // The filtered mono level at each onset, from a second pass of the same filters.
    std::vector<std::pair<int, size_t>> byPosition;
    // Pairs of (position, index) sorted by position let one forward pass over the samples serve
    // every onset, several per sample when positions coincide.
    byPosition.reserve (onsets.size());
    for (size_t i = 0; i < onsets.size(); ++i)
        byPosition.emplace_back (onsets[i].second, i);
    std::sort (byPosition.begin(), byPosition.end());

    std::vector<float> monoAtOnset (onsets.size(), 0.0f);
    {
        // Re-running setup clears both filters, so this pass reproduces, sample for sample, the
        // filtered mono the detection pass produced.
        highPass.setup (rf, highPassHz);
        lowPass.setup (rf, lowPassHz);
        MonoSource mono (block, highPass, lowPass, maxMonoMagnitude);
        size_t next = 0;
        for (int i = 0; i < w && next < byPosition.size(); ++i)
        {
            const float m = mono.next ((size_t) i);
            while (next < byPosition.size() && byPosition[next].first == i)
                monoAtOnset[byPosition[next++].second] = m;
        }
    }

    // Backward snap to a quiet point within 20 ms before a loud onset.
    const auto backward = (int) (backwardSnapSeconds * rate);
    for (size_t i = 0; i < onsets.size(); ++i)
    {
        const int p = onsets[i].second;
        const int lo = p - backward;
        // Only onsets whose filtered level exceeds loudMono move back, and only when lo stays
        // above 0. At 44.1 kHz backward is 882, so the scan covers p - 1 down to p - 882 and falls
        // back to p - 882.
        if (std::abs (monoAtOnset[i]) > loudMono && lo > 0)
            onsets[i].second = quietest (x, w, p - 1, lo, lo);
    }
}

//==============================================================================
void VxOnsetDetector2::Follower::setTimes (float riseSamples, float fallSamples, float rate) noexcept
{
    // Times are handed over in seconds and turned back into samples, at least 10.
    auto coefficient = [rate] (float samples)
    {
        // samples / rate * rate gives back samples up to rounding. At rate 0 it is NaN and, like
        // anything under 10, becomes 10. So 2205 samples give a step of about 0.000454, and 10
        // samples give 0.1.
        float n = (samples * (1.0f / rate)) * rate;
        if (! (n >= 10.0f))
            n = 10.0f;
        return 1.0f / n;
    };

    up = coefficient (riseSamples);
    down = coefficient (fallSamples);
    value = 0.0f;
}

float VxOnsetDetector2::Follower::process (float x) noexcept
{
    // Each sample moves the value a fixed fraction of the way toward x: the up fraction while x is
    // above it, the down fraction otherwise.
    value += (x - value) * (x > value ? up : down);
    return value;
}

void VxOnsetDetector2::process (const juce::dsp::AudioBlock<float>& block, const juce::dsp::ProcessSpec& spec)
{
    const juce::ScopedNoDenormals noDenormals;

    const float rate = finiteRate (spec.sampleRate);
    const float rf = filterRate (rate);
    highPass.setup (rf, highPassHz);
    lowPass.setup (rf, lowPassHz);
    onsets.clear();
    trigger.state = 0;
    fastEnv.setTimes (fastRiseSamples, fastFallSamples, rate);
    slowEnv.setTimes (slowSamples, slowSamples, rate);

    const auto length = block.getNumSamples();
    if (length == 0 || block.getNumChannels() == 0 || length > (size_t) std::numeric_limits<int>::max())
        return;

    const int w = (int) length;
    const float* x = block.getChannelPointer (0);

    auto toDb = [] (float env)
    {
        if (! (env > 0.0f))
            return -100.0f;
        return std::max (20.0f * std::log10 (env), -100.0f);
    };

    // Recent fast-envelope values, to know the level at an onset placed before the trigger.
    constexpr int historySize = 16;
    // Sixteen entries cover onsetLead = 10 samples back, so the value at p is still in the ring
    // when the trigger fires. For a p clamped to 0, l is at most 10 and slot 0 is still intact.
    float fastHistory[historySize] {};
    std::vector<float> fastAtOnset;

    for (int l = 0; l < w; ++l)
    {
        // Negative input is clamped to 0 as in the spectral detector's mono mix, but only the
        // first channel is read.
        float s = std::isfinite (x[l]) ? juce::jlimit (0.0f, VxOnsetDetector::maxMonoMagnitude, x[l]) : 0.0f;
        s = std::abs (lowPass.lowPass (highPass.highPass (s)));

        const float fast = fastEnv.process (s);
        const float slow = slowEnv.process (s);
        fastHistory[l % historySize] = fast;

        const float on = trigger.process (toDb (fast) - toDb (slow), triggerOffDb, triggerOnDb);

        // An onset needs the slow envelope at or above minSlowDb, a trigger output of exactly 1
        // and the detector armed.
        if (toDb (slow) >= minSlowDb && on == 1.0f && armed)
        {
            // The onset is placed onsetLead samples before the triggering sample, never before 0.
            const int p = std::max (l - onsetLead, 0);
            onsets.push_back (p);
            fastAtOnset.push_back (fastHistory[p % historySize]);
            armed = false;
            // continue skips the countdown on the triggering sample, so the detector re-arms at
            // the end of sample l + holdSamples.
            holdCounter = holdSamples;
            continue;
        }

        if (! armed && --holdCounter <= 0)
            armed = true;
    }

    // At 44.1 kHz reach is 2205 samples.
    const auto reach = (int) (snapSeconds * rate);
    for (size_t i = 0; i < onsets.size(); ++i)
    {
        const int p = onsets[i];
        const int lo = p - reach;
        // Onsets whose fast level was at or below quietLevel, or whose window would reach sample
        // 0, stay put; the negated test also skips a NaN level.
        if (! (std::abs (fastAtOnset[i]) > quietLevel) || lo <= 0)
            continue;

        int best = lo;
        float bestValue = 1.0f;
        int moved = -1;
        // Walking back from p - 1, the first sample quieter than quietLevel wins at once.
        // Otherwise the lowest magnitude below 1 wins, or lo if none is below 1.
        for (int m = p - 1; m >= lo; --m)
        {
            const float level = std::abs (x[m]);
            if (level < bestValue)
            {
                best = m;
                if (level < quietLevel)
                {
                    moved = m;
                    break;
                }
                bestValue = level;
            }
        }

        onsets[i] = moved >= 0 ? moved : best;
    }
}
