/*
 * Checks the parameter profile against a table of 95 rows written out by hand: id, name, range,
 * default and the text shown at the default. allExpectedRows joins the fixed rows with the 32
 * generated chainer rows, and the first test compares every row through the profile's accessors
 * and parallel arrays. The other tests check the discrete index list, that ids are unique, that
 * lookup by id is exact, and the compressor curve's end points, clamping and interpolation. Each
 * test gets its own freshly built profile from the fixture.
 */
#include <gtest/gtest.h>

#include "params/Tromblet2_ParamProfile.h"

#include <set>
#include <string>

namespace
{
    // One expected row; index is the row's position in the profile's parallel arrays, and interval
    // 1 marks a discrete row while 0 marks a continuous one.
    struct ExpectedRow
    {
        int index;
        std::string id;
        std::string name;
        // Compared with exact float equality, so these literals must equal the profile's stored
        // floats, e.g. 0.416666f and not 5/12.
        float minVal, maxVal, interval, defVal;
        // The text the row's value-to-text function gives at defVal with maxLength 0.
        std::string defaultText;
    };

    // The stored format, written out independently of the table in the source.
    const ExpectedRow fixedRows[] =
    {
        { 0,  "Z_a",   "Slicer Unit",                0, 7, 1, 0,        "1" },
        { 1,  "Z_e",   "Step Master Panel",          0, 3, 1, 0,        "1" },
        { 2,  "Z_d",   "Master Volume",              0, 1, 0, 1,        "0.00 dB" },
        { 3,  "I_A_a", "Master EQ On/Off",           0, 1, 1, 0,        "Off" },
        { 4,  "I_A_b", "Master EQ Lo Gain",          0, 1, 0, 0.5f,     "0.0 dB" },
        { 5,  "I_A_c", "Master EQ Mid Gain",         0, 1, 0, 0.5f,     "0.0 dB" },
        { 6,  "I_A_d", "Master EQ Hi Gain",          0, 1, 0, 0.5f,     "0.0 dB" },
        { 7,  "I_A_e", "Master EQ Lo Freq",          0, 1, 0, 0.25f,    "112.5 Hz" },
        { 8,  "I_A_f", "Master EQ Mid Freq",         0, 1, 0, 0.5f,     "632.6 Hz" },
        { 9,  "I_A_g", "Master EQ Hi Freq",          0, 1, 0, 0.75f,    "3.55 kHz" },
        { 10, "I_B_a", "Master Comp On/Off",         0, 1, 1, 0,        "Off" },
        { 11, "I_B_b", "Master Comp Thresh",         0, 1, 0, 0.8728f,  "0 dB" },
        { 12, "I_B_c", "Master Comp Ratio",          0, 1, 0, 0.552f,   "3.00  :  1" },
        { 13, "I_B_d", "Master Comp Atk",            0, 1, 0, 0.15f,    "15.91 ms" },
        { 14, "I_B_e", "Master Comp Rel",            0, 1, 0, 0.43f,    "173.2 ms" },
        { 15, "I_B_f", "Master Comp Gain",           0, 1, 0, 0.5f,     "0 dB" },
        { 16, "I_B_g", "Master Comp Mix",            0, 1, 0, 1,        "100 %" },
        { 17, "I_B_h", "Master Comp Makeup",         0, 1, 1, 0,        "Off" },
        { 18, "I_C_a", "Master Clip On/Off",         0, 1, 1, 0,        "Off" },
        { 19, "I_C_b", "Master Clip Type",           0, 3, 1, 0,        "0" },
        { 20, "I_C_c", "Master Clip Drive",          0, 1, 0, 0,        "0" },
        { 21, "I_C_d", "Master Clip Color",          0, 1, 0, 1,        "100" },
        { 22, "I_C_e", "Master Clip Mix",            0, 1, 0, 1,        "100 %" },
        { 23, "F_C_a", "Unused",                     0, 1, 1, 0,        "Off" },
        { 24, "F_C_b", "STEP SndDelay Sync",         0, 1, 1, 1,        "ON" },
        { 25, "F_C_c", "STEP SndDelay SyncType",     0, 2, 1, 2,        "3" },
        { 26, "F_C_d", "STEP SndDelay PPong",        0, 1, 1, 0,        "Off" },
        { 27, "F_C_e", "STEP SndDelay Reverse",      0, 1, 1, 0,        "Off" },
        { 28, "F_C_f", "STEP SndDelay Free Time",    0, 1, 0, 0.5f,     "173 ms" },
        { 29, "F_C_g", "STEP SndDelay Sync Time",    0, 7, 1, 4,        "1/8" },
        { 30, "F_C_h", "STEP SndDelay Time Offset",  0, 1, 0, 0.5f,     "0.0%" },
        { 31, "F_C_i", "STEP SndDelay Feedback",     0, 1, 0, 0.416666f, "49" },
        { 32, "F_C_j", "STEP SndDelay HP",           0, 1, 0, 0,        "20 Hz" },
        { 33, "F_C_k", "STEP SndDelay LP",           0, 1, 0, 1,        "20 kHz" },
        { 34, "F_C_l", "STEP SndDelay Drive",        0, 1, 0, 0,        "0" },
        { 35, "F_C_m", "STEP SndDelay Mod Rate",     0, 1, 0, 0.3f,     "0.353Hz" },
        { 36, "F_C_n", "STEP SndDelay Mod Dep",      0, 1, 0, 0,        "0%" },
        { 37, "F_C_o", "STEP SndDelay Duck Sens",    0, 1, 0, 0,        "0" },
        { 38, "F_C_p", "STEP SndDelay Duck Release", 0, 1, 0, 0.5f,     "142ms" },
        { 39, "F_D_a", "Unused",                     0, 1, 1, 0,        "Off" },
        { 40, "F_D_b", "Step SndRvrb PreDelay",      0, 1, 0, 0,        "0 ms" },
        { 41, "F_D_c", "Step SndRvrb Damp",          0, 1, 0, 0.5f,     "50" },
        { 42, "F_D_d", "Step SndRvrb Decay",         0, 1, 0, 0.3f,     "30" },
        { 43, "F_D_e", "Step SndRvrb HP",            0, 1, 0, 0,        "20 Hz" },
        { 44, "F_D_f", "Step SndRvrb LP",            0, 1, 0, 1,        "20 kHz" },
        { 45, "F_D_g", "Step SndRvrb Mod Rate",      0, 1, 0, 0.3f,     "0.125Hz" },
        { 46, "F_D_h", "Step SndRvrb Mod Dep",       0, 1, 0, 0,        "0%" },
        { 47, "F_D_i", "Step SndRvrb Gain",          0, 1, 0, 0.5f,     "0 dB" },
        { 48, "F_D_j", "Step SndRvrb Duck Sens",     0, 1, 0, 0,        "0" },
        { 49, "F_D_k", "Step SndRvrb Duck Release",  0, 1, 0, 0.5f,     "142ms" },
        { 50, "J_A_a", "StepTrk1 Vol",               0, 1, 0, 0.7f,     "0.0 dB" },
        { 51, "W_k",   "Step Pattern Bank",          0, 3, 1, 0,        "Bank1" },
        { 52, "W_l",   "Step Bank ",                 0, 7, 1, 0,        "Step Pattern 1" },
        { 53, "W_p",   "Step Chainer On/Off",        0, 1, 1, 0,        "Off" },
        { 54, "W_q",   "Step Chainer Step Inc",      0, 3, 1, 0,        "Every 16 pulses" },
        { 55, "W_r",   "Step Chainer Step size",     0, 15, 1, 3,       "4" },
        { 88, "B_C_A_Q_f", "Track1 Mono",            0, 1, 1, 1,        "ON" },
        { 89, "B_C_A_Q_a", "Track1 Mute",            0, 1, 1, 0,        "Off" },
        { 90, "B_C_A_Q_b", "Track1 Solo",            0, 1, 1, 0,        "Off" },
        { 91, "B_Z_a", "Master Clock Power",         0, 1, 1, 1,        "ON" },
        { 92, "B_Z_c", "Master Clock Speed",         0, 6, 1, 4,        "1/16" },
        { 93, "B_Z_d", "Master Clock Type",          0, 2, 1, 0,        "Normal" },
        { 94, "B_Z_f", "Master Clock Shuffle",       -1, 1, 0, 0,       "0%" },
    };

    // The 63 fixed rows cover indices 0 to 55 and 88 to 94; the 32 rows added here fill 56 to 87,
    // giving 95.
    std::vector<ExpectedRow> allExpectedRows()
    {
        std::vector<ExpectedRow> rows (std::begin (fixedRows), std::end (fixedRows));

        // Sixteen chainer steps: step k gives a pattern row at 56 + k and a repeat row at 72 + k,
        // so k = 15 lands on 71 and 87, just before the fixed row 88.
        for (int k = 0; k < 16; ++k)
        {
            // The id number starts at 10, so step 1 is "W_s10" and step 16 is "W_s25"; this is why
            // "W_s1" and "W_s26" find no row in the lookup test.
            const auto code = std::to_string (k + 10);
            // The shown step number starts at 1 and follows "Step" with no blank, e.g. "Step
            // Chainer Step1 Ptrn".
            const auto name = "Step Chainer Step" + std::to_string (k + 1);
            rows.push_back ({ 56 + k, "W_s" + code, name + " Ptrn",   0, 32, 1, 0, "----" });
            rows.push_back ({ 72 + k, "W_t" + code, name + " Repeat", 0, 7,  1, 0, "x 1" });
        }

        return rows;
    }
}

// A new profile per test, so nothing one test reads can be changed by another.
class ParamProfileTest : public ::testing::Test
{
protected:
    Tromblet2_ParamProfile profile;
};

TEST_F (ParamProfileTest, EveryRowMatchesTheStoredFormat)
{
    // The sizes are asserted first so that the loop below never indexes past the end of any of the
    // profile's arrays.
    ASSERT_EQ (profile.paramIDs.size(), 95);
    ASSERT_EQ (profile.paramNames.size(), 95);
    ASSERT_EQ (profile.paramSuffixes.size(), 95);
    ASSERT_EQ (profile.valRanges.size(), 95u);
    ASSERT_EQ (profile.defVals.size(), 95u);
    ASSERT_EQ (profile.valueToTextFuncs.size(), 95u);

    const auto rows = allExpectedRows();
    ASSERT_EQ (rows.size(), 95u);
    // Collects each row's index; a duplicated or skipped index in the table leaves fewer than 95
    // entries and fails the final check.
    std::set<int> seen;

    for (const auto& row : rows)
    {
        // Tags every failure in this iteration with the row's id.
        SCOPED_TRACE (row.id);
        const int i = row.index;
        seen.insert (i);
        EXPECT_EQ (profile.getParamID (i), juce::String (row.id));
        EXPECT_EQ (profile.getParamName (i), juce::String (row.name));
        // The label is expected to equal the name, and no row has a suffix.
        EXPECT_EQ (profile.getParamLabel (i), juce::String (row.name));
        EXPECT_TRUE (profile.getParamSuffix (i).isEmpty());

        const auto range = profile.getValRange (i);
        EXPECT_EQ (range.start, row.minVal);
        EXPECT_EQ (range.end, row.maxVal);
        EXPECT_EQ (range.interval, row.interval);
        // Skew 1 without symmetric skew means every range maps linearly.
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_EQ (profile.getMinVal (i), row.minVal);
        EXPECT_EQ (profile.getMaxVal (i), row.maxVal);
        EXPECT_EQ (profile.getDefVal (i), row.defVal);

        // A row is listed as discrete exactly when its interval is 1, which holds for the "Unused"
        // rows too.
        EXPECT_EQ (profile.discreteIndices.contains (i), row.interval == 1.0f);
        EXPECT_EQ (profile.valueToTextFuncs[(size_t) i] (row.defVal, 0), juce::String (row.defaultText));
    }

    EXPECT_EQ (seen.size(), 95u);
}

TEST_F (ParamProfileTest, DiscreteAndAutomatableLists)
{
    // 57 is the 25 fixed rows with interval 1 plus all 32 chainer rows; 2 and 94 are continuous,
    // and 94 is the only row whose range starts below 0.
    EXPECT_EQ (profile.discreteIndices.size(), 57);
    EXPECT_TRUE (profile.discreteIndices.contains (39));
    EXPECT_TRUE (profile.discreteIndices.contains (93));
    EXPECT_FALSE (profile.discreteIndices.contains (2));
    EXPECT_FALSE (profile.discreteIndices.contains (94));
    EXPECT_TRUE (profile.nonAutomatableIndices.isEmpty());

    // The size check alone would pass with a repeated index, so the list is copied into a set to
    // catch duplicates.
    std::set<int> unique (profile.discreteIndices.begin(), profile.discreteIndices.end());
    EXPECT_EQ (unique.size(), 57u);
}

TEST_F (ParamProfileTest, IdsAreUnique)
{
    // Any two rows sharing an id would collapse into one set entry and leave fewer than 95.
    std::set<juce::String> ids (profile.paramIDs.begin(), profile.paramIDs.end());
    EXPECT_EQ (ids.size(), 95u);
}

TEST_F (ParamProfileTest, IndexFromIdIsExactAndCaseSensitive)
{
    // Only a whole, exact id matches: a changed case, a trailing blank, a bare prefix, the empty
    // string or a chainer number outside 10 to 25 must all give -1.
    const std::pair<const char*, int> cases[] =
    {
        { "Z_a", 0 }, { "Z_d", 2 }, { "W_s10", 56 }, { "W_s25", 71 }, { "W_t25", 87 },
        { "B_C_A_Q_b", 90 }, { "B_Z_f", 94 },
        { "z_d", -1 }, { "W_s26", -1 }, { "W_s1", -1 }, { "", -1 }, { "Z_d ", -1 }, { "Z_", -1 },
    };

    for (const auto& [id, expected] : cases)
        EXPECT_EQ (profile.getParamIndexFromString (id), expected) << id;
}

TEST_F (ParamProfileTest, CompressorCurveEndsShortOfOne)
{
    // The table starts at 0 but ends at 0.99896, not 1; inputs below 0 give the value at 0 and
    // inputs above 1 the value at 1.
    EXPECT_DOUBLE_EQ (profile.compCurve.processSample (0.0), 0.0);
    EXPECT_NEAR (profile.compCurve.processSample (1.0), 0.99896, 1.0e-5);
    EXPECT_NEAR (profile.compCurve.processSample (0.5), 0.18276, 1.0e-4);
    EXPECT_DOUBLE_EQ (profile.compCurve.processSample (-0.3), profile.compCurve.processSample (0.0));
    EXPECT_DOUBLE_EQ (profile.compCurve.processSample (1.7), profile.compCurve.processSample (1.0));

    // Between the points the table interpolates linearly.
    const double p10 = profile.compCurve.processSample (10.0 / 127.0);
    // The test places the table's points 1/127 apart, so 10.5/127 lies halfway between two points
    // and must give their mean to within 1e-12.
    const double p11 = profile.compCurve.processSample (11.0 / 127.0);
    EXPECT_NEAR (profile.compCurve.processSample (10.5 / 127.0), 0.5 * (p10 + p11), 1.0e-12);
}
