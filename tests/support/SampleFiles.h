#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vxtest
{
/** Writes `audio` as a WAV file (replacing what was there); the file, for chaining. */
inline juce::File writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, int bits = 16)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (out.get(), rate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
    if (writer != nullptr)
    {
        out.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return file;
}

/** A sine of `gain` on every channel, advancing `step` radians a frame. */
inline juce::AudioBuffer<float> sineAudio (int channels, int frames, float step, float gain)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            audio.setSample (ch, i, gain * std::sin ((float) i * step));
    return audio;
}

/** A sine WAV of `frames` frames. */
inline juce::File writeSineWav (const juce::File& file, double rate, int channels, int frames, float step = 0.05f, float gain = 0.4f)
{
    return writeWavFile (file, sineAudio (channels, frames, step, gain), rate);
}
} // namespace vxtest
