#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Decoding of sample files into stereo buffers at the host rate, shared by slot loading,
    slot reloading from a preset archive and the file preview. Runs off the audio thread. */
namespace SampleDecoding
{
/** The longest sample a slot takes, in seconds of the file's own rate. */
constexpr double maxSampSeconds = 300.0;
/** A host that hasn't prepared the plug-in yet reports rate 0; decode as if at this rate
    until prepareToPlay, which reloads the slots at the real rate. */
constexpr double unpreparedRate = 44100.0;
/** Largest archive entry read into memory: a 300 s stereo 32-bit file at 192 kHz, plus headers. */
constexpr juce::int64 maxEntryBytes = (juce::int64) (maxSampSeconds * 192000.0 * 2 * 4) + (1 << 20);

/** True for an existing regular file: FIFOs and devices would hang or never end. */
bool isRegularFile (const juce::File&);

/** True when the file's extension is exactly ".rx2": such files have no reader and load as
    silence of the buffer's current size. */
bool isRx2 (const juce::File&);

/** Decodes a reader's audio into `out` (two channels, resampled to `hostRate`). Refuses no
    frames, a non-positive rate and anything longer than maxSampSeconds; `out` is then left
    unchanged. Takes ownership of the reader. */
bool decodeReader (std::unique_ptr<juce::AudioFormatReader> reader, double hostRate, juce::AudioBuffer<float>& out);

/** processSampleLoad: reads `file` with the manager's formats into `out`. */
bool decodeFile (juce::AudioFormatManager&, const juce::File& file, double hostRate, juce::AudioBuffer<float>& out);

/** Reads the archive entry named exactly `name` (case-sensitive) into `out`; false when it is
    missing, gives no stream or is larger than any accepted sample can be. */
bool readArchiveEntry (juce::ZipFile&, const juce::String& name, juce::MemoryBlock& out);

/** Decodes audio data held in memory (a preset archive's entry). */
bool decodeMemory (juce::AudioFormatManager&, const juce::MemoryBlock& data, double hostRate, juce::AudioBuffer<float>& out);
} // namespace SampleDecoding
