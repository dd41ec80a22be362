/*
 * Paints buttons and a menu that show shapes instead of text; it is compiled only when
 * VX_HAS_SHAPE_TABLES is set. The 2D-figure button builds its figure paths once in its
 * constructor. The play-effect button and menu take their paths from a shared step-wave table on
 * each paint. Each path is then fitted into the component and stroked, and the menu borrows the
 * step menu's box, font and label placement.
 */
#include "VxCLAF_ShapeLafs.h"

#if VX_HAS_SHAPE_TABLES

#include "VxCLAF_Menus.h"
#include "VxCLAF_WaveButtons.h"
#include "VxLafDraw.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

constexpr float mouseOverLift = 0.7f;
// Figures are built once in this 100 by 100 box and later scaled by fitted, so only their
// proportions matter.
const juce::Rectangle<float> designBox (0.0f, 0.0f, 100.0f, 100.0f);

// Keeps indices taken from properties or text inside the wave table, so out-of-range values show
// the first or last shape.
int clampedWave (int index) { return juce::jlimit (0, VxStepWaveData::numShapes - 1, index); }
} // namespace

VxCLAF_TdWaveformButton::VxCLAF_TdWaveformButton() : figureNames ({ "2d1", "2d2", "2d3", "2d4", "2d5", "2d6" })
{
    // Path j is built for figure j, so figures[j] belongs with the j-th entry of figureNames.
    for (int j = 0; j < TwodLfoShapeHelper::numFigures; ++j)
        shapes->createShapePath (figures[(size_t) j], j, designBox, 0.0f, 0.0f, 1.0f);
}

VxCLAF_TdWaveformButton::~VxCLAF_TdWaveformButton() = default;

void VxCLAF_TdWaveformButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    VxCLAF_LfoButton::drawOutlinedFace (g, b, highlighted);
}

void VxCLAF_TdWaveformButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const float s = juce::jmin (W, H);
    const float side = juce::jmax (0.0f, s - 2.0f * 0.15f * s);
    // The square is 70% of the smaller side, centred: W 40 and H 30 give side 21 at (9.5, 4.5).
    const juce::Rectangle<float> square (0.5f * W - 0.35f * s, 0.5f * H - 0.35f * s, side, side);
    const auto colour = b.getToggleState() ? col (b, TB::textColourOnId)
                                           : col (b, TB::textColourOffId).brighter (b.isMouseOver() ? mouseOverLift : 0.0f);
    // Unknown text makes indexOf return -1, which clamps to the first figure.
    const int index = juce::jlimit (0, TwodLfoShapeHelper::numFigures - 1, figureNames.indexOf (b.getButtonText()));
    g.setColour (colour);
    // The stroke scales with the square, at 8% of its side but at least 1: a 21-pixel side gives
    // 1.68.
    g.strokePath (fitted (figures[(size_t) index], square), juce::PathStrokeType (juce::jmax (1.0f, 0.08f * side)));
}

void VxCLAF_PlyFxButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto B = box (b);
    const bool on = isOn (b);
    g.setColour (col (b, on ? TB::buttonOnColourId : TB::buttonColourId));
    g.fillRect (B);

    // The "wave" property picks the shape; when it is missing, index 0 is used.
    const auto& shape = waves->getPath (clampedWave (VxProps::getInt (b, VxProps::wave, 0)));
    g.setColour (col (b, on ? TB::textColourOnId : TB::textColourOffId));
    g.strokePath (fitted (shape, { B.getX(), B.getY() + 4.0f, B.getWidth(), juce::jmax (0.0f, B.getHeight() - 8.0f) }),
                  juce::PathStrokeType (2.0f));
}

void VxCLAF_PlyFxMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    VxCLAF_StepMenu::drawStepBox (g, width, height, box);
}

juce::Font VxCLAF_PlyFxMenu::getComboBoxFont (juce::ComboBox& box) { return VxCLAF_StepMenu::stepFont (box); }

void VxCLAF_PlyFxMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    VxCLAF_StepMenu::placeStepLabel (*this, box, label);
}

void VxCLAF_PlyFxMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The label text is a 1-based shape number: "3" draws shape 2, and non-numeric text reads as
    // 0, becomes -1 and clamps to the first shape.
    const auto& shape = waves->getPath (clampedWave (label.getText().getIntValue() - 1));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.strokePath (fitted (shape, { 0.0f, 1.0f, juce::jmax ((float) label.getWidth(), 0.0f), juce::jmax ((float) label.getHeight() - 2.0f, 0.0f) }),
                  juce::PathStrokeType (1.5f));
}

#endif
