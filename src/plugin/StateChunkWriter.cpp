/*
 * Serialises a head element and a ValueTree as XML text behind an eight-byte header, writing
 * straight into a MemoryOutputStream. write emits the header with a zero length, then the
 * declaration and the head tag. writeTree then recurses through the tree, using writeAttribute and
 * writeEscaped for each property. The length is patched in once the stream is closed.
 */
#include "plugin/StateChunkWriter.h"

namespace StateChunkWriter
{
namespace
{
// The framework's chunk header: a magic number, then the text's length.
constexpr juce::uint32 magicXmlNumber = 0x21324356;

bool isLegalXmlChar (juce::uint32 c) noexcept
{
    // Only ASCII letters, digits, space and the listed punctuation pass through raw; everything
    // else, including every non-ASCII code point, is escaped by the caller.
    if (c >= 128)
        return false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    static constexpr const char* punctuation = " .,;:-()_+=?!$#@[]/|*%~{}'\\";
    for (auto* p = punctuation; *p != 0; ++p)
        if ((juce::uint32) *p == c)
            return true;
    return false;
}

void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = (juce::uint32) t.getAndAdvance();
        if (isLegalXmlChar (c))
            out.writeByte ((char) c);
        else if (c == '&')
            out << "&amp;";
        else if (c == '"')
            out << "&quot;";
        else if (c == '>')
            out << "&gt;";
        else if (c == '<')
            out << "&lt;";
        else
            out << "&#" << (int) c << ';';
    }
}

void writeAttribute (juce::MemoryOutputStream& out, const juce::String& name, const juce::String& value)
{
    out.writeByte (' ');
    out << name;
    out.write ("=\"", 2);
    writeEscaped (out, value);
    out.writeByte ('"');
}

void writeTree (juce::MemoryOutputStream& out, const juce::ValueTree& tree)
{
    out.writeByte ('<');
    out << tree.getType().toString();
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        if (auto* binary = value.getBinaryData())
            writeAttribute (out, "base64:" + name.toString(), binary->toBase64Encoding());
        else
            writeAttribute (out, name.toString(), value.toString());
    }
    // A tree without children closes itself, as in <node a="1"/>.
    if (tree.getNumChildren() == 0)
    {
        out.write ("/>", 2);
        return;
    }
    out.writeByte ('>');
    for (const auto& child : tree)
        writeTree (out, child);
    out.write ("</", 2);
    out << tree.getType().toString();
    out.writeByte ('>');
}
} // namespace

void write (const juce::XmlElement& head, const juce::ValueTree& tree, juce::MemoryBlock& destData)
{
    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) magicXmlNumber);
        out.writeInt (0);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
        out.writeByte ('<');
        out << head.getTagName();
        for (int i = 0; i < head.getNumAttributes(); ++i)
            writeAttribute (out, head.getAttributeName (i), head.getAttributeValue (i));
        if (tree.isValid())
        {
            out.writeByte ('>');
            writeTree (out, tree);
            out.write ("</", 2);
            out << head.getTagName();
            out.writeByte ('>');
        }
        else
        {
            out.write ("/>", 2);
        }
        // A trailing zero byte ends the text.
        out.writeByte (0);
    }
    // The inner scope ends first, so the stream has finished with the block. The stored length
    // leaves out the eight header bytes and the trailing zero: a 100-byte text gives a 109-byte
    // block, and 109 - 9 = 100.
    static_cast<juce::uint32*> (destData.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) destData.getSize() - 9);
}

} // namespace StateChunkWriter
