#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Writes the host state chunk: the head element's attributes with the state tree as its only
    child, in the same bytes as the framework's XML chunk wrapping (AudioProcessor::copyXmlToBinary
    of the element with the tree's createXml() added), but in time linear in the number of
    properties: building an XmlElement adds every attribute in time linear in those already there,
    which made saving a used project take tens of milliseconds. */
namespace StateChunkWriter
{
void write (const juce::XmlElement& head, const juce::ValueTree& tree, juce::MemoryBlock& destData);
}
