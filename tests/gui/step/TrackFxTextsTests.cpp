// The value texts of the track-effect knobs, one table over every text function.
#include "gui/step/TrackFxTexts.h"

#include <gtest/gtest.h>

namespace
{
// One row of the table: a label for failure messages, the text function under test, the normalised
// knob value it is called with, and the exact string it must return.
struct TextCase
{
    const char* what;
    TrackFxTexts::TextFn fn;
    double value;
    const char* expected;
};

const TextCase textCases[] = {
    { "centre at 0", TrackFxTexts::tiltCenter, 0.0, "30.05 Hz" },
    { "centre at 1", TrackFxTexts::tiltCenter, 1.0, "12000 Hz" },
    { "tilt flat", TrackFxTexts::tiltAmount, 0.5, "0 dB" },
    { "tilt toward highs", TrackFxTexts::tiltAmount, 0.75, "6 dB" },
    { "tilt toward lows keeps its sign", TrackFxTexts::tiltAmount, 0.25, "-6 dB" },
    { "tilt full highs", TrackFxTexts::tiltAmount, 1.0, "12 dB" },
    { "tilt full lows", TrackFxTexts::tiltAmount, 0.0, "-12 dB" },
    { "tilt a hair below flat", TrackFxTexts::tiltAmount, 0.4999, "0 dB" },
    { "Q at 0", TrackFxTexts::tiltQ, 0.0, "0.38" },
    { "Q at 1", TrackFxTexts::tiltQ, 1.0, "0.9" },
    { "threshold at 0", TrackFxTexts::compThresh, 0.0, "-60 dB" },
    { "threshold default", TrackFxTexts::compThresh, 0.8728, "0 dB" },
    { "ratio at 0", TrackFxTexts::compRatio, 0.0, "1.00  :  1" },
    { "ratio default", TrackFxTexts::compRatio, 0.552, "3.00  :  1" },
    { "ratio at 1", TrackFxTexts::compRatio, 1.0, "10.00  :  1" },
    { "attack default", TrackFxTexts::compAttack, 0.15, "15.91 ms" },
    { "attack at 1", TrackFxTexts::compAttack, 1.0, "500 ms" },
    { "release default", TrackFxTexts::compRelease, 0.43, "174.7 ms" },
    { "release at 1 is whole", TrackFxTexts::compRelease, 1.0, "1200 ms" },
    { "release at 0", TrackFxTexts::compRelease, 0.0, "10 ms" },
    { "out gain at 0", TrackFxTexts::compOutGain, 0.0, "-12 dB" },
    { "out gain at 1", TrackFxTexts::compOutGain, 1.0, "12 dB" },
    { "comp mix at 1", TrackFxTexts::compMix, 1.0, "100 %" },
    { "comp mix ties to even", TrackFxTexts::compMix, 0.125, "12 %" },
    { "rate at 0", TrackFxTexts::lofiRate, 0.0, "100 Hz" },
    { "rate at 1", TrackFxTexts::lofiRate, 1.0, "44.1 kHz" },
    { "rate of 1234.56 Hz", TrackFxTexts::lofiRate, (std::log (1234.56) - 4.605170185988092) / 6.089067550926716, "1.23 kHz" },
    { "bits at 0", TrackFxTexts::lofiBits, 0.0, "1 Bit" },
    { "bits at 1", TrackFxTexts::lofiBits, 1.0, "16 Bit" },
    { "lo-fi mix rounds", TrackFxTexts::lofiMix, 0.999, "100" },
    { "quality", TrackFxTexts::lofiQuality, 0.42, "42" },
    { "high-pass", TrackFxTexts::lofiHighPass, 0.3, "HP  30" },
    { "low-pass", TrackFxTexts::lofiLowPass, 1.0, "LP  100" },
    { "drive", TrackFxTexts::driveAmount, 0.555, "56" },
    { "drive gain flat has no sign", TrackFxTexts::driveGain, 0.5, "0 dB" },
    { "drive gain up", TrackFxTexts::driveGain, 1.0, "+12 dB" },
    { "drive gain down", TrackFxTexts::driveGain, 0.0, "-12 dB" },
    { "drive mix cuts", TrackFxTexts::driveMix, 0.999, "99" },
};
} // namespace

TEST (TrackFxTexts, EveryKnobTextAtItsPinnedValues)
{
    // The expectations are non-fatal, so every row runs even after one fails. The label and value
    // are streamed only into a failure message, so a failing row names itself.
    for (const auto& c : textCases)
        EXPECT_EQ (c.fn (c.value), juce::String (c.expected)) << c.what << " (" << c.value << ")";
}

TEST (TrackFxTexts, TiltTextsOfOppositeSettingsDifferOnlyBySign)
{
    // Each v below 0.5 is paired with 1 - v, for example 0.125 with 0.875. The value 0.5 is left
    // out because flat carries no sign.
    for (double v : { 0.0, 0.125, 0.25, 0.375 })
    {
        const auto low = TrackFxTexts::tiltAmount (v), high = TrackFxTexts::tiltAmount (1.0 - v);
        // The setting below flat must carry a minus sign.
        EXPECT_TRUE (low.startsWith ("-")) << v;
        // With the minus sign dropped, the two texts must match exactly, so both sides round the
        // same way.
        EXPECT_EQ (low.substring (1), high) << v;
    }
}
