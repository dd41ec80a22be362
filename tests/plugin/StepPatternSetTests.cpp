/*
 * Exercises the StepPatternSet free functions against plain ValueTrees: properties(), saveLive,
 * loadIntoLive, writeDefaults, copyPattern and nudgeSteps. FakeParams stands in for host
 * parameters through a ParamAccess pair of read and write callbacks over a map, and it logs each
 * write so that tests can check the order of writes. The expected names, defaults and counts here
 * pin the layout that stored patterns depend on.
 */
#include <gtest/gtest.h>
#include "plugin/StepPatternSet.h"
#include <map>

using namespace StepPatternSet;

namespace
{
// Stands in for the processor's host parameters: plain values by index, with a change log.
struct FakeParams
{
    // These four indices are the ones the tests expect the list to bind (see the paramIndex
    // checks), seeded with the values loadIntoLive and writeDefaults must restore; reading any
    // other index through operator[] inserts 0.
    std::map<int, float> values { { 50, 0.7f }, { 88, 1.0f }, { 89, 0.0f }, { 90, 0.0f } };
    // Only the setter appends here, in call order, so a test can assert both which parameters were
    // written and their sequence.
    std::vector<std::pair<int, float>> sets;
    // Both lambdas capture this, so the returned ParamAccess must not outlive the FakeParams it
    // came from.
    ParamAccess access()
    {
        return { [this] (int i) { return values[i]; },
                 [this] (int i, float v) { values[i] = v; sets.emplace_back (i, v); } };
    }
};

// Linear search by name; a missing name throws runtime_error carrying that name instead of
// returning a reference to nothing.
const Property& find (const char* name)
{
    for (auto& p : properties())
        if (p.name.toString() == name)
            return p;
    throw std::runtime_error (name);
}
} // namespace

TEST (StepPatternSet, HasThe396NamesOnceEachInFamilyOrder)
{
    const auto& list = properties();
    ASSERT_EQ ((int) list.size(), 396);
    // The set drops duplicates, so a size still equal to 396 proves every name is distinct.
    std::set<juce::String> unique;
    for (auto& p : list)
        unique.insert (p.name.toString());
    EXPECT_EQ (unique.size(), 396u);

    EXPECT_EQ (list[0].name.toString(), "B_G_a10");
    EXPECT_EQ (list[15].name.toString(), "B_G_a25");
    // Indices 16 to 21 follow the sixteen B_G entries at 0 to 15.
    const char* firstStep[] = { "B_A_A_100_slp1", "B_A_A_100_slp2", "B_B_A_100_a", "B_B_A_100_b", "B_A_A_100_slu", "B_C_A_S_a10" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (list[(size_t) (16 + i)].name.toString(), firstStep[i]);
    // Indices 112 to 118, directly before the B_C_A_A run that starts at 119.
    const char* unitSettings[] = { "B_C_A_Q_a", "B_C_A_Q_b", "B_C_A_Q_c", "B_C_A_Q_d", "B_C_A_Q_e", "B_C_A_Q_f", "J_A_a" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (list[(size_t) (112 + i)].name.toString(), unitSettings[i]);
    EXPECT_EQ (list[119].name.toString(), "B_C_A_A_y");
    EXPECT_EQ (list[120].name.toString(), "B_C_A_A_h");
    EXPECT_EQ (list[121].name.toString(), "B_C_A_A_a10");
    EXPECT_EQ (list[370].name.toString(), "B_C_A_R_Z_a");
    EXPECT_EQ (list[395].name.toString(), "B_C_A_R_D_e");
}

TEST (StepPatternSet, DefaultsAreTypedAsStored)
{
    // equalsWithSameType also fails when the number is right but the var type differs, so the
    // cases deliberately mix int 1 with double 1.0.
    struct Case { const char* name; juce::var def; };
    const Case cases[] = {
        { "B_G_a17", 0 }, { "B_A_A_105_slp1", -1.0 }, { "B_B_A_115_b", 1.0 }, { "B_A_A_103_slu", -1 },
        { "B_C_A_S_a20", 1 }, { "B_C_A_Q_c", 15.0 }, { "B_C_A_Q_d", 1 }, { "B_C_A_C_i", 0 },
        { "B_C_A_A_a12", (double) 0.6667f }, { "B_C_A_D_b11", 1.0 }, { "B_C_A_E_b11", 1.0 },
        { "B_C_A_G_h", 0.5 }, { "B_C_A_I_j", 0.5 }, { "B_C_A_R_Z_a", "TB:1 2 3 4" },
        { "B_C_A_R_B_a", 0 }, { "B_C_A_R_B_b", (double) 0.8728f }, { "B_C_A_R_B_e", (double) 0.43f },
        { "B_C_A_R_C_f", 0.0 }, { "B_C_A_R_D_c", 0.5 },
    };
    for (auto& c : cases)
    {
        const auto& p = find (c.name);
        EXPECT_TRUE (p.defaultValue.equalsWithSameType (c.def)) << c.name << " " << p.defaultValue.toString();
        // Every listed case is unbound (-1); only the four names checked below map to parameter
        // indices.
        EXPECT_EQ (p.paramIndex, -1) << c.name;
    }
    // The float cast in the case list means the stored default is 0.6667f widened to double, not
    // 0.6667.
    EXPECT_DOUBLE_EQ ((double) find ("B_C_A_A_a12").defaultValue, 0.666700005531311);
    EXPECT_EQ (find ("J_A_a").paramIndex, 50);
    EXPECT_EQ (find ("B_C_A_Q_f").paramIndex, 88);
    EXPECT_EQ (find ("B_C_A_Q_a").paramIndex, 89);
    EXPECT_EQ (find ("B_C_A_Q_b").paramIndex, 90);
    // Lanes D and E have no base value in a pattern.
    for (auto& p : properties())
        EXPECT_TRUE (p.name.toString() != "B_C_A_D_h" && p.name.toString() != "B_C_A_E_h");
}

TEST (StepPatternSet, SaveThenLoadRestoresEveryPropertyAndTheRidingParameters)
{
    FakeParams params;
    juce::ValueTree live ("stepmodetree"), copy ("ptrn3"), empty ("ptrn5");
    live.setProperty ("B_A_A_104_slp1", 0.25, nullptr);
    live.setProperty ("B_C_A_F_a13", 0.75, nullptr);
    live.setProperty ("B_C_A_R_Z_a", "TB:4 3 2 1", nullptr);
    live.setProperty ("B_C_B_F_a13", 0.5, nullptr); // unit B is not part of a pattern
    params.values[50] = 0.3f;
    params.values[89] = 1.0f;

    // The copy gets all 396 names: live values where present, defaults where missing, and the
    // bound names read from the parameters (index 50 gives 0.3f, 89 gives 1.0).
    saveLive (live, copy, params.access());
    EXPECT_EQ (copy.getNumProperties(), 396);
    EXPECT_DOUBLE_EQ ((double) copy["J_A_a"], (double) 0.3f);
    EXPECT_DOUBLE_EQ ((double) copy["B_C_A_Q_a"], 1.0);
    EXPECT_DOUBLE_EQ ((double) copy["B_A_A_104_slp1"], 0.25);
    EXPECT_EQ ((int) copy["B_A_A_104_slu"], -1); // missing live values are stored as defaults
    EXPECT_FALSE (copy.hasProperty ("B_C_B_F_a13"));

    // Loading a never-visited pattern gives every default, parameters included.
    juce::String order;
    // An empty stored tree yields every default: the callback receives the B_C_A_R_Z_a default
    // string, and the four parameters return to 0.7, 1, 0 and 0.
    loadIntoLive (empty, live, params.access(), [&order] (const juce::String& t) { order = t; });
    EXPECT_EQ (order, "TB:1 2 3 4");
    EXPECT_DOUBLE_EQ ((double) live["B_A_A_104_slp1"], -1.0);
    EXPECT_FLOAT_EQ (params.values[50], 0.7f);
    EXPECT_FLOAT_EQ (params.values[88], 1.0f);
    EXPECT_FLOAT_EQ (params.values[89], 0.0f);
    // The unit B property is outside the list, so a load leaves it as it was.
    EXPECT_DOUBLE_EQ ((double) live["B_C_B_F_a13"], 0.5);
    EXPECT_FALSE (live.hasProperty ("J_A_a")); // riding values never enter the live tree on a switch

    // An empty std::function is passed as the callback here.
    loadIntoLive (copy, live, params.access(), {});
    EXPECT_DOUBLE_EQ ((double) live["B_A_A_104_slp1"], 0.25);
    EXPECT_DOUBLE_EQ ((double) live["B_C_A_F_a13"], 0.75);
    EXPECT_EQ (live["B_C_A_R_Z_a"].toString(), "TB:4 3 2 1");
    EXPECT_FLOAT_EQ (params.values[50], 0.3f);
    EXPECT_FLOAT_EQ (params.values[89], 1.0f);
}

TEST (StepPatternSet, DamagedRidingValuesFallBackToSafeNumbers)
{
    FakeParams params;
    juce::ValueTree live ("stepmodetree"), copy ("ptrn1");
    copy.setProperty ("J_A_a", "not a number", nullptr);
    copy.setProperty ("B_C_A_Q_f", "nan", nullptr);
    // The unparsable string for index 50 becomes 0; for "nan" the test only requires a finite
    // value.
    loadIntoLive (copy, live, params.access(), {});
    EXPECT_FLOAT_EQ (params.values[50], 0.0f);
    EXPECT_TRUE (std::isfinite (params.values[88]));
}

TEST (StepPatternSet, WriteDefaultsResetsTheLivePatternAndParametersInOrder)
{
    FakeParams params;
    juce::ValueTree live ("stepmodetree");
    live.setProperty ("B_G_a12", 1, nullptr);
    live.setProperty ("B_C_A_S_a12", 0, nullptr);
    writeDefaults (live, params.access());
    EXPECT_EQ ((int) live["B_G_a12"], 0);
    EXPECT_EQ ((int) live["B_C_A_S_a12"], 1);
    // 392 equals 396 less the four parameter-bound names, which go to the parameters rather than
    // into the tree.
    EXPECT_EQ (live.getNumProperties(), 392);
    // The expected log order is 89, 90, 88, 50, which is neither index order nor list order.
    const std::vector<std::pair<int, float>> expected { { 89, 0.0f }, { 90, 0.0f }, { 88, 1.0f }, { 50, 0.7f } };
    EXPECT_EQ (params.sets, expected);
}

TEST (StepPatternSet, CopyOntoTheLivePatternPushesRidingValuesToParametersAndTree)
{
    FakeParams params;
    juce::ValueTree live ("stepmodetree"), stored ("ptrn7");
    stored.setProperty ("J_A_a", 0.25, nullptr);
    stored.setProperty ("B_A_A_101_slu", 2, nullptr);
    stored.setProperty ("extra", 5, nullptr);

    // With a stored source and the live tree as destination, bound values go to the parameters and
    // also into the tree; names outside the list such as "extra" are not copied.
    copyPattern (stored, false, live, true, params.access());
    EXPECT_FLOAT_EQ (params.values[50], 0.25f);
    EXPECT_DOUBLE_EQ ((double) live["J_A_a"], 0.25);
    EXPECT_EQ ((int) live["B_A_A_101_slu"], 2);
    EXPECT_FALSE (live.hasProperty ("extra"));

    // Live onto stored: the stored copy gets the parameters' current values, no parameter changes.
    params.sets.clear();
    params.values[90] = 1.0f;
    juce::ValueTree other ("ptrn9");
    other.setProperty ("extra", 5, nullptr);
    // With the live tree as source, bound names take the parameters' current values (index 90 now
    // 1.0), no parameter is written, and properties already in the destination survive.
    copyPattern (live, true, other, false, params.access());
    EXPECT_TRUE (params.sets.empty());
    EXPECT_DOUBLE_EQ ((double) other["B_C_A_Q_b"], 1.0);
    EXPECT_EQ ((int) other["extra"], 5);
}

TEST (StepPatternSet, NudgeRotatesTheNineteenStepPropertiesAndBack)
{
    juce::ValueTree live ("stepmodetree");
    for (int s = 0; s < 16; ++s)
    {
        live.setProperty ("B_A_A_" + juce::String (s + 100) + "_slp1", s / 16.0, nullptr);
        live.setProperty ("B_C_A_K_a" + juce::String (s + 10), s * 0.01, nullptr);
        live.setProperty ("B_C_A_D_b" + juce::String (s + 10), (double) s, nullptr);
    }
    live.setProperty ("B_G_a10", 1, nullptr);
    live.setProperty ("B_A_A_103_slu", 4, nullptr);
    const auto before = live.createCopy();

    // Direction 0 rotates each step's value one step earlier: step 100 takes 101's 1/16, step 102
    // takes 103's 4, and step 0's lock wraps round to step 15.
    nudgeSteps (live, 0, 0);
    EXPECT_EQ ((int) live["B_G_a25"], 1);  // the lock of step 0 moves to step 15
    EXPECT_EQ ((int) live["B_G_a10"], 0);
    EXPECT_DOUBLE_EQ ((double) live["B_A_A_100_slp1"], 1 / 16.0);
    EXPECT_EQ ((int) live["B_A_A_102_slu"], 4);
    EXPECT_EQ ((int) live["B_A_A_103_slu"], -1); // a missing value moves as its default, written
    EXPECT_DOUBLE_EQ ((double) live["B_C_A_D_b12"], 2.0); // lanes D and E keep their second values
    // 320 = 16 steps × 19 names + 16 B_G locks, showing that every rotated name is written,
    // including those that were missing.
    EXPECT_EQ (live.getNumProperties(), 16 * 19 + 16);

    // Direction 1 rotates the other way, so every original value returns with its original type.
    nudgeSteps (live, 0, 1);
    for (int i = 0; i < before.getNumProperties(); ++i)
    {
        const auto name = before.getPropertyName (i);
        EXPECT_TRUE (live[name].equalsWithSameType (before[name])) << name.toString();
    }

    const auto unchanged = live.createCopy();
    // Any direction other than 0 or 1 leaves the tree equivalent to before.
    nudgeSteps (live, 0, 7);
    EXPECT_TRUE (live.isEquivalentTo (unchanged));
}

TEST (StepPatternSet, NudgeOfAnotherUnitUsesItsOwnNames)
{
    juce::ValueTree live ("stepmodetree");
    live.setProperty ("B_B_C_100_a", 0.5, nullptr);
    live.setProperty ("B_G_a10", 1, nullptr);
    // Unit 2 rotates the B_B_C names, never unit 0's B_B_A ones, while the B_G lock moves with it;
    // step 0 receives step 15's missing value as 0.0.
    nudgeSteps (live, 2, 1);
    EXPECT_DOUBLE_EQ ((double) live["B_B_C_101_a"], 0.5);
    EXPECT_DOUBLE_EQ ((double) live["B_B_C_100_a"], 0.0);
    EXPECT_EQ ((int) live["B_G_a11"], 1);
    EXPECT_FALSE (live.hasProperty ("B_B_A_101_a"));
}
