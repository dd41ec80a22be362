/*
 * Checks that StateChunkWriter::write yields exactly the bytes of JUCE's copyXmlToBinary for the
 * head element with the value tree added as its child. One test feeds awkward content: quotes,
 * escapes, tabs and newlines, a UTF-8 path, tiny negative and float-rounded doubles, control
 * characters, a binary blob, nested and empty children, and no tree at all. The other test
 * compares the processor's state chunk with saveStateToXML passed through the framework, then
 * reads the chunk back.
 */
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "plugin/StateChunkWriter.h"

namespace
{
// Builds the reference chunk. The tree's XML is appended only when the tree is valid, so an empty
// tree gives the head element alone.
juce::MemoryBlock frameworkChunk (const juce::XmlElement& head, const juce::ValueTree& tree)
{
    // The head is copied because addChildElement takes ownership of the child and would otherwise
    // change the caller's element.
    juce::XmlElement element (head);
    if (tree.isValid())
        element.addChildElement (tree.createXml().release());
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (element, chunk);
    return chunk;
}
} // namespace

TEST (StateChunkWriter, WritesTheFrameworksBytesForAwkwardContent)
{
    juce::XmlElement head ("TROMBLET2FREE");
    head.setAttribute ("pluginVersion", 1.05);
    head.setAttribute ("presetName", "Kit \"A\" & <B> 'c' \\ \t tab\nline");
    head.setAttribute ("lastBrwsPath", juce::String (juce::CharPointer_UTF8 ("/home/\xc3\xa9t\xc3\xa9/\xe2\x99\xaa")));
    head.setAttribute ("Z_d", 0.30000001192092896);

    juce::ValueTree tree ("mastertree");
    tree.setProperty ("i", 42, nullptr);
    tree.setProperty ("d", 0.666700005531311, nullptr);
    tree.setProperty ("neg", -1.0e-30, nullptr);
    tree.setProperty ("b", true, nullptr);
    tree.setProperty ("t", "TB:1 2 3 4", nullptr);
    tree.setProperty ("ctl", juce::String::charToString (1) + "\r", nullptr);
    tree.setProperty ("blob", juce::var (juce::MemoryBlock ("\x00\x01\x02", 3)), nullptr);
    juce::ValueTree child ("stepmodetree"), empty ("gridtree"), grandchild ("ptrn3");
    grandchild.setProperty ("B_A_A_100_slp1", 0.25, nullptr);
    child.appendChild (grandchild, nullptr);
    tree.appendChild (child, nullptr);
    tree.appendChild (empty, nullptr);

    juce::MemoryBlock ours;
    StateChunkWriter::write (head, tree, ours);
    // MemoryBlock equality compares size and bytes, so any difference in escaping or number
    // formatting fails here.
    EXPECT_EQ (ours, frameworkChunk (head, tree));

    juce::MemoryBlock noTree;
    StateChunkWriter::write (head, {}, noTree);
    EXPECT_EQ (noTree, frameworkChunk (head, {}));
}

TEST (StateChunkWriter, ProcessorChunkOfAUsedProjectMatchesTheFrameworkAndReadsBack)
{
    Tromblet2AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    // Patterns 1, 6, 11, 16, 21, 26 and 31 get a step-mode snap change, so the chunk is not just a
    // default project.
    for (int pattern = 1; pattern < 32; pattern += 5)
        p.stepModeSnapChanged (pattern, 0);

    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    juce::XmlElement element ("TROMBLET2FREE");
    p.saveStateToXML (element, {}, false, {}, false);
    juce::MemoryBlock expected;
    juce::AudioProcessor::copyXmlToBinary (element, expected);
    EXPECT_EQ (chunk, expected);

    // getXmlFromBinary returns null for a chunk it cannot parse, which the assertion catches
    // before mastertree is looked up.
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (juce::ValueTree::fromXml (*xml->getChildByName ("mastertree")).isEquivalentTo (p.masterTree));
}
