/*
 * Tests two frequency shifters: the static mapping from coarse and fine settings to a shift in
 * hertz, and measurements with toneanalysis::level showing that a sine moves by that shift.
 * VxFreqShifter2 moves the tone up and splits a stereo offset between the channels; VxFreqShifter
 * with the same settings moves it down. A very low sample rate checks that extreme settings and a
 * NaN offset still give finite output.
 */
#include <gtest/gtest.h>

#include "dsp/VxFreqShifter.h"
#include "dsp/EffectTestSupport.h"
#include "dsp/ToneAnalysis.h"

namespace
{
    constexpr double rate = 48000.0;
}

TEST (VxFreqShifter2, ShiftMapping)
{
    struct Case { float coarse, fine, hz; };
    // Coarse 0.5 and fine 0.5 give no shift; the coarse ends give ±1000.06 Hz, the fine ends ±100
    // Hz, and the two add, so 0 and 0 give -1100.06 Hz.
    const Case cases[] = {
        { 0.5f, 0.5f, 0.0f }, { 1.0f, 0.5f, 1000.06f }, { 0.0f, 0.5f, -1000.06f }, { 0.5001f, 0.5f, 1.03f },
        { 0.75f, 0.5f, 183.76f }, { 0.5f, 0.8f, 60.0f }, { 0.5f, 0.25f, -50.0f }, { 0.5f, 1.0f, 100.0f },
        { 0.5f, 0.749f, 49.0f }, { 0.0f, 0.0f, -1100.06f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (VxFreqShifter2::shiftHz (c.coarse, c.fine), c.hz, 0.02f) << c.coarse << " " << c.fine;
}

TEST (VxFreqShifter2, SineMovesUpByTheShiftInEveryChannel)
{
    VxFreqShifter2 fs;
    fs.prepare ({ rate, 512, 2 });
    fs.setFreqFactor (0.5f, 1.0f);    // +100 Hz
    fs.setStereoOffset (1.0f);        // left +25, right -25
    const int n = 48000;
    auto buffer = effecttest::makeSine (1000.0, rate, n, 0.5f);
    // 333-sample blocks do not divide 48000, so block edges fall at varying points in the signal
    // and the last block is partial.
    effecttest::runBlocks (fs, buffer, 333);
    EXPECT_NEAR (fs.getLeftHz(), 125.0f, 1.0e-3f);
    EXPECT_NEAR (fs.getRightHz(), 75.0f, 1.0e-3f);

    // Only the second half is measured, past the start-up; the left channel must carry the sine at
    // 1125 Hz at its full 0.5 amplitude, with little left at the mirror frequency of 875 Hz.
    EXPECT_NEAR (toneanalysis::level (buffer, 0, n / 2, n / 2, 1125.0, rate), 0.5, 0.03);
    EXPECT_LT (toneanalysis::level (buffer, 0, n / 2, n / 2, 875.0, rate), 0.03);
    EXPECT_NEAR (toneanalysis::level (buffer, 1, n / 2, n / 2, 1075.0, rate), 0.5, 0.03);
    EXPECT_LT (toneanalysis::level (buffer, 1, n / 2, n / 2, 1000.0, rate), 0.03);
}

TEST (VxFreqShifter, ShiftsTheOtherWay)
{
    VxFreqShifter fs;
    fs.prepare ({ rate, 512, 2 });
    fs.setFreqFactor (0.5f, 1.0f);
    const int n = 48000;
    auto buffer = effecttest::makeSine (1000.0, rate, n, 0.5f);
    effecttest::runBlocks (fs, buffer, 512);
    EXPECT_NEAR (toneanalysis::level (buffer, 0, n / 2, n / 2, 900.0, rate), 0.5, 0.03);
    EXPECT_LT (toneanalysis::level (buffer, 0, n / 2, n / 2, 1100.0, rate), 0.03);
}

TEST (VxFreqShifter2, HugeShiftStaysBelowNyquist)
{
    VxFreqShifter2 fs;
    // At 1500 Hz the Nyquist limit is 750 Hz, well under the largest shift of about 1100 Hz, so
    // the left shift must be held inside it.
    fs.prepare ({ 1500.0, 512, 2 });
    fs.setFreqFactor (1.0f, 1.0f);
    fs.setStereoOffset (std::numeric_limits<float>::quiet_NaN());
    auto buffer = effecttest::makeSignal (effecttest::Signal::noise, 6000, 1500.0);
    effecttest::runBlocks (fs, buffer, 512);
    EXPECT_LT (std::abs (fs.getLeftHz()), 0.5f * 1500.0f);
    EXPECT_TRUE (effecttest::allFinite (buffer));
}
