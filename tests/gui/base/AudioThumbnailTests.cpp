/*
 * Checks a waveform summary that stores each run of samples (four here) as a small integer min/max
 * pair per channel and draws those pairs as bars. Pairs arrive through addBlock, setLevels, a
 * buffer source or a file reader, and reset fixes the channel count and sample rate before they
 * arrive. Drawing reads the pairs through a cached window that is refilled only when the start
 * time or the levels change, as counted by getWindowRefillCount. The summary can be written to a
 * stream and read back, and a stream that does not match is refused and leaves the summary empty.
 */
#include "gui/base/MyAudioThumbnail.h"
#include "support/SampleFiles.h"

#include <gtest/gtest.h>

namespace
{
// Holds a thumbnail that uses four samples per pair, together with its format manager and a
// 5-entry cache; the members are declared in this order because thumb is constructed from the
// other two.
struct Thumb
{
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache { 5 };
    MyAudioThumbnail thumb { 4, formats, cache };

    /** One channel of `count` equal pairs at 4 Hz: one summary sample per second. */
    void fill (int chans, int count, MyAudioThumbnail::MinMaxValue pair)
    {
        // At 4 Hz with four samples per pair, each pair covers one second, so count pairs span
        // count seconds.
        thumb.reset (chans, 4.0, 0);
        std::vector<MyAudioThumbnail::MinMaxValue> values ((size_t) count, pair);
        // Every channel points at the same values array.
        std::vector<const MyAudioThumbnail::MinMaxValue*> pointers ((size_t) chans, values.data());
        thumb.setLevels (pointers.data(), 0, chans, count);
    }
};

juce::Image blank (int w, int h)
{
    // The image starts cleared, with every pixel transparent until something is drawn.
    juce::Image image (juce::Image::ARGB, w, h, true);
    return image;
}

/** The painted rows of one column: first and last, or (-1, -1). */
std::pair<int, int> paintedRows (const juce::Image& image, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 127)
        {
            if (first < 0)
                first = y;
            last = y;
        }
    return { first, last };
}
} // namespace

TEST (AudioThumbnail, PairsFromFloatRangesNeverHoldEqualValues)
{
    const struct
    {
        float lo, hi;
        int min, max;
    } cases[] = { { 0.0f, 0.0f, 0, 1 }, { 1.0f, 1.0f, 126, 127 }, { -1.0f, -1.0f, -127, -126 }, { -2.0f, 2.0f, -128, 127 },
                  { -0.5f, 0.25f, -64, 32 }, { 2.5f / 127.0f, 3.5f / 127.0f, 2, 4 } };
    // Equal bounds are widened to a one-step gap (0, 0 becomes 0, 1) and values beyond ±1 clamp to
    // -128 and 127. In the last case the minimum rounds down to 2 while the maximum rounds up to
    // 4.
    for (const auto& c : cases)
    {
        const auto v = MyAudioThumbnail::MinMaxValue::fromRange (c.lo, c.hi);
        EXPECT_EQ ((int) v.minValue, c.min) << c.lo;
        EXPECT_EQ ((int) v.maxValue, c.max) << c.hi;
    }
}

TEST (AudioThumbnail, EmptyThenFedWithAWholeSample)
{
    Thumb t;
    EXPECT_EQ (t.thumb.getNumChannels(), 0);
    EXPECT_EQ (t.thumb.getTotalLength(), 0.0);
    auto image = blank (20, 20);
    {
        juce::Graphics g (image);
        // With no channels, drawing leaves the image clear.
        t.thumb.drawChannels (g, image.getBounds(), 0.0, 1.0, 1.0f);
    }
    EXPECT_EQ (paintedRows (image, 5).first, -1);

    for (int n : { 1, 10, 4000 })
    {
        juce::AudioBuffer<float> audio (2, n);
        audio.clear();
        t.thumb.reset (2, 48000.0, 0);
        t.thumb.addBlock (0, audio, 0, n);
        EXPECT_EQ (t.thumb.getNumChannels(), 2);
        // The length rounds up to whole pairs: n = 10 needs three pairs, giving 12 / 48000 s, and
        // n = 1 gives 4 / 48000 s.
        EXPECT_DOUBLE_EQ (t.thumb.getTotalLength(), ((n + 3) / 4) * 4 / 48000.0) << n;
        EXPECT_TRUE (t.thumb.isFullyLoaded());
        float lo = -9.0f, hi = -9.0f;
        t.thumb.getApproximateMinMax (0.0, t.thumb.getTotalLength(), 1, lo, hi);
        EXPECT_EQ (lo, 0.0f) << "silence is stored as (0, 1)";
        // A stored 1 reads back as 1/128.
        EXPECT_EQ (hi, 1.0f / 128.0f);
    }
    t.thumb.reset (0, 0.0, 0);
    EXPECT_EQ (t.thumb.getNumChannels(), 0);
}

TEST (AudioThumbnail, ThreeBarStyles)
{
    Thumb t;
    // One channel with eight one-second pairs of (-100, 40).
    t.fill (1, 8, { -100, 40 });
    const struct
    {
        int style;
        int top, bottom;
        bool everyColumn;
    } cases[] = { { 1, 28, 227, true }, { 2, 28, 227, false }, { 3, 88, 227, true } }; // edges at 27.7 and 228.3 (87.7)
    for (const auto& c : cases)
    {
        // Five columns spanning 0 to 5 s give one pair per column over 256 rows; style 2 paints
        // only the even columns, and style 3 starts lower, at row 88.
        auto image = blank (5, 256);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            if (c.style == 1)
                t.thumb.drawChannel (g, image.getBounds(), 0.0, 5.0, 0, 1.0f);
            else if (c.style == 2)
                t.thumb.drawChannel2 (g, image.getBounds(), 0.0, 5.0, 0, 1.0f);
            else
                t.thumb.drawChannel3 (g, image.getBounds(), 0.0, 5.0, 0, 1.0f);
        }
        for (int x = 0; x < 5; ++x)
        {
            const bool drawn = c.everyColumn || x % 2 == 0;
            EXPECT_EQ (paintedRows (image, x), drawn ? std::make_pair (c.top, c.bottom) : std::make_pair (-1, -1))
                << "style " << c.style << " column " << x;
        }
    }

    // The gaps are counted from the clip: a repaint from column 1 fills the other columns.
    auto image = blank (5, 256);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        // The clip begins at column 1, so column 1 counts as the first drawn column and column 2
        // as the gap.
        g.reduceClipRegion (1, 0, 4, 256);
        t.thumb.drawChannel2 (g, image.getBounds(), 0.0, 5.0, 0, 1.0f);
    }
    EXPECT_EQ (paintedRows (image, 1).first, 28);
    EXPECT_EQ (paintedRows (image, 2).first, -1);
    EXPECT_EQ (paintedRows (image, 3).first, 28);
}

TEST (AudioThumbnail, MissingChannelsUnwrittenPairsAndStripsPerChannel)
{
    Thumb t;
    t.fill (2, 8, { -128, 127 });
    auto image = blank (5, 101);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        // A two-channel summary has no channel 2, and -1 is negative; neither call draws anything.
        t.thumb.drawChannel (g, image.getBounds(), 0.0, 5.0, 2, 1.0f);
        t.thumb.drawChannel (g, image.getBounds(), 0.0, 5.0, -1, 1.0f);
    }
    EXPECT_EQ (paintedRows (image, 2).first, -1);

    // Only channel 0 has audio: its strip is rows 0 to 49.
    t.thumb.reset (2, 4.0, 0);
    // Channel 1's pairs are default-constructed and never written.
    std::vector<MyAudioThumbnail::MinMaxValue> loud (8, { -128, 127 }), never (8);
    const MyAudioThumbnail::MinMaxValue* pointers[] = { loud.data(), never.data() };
    t.thumb.setLevels (pointers, 0, 2, 8);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        t.thumb.drawChannels (g, image.getBounds(), 0.0, 5.0, 1.0f);
    }
    // The 101 rows split into two strips, and only channel 0 paints, filling rows 0 to 49 with
    // full-scale pairs.
    EXPECT_EQ (paintedRows (image, 2), std::make_pair (0, 49));
    EXPECT_NEAR (t.thumb.getApproximatePeak(), 1.0f, 1e-6f);
}

TEST (AudioThumbnail, RepaintsOfOneViewReuseTheWindow)
{
    Thumb t;
    t.fill (1, 8, { -10, 10 });
    auto image = blank (5, 50);
    // One Graphics context serves every draw, so only the start time varies.
    juce::Graphics g (image);
    const auto draw = [&] (double start) { t.thumb.drawChannel (g, image.getBounds(), start, start + 5.0, 0, 1.0f); };
    draw (1.0);
    const int refills = t.thumb.getWindowRefillCount();
    draw (std::nextafter (1.0, 2.0));
    EXPECT_EQ (t.thumb.getWindowRefillCount(), refills) << "a last-bit difference reuses it";
    // For a negative start, moving one ulp away from zero forces a refill, unlike the positive
    // case above.
    draw (-1.0);
    const int negative = t.thumb.getWindowRefillCount();
    draw (std::nextafter (-1.0, -2.0));
    EXPECT_EQ (t.thumb.getWindowRefillCount(), negative + 1) << "negative starts compare against the larger value";
    draw (2.0);
    EXPECT_EQ (t.thumb.getWindowRefillCount(), negative + 2);
    // Drawing the same start again refills nothing; only the new levels from fill add a refill.
    draw (2.0);
    t.fill (1, 8, { -10, 10 });
    draw (2.0);
    EXPECT_EQ (t.thumb.getWindowRefillCount(), negative + 3) << "new levels refill it";
}

TEST (AudioThumbnail, SavedStreamLoadsBackAndForeignStreamsAreRefused)
{
    Thumb t;
    juce::AudioBuffer<float> audio (2, 1001);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        audio.setSample (0, i, std::sin ((float) i * 0.1f));
        audio.setSample (1, i, 0.3f * std::cos ((float) i * 0.07f));
    }
    t.thumb.reset (2, 44100.0, 0);
    t.thumb.addBlock (0, audio, 0, audio.getNumSamples());
    juce::MemoryOutputStream saved;
    t.thumb.saveTo (saved);
    // 1001 samples at four per pair need 251 pairs, giving 52 header bytes plus two channels × two
    // bytes × 251.
    EXPECT_EQ (saved.getDataSize(), 52u + 2u * 2u * 251u);

    Thumb copy;
    juce::MemoryInputStream foreign ("jatX0000", 8, false);
    // A short foreign stream is refused, and the copy stays empty.
    EXPECT_FALSE (copy.thumb.loadFrom (foreign));
    EXPECT_EQ (copy.thumb.getNumChannels(), 0);
    // The stream refers to the block's bytes: the block must outlive it.
    const auto savedBlock = saved.getMemoryBlock();
    juce::MemoryInputStream in (savedBlock, false);
    ASSERT_TRUE (copy.thumb.loadFrom (in));
    EXPECT_EQ (copy.thumb.getNumChannels(), 2);
    EXPECT_EQ (copy.thumb.getNumSamplesFinished(), t.thumb.getNumSamplesFinished());
    EXPECT_DOUBLE_EQ (copy.thumb.getTotalLength(), t.thumb.getTotalLength());
    juce::MemoryOutputStream again;
    copy.thumb.saveTo (again);
    // Saving the loaded copy reproduces the original bytes exactly.
    EXPECT_EQ (again.getMemoryBlock(), savedBlock);
}

TEST (AudioThumbnail, ReadersAndBuffersAreSummarised)
{
    Thumb t;
    juce::AudioBuffer<float> audio (1, 100000);
    audio.clear();
    // The spike at sample 70001 sits at 70.001 s at 1000 Hz.
    audio.setSample (0, 70001, 0.9f);
    ASSERT_TRUE (t.thumb.setSource (&audio, 1000.0, 42));
    EXPECT_EQ (t.thumb.getHashCode(), 42);
    float lo = 0, hi = 0;
    // The 10 ms window from 70 s contains the spike's pair, which reads back quantised as 114/128.
    t.thumb.getApproximateMinMax (70.0, 70.01, 0, lo, hi);
    EXPECT_NEAR (hi, 114.0f / 128.0f, 1e-6f);

    juce::TemporaryFile wav (".wav");
    // The same audio goes through a 24-bit WAV file; read back at 1000 Hz, its 100000 samples give
    // 100 s.
    vxtest::writeWavFile (wav.getFile(), audio, 1000.0, 24);
    // The released input stream passes to the reader, with hash 7 stored alongside it.
    t.thumb.setReader (juce::WavAudioFormat().createReaderFor (wav.getFile().createInputStream().release(), true), 7);
    EXPECT_EQ (t.thumb.getHashCode(), 7);
    EXPECT_DOUBLE_EQ (t.thumb.getTotalLength(), 100.0);
    t.thumb.getApproximateMinMax (70.0, 70.01, 0, lo, hi);
    EXPECT_NEAR (hi, 114.0f / 128.0f, 1e-6f);
    // A null source is refused and empties the summary.
    EXPECT_FALSE (t.thumb.setSource (nullptr));
    EXPECT_EQ (t.thumb.getNumChannels(), 0);
}
