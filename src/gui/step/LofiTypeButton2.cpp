#include "gui/step/LofiTypeButton2.h"

namespace
{
const VxOptionSelector::Design lofiTypeDesign { { "1", "2", "3" },
                                                { "Bit depth mode 1", "Bit depth mode 2", "Bit depth mode 3" },
                                                0.9, 2.0, false, 0.33f, 0.33f, false };
} // namespace

LofiTypeButton2::LofiTypeButton2 (bool horizontal) : VxOptionSelector (lofiTypeDesign, ! horizontal)
{
    setButtonLookAndFeel (baseLaf);
    // Side by side the three read as one bar: no button rounds its outer corners.
    if (horizontal)
        for (auto& b : optionButtons)
            b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
}
