/*
 * Builds the magnifier cursor from an embedded SVG icon, recoloured white and sized to the display
 * scale, and caches it together with that scale.
 */
#include "gui/base/GUI_Cursors.h"

#include <VxBinaryData.h>

namespace
{
constexpr int cursorSide = 24, cursorHotSpot = 4;
} // namespace

juce::MouseCursor GUI_Cursors::getMagnifier (float s)
{
    // Scales start at zero, so the first positive scale builds the cursor; a non-positive or
    // unchanged scale returns the cached cursor.
    if (s > 0.0f && s != scales[magnifier])
    {
        const int side = juce::jmax (1, (int) ((float) cursorSide * s));
        juce::Image image (juce::Image::ARGB, side, side, true);
        if (auto icon = juce::Drawable::createFromImageData (VxBinaryData::search_black_24dp_svg,
                                                             (size_t) VxBinaryData::search_black_24dp_svgSize))
        {
            icon->replaceColour (juce::Colours::black, juce::Colours::white);
            juce::Graphics g (image);
            icon->drawWithin (g, { 0.0f, 0.0f, (float) cursorSide * s, (float) cursorSide * s }, juce::RectanglePlacement::centred, 1.0f);
        }
        // At scale 1.5 the image is 36 pixels square and the hot spot sits at 6,6.
        const int hot = (int) ((float) cursorHotSpot * s);
        cursors[magnifier] = juce::MouseCursor (juce::ScaledImage (image, 1.0), juce::Point<int> (hot, hot));
        scales[magnifier] = s;
    }
    return cursors[magnifier];
}
