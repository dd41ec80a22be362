/*
 * Checks the value-tree layout that vx::stateTree::buildSchema builds under the master root: child
 * order, node types, property names, property types and defaults. Two helpers flatten a tree's
 * child types or property names into a StringArray, so a whole layout can be compared in one
 * expectation. Most tests build a bare tree through builtTree. The first test also checks that a
 * processor's own masterTree is equivalent to that tree, so the other checks hold for the
 * processor's tree too.
 */
#include <gtest/gtest.h>

#include "params/VxStateTreeSchema.h"
#include "plugin/PluginProcessor.h"

namespace
{
    // Collects child type names in child order. An empty tree gives an empty array, so comparing
    // against a literal list checks both order and count.
    juce::StringArray childTypes (const juce::ValueTree& tree)
    {
        juce::StringArray types;
        for (const auto& child : tree)
            types.add (child.getType().toString());
        return types;
    }

    // Returns property names in index order. The tests below compare against fixed lists, so they
    // depend on the schema adding properties in exactly this order.
    juce::StringArray propertyNames (const juce::ValueTree& tree)
    {
        juce::StringArray names;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            names.add (tree.getPropertyName (i).toString());
        return names;
    }

    // Builds the schema onto a bare root of the master type with no processor involved, so each
    // test starts from an untouched tree.
    juce::ValueTree builtTree()
    {
        juce::ValueTree root (vx::stateTree::masterTreeType);
        vx::stateTree::buildSchema (root);
        return root;
    }
}

TEST (StateTreeSchema, RootChildrenInOrder)
{
    Tromblet2AudioProcessor p;
    const auto& root = p.masterTree;
    ASSERT_TRUE (root.isValid());
    EXPECT_EQ (root.getType().toString(), "mastertree");
    // The master root carries no properties of its own; all state sits in its five children.
    EXPECT_EQ (root.getNumProperties(), 0);
    EXPECT_EQ (childTypes (root), juce::StringArray ({ "slicertree", "gridtree", "steptree", "trigtree", "stepmodetree" }));
    // Child counts cannot be negative, so a sum of zero means the step, trig and step-mode trees
    // are each empty.
    EXPECT_EQ (root.getChild (2).getNumChildren() + root.getChild (3).getNumChildren() + root.getChild (4).getNumChildren(), 0);
    // isEquivalentTo compares types, properties and children recursively, so the processor's tree
    // must match a freshly built schema exactly.
    EXPECT_TRUE (root.isEquivalentTo (builtTree()));
}

TEST (StateTreeSchema, SlicerTreeHoldsEightSlots)
{
    const auto slicer = builtTree().getChild (0);
    EXPECT_EQ (childTypes (slicer), juce::StringArray ({ "unit1tree", "unit2tree", "unit3tree", "unit4tree",
                                                         "unit5tree", "unit6tree", "unit7tree", "unit8tree" }));
    EXPECT_EQ (propertyNames (slicer), juce::StringArray ({ "Z_m" }));
    EXPECT_TRUE (slicer["Z_m"].isInt());
    EXPECT_EQ ((int) slicer["Z_m"], 0);

    // Each of the eight unit slots holds an empty file-name string and one sliceptree child that
    // has no properties.
    for (const auto& slot : slicer)
    {
        EXPECT_EQ (propertyNames (slot), juce::StringArray ({ "E_0_fname" }));
        EXPECT_TRUE (slot["E_0_fname"].isString());
        EXPECT_TRUE (slot["E_0_fname"].toString().isEmpty());
        ASSERT_EQ (slot.getNumChildren(), 1);
        EXPECT_EQ (slot.getChild (0).getType().toString(), "sliceptree");
        EXPECT_EQ (slot.getChild (0).getNumProperties(), 0);
    }
}

TEST (StateTreeSchema, GridTreeLayout)
{
    const auto grid = builtTree().getChild (1);
    // gridptrnmaintree starts empty, gridsteptree holds one tree per track (16), and
    // gridtrksettingtree holds three trees per track (48).
    EXPECT_EQ (childTypes (grid), juce::StringArray ({ "gridptrnmaintree", "gridsteptree", "gridtrksettingtree" }));
    EXPECT_EQ (grid.getChild (0).getNumChildren(), 0);

    const auto steps = grid.getChild (1);
    ASSERT_EQ (steps.getNumChildren(), 16);
    const auto settings = grid.getChild (2);
    ASSERT_EQ (settings.getNumChildren(), 48);
    EXPECT_EQ (propertyNames (settings), juce::StringArray ({ "focustrk" }));

    for (int t = 1; t <= 16; ++t)
    {
        SCOPED_TRACE (t);
        const auto stepTrack = steps.getChild (t - 1);
        EXPECT_EQ (stepTrack.getType().toString(), "trktree" + juce::String (t));
        EXPECT_EQ (propertyNames (stepTrack), juce::StringArray ({ "prmsel" }));
        EXPECT_EQ ((int) stepTrack["prmsel"], 0);

        // Settings children are grouped by track in the order prm, mod, trk, so track t starts at
        // index 3*(t-1); for t = 16 these are 45, 46 and 47.
        const auto prm = settings.getChild (3 * (t - 1));
        const auto mod = settings.getChild (3 * (t - 1) + 1);
        const auto trk = settings.getChild (3 * (t - 1) + 2);
        EXPECT_EQ (prm.getType().toString(), "prmtree" + juce::String (t));
        EXPECT_EQ (mod.getType().toString(), "modtree" + juce::String (t));
        EXPECT_EQ (trk.getType().toString(), "trktree" + juce::String (t));
        EXPECT_EQ (prm.getNumProperties(), 88);
        EXPECT_EQ (mod.getNumProperties(), 70);
        // Only these three properties, in this order: the effect order text, the track name and an
        // int modtab.
        EXPECT_EQ (propertyNames (trk), juce::StringArray ({ "fxorder", "trkname", "modtab" }));
        EXPECT_EQ (trk["fxorder"].toString(), "TB:1 2 3 4");
        EXPECT_EQ (trk["trkname"].toString(), "TRK " + juce::String (t));
        EXPECT_TRUE (trk["modtab"].isInt());
    }

    // Index 47 is the last child, the trk node of track 16, which confirms that the grouping runs
    // to the end.
    EXPECT_EQ (settings.getChild (47)["trkname"].toString(), "TRK 16");
}

TEST (StateTreeSchema, ModulationSlotPropertiesOfATrack)
{
    const auto settings = builtTree().getChild (1).getChild (2);
    const auto prm = settings.getChild (0);
    const auto names = propertyNames (prm);

    // The 88 names fall into two runs. First come 52 A_ names: 13 letters from e to r, with j
    // absent, times four numbered slots (indices 0 to 51). Then come 36 X_ names: 16 X_A_C (52 to
    // 67), 12 X_A_D (68 to 79) and 8 X_A_E (80 to 87).
    EXPECT_EQ (names[0], "A_A_e1");
    EXPECT_EQ (names[3], "A_A_e4");
    EXPECT_EQ (names[4], "A_A_f1");
    EXPECT_EQ (names[51], "A_A_r4");
    EXPECT_EQ (names[52], "X_A_C_e1");
    EXPECT_EQ (names[67], "X_A_C_h4");
    EXPECT_EQ (names[68], "X_A_D_c1");
    EXPECT_EQ (names[80], "X_A_E_a1");
    EXPECT_EQ (names[87], "X_A_E_b4");
    EXPECT_FALSE (prm.hasProperty ("A_A_j1"));

    int aCount = 0, xCount = 0;
    for (int i = 0; i < prm.getNumProperties(); ++i)
    {
        const auto name = names[i];
        aCount += name.startsWith ("A_") ? 1 : 0;
        xCount += name.startsWith ("X_") ? 1 : 0;
        const auto value = prm[prm.getPropertyName (i)];
        // Names ending in 1 or 3 are stored as ints and all others as doubles, and every one
        // starts at zero. For example, A_A_e1 is int 0 and A_A_e2 is double 0.0.
        const bool isSource = name.getLastCharacter() == '1' || name.getLastCharacter() == '3';
        EXPECT_EQ (value.isInt(), isSource) << name;
        EXPECT_EQ (value.isDouble(), ! isSource) << name;
        EXPECT_EQ ((double) value, 0.0) << name;
    }
    EXPECT_EQ (aCount, 52);
    EXPECT_EQ (xCount, 36);

    // Child 45 is track 16's prm node; its names carry P where track 1's carry A, since 'A' plus
    // 15 is 'P'.
    EXPECT_TRUE (settings.getChild (45).hasProperty ("X_P_E_b4"));   // track 16
}

TEST (StateTreeSchema, ModulatorDefaults)
{
    const auto settings = builtTree().getChild (1).getChild (2);
    const auto mod = settings.getChild (1);
    const auto names = propertyNames (mod);

    // The mod node's name groups are not in letter order: B fills indices 0 to 13, D starts at 14,
    // F at 22, H at 31, C at 35, and G_A_I_d is last at 69.
    EXPECT_EQ (names[0], "G_A_B_a");
    EXPECT_EQ (names[13], "G_A_B_n");
    EXPECT_EQ (names[14], "G_A_D_a");
    EXPECT_EQ (names[22], "G_A_F_a");
    EXPECT_EQ (names[31], "G_A_H_a");
    EXPECT_EQ (names[35], "G_A_C_a");
    EXPECT_EQ (names[69], "G_A_I_d");

    // The expected rate is 0.3f widened to double, because the check below uses exact equality and
    // the double literal 0.3 would differ from it.
    const double rate = (double) 0.3f;
    const std::pair<const char*, double> defaults[] =
    {
        { "G_A_B_i", rate }, { "G_A_B_j", 8.0 }, { "G_A_B_l", 0.5 }, { "G_A_B_n", 1.0 }, { "G_A_B_a", 0.0 }, { "G_A_B_k", 0.0 },
        { "G_A_C_i", rate }, { "G_A_C_j", 8.0 }, { "G_A_C_l", 0.5 }, { "G_A_C_n", 1.0 },
        { "G_A_D_e", rate }, { "G_A_D_f", 8.0 }, { "G_A_D_h", 1.0 }, { "G_A_E_g", 0.0 },
        { "G_A_F_f", rate }, { "G_A_G_g", 8.0 }, { "G_A_G_i", 1.0 }, { "G_A_F_a", 0.0 },
        { "G_A_H_d", 0.5 }, { "G_A_I_d", 0.5 }, { "G_A_I_a", 0.0 },
    };

    // ASSERT stops at the first missing name, so the type and value reads do not run on an absent
    // property.
    for (const auto& [name, value] : defaults)
    {
        ASSERT_TRUE (mod.hasProperty (name)) << name;
        EXPECT_TRUE (mod[name].isDouble()) << name;
        EXPECT_EQ ((double) mod[name], value) << name;
    }

    // Track 16's mod node is child 46, and its names use P in place of A.
    EXPECT_EQ (propertyNames (settings.getChild (46))[0], "G_P_B_a");
}
