#include <gtest/gtest.h>

#include "params/Tromblet2_ParamProfile.h"

#include <cmath>
#include <set>

namespace
{
    struct TextCase
    {
        const char* id;
        float value;
        const char* text;
    };

    // One or more rows of every family, with the values the texts are pinned at.
    const TextCase textCases[] =
    {
        // on-off
        { "I_A_a", 0.0f, "Off" }, { "I_A_a", 0.5f, "Off" }, { "I_A_a", 0.5001f, "ON" }, { "B_Z_a", 1.0f, "ON" },
        // ordinal
        { "Z_a", 0.0f, "1" }, { "W_r", 15.0f, "16" }, { "F_C_c", 2.0f, "3" },
        // whole number
        { "I_C_b", 0.0f, "0" }, { "I_C_b", 3.0f, "3" },
        // hundred scale
        { "I_C_c", 0.5f, "50" }, { "I_C_d", 1.0f, "100" }, { "F_D_d", 0.3f, "30" },
        // percent
        { "B_Z_f", -1.0f, "-100%" }, { "F_C_n", 0.3f, "30%" }, { "B_Z_f", 1.0f, "100%" },
        // mix percent, halves to the even neighbour
        { "I_B_g", 1.0f, "100 %" }, { "I_C_e", 0.0f, "0 %" }, { "I_B_g", 0.125f, "12 %" }, { "I_B_g", 0.375f, "38 %" },
        // feedback scale
        { "F_C_i", 1.0f, "120" }, { "F_C_i", 0.416666f, "49" },
        // gain trim
        { "I_B_f", 0.0f, "-12 dB" }, { "I_B_f", 0.5f, "0 dB" }, { "F_D_i", 0.75f, "6 dB" },
        // EQ gain: no sign at exactly 0.5
        { "I_A_b", 0.0f, "-12.0 dB" }, { "I_A_c", 0.5f, "0.0 dB" }, { "I_A_d", 1.0f, "+12.0 dB" },
        // time offset: the right channel's time against the left's (factor 0.67 .. 1.3333)
        { "F_C_h", 0.0f, "-33.0%" }, { "F_C_h", 0.5f, "0.0%" }, { "F_C_h", 1.0f, "+33.3%" }, { "F_C_h", 0.25f, "-16.4%" },
        // threshold
        { "I_B_b", 0.0f, "-60 dB" }, { "I_B_b", 0.5f, "-19.38 dB" }, { "I_B_b", 1.0f, "6 dB" },
        // choices clamp at both ends
        { "F_C_g", 4.0f, "1/8" }, { "F_C_g", -1.0f, "1/128" }, { "F_C_g", 9.0f, "1/1" },
        { "B_Z_c", 4.0f, "1/16" }, { "B_Z_c", -2.0f, "1/1" }, { "B_Z_c", 10.0f, "1/64" },
        { "B_Z_d", 0.0f, "Normal" }, { "B_Z_d", 1.0f, "Triplet" }, { "B_Z_d", 5.0f, "Dotted" }, { "B_Z_d", -3.0f, "Normal" },
        // bank, bank pattern, pulse interval
        { "W_k", 0.0f, "Bank1" }, { "W_k", 3.0f, "Bank4" },
        { "W_l", 0.0f, "Step Pattern 1" }, { "W_l", 7.0f, "Step Pattern 8" },
        { "W_q", 0.0f, "Every 16 pulses" }, { "W_q", 3.0f, "Every 128 pulses" },
        // chain pattern and repeat count
        { "W_s10", 0.0f, "----" }, { "W_s17", 1.0f, "Pattern 1" }, { "W_s25", 32.0f, "Pattern 32" },
        { "W_t10", 0.0f, "x 1" }, { "W_t25", 7.0f, "x 8" },
        // master gain
        { "Z_d", 0.0f, "-inf dB" }, { "Z_d", 1.0f, "0.00 dB" }, { "Z_d", 0.5f, "-6.02 dB" },
        { "Z_d", 0.001f, "-60.00 dB" }, { "Z_d", 0.000001f, "-100.00 dB" }, { "Z_d", -0.5f, "-100.00 dB" },
        // track gain
        { "J_A_a", 0.0f, "-inf dB" }, { "J_A_a", 0.7f, "0.0 dB" }, { "J_A_a", 1.0f, "6.0 dB" }, { "J_A_a", 0.35f, "-6.0 dB" },
        // EQ frequencies
        { "I_A_f", 0.25f, "112.5 Hz" }, { "I_A_f", 0.5f, "632.6 Hz" }, { "I_A_g", 0.75f, "3.55 kHz" }, { "I_A_g", 1.0f, "20 kHz" },
        { "I_A_e", 1.0f, "20000 Hz" }, { "I_A_e", 0.25f, "112.5 Hz" },
        // high-pass and low-pass: the delay's and the reverb's own ranges
        { "F_C_j", 0.0f, "20 Hz" }, { "F_C_j", 0.5f, "173.2 Hz" }, { "F_C_j", 1.0f, "1.5 kHz" },
        { "F_D_e", 0.0f, "20 Hz" }, { "F_D_e", 0.5f, "161.2 Hz" }, { "F_D_e", 1.0f, "1.3 kHz" },
        { "F_C_k", 0.0f, "200 Hz" }, { "F_C_k", 0.5f, "2 kHz" }, { "F_C_k", 1.0f, "20 kHz" },
        { "F_D_f", 0.0f, "300 Hz" }, { "F_D_f", 0.5f, "2.45 kHz" }, { "F_D_f", 1.0f, "20 kHz" },
        // modulation rate: three decimals below 1 Hz, short numbers padded to five characters
        { "F_C_m", 0.0f, "0.05 Hz" }, { "F_C_m", 0.3f, "0.353Hz" }, { "F_C_m", 0.5f, "1.14 Hz" }, { "F_C_m", 1.0f, "20   Hz" },
        { "F_D_g", 0.0f, "0.05 Hz" }, { "F_D_g", 0.3f, "0.125Hz" }, { "F_D_g", 0.5f, "0.32 Hz" }, { "F_D_g", 1.0f, "5    Hz" },
        // compressor texts follow the curve that ends at 0.99896
        { "I_B_c", 0.0f, "1.00  :  1" }, { "I_B_c", 0.552f, "3.00  :  1" }, { "I_B_c", 1.0f, "10.00  :  1" },
        { "I_B_d", 0.0f, "1 ms" }, { "I_B_d", 0.15f, "15.91 ms" }, { "I_B_d", 1.0f, "500 ms" },
        { "I_B_e", 0.0f, "8.5 ms" }, { "I_B_e", 0.43f, "173.2 ms" }, { "I_B_e", 1.0f, "1198 ms" },
        // delay and pre-delay times: tenths below 100 ms
        { "F_C_f", 0.0f, "30.1 ms" }, { "F_C_f", 0.5f, "173 ms" }, { "F_C_f", 1.0f, "1000 ms" },
        { "F_D_b", 0.0f, "0 ms" }, { "F_D_b", 0.5f, "91.4 ms" }, { "F_D_b", 1.0f, "499 ms" },
        // duck release
        { "F_C_p", 0.0f, "20.1ms" }, { "F_D_k", 0.5f, "142ms" }, { "F_C_p", 1.0f, "1.5s" },
    };

    // Inverse of the duck-release curve: the value whose release time is t seconds.
    float duckValueForSeconds (double t)
    {
        const double c = (t - 0.0201) / 1.4799;
        return (float) (std::log (1.0 + 123.0 * c) / std::log (124.0));
    }

    float eqValueForHertz (double f)
    {
        return (float) ((std::log (f) - 2.996232148595642) / 6.9072579039373618);
    }
}

class ParamValueTextTest : public ::testing::Test
{
protected:
    juce::String textOf (const char* id, float value, int maxLength = 0)
    {
        const int index = profile.getParamIndexFromString (id);
        EXPECT_GE (index, 0) << id;
        return index < 0 ? juce::String() : profile.valueToTextFuncs[(size_t) index] (value, maxLength);
    }

    /** Rows of one family can still differ in their range; only rows with equal ranges must
        give equal texts. */
    bool sharesRange (int a, int b) const
    {
        return profile.getMinVal (a) == profile.getMinVal (b) && profile.getMaxVal (a) == profile.getMaxVal (b);
    }

    Tromblet2_ParamProfile profile;
};

TEST_F (ParamValueTextTest, EveryFamilyGivesItsPinnedTexts)
{
    for (const auto& c : textCases)
        EXPECT_EQ (textOf (c.id, c.value), juce::String (c.text)) << c.id << " at " << c.value;
}

TEST_F (ParamValueTextTest, MaximumLengthIsIgnored)
{
    for (const auto& c : textCases)
    {
        EXPECT_EQ (textOf (c.id, c.value, 1), juce::String (c.text)) << c.id;
        EXPECT_EQ (textOf (c.id, c.value, 1000), juce::String (c.text)) << c.id;
    }
}

TEST_F (ParamValueTextTest, EveryRowGivesThePinnedTextsOfItsFamily)
{
    // Each row's own text function (the one the host calls) against the pinned texts of every
    // row of the same family: a row wired to the wrong function, or a family left without a
    // pinned text, shows here.
    std::set<int> pinnedFamilies;
    for (const auto& c : textCases)
    {
        const int pinnedRow = profile.getParamIndexFromString (c.id);
        ASSERT_GE (pinnedRow, 0) << c.id;
        const auto family = profile.getTextFamily (pinnedRow);
        pinnedFamilies.insert ((int) family);
        for (int i = 0; i < Tromblet2_ParamProfile::numParams; ++i)
        {
            if (profile.getTextFamily (i) == family && sharesRange (i, pinnedRow))
            {
                EXPECT_EQ (profile.valueToTextFuncs[(size_t) i] (c.value, 0), juce::String (c.text))
                    << profile.getParamID (i) << " like " << c.id << " at " << c.value;
            }
        }
    }
    for (int i = 0; i < Tromblet2_ParamProfile::numParams; ++i)
        EXPECT_EQ (pinnedFamilies.count ((int) profile.getTextFamily (i)), 1u) << profile.getParamID (i) << " has no pinned text";
}

TEST_F (ParamValueTextTest, FrequencyUnitSwitchesAtOneKilohertz)
{
    EXPECT_EQ (textOf ("I_A_f", eqValueForHertz (999.99)), "999.9 Hz");
    EXPECT_EQ (textOf ("I_A_f", eqValueForHertz (1000.05)), "1 kHz");
    EXPECT_EQ (textOf ("I_A_e", eqValueForHertz (1000.05)), "1000 Hz");
    EXPECT_EQ (textOf ("I_A_f", eqValueForHertz (55.555)), "55.55 Hz");
}

TEST_F (ParamValueTextTest, DuckReleaseSwitchesUnitOnTheCurveValue)
{
    EXPECT_EQ (textOf ("F_C_p", duckValueForSeconds (0.99995)), "999.9ms");
    EXPECT_EQ (textOf ("F_C_p", duckValueForSeconds (1.00005)), "1s");
}

TEST_F (ParamValueTextTest, ModulationRateOfTwentyIsPaddedToFiveCharacters)
{
    // 0.9997 of the curve: 19.994 Hz, shown with two decimals and no blank.
    const auto v = (float) (std::log (1.0 + 299.0 * 0.9997) / std::log (300.0));
    EXPECT_EQ (textOf ("F_C_m", v), "19.99Hz");
    EXPECT_EQ (textOf ("F_C_m", 1.0f), "20   Hz");
}

