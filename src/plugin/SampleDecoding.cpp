/*
 * Turns sample files or in-memory archive entries into two-channel float buffers at the host's
 * rate. decodeFile and decodeMemory each build a reader and hand it to decodeReader. decodeReader
 * checks the length and rates, reads into a stereo buffer, zeroes non-finite samples and resamples
 * when the file's rate differs from the host's. readArchiveEntry bounds an entry's size before its
 * bytes reach decodeMemory.
 */
#include "plugin/SampleDecoding.h"
#include <sys/stat.h>

namespace SampleDecoding
{

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    // Uses POSIX stat on the UTF-8 path; a failed stat, as for a missing file, gives false.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool isRx2 (const juce::File& file)
{
    return file.getFileExtension() == ".rx2";
}

namespace
{
// The interpolator may look a few frames past the last one it is asked to reach.
constexpr int resampleGuardFrames = 8;

// `ratio` is source frames per output frame. A 48000-frame file at 48 kHz played at 44.1 kHz has a
// ratio of about 1.088 and yields 44100 frames.
void resample (juce::AudioBuffer<float>& buffer, double ratio)
{
    const auto length = buffer.getNumSamples();
    const auto outLength = (int) ((double) length / ratio);

    // Each channel is copied into a zero-padded buffer, so the guard frames read as silence.
    juce::AudioBuffer<float> padded (2, length + resampleGuardFrames);
    padded.clear();
    juce::AudioBuffer<float> resampled (2, juce::jmax (0, outLength));
    juce::LagrangeInterpolator interpolator;
    for (int ch = 0; ch < 2; ++ch)
    {
        padded.copyFrom (ch, 0, buffer, ch, 0, length);
        // Reset for each channel, so the right channel doesn't start from the left channel's
        // interpolation history.
        interpolator.reset();
        if (outLength > 0)
            interpolator.process (ratio, padded.getReadPointer (ch), resampled.getWritePointer (ch), outLength);
    }
    // The result always has two channels and replaces the caller's buffer.
    buffer = std::move (resampled);
}
} // namespace

bool decodeReader (std::unique_ptr<juce::AudioFormatReader> reader, double hostRate, juce::AudioBuffer<float>& out)
{
    if (reader == nullptr)
        return false;
    if (hostRate <= 0.0 || ! std::isfinite (hostRate))
        hostRate = unpreparedRate;

    const auto length = reader->lengthInSamples;
    const auto fileRate = reader->sampleRate;
    if (length <= 0 || ! (fileRate > 0.0) || ! std::isfinite (fileRate))
        return false;
    const double ratio = fileRate / hostRate;
    // The `! (ratio > 0.0)` form also rejects NaN. The int limit matters because AudioBuffer sizes
    // are ints and the length is cast below.
    if (! (ratio > 0.0) || (double) length / fileRate > maxSampSeconds || length > std::numeric_limits<int>::max())
        return false;

    juce::AudioBuffer<float> decoded (2, (int) length);
    decoded.clear();
    // Two-channel files fill both sides; any other count is read as its first channel.
    const bool stereo = reader->numChannels == 2;
    // The reader's left channel is always read, and its right channel only for stereo files; a
    // mono read fills the left side, which is then copied to the right.
    reader->read (&decoded, 0, (int) length, 0, true, stereo);
    if (! stereo)
        decoded.copyFrom (1, 0, decoded, 0, 0, (int) length);

    // Damaged files can decode to NaN or infinity: those would poison every voice and effect.
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* data = decoded.getWritePointer (ch);
        for (int i = 0; i < (int) length; ++i)
            if (! std::isfinite (data[i]))
                data[i] = 0.0f;
    }

    // The test is exact equality, so any rate mismatch, however small, goes through the
    // interpolator.
    if (ratio != 1.0)
        resample (decoded, ratio);
    out = std::move (decoded);
    return true;
}

bool decodeFile (juce::AudioFormatManager& formats, const juce::File& file, double hostRate, juce::AudioBuffer<float>& out)
{
    if (! isRegularFile (file))
        return false;
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        // An .rx2 file that no format reads still counts as success: `out` keeps its size and is
        // zeroed.
        if (! isRx2 (file))
            return false;
        out.clear();
        return true;
    }
    return decodeReader (std::move (reader), hostRate, out);
}

bool readArchiveEntry (juce::ZipFile& archive, const juce::String& name, juce::MemoryBlock& out)
{
    const auto* entry = archive.getEntry (name, false);
    // A negative or oversized recorded size is refused before anything is read.
    if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > maxEntryBytes)
        return false;
    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (*entry));
    if (stream == nullptr)
        return false;
    out.reset();
    // The recorded size can lie: read no more than the limit whatever the stream delivers.
    stream->readIntoMemoryBlock (out, entry->uncompressedSize);
    // Checking the size actually read keeps the limit even if the stream and the recorded size
    // disagree.
    return (juce::int64) out.getSize() <= maxEntryBytes;
}

bool decodeMemory (juce::AudioFormatManager& formats, const juce::MemoryBlock& data, double hostRate, juce::AudioBuffer<float>& out)
{
    // With keepInternalCopy false the stream reads `data` in place. The stream and reader are
    // destroyed inside decodeReader, so `data` need only last for the call.
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, false)));
    return decodeReader (std::move (reader), hostRate, out);
}

} // namespace SampleDecoding
