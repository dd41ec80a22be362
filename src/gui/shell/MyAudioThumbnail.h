#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** Waveform summary of one sample slot. The processor feeds it whole decoded samples with
    reset/addBlock; the editor's waveform views draw it. */
class MyAudioThumbnail : public juce::AudioThumbnail
{
public:
    MyAudioThumbnail (int sourceSamplesPerThumbnailSample, juce::AudioFormatManager& formats, juce::AudioThumbnailCache& thumbCache)
        : juce::AudioThumbnail (sourceSamplesPerThumbnailSample, formats, thumbCache)
    {
    }
};
