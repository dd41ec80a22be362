/*
 * Checks GridMode_Chainer's choice of pattern per pulse. The run helper calls process once per
 * pulse, each a quarter beat after the last, and calls incPulseCounter before every call but the
 * first. It records the pattern process writes back into its in/out argument. Cases cover
 * alternation between two entries, resyncing on a start part-way through, repeats, chain off, a
 * step just before a loop end, and clamping of out-of-range settings.
 */
#include "engine/GridMode_Chainer.h"

#include <gtest/gtest.h>

namespace
{
// Two entries playing patterns 0 and 1. As the first test shows, lengthExp 0 makes each entry last
// 16 pulses, one bar at 0.25 ppq per pulse.
ChainSettings twoEntries()
{
    ChainSettings s;
    s.chainOn = true;
    s.lengthExp = 0;
    s.lastEntry = 1;
    s.patterns[0] = 0;
    s.patterns[1] = 1;
    return s;
}

/** Runs the chainer for `pulses` pulses from `ppq` (one pulse per block) and records the
    pattern of every block. */
std::vector<int> run (GridMode_Chainer& c, const ChainSettings& s, double ppq, int pulses, int selected = 5)
{
    std::vector<int> out;
    ChainPublished pub;
    for (int k = 0; k < pulses; ++k)
    {
        if (k > 0)
            c.incPulseCounter();
        int p = selected;
        // Looping is off here. The boundary test sets the second field true and gives the loop end
        // in the third.
        ChainTransport t { ppq + k * 0.25, false, 0.0, 1.0f };
        c.process (p, false, s, t, pub);
        out.push_back (p);
    }
    return out;
}
} // namespace

TEST (GridModeChainer, TwoEntriesAlternateEveryBar)
{
    GridMode_Chainer c (true);
    c.reset();
    const auto seq = run (c, twoEntries(), 0.0, 64);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ (seq[(size_t) k], (k / 16) % 2) << "pulse " << k;
}

TEST (GridModeChainer, StartingAtBarThreeResyncsToEntryZero)
{
    GridMode_Chainer c (true);
    c.reset();
    ChainPublished pub;
    int p = 7;
    // ppq 8 is pulse 32, a whole number of 32-pulse chains. The chainer must land on entry 0 with
    // its pulse count back at 0, and report the change.
    ChainTransport t { 8.0, false, 0.0, 1.0f };
    c.process (p, false, twoEntries(), t, pub);
    EXPECT_EQ (p, 0);
    EXPECT_EQ (c.pulseCnt, 0);
    EXPECT_EQ (pub.entryIdx, 0);
    EXPECT_TRUE (pub.entryChanged);

    GridMode_Chainer c2 (true);
    c2.reset();
    // Pulse 20 sits in entry 1, which ends at pulse 31. Twelve pulses later (seq[12]) the chain
    // wraps to entry 0.
    const auto seq = run (c2, twoEntries(), 5.0, 20); // pulse 20 of the 32-pulse chain
    EXPECT_EQ (seq[0], 1);
    EXPECT_EQ (seq[11], 1);
    EXPECT_EQ (seq[12], 0);
}

TEST (GridModeChainer, RepeatsPlayAnEntrySeveralTimes)
{
    auto s = twoEntries();
    s.repeats[0] = 2;
    GridMode_Chainer c (true);
    c.reset();
    const auto seq = run (c, s, 0.0, 16 * 8);
    // repeats[0] = 2 makes entry 0 play three bars before entry 1 plays one. Pulse 3 of each bar
    // samples the pattern.
    const int expected[] = { 0, 0, 0, 1, 0, 0, 0, 1 };
    for (int bar = 0; bar < 8; ++bar)
        EXPECT_EQ (seq[(size_t) bar * 16 + 3], expected[bar]) << bar;
}

TEST (GridModeChainer, ChainOffPassesThePatternThroughButKeepsCounting)
{
    auto s = twoEntries();
    s.chainOn = false;
    GridMode_Chainer c (true);
    c.reset();
    const auto seq = run (c, s, 0.0, 20, 9);
    for (int p : seq)
        EXPECT_EQ (p, 9);
    // Twenty pulses from zero pass the 16-pulse boundary, so the entry index still advances while
    // the pattern stays as selected.
    EXPECT_EQ (c.entryIdx, 1);
}

TEST (GridModeChainer, BoundaryJustBeforeTheLoopEndKeepsThePattern)
{
    GridMode_Chainer c (true);
    c.reset();
    ChainPublished pub;
    int p = 0;
    c.process (p, false, twoEntries(), { 0.0, true, 4.0, 1.0f }, pub);
    for (int k = 1; k < 16; ++k)
    {
        c.incPulseCounter();
        p = 0;
        c.process (p, false, twoEntries(), { k * 0.25, true, 4.0, 1.0f }, pub);
    }
    c.incPulseCounter();
    p = 0;
    // By pulse count this is the bar boundary, but it lies 0.05 ppq before the loop end. The
    // pattern stays 0 even though the entry index moves on.
    c.process (p, false, twoEntries(), { 3.95, true, 4.0, 1.0f }, pub); // 0.05 before the loop end
    EXPECT_EQ (p, 0);
    EXPECT_EQ (c.entryIdx, 1); // the position advanced anyway
}

TEST (GridModeChainer, OutOfRangeSettingsAreClampedInsteadOfDividingByZero)
{
    ChainSettings s;
    s.chainOn = true;
    s.lastEntry = -3;
    s.lengthExp = 99;
    s.repeats.fill (-5);
    s.patterns.fill (400);
    GridMode_Chainer c (true);
    c.reset();
    const auto seq = run (c, s, 123.0, 40);
    // A negative last entry, huge length exponent, negative repeats and pattern 400 must still
    // yield a valid pattern, clamped to 31, on every pulse.
    for (int p : seq)
        EXPECT_EQ (p, 31);
}
