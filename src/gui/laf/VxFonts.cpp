/*
 * Turns embedded font files into typefaces on demand, one per weight slot, and maps weight
 * keywords to slots. Each slot's typeface is created at its first request and then held in a
 * static until the process ends. Bytes that fail a structural check of the font header never reach
 * the font engine; the platform's default sans-serif face is used instead.
 */
#include "gui/laf/VxFonts.h"

#include "VxBinaryData.h"

#include <mutex>

namespace
{
struct EmbeddedFace
{
    const char* data;
    int size;
};

// The six faces a keyword can select, in slot order.
enum FaceSlot { light, regular, medium, semiBold, bold, numb, numSlots };

EmbeddedFace embeddedFace (FaceSlot slot)
{
    // Medium and the numSlots sentinel both fall through to the Rubik Medium data.
    switch (slot)
    {
        case light:    return { VxBinaryData::RubikLight_ttf, VxBinaryData::RubikLight_ttfSize };
        case regular:  return { VxBinaryData::RubikRegular_ttf, VxBinaryData::RubikRegular_ttfSize };
        case semiBold: return { VxBinaryData::RubikSemiBold_ttf, VxBinaryData::RubikSemiBold_ttfSize };
        case bold:     return { VxBinaryData::RubikBold_ttf, VxBinaryData::RubikBold_ttfSize };
        case numb:     return { VxBinaryData::AudiowideRegular_ttf, VxBinaryData::AudiowideRegular_ttfSize };
        case medium:
        case numSlots: break;
    }
    return { VxBinaryData::RubikMedium_ttf, VxBinaryData::RubikMedium_ttfSize };
}

struct Keyword
{
    const char* name;
    FaceSlot slot;
};

// "Thin" and "Light" share a slot, as do "Bold" and "Black".
constexpr Keyword keywords[] = {
    { "Thin", light }, { "Light", light }, { "Regular", regular }, { "Medium", medium },
    { "SemiBold", semiBold }, { "Bold", bold }, { "Black", bold }, { "Numb", numb },
};

juce::Typeface::Ptr face (FaceSlot slot)
{
    // Filled once per slot, also when two threads ask at once; read-only afterwards.
    static std::once_flag once[numSlots];
    static juce::Typeface::Ptr faces[numSlots];
    std::call_once (once[slot], [slot]
    {
        const auto embedded = embeddedFace (slot);
        faces[slot] = VxFonts::createFromMemory (embedded.data, (size_t) embedded.size);
    });
    return faces[slot];
}

juce::uint32 bigEndian32 (const juce::uint8* p) { return juce::ByteOrder::bigEndianInt (p); }
juce::uint16 bigEndian16 (const juce::uint8* p) { return juce::ByteOrder::bigEndianShort (p); }
} // namespace

juce::Typeface::Ptr getLightFont() { return face (light); }
juce::Typeface::Ptr getRegFont() { return face (regular); }
juce::Typeface::Ptr getMedFont() { return face (medium); }
juce::Typeface::Ptr getSemiBoldFont() { return face (semiBold); }
juce::Typeface::Ptr getBoldFont() { return face (bold); }
juce::Typeface::Ptr getNumbFont() { return face (numb); }

namespace VxFonts
{
juce::Typeface::Ptr forName (const juce::String& typefaceName)
{
    for (const auto& keyword : keywords)
        if (typefaceName == keyword.name)
            return face (keyword.slot);
    // An unmatched name gets the medium face rather than failing.
    return face (medium);
}

bool looksLikeFont (const void* data, size_t size)
{
    constexpr size_t headerSize = 12, tableRecordSize = 16;
    if (data == nullptr || size < headerSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto tag = bigEndian32 (bytes);
    const bool knownTag = tag == 0x00010000u || tag == 0x74727565u /* 'true' */ || tag == 0x4f54544fu /* 'OTTO' */;
    const auto numTables = (size_t) bigEndian16 (bytes + 4);
    // The whole table directory, 16 bytes per table after the 12-byte header, must fit: with size
    // 100, five tables need 92 bytes and pass, six need 108 and fail.
    if (! knownTag || numTables == 0 || headerSize + numTables * tableRecordSize > size)
        return false;

    for (size_t i = 0; i < numTables; ++i)
    {
        const auto* record = bytes + headerSize + i * tableRecordSize;
        const auto offset = (size_t) bigEndian32 (record + 8), length = (size_t) bigEndian32 (record + 12);
        // Checking the offset first keeps size - offset from wrapping, so a huge length cannot
        // pass by overflow.
        if (offset > size || length > size - offset)
            return false;
    }
    return true;
}

juce::Typeface::Ptr createFromMemory (const void* data, size_t size)
{
    if (looksLikeFont (data, size))
        return juce::Typeface::createSystemTypefaceFor (data, size);
    // Not a font: a 12-point plain default sans-serif face stands in, so callers still get a
    // typeface.
    return juce::Font::getDefaultTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain));
}
} // namespace VxFonts
