#pragma once

#include "dsp/CompMeter.h"
#include "model/MyParam.h"
#include <juce_events/juce_events.h>
#include <array>
#include <atomic>

/** The four chain positions of a track-effect chain, published to the audio thread as one
    32-bit word so a reader never sees half of a new order. Each position holds the number of
    the effect that runs there (step units: 0 tilt EQ, 1 compressor, 2 lo-fi, 3 drive); a
    number of 4 or more leaves the position empty. */
struct FxOrder
{
    using Order = std::array<int32_t, 4>;
    static constexpr int32_t maxEntry = 255;

    static constexpr uint32_t pack (const Order& o) noexcept
    {
        uint32_t w = 0;
        for (int i = 3; i >= 0; --i)
            w = (w << 8) | (uint32_t) (o[(size_t) i] < 0 ? 0 : (o[(size_t) i] > maxEntry ? maxEntry : o[(size_t) i]));
        return w;
    }

    static constexpr Order unpack (uint32_t w) noexcept
    {
        return { (int32_t) (w & 0xff), (int32_t) ((w >> 8) & 0xff), (int32_t) ((w >> 16) & 0xff), (int32_t) ((w >> 24) & 0xff) };
    }

    /** Any thread: one consistent order. */
    Order get() const noexcept { return unpack (packed.load (std::memory_order_acquire)); }
    void set (const Order& o) noexcept { packed.store (pack (o), std::memory_order_release); }

    std::atomic<uint32_t> packed { pack ({ 0, 1, 2, 3 }) };
};

/** Settings of one track-effect chain: one per grid track and one per step unit and pattern.
    The effect-order text ("TB:1 2 3 4") is parsed on timer 0, 5 ms after it is replaced. */
class SamplerFxData : public juce::MultiTimer
{
public:
    SamplerFxData() = default;
    ~SamplerFxData() override { stopTimer (0); }

    static inline const juce::String defaultOrderText { "TB:1 2 3 4" };

    /** The order a text gives: the first three characters are skipped, the rest is split at
        white space and the i-th number n sets position i to max(n - 1, 0). Positions no token
        fills keep 0, 1, 2, 3; tokens beyond the fourth are ignored. */
    static FxOrder::Order parseOrderText (const juce::String& text);

    /** Message thread: replace the text and (re)start the 5 ms parse. */
    void setFxOrderText (const juce::String& text);

    /** Message thread: parse `fxOrderText` now and publish the order. */
    void parseFxOrder();

    void timerCallback (int id) override;

    /** Message thread: copy every setting (order text and order included) from another
        record; the timer and the meter stay this record's own. */
    void copySettingsFrom (const SamplerFxData& other) noexcept;

    juce::String fxOrderText { defaultOrderText };
    FxOrder fxOrder;

    bool tiltOn = false;
    MyParam<float> tiltCenter { 0.5f };
    MyParam<float> tiltAmount { 0.5f };
    MyParam<float> tiltQ { 0.5f };

    bool compOn = false;
    bool compMakeup = false;
    MyParam<float> compThreshold { 0.8728f };
    MyParam<float> compRatio { 0.552f };
    MyParam<float> compAttack { 0.15f };
    MyParam<float> compRelease { 0.43f };
    MyParam<float> compGain { 0.5f };
    MyParam<float> compMix { 1.0f };

    /** The chain compressor's meter (level list and gain reduction). */
    CompMeter compMeter;

    bool lofiOn = false;
    int32_t lofiType = 0;
    MyParam<float> lofiRate { 1.0f };
    MyParam<float> lofiBits { 1.0f };
    MyParam<float> lofiQuality { 1.0f };
    MyParam<float> lofiMix { 1.0f };
    MyParam<float> lofiHighpass { 0.0f };
    MyParam<float> lofiLowpass { 1.0f };

    bool ringOn = false;
    MyParam<float> ringFreq { 0.5f };
    MyParam<float> ringLrOffset { 0.5f };
    MyParam<float> ringDrive { 0.0f };
    MyParam<float> ringMix { 1.0f };

    bool driveOn = false;
    int32_t driveMode = 0;
    MyParam<float> driveAmount { 0.0f };
    MyParam<float> driveGain { 0.5f };
    MyParam<float> driveMix { 1.0f };

    MyParam<float> sendDelay { 0.0f };
    MyParam<float> sendReverb { 0.0f };

    JUCE_DECLARE_NON_COPYABLE (SamplerFxData)
};
