/*
 * Checks SampleDecoding against real WAV files written into a temporary folder and decoded into a
 * stereo float buffer at a given host rate. decodeFile and decodeMemory are expected to give the
 * same result. The tests cover output length under resampling, sample values, how mono and
 * multichannel files map onto the two sides, the 300-second cap, zeroing of non-finite samples,
 * and rx2 files. They also check that every refused input leaves the target buffer's size and
 * contents untouched. Archive entries are looked up by exact name with readArchiveEntry and then
 * passed to decodeMemory.
 */
#include <gtest/gtest.h>
#include "plugin/SampleDecoding.h"
#include <sys/stat.h>

namespace
{
// The temp-file call only picks an unused name, and the constructor turns that name into a
// directory. The destructor deletes the directory with everything in it, so files a test writes
// are gone when it ends.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("vxdecode");
};

// Writes `channels` channels of `frames` frames; channel c holds c + 1 times a slow ramp.
juce::File writeWav (const juce::File& file, double rate, int channels, int frames, int bits = 16,
                     std::function<float (int, int)> sample = {})
{
    // The default ramp at frame i of channel c is 0.1 * (c + 1) * i / frames. With 4800 frames,
    // channel 1 at frame 2400 gives 0.1. jmax keeps a zero frame count from dividing by zero.
    if (! sample)
        sample = [frames] (int ch, int i) { return 0.1f * (float) (ch + 1) * (float) i / (float) juce::jmax (1, frames); };
    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            audio.setSample (ch, i, sample (ch, i));
    // A JUCE output stream on an existing file writes from its end, so the old file is removed
    // first to start clean.
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned) channels, bits, {}, 0));
    // On success the writer owns the stream, so the unique_ptr gives it up. The writer is
    // destroyed when this function returns, which finishes the WAV header before any test opens
    // the file.
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, frames);
    return file;
}

// The output buffer starts at 2 x 1000 frames, so a refused load can be told apart from a
// successful one by its unchanged size.
struct Decoder
{
    Decoder() { formats.registerBasicFormats(); }
    bool load (const juce::File& f, double hostRate) { return SampleDecoding::decodeFile (formats, f, hostRate, out); }
    juce::AudioFormatManager formats;
    juce::AudioBuffer<float> out { 2, 1000 };
};
} // namespace

struct LengthCase
{
    double fileRate, hostRate;
    int frames, expectedFrames;
};

class DecodeLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P (DecodeLength, ResampledLengthFollowsTheRateRatio)
{
    const auto c = GetParam();
    TempFolder tmp;
    Decoder d;
    ASSERT_TRUE (d.load (writeWav (tmp.folder.getChildFile ("a.wav"), c.fileRate, 2, c.frames), c.hostRate));
    EXPECT_EQ (d.out.getNumChannels(), 2);
    EXPECT_EQ (d.out.getNumSamples(), c.expectedFrames);
}

// 48000 frames taken from 48 kHz to 44.1 kHz give 44099, not 44100. A single 96 kHz frame halves
// to nothing. With host rate 0, a 22050 Hz file of 1000 frames doubles to 2000.
INSTANTIATE_TEST_SUITE_P (Rates, DecodeLength,
                          ::testing::Values (LengthCase { 48000, 48000, 48000, 48000 },
                                             LengthCase { 48000, 44100, 48000, 44099 },
                                             LengthCase { 44100, 48000, 44100, 48000 },
                                             LengthCase { 96000, 48000, 1, 0 },
                                             // an unprepared host (rate 0) decodes as 44.1 kHz
                                             LengthCase { 44100, 0, 1000, 1000 },
                                             LengthCase { 22050, 0, 1000, 2000 }));

TEST (SampleDecoding, SameRateCopiesFrameForFrame)
{
    TempFolder tmp;
    Decoder d;
    ASSERT_TRUE (d.load (writeWav (tmp.folder.getChildFile ("a.wav"), 48000, 2, 4800, 24), 48000));
    for (int i : { 0, 1, 2400, 4799 })
    {
        // The 24-bit files keep the ramp accurate to within 1e-6.
        EXPECT_NEAR (d.out.getSample (0, i), 0.1f * i / 4800.0f, 1.0e-6f);
        EXPECT_NEAR (d.out.getSample (1, i), 0.2f * i / 4800.0f, 1.0e-6f);
    }
}

TEST (SampleDecoding, ResamplingKeepsTheWaveform)
{
    TempFolder tmp;
    Decoder d;
    // A 100 Hz sine at 44.1 kHz stays a 100 Hz sine at 48 kHz, behind the interpolator's
    // latency of two input frames.
    auto sine = [] (int, int i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 100.0 * i / 44100.0); };
    ASSERT_TRUE (d.load (writeWav (tmp.folder.getChildFile ("s.wav"), 44100, 2, 44100, 24, sine), 48000));
    for (int i = 100; i < 47000; i += 997)
    {
        // The matching input position is the output index times 44100/48000, minus the
        // interpolator latency. For example, i = 100 maps to 91.875 input frames before that
        // subtraction. The loop stays clear of both ends of the buffer.
        const double inputFrame = i * (44100.0 / 48000.0) - juce::LagrangeInterpolator::getBaseLatency();
        EXPECT_NEAR (d.out.getSample (0, i), 0.5 * std::sin (juce::MathConstants<double>::twoPi * 100.0 * inputFrame / 44100.0), 1.0e-3) << i;
    }
}

TEST (SampleDecoding, MonoAndMultichannelFilesGiveTheirFirstChannelOnBothSides)
{
    TempFolder tmp;
    // A 3-channel file has ramps of 0.1, 0.2 and 0.3 on its channels. Only the 0.1 ramp of channel
    // 0 may appear on both sides.
    for (int channels : { 1, 3 })
    {
        Decoder d;
        ASSERT_TRUE (d.load (writeWav (tmp.folder.getChildFile ("m.wav"), 48000, channels, 1000, 24), 48000));
        for (int i : { 10, 500, 999 })
        {
            EXPECT_NEAR (d.out.getSample (0, i), 0.1f * i / 1000.0f, 1.0e-6f) << channels;
            EXPECT_EQ (d.out.getSample (1, i), d.out.getSample (0, i)) << channels;
        }
    }
}

TEST (SampleDecoding, ThreeHundredSecondsIsTheLimit)
{
    TempFolder tmp;
    Decoder d;
    // 300 seconds at 8 kHz is 2,400,000 frames. 8-bit mono keeps the file small, and one frame
    // more must be refused.
    const auto limit = (int) (300 * 8000);
    EXPECT_TRUE (d.load (writeWav (tmp.folder.getChildFile ("ok.wav"), 8000, 1, limit, 8), 8000));
    EXPECT_EQ (d.out.getNumSamples(), limit);

    Decoder refused;
    EXPECT_FALSE (refused.load (writeWav (tmp.folder.getChildFile ("long.wav"), 8000, 1, limit + 1, 8), 8000));
    EXPECT_EQ (refused.out.getNumSamples(), 1000); // left unchanged
}

TEST (SampleDecoding, RefusalsLeaveTheBufferUnchanged)
{
    TempFolder tmp;
    auto garbage = tmp.folder.getChildFile ("noise.wav");
    garbage.replaceWithText ("this is no audio file");
    auto upper = tmp.folder.getChildFile ("loop.RX2");
    upper.replaceWithText ("x");

    // The inputs are text inside a .wav, an .RX2 with an uppercase extension (unlike the accepted
    // .rx2 below), a path that does not exist, and a directory.
    for (auto& f : { garbage, upper, tmp.folder.getChildFile ("missing.wav"), tmp.folder })
    {
        Decoder d;
        d.out.setSample (0, 0, 0.5f);
        EXPECT_FALSE (d.load (f, 48000)) << f.getFileName();
        EXPECT_EQ (d.out.getNumSamples(), 1000);
        EXPECT_EQ (d.out.getSample (0, 0), 0.5f);
    }
}

TEST (SampleDecoding, Rx2LoadsAsSilenceOfTheBufferSize)
{
    TempFolder tmp;
    auto rx2 = tmp.folder.getChildFile ("loop.rx2");
    // Only the extension is lowercase rx2. The content is plain text, yet the load succeeds, keeps
    // the existing 1000 frames and clears the 0.7 marker.
    rx2.replaceWithText ("REX2");
    Decoder d;
    d.out.setSample (1, 10, 0.7f);
    ASSERT_TRUE (d.load (rx2, 48000));
    EXPECT_EQ (d.out.getNumSamples(), 1000);
    EXPECT_EQ (d.out.getMagnitude (0, 1000), 0.0f);
}

TEST (SampleDecoding, FifoIsRefusedWithoutBlocking)
{
    TempFolder tmp;
    auto fifo = tmp.folder.getChildFile ("pipe.wav");
    // Opening a named pipe for reading waits for a writer, so the decoder has to reject it before
    // opening. /dev/zero is a character device, not a regular file.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    Decoder d;
    EXPECT_FALSE (d.load (fifo, 48000)); // would block forever if opened
    EXPECT_FALSE (SampleDecoding::isRegularFile (juce::File ("/dev/zero")));
}

TEST (SampleDecoding, NonFiniteSamplesBecomeSilence)
{
    TempFolder tmp;
    Decoder d;
    auto poisoned = [] (int, int i) { return i == 5 ? std::numeric_limits<float>::quiet_NaN()
                                               : i == 6 ? std::numeric_limits<float>::infinity() : 0.25f; };
    // JUCE writes 32-bit WAV as IEEE float, so the NaN at frame 5 and the infinity at frame 6
    // reach the file unchanged.
    ASSERT_TRUE (d.load (writeWav (tmp.folder.getChildFile ("nan.wav"), 48000, 2, 100, 32, poisoned), 48000));
    EXPECT_EQ (d.out.getSample (0, 5), 0.0f);
    EXPECT_EQ (d.out.getSample (1, 6), 0.0f);
    EXPECT_FLOAT_EQ (d.out.getSample (0, 7), 0.25f);
}

TEST (SampleDecoding, MemoryDataDecodesLikeAFile)
{
    TempFolder tmp;
    auto file = writeWav (tmp.folder.getChildFile ("m.wav"), 48000, 2, 1234, 24);
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    Decoder d;
    ASSERT_TRUE (SampleDecoding::decodeMemory (d.formats, data, 48000, d.out));
    EXPECT_EQ (d.out.getNumSamples(), 1234);
    // On channel 1 at frame 617 the ramp gives 0.2 * 617 / 1234 = 0.1.
    EXPECT_NEAR (d.out.getSample (1, 617), 0.2f * 617 / 1234.0f, 1.0e-6f);
}

TEST (SampleDecoding, ArchiveEntriesAreFoundByExactNameAndDecoded)
{
    TempFolder tmp;
    auto wav = writeWav (tmp.folder.getChildFile ("u.wav"), 48000, 2, 500, 24);
    juce::ZipFile::Builder builder;
    // The same WAV is stored once with compression level 9 and once uncompressed (level 0) under
    // names that differ in case. The lookups below show that names match case-sensitively.
    builder.addFile (wav, 9, "unit1");
    builder.addFile (wav, 0, "Unit3");
    juce::MemoryOutputStream zipData;
    ASSERT_TRUE (builder.writeToStream (zipData, nullptr));
    // With false the stream reads zipData's memory without copying it, so zipData must outlive the
    // archive.
    juce::MemoryInputStream zipStream (zipData.getData(), zipData.getDataSize(), false);
    juce::ZipFile archive (zipStream);

    juce::MemoryBlock entry;
    ASSERT_TRUE (SampleDecoding::readArchiveEntry (archive, "unit1", entry));
    Decoder d;
    ASSERT_TRUE (SampleDecoding::decodeMemory (d.formats, entry, 48000, d.out));
    EXPECT_EQ (d.out.getNumSamples(), 500);

    EXPECT_FALSE (SampleDecoding::readArchiveEntry (archive, "unit3", entry)); // case differs
    EXPECT_FALSE (SampleDecoding::readArchiveEntry (archive, "unit2", entry));
}
