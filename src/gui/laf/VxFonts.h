#pragma once

#include <juce_graphics/juce_graphics.h>

/** The embedded faces, each created from its font file on first use and kept until the
    process ends. Fonts loaded from memory are not found by family name on Linux, so the editor
    hands out these typefaces themselves (VxCLAF_Base::getTypefaceForFont). */
juce::Typeface::Ptr getLightFont();
juce::Typeface::Ptr getRegFont();
juce::Typeface::Ptr getMedFont();
juce::Typeface::Ptr getSemiBoldFont();
juce::Typeface::Ptr getBoldFont();
juce::Typeface::Ptr getNumbFont();

namespace VxFonts
{
/** The face for a typeface name: the weight keywords "Thin", "Light", "Regular", "Medium",
    "SemiBold", "Bold", "Black" and "Numb", compared whole and case-sensitively; any other name
    gets Rubik Medium. */
juce::Typeface::Ptr forName (const juce::String& typefaceName);

/** True when the bytes begin like a TrueType or OpenType font with a table directory that
    fits: anything else would crash the font engine. */
bool looksLikeFont (const void* data, size_t size);

/** A face from embedded bytes, or the platform's default face when they are not a font. */
juce::Typeface::Ptr createFromMemory (const void* data, size_t size);
} // namespace VxFonts
