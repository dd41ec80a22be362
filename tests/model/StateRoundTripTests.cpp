/*
 * Round-trips the whole model through saved state. Model A is attached to a master tree, random
 * editor-style edits go into a copy of that tree, and the copy is loaded into A. A's tree is then
 * turned into XML text, parsed back and loaded into a fresh model B by the same sequence. The test
 * compares the fingerprints of A and B, then spot-checks a few fields so that two sets of defaults
 * cannot pass as equal.
 */
#include "ModelFingerprint.h"
#include "ModelTestSupport.h"

namespace
{
/** What a state load does to the model: replace the tree's contents, then run the recalls. */
void loadInto (MasterData& md, juce::ValueTree& root, const juce::ValueTree& saved)
{
    // The tree is replaced before any recall runs, so every recall reads the loaded properties.
    root.copyPropertiesAndChildrenFrom (saved, nullptr);
    md.recallVariousSettingStates();
    md.gridSeqData.recallAllPatternData();
    md.recallStepModeStates();
    md.stepModeData.samplerData.loadAllSamplerData();
    // Parses the effect order directly for all 32 patterns of all 5 units and for every grid
    // sampler, so the comparison doesn't depend on the parse timer having fired.
    for (int p = 0; p < 32; ++p)
        for (int u = 0; u < 5; ++u)
            md.stepModeData.samplerData.unit (u, p).fx.parseFxOrder();
    for (auto& g : md.gridSamplers)
        g.fx.parseFxOrder();
}

/** Editor-style edits of the live tree and of stored pattern snapshots. */
void writeState (juce::ValueTree& root, juce::Random& rng)
{
    // Both children must already exist in the copy, which comes from makeMasterTree.
    auto T = root.getChildWithName ("stepmodetree");
    auto grid = root.getChildWithName ("gridtree");
    const juce::String ua = "B_C_A_";

    // The same keys are written into the live tree and into each pattern snapshot. Step keys use
    // 10 + step ("a10".."a25"), the same offset MyStepParam reads, and slice keys use 100 + step.
    // Lanes E and F get integers 0..11, and the other lanes get floats.
    auto writeUnitA = [&] (juce::ValueTree dst)
    {
        dst.setProperty ("J_A_a", rng.nextFloat(), nullptr);
        for (int s = 0; s < 16; ++s)
        {
            const juce::String step (10 + s);
            dst.setProperty (ua + "S_a" + step, rng.nextInt (2), nullptr);
            for (char lane = 'A'; lane <= 'K'; ++lane)
                dst.setProperty (ua + juce::String::charToString (lane) + "_a" + step,
                                 (lane == 'E' || lane == 'F') ? rng.nextInt (12) : rng.nextFloat(), nullptr);
            dst.setProperty (ua + "D_b" + step, rng.nextInt (40), nullptr);
            const juce::String sliceStep (100 + s);
            dst.setProperty ("B_A_A_" + sliceStep + "_slu", rng.nextInt (8), nullptr);
            dst.setProperty ("B_A_A_" + sliceStep + "_slp1", rng.nextFloat() * 0.5, nullptr);
            dst.setProperty ("B_A_A_" + sliceStep + "_slp2", 0.5 + rng.nextFloat() * 0.5, nullptr);
            dst.setProperty ("B_C_M_l" + step, rng.nextInt (2), nullptr);
        }
        for (char lane = 'A'; lane <= 'K'; ++lane)
            dst.setProperty (ua + juce::String::charToString (lane) + "_y", rng.nextInt (2), nullptr);
        dst.setProperty (ua + "H_h", rng.nextFloat(), nullptr);
        dst.setProperty (ua + "I_j", rng.nextFloat(), nullptr);
        dst.setProperty (ua + "Q_c", rng.nextInt (16), nullptr);
        dst.setProperty (ua + "Q_d", 1 + rng.nextInt (6), nullptr);
        dst.setProperty (ua + "R_B_b", rng.nextFloat(), nullptr);
        dst.setProperty (ua + "R_D_a", rng.nextInt (2), nullptr);
        // A first digit of 1 to 4 varies the order text between patterns.
        dst.setProperty (ua + "R_Z_a", "TB:" + juce::String (1 + rng.nextInt (4)) + " 1 2 3", nullptr);
        dst.setProperty ("B_I_a", rng.nextInt (16), nullptr);
        dst.setProperty ("B_C_O_h", rng.nextFloat(), nullptr);
        dst.setProperty ("B_H_B_v", rng.nextInt (2), nullptr);
    };

    writeUnitA (T);
    // Snapshots for patterns 1, 5 and 31 are stored as "ptrnN" children of the step tree.
    for (int p : { 1, 5, 31 })
    {
        juce::ValueTree snap ("ptrn" + juce::String (p));
        writeUnitA (snap);
        T.appendChild (snap, nullptr);
    }

    auto settings = grid.getChildWithName ("gridtrksettingtree");
    for (int t = 0; t < 16; ++t)
    {
        const auto L = vxmodel::trackLetter (t);
        // Track child trees are numbered from 1, so track t reads "prmtree" + (t + 1).
        auto prm = settings.getChildWithName ("prmtree" + juce::String (t + 1));
        prm.setProperty ("A_" + L + "_h", rng.nextFloat(), nullptr);
        prm.setProperty ("A_" + L + "_h2", rng.nextFloat(), nullptr);
        prm.setProperty ("X_" + L + "_D_c", rng.nextFloat(), nullptr);
        auto mod = settings.getChildWithName ("modtree" + juce::String (t + 1));
        mod.setProperty ("G_" + L + "_C_j", rng.nextInt (14), nullptr);
        mod.setProperty ("G_" + L + "_G_d", rng.nextInt (2), nullptr);
        auto trk = settings.getChildWithName ("trktree" + juce::String (t + 1));
        trk.setProperty ("F_" + L + "_a", rng.nextFloat() * 0.5, nullptr);
        trk.setProperty ("F_" + L + "_b", 0.5 + rng.nextFloat() * 0.5, nullptr);
        // Every track gets "TB:2 1 4 3", which the end of the test expects to come back as
        // {1,0,3,2}.
        prm.setProperty ("X_" + L + "_Z_a", "TB:2 1 4 3", nullptr);
    }
    // "gridptrn3" and "ptrntree3" are read into patterns[2], as the checks after the comparison
    // show.
    juce::ValueTree blocks ("gridptrn3");
    blocks.setProperty ("Y_G_1", "2_3_4", nullptr);
    grid.getChildWithName ("gridptrnmaintree").appendChild (blocks, nullptr);
    juce::ValueTree lanes ("ptrntree3");
    lanes.setProperty ("Y_W_C_20", 0.625, nullptr);
    grid.getChildWithName ("gridsteptree").getChild (2).appendChild (lanes, nullptr);
}
} // namespace

TEST (StateRoundTripTests, SavedTreeReadIntoAFreshModelGivesTheSameFields)
{
    juce::UndoManager undoA, undoB;
    FakeModelHost hostA, hostB;
    // Both hosts get the same parameter values, so any fields taken from host parameters match
    // between A and B.
    hostA.params[50] = hostB.params[50] = 0.6f;
    hostA.params[88] = hostB.params[88] = 1.0f;

    auto a = std::make_unique<MasterData> (hostA, undoA);
    auto rootA = makeMasterTree();
    a->setValueTreeToCashedVt (rootA);
    // A fixed seed makes the random edits the same on every run.
    juce::Random rng (1234);
    juce::ValueTree written ("mastertree");
    // Edits go into a copy so they reach rootA only through loadInto, as a real state load would.
    written.copyPropertiesAndChildrenFrom (rootA, nullptr);
    writeState (written, rng);
    loadInto (*a, rootA, written);

    // Through XML text, as the host state chunk carries it.
    const auto xml = rootA.createXml()->toString();
    const auto restored = juce::ValueTree::fromXml (xml);
    ASSERT_TRUE (restored.isValid());

    auto b = std::make_unique<MasterData> (hostB, undoB);
    auto rootB = makeMasterTree();
    b->setValueTreeToCashedVt (rootB);
    loadInto (*b, rootB, restored);

    EXPECT_EQ (fingerprint (*a), fingerprint (*b));

    // And the values really arrived (not two sets of defaults).
    EXPECT_NE (a->stepModeData.samplerData.unit (0, 5).slices[0].sliceUnit, -1);
    EXPECT_FLOAT_EQ (a->gridSeqData.patterns[2].sendReverbLane[2][10], 0.625f);
    EXPECT_EQ (a->gridSamplers[4].fx.fxOrder.get(), (FxOrder::Order { 1, 0, 3, 2 }));
    EXPECT_EQ (b->gridSeqData.patterns[2].blocks[2].size(), 1u);
}
