#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <vector>

/** Waveform summary of one sample slot: per channel a signed 8-bit (min, max) pair for every
    s source samples. It draws any time range of a channel as one-pixel bars in three styles:
    mirrored about the mid-line, mirrored on every other column, and min-to-max. The processor
    feeds it whole decoded samples with reset/addBlock; the waveform views draw it. */
class MyAudioThumbnail : public juce::AudioThumbnailBase
{
public:
    struct MinMaxValue
    {
        juce::int8 minValue = 0, maxValue = 0;

        /** From a float range: steps of 1/127, never two equal values. */
        static MinMaxValue fromRange (float low, float high);
        bool isNonZero() const noexcept { return maxValue > minValue; }
        int getPeak() const noexcept { return juce::jmax (std::abs ((int) minValue), std::abs ((int) maxValue)); }
    };

    MyAudioThumbnail (int sourceSamplesPerThumbnailSample, juce::AudioFormatManager& formats, juce::AudioThumbnailCache& cache);
    ~MyAudioThumbnail() override;

    void clear() override;
    /** Sources are read into the summaries at once (nothing runs on the cache's thread). */
    bool setSource (juce::InputSource* newSource) override;
    void setReader (juce::AudioFormatReader* newReader, juce::int64 hashCode) override;
    bool setSource (const juce::AudioBuffer<float>* buffer, double rate, juce::int64 hashCode);
    bool loadFrom (juce::InputStream& input) override;
    void saveTo (juce::OutputStream& output) const override;

    int getNumChannels() const noexcept override;
    double getTotalLength() const noexcept override;
    bool isFullyLoaded() const noexcept override;
    juce::int64 getNumSamplesFinished() const noexcept override;
    double getProportionComplete() const noexcept;
    float getApproximatePeak() const override;
    void getApproximateMinMax (double startTime, double endTime, int channelIndex, float& minValue, float& maxValue) const noexcept override;
    juce::int64 getHashCode() const override;

    void reset (int numChannels, double sampleRate, juce::int64 totalSamplesInSource) override;
    void addBlock (juce::int64 sampleNumberInSource, const juce::AudioBuffer<float>& newData, int startOffsetInBuffer,
                   int numSamples) override;
    void setLevels (const MinMaxValue* const* values, int thumbIndex, int numChannels, int numValues);

    // Mirrored bars.
    void drawChannel (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, int channelNum,
                      float verticalZoomFactor) override;
    void drawChannels (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime,
                       float verticalZoomFactor) override;
    // Mirrored bars on every other column.
    void drawChannel2 (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, int channelNum,
                       float verticalZoomFactor);
    void drawChannels2 (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, float verticalZoomFactor);
    // Bars from each column's maximum down to its minimum.
    void drawChannel3 (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, int channelNum,
                       float verticalZoomFactor);
    void drawChannels3 (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, float verticalZoomFactor);

    /** How many times the drawing window was refilled: repeated paints of one view reuse it. */
    int getWindowRefillCount() const noexcept { return windowRefills; }

private:
    enum class Style { mirrored, gapped, minToMax };

    void drawStyled (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, int channelNum,
                     float verticalZoomFactor, Style);
    void drawAllChannels (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, float zoom, Style);
    bool refillWindow (int columns, double startTime, double endTime);
    void invalidateWindow() noexcept { windowNeedsRefill = true; }

    juce::AudioFormatManager& formatManager;
    juce::AudioThumbnailCache& thumbnailCache;

    std::vector<std::vector<MinMaxValue>> channels;
    std::vector<MinMaxValue> window;
    double cachedStart = 0.0, cachedTimePerPixel = 0.0;
    int cachedChannels = 0, cachedColumns = 0, windowRefills = 0;
    bool windowNeedsRefill = true;

    int samplesPerThumbSample;
    juce::int64 totalSamples = 0, numSamplesFinished = 0, hash = 0;
    int numChannels = 0;
    double sampleRate = 0.0;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAudioThumbnail)
};
