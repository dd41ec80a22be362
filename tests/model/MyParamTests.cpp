/*
 * Checks how MyParam and MyStepParam store one named value: the characters at the end of the name
 * choose the field that receives it, and the value is truncated, clamped or saturated on the way
 * in. Each case builds a fresh param, makes one or two handleParamVals calls and reads the public
 * fields directly. MyParam spreads a value over value, two depths, two sources and a derived
 * modActive flag. MyStepParam keeps sixteen step values, sixteen step choices and an on switch.
 */
#include "model/MyParam.h"
#include <gtest/gtest.h>

TEST (MyParamTests, LastCharacterSelectsTheField)
{
    // Expected fields after one call on a fresh param. A name ending in a letter or in '0' sets
    // value, '1' src1, '2' depth1, '3' src2, '4' depth2, and '7' sets nothing. Sources drop the
    // fraction toward zero: 2.9 gives 2, and -0.5 gives 0 rather than -1. An empty name still
    // lands in value.
    struct Case { const char* name; float v; float value, depth1, depth2; int src1, src2; };
    const Case cases[] = {
        { "X_A_C_e", 0.3f, 0.3f, 0, 0, 0, 0 },
        { "X_A_C_e0", 0.4f, 0.4f, 0, 0, 0, 0 },
        { "X_A_C_e1", 2.9f, 0, 0, 0, 2, 0 },
        { "X_A_C_e2", 0.5f, 0, 0.5f, 0, 0, 0 },
        { "X_A_C_e3", 2.9f, 0, 0, 0, 0, 2 },
        { "X_A_C_e3", -0.5f, 0, 0, 0, 0, 0 },
        { "X_A_C_e4", -0.25f, 0, 0, -0.25f, 0, 0 },
        { "X_A_C_e7", 0.9f, 0, 0, 0, 0, 0 },
        { "", 0.6f, 0.6f, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // A new param for each case keeps earlier cases from leaking into this one, and the
        // table's zeros rely on its defaults.
        MyParam<float> p;
        p.handleParamVals (c.name, c.v);
        EXPECT_FLOAT_EQ (p.value, c.value) << c.name;
        EXPECT_FLOAT_EQ (p.depth1, c.depth1) << c.name;
        EXPECT_FLOAT_EQ (p.depth2, c.depth2) << c.name;
        EXPECT_EQ (p.src1, c.src1) << c.name;
        EXPECT_EQ (p.src2, c.src2) << c.name;
    }
}

TEST (MyParamTests, ModActiveNeedsASourceAndANonZeroDepth)
{
    MyParam<float> p;
    // A source alone leaves modActive false because depth1 is still zero. Setting depth1 to 0.25
    // on the next call turns it on.
    p.handleParamVals ("n1", 2.0f);
    EXPECT_FALSE (p.modActive);
    p.handleParamVals ("n2", 0.25f);
    EXPECT_TRUE (p.modActive);
    // A plain value write leaves the modulation state as it was.
    p.handleParamVals ("n", 0.0f);
    EXPECT_TRUE (p.modActive);
    // Setting the depth back to zero turns modActive off again.
    p.handleParamVals ("n2", 0.0f);
    EXPECT_FALSE (p.modActive);

    MyParam<float> q;
    // With src2 at -1 and depth2 at 1, modActive stays false, and changing src2 to 3 turns it on.
    q.handleParamVals ("n3", -1.0f);
    q.handleParamVals ("n4", 1.0f);
    EXPECT_FALSE (q.modActive);
    q.handleParamVals ("n3", 3.0f);
    EXPECT_TRUE (q.modActive);
}

TEST (MyParamTests, HugeSourceValuesSaturateInsteadOfOverflowing)
{
    MyParam<float> p;
    // 1e20 and -1e20 are beyond int32 range, so the sources clamp to its limits instead of
    // converting out of range.
    p.handleParamVals ("n1", 1e20f);
    EXPECT_EQ (p.src1, std::numeric_limits<int32_t>::max());
    p.handleParamVals ("n3", -1e20f);
    EXPECT_EQ (p.src2, std::numeric_limits<int32_t>::min());
}

TEST (MyStepParamTests, StepDigitsAreClampedToTheSixteenSteps)
{
    struct Case { const char* name; int step; };
    // The two characters after the letter 'a' give the step, minus 10, clamped to 0..15. For
    // example, "a17" gives 17 - 10 = 7, "a09" gives -1 and clamps to 0, and "a31" gives 21 and
    // clamps to 15. A non-digit ("x7") or a negative number also lands on step 0.
    const Case cases[] = {
        { "B_C_A_A_a10", 0 }, { "B_C_A_A_a25", 15 }, { "B_C_A_A_a09", 0 }, { "B_C_A_A_ax7", 0 },
        { "B_C_A_A_a31", 15 }, { "B_C_A_A_a-9", 0 }, { "B_C_A_A_a17", 7 },
    };
    for (const auto& c : cases)
    {
        MyStepParam<float> lane;
        lane.handleParamVals (c.name, 0.5f);
        // All sixteen steps are checked, so exactly one step may hold 0.5 and the rest must stay
        // at zero.
        for (int s = 0; s < 16; ++s)
            EXPECT_FLOAT_EQ (lane.stepValues[(size_t) s], s == c.step ? 0.5f : 0.0f) << c.name << " step " << s;
    }
}

TEST (MyStepParamTests, ValuesChoicesAndSwitch)
{
    MyStepParam<int32_t> roll;
    // An int32 lane drops the fraction toward zero: "a12" puts 3.7 into step 2 as 3, and "a13"
    // puts -2.5 into step 3 as -2.
    roll.handleParamVals ("B_C_A_E_a12", 3.7f);
    roll.handleParamVals ("B_C_A_E_a13", -2.5f);
    EXPECT_EQ (roll.stepValues[2], 3);
    EXPECT_EQ (roll.stepValues[3], -2);

    MyStepParam<float> level;
    // The letter 'b' writes step choices with the same step offset, so "b11" puts 12 into choice
    // 1.
    level.handleParamVals ("B_C_A_A_b11", 12.0f);
    EXPECT_EQ (level.stepChoices[1], 12);

    // The letter 'z' sets the on switch only for values strictly above 0.5, so 0.5 is off and 0.51
    // is on.
    level.handleParamVals ("B_C_A_A_z", 0.5f);
    EXPECT_FALSE (level.on);
    level.handleParamVals ("B_C_A_A_z", 0.51f);
    EXPECT_TRUE (level.on);

    MyStepParam<float> untouched;
    untouched.handleParamVals ("B_C_A_A", 1.0f);      // eight characters
    untouched.handleParamVals ("B_C_A_A_c10", 1.0f);  // unknown letter
    EXPECT_FALSE (untouched.on);
    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ (untouched.stepValues[(size_t) s], 0.0f);
        EXPECT_EQ (untouched.stepChoices[(size_t) s], 0);
    }
}
