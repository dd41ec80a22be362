/*
 * Checks how the processor saves and restores its state. getStateInformation writes an element
 * tagged "TROMBLET2FREE" with a pluginVersion attribute, one attribute per parameter id and a
 * "mastertree" child holding the value tree, and setStateInformation reads such a chunk back. The
 * tests cover a default chunk, a round trip into a fresh processor, chunks that must be ignored,
 * and missing, non-finite or out-of-range attributes. allValues reads all 95 parameters so that
 * whole states compare in one check.
 */
#include <gtest/gtest.h>

#include "plugin/PluginProcessor.h"

#include <limits>

namespace
{
    // A parameter index and the value to set it to through setValueToValueTree.
    struct ParamSetting
    {
        int index;
        float value;
    };

    // A mix of continuous, discrete, negative-range and chainer rows.
    const ParamSetting settings[] =
    {
        { 2, 0.25f }, { 12, 0.8f }, { 29, 6.0f }, { 56, 17.0f }, { 87, 5.0f }, { 89, 1.0f }, { 92, 2.0f }, { 94, -0.5f },
    };

    // v starts at 0, so a read that writes nothing shows up as 0 in the result.
    std::vector<float> allValues (Tromblet2AudioProcessor& p)
    {
        std::vector<float> values;
        for (int i = 0; i < 95; ++i)
        {
            float v = 0.0f;
            p.getValueFromValueTree (v, i);
            values.push_back (v);
        }
        return values;
    }

    // Wraps an XML element in the binary chunk form that setStateInformation reads, so that
    // hand-built elements can be fed in.
    juce::MemoryBlock chunkOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }
}

TEST (ProcessorState, ChunkCarriesVersionParametersAndTree)
{
    Tromblet2AudioProcessor p;
    juce::MemoryBlock block;
    p.getStateInformation (block);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TROMBLET2FREE");
    // pluginVersion is read back as a double attribute, so it is compared with a tolerance.
    EXPECT_NEAR (xml->getDoubleAttribute ("pluginVersion"), 1.05, 1.0e-12);

    for (int i = 0; i < 95; ++i)
    {
        ASSERT_TRUE (xml->hasAttribute (p.paramIdList[i])) << p.paramIdList[i];
        // In a fresh processor every attribute holds the profile's default for its row.
        EXPECT_FLOAT_EQ ((float) xml->getDoubleAttribute (p.paramIdList[i]), p.paramProfile.getDefVal (i));
    }

    const auto* tree = xml->getChildByName ("mastertree");
    ASSERT_NE (tree, nullptr);
    EXPECT_TRUE (juce::ValueTree::fromXml (*tree).isEquivalentTo (p.masterTree));
}

TEST (ProcessorState, RoundTripIntoAFreshProcessor)
{
    juce::MemoryBlock block;
    std::vector<float> saved;
    juce::ValueTree savedTree;
    {
        // The source lives only in this scope, so the restore below depends on the chunk alone.
        Tromblet2AudioProcessor source;
        for (const auto& s : settings)
            source.setValueToValueTree (s.index, s.value);

        // Edits at several depths of the tree: a property on a slicer child, a property on the
        // step-mode tree and a new child under it.
        source.masterTree.getChildWithName ("slicertree").getChild (1).setProperty ("E_0_fname", "/tmp/loop.wav", nullptr);
        auto stepMode = source.masterTree.getChildWithName ("stepmodetree");
        stepMode.setProperty ("B_A_A_110_slu", 2, nullptr);
        stepMode.appendChild (juce::ValueTree ("ptrn3"), nullptr);

        saved = allValues (source);
        savedTree = source.masterTree.createCopy();
        source.getStateInformation (block);
    }

    for (const auto& s : settings)
        EXPECT_FLOAT_EQ (saved[(size_t) s.index], s.value);

    Tromblet2AudioProcessor restored;
    // A ValueTree copy shares the same underlying object, so comparing it after the restore shows
    // whether that object was kept.
    const auto treeHandle = restored.masterTree;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (allValues (restored), saved);
    EXPECT_TRUE (restored.masterTree.isEquivalentTo (savedTree));
    EXPECT_EQ (restored.masterTree, treeHandle);   // contents replaced, not the tree object
    // Restoring the state leaves nothing on the undo stack.
    EXPECT_FALSE (restored.undoManager.canUndo());
}

TEST (ProcessorState, ForeignOrEmptyElementsLeaveTheStateUnchanged)
{
    Tromblet2AudioProcessor p;
    p.setValueToValueTree (92, 1.0f);
    p.masterTree.setProperty ("keep", 1, nullptr);
    const auto before = allValues (p);

    // A foreign tag and a matching tag with no child element must both be ignored in full, their
    // B_Z_c attribute included.
    juce::XmlElement foreign ("OTHERPLUGIN");
    foreign.setAttribute ("B_Z_c", 6.0);
    foreign.addChildElement (new juce::XmlElement ("mastertree"));

    juce::XmlElement childless ("TROMBLET2FREE");
    childless.setAttribute ("B_Z_c", 6.0);

    for (const auto* xml : { &foreign, &childless })
    {
        const auto block = chunkOf (*xml);
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (allValues (p), before);
        EXPECT_TRUE (p.masterTree.hasProperty ("keep"));
    }

    // Bytes that do not form a chunk at all must also leave every value as it was.
    const char garbage[] = "not a state chunk";
    p.setStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_EQ (allValues (p), before);
}

TEST (ProcessorState, MissingAttributesTakeDefaultsAndDamagedNumbersAreIgnored)
{
    Tromblet2AudioProcessor p;
    p.setValueToValueTree (2, 0.3f);     // Z_d: will be missing, returns to 1
    p.setValueToValueTree (12, 0.9f);    // I_B_c: will be NaN, keeps 0.9
    p.setValueToValueTree (94, 0.4f);    // B_Z_f: will be infinite, keeps 0.4

    juce::XmlElement state ("TROMBLET2FREE");
    state.setAttribute ("B_Z_c", 1.0);
    state.setAttribute ("I_B_c", std::numeric_limits<double>::quiet_NaN());
    state.setAttribute ("B_Z_f", std::numeric_limits<double>::infinity());
    state.setAttribute ("W_s12", 40.0);   // beyond the range: the nearer end
    // A child that is not "mastertree" does not stop the attributes from being read, but it gives
    // the tree nothing to load.
    state.addChildElement (new juce::XmlElement ("somethingelse"));

    const auto block = chunkOf (state);
    p.setStateInformation (block.getData(), (int) block.getSize());

    const auto values = allValues (p);
    EXPECT_EQ (values[2], 1.0f);
    EXPECT_FLOAT_EQ (values[12], 0.9f);
    EXPECT_FLOAT_EQ (values[94], 0.4f);
    // B_Z_c (index 92) takes the 1.0 from its attribute.
    EXPECT_EQ (values[92], 1.0f);
    // W_s12 is index 58 (56 + 2); the 40 it was given is clamped to its maximum of 32.
    EXPECT_EQ (values[58], 32.0f);
    // F_C_g (index 29) has no attribute, so it takes its default of 4.
    EXPECT_EQ (values[29], 4.0f);

    // Without a "mastertree" child the tree keeps its schema.
    EXPECT_EQ (p.masterTree.getNumChildren(), 5);
}
