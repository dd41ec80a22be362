/*
 * Draws the sample browser's controls. Icon buttons pick their icon by button text, the root
 * button draws only its text, file rows draw a highlight, a folder or sound icon and the name, the
 * layout places path box, list, preview and name box, and the volume knob draws two arcs. The
 * file-row look-and-feel keeps its two icon paths fitted to the last row's icon rectangle.
 */
#include "VxCLAF_BrowserLafs.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

// Button text to icon; a browser button whose text has no entry here draws nothing.
const IconKey browserIcons[] = {
    { "play", Ic::svgBrwPly },  { "stop", Ic::svgBrwStp }, { "auto", Ic::svgCrcl },   { "refresh", Ic::svgBrwRefresh },
    { "info", Ic::svgBrwInfo }, { "menu", Ic::svgBrwMenu }, { "up", Ic::svgBrwUp },   { "read", Ic::svgBrwRead },
    { "pwr", Ic::svgPwr },      { "folder", Ic::svgFolder },
};

// The track runs clockwise 1.6 pi from lower left over the top to lower right, leaving its gap at
// the bottom.
constexpr float volArcStart = 3.7699115f; // 1.2 pi
constexpr float volArcEnd = 8.796459f;    // 2.8 pi

constexpr juce::uint32 rowIconColour = 0xffe0e0e0;
constexpr juce::uint32 selectedRowIconColour = 0xff101112;
} // namespace

void VxCLAF_BrowserButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto text = b.getButtonText();
    if (text.isEmpty())
        return;

    const float lift = highlighted ? 0.3f : 0.0f;
    // Only an on and enabled button uses the on text colour; hovering brightens either colour by
    // 0.3.
    const auto colour = (isOn (b) && b.isEnabled() ? col (b, TB::textColourOnId) : col (b, TB::textColourOffId)).brighter (lift);

    const auto B = box (b);
    auto area = reducedBy (B, 0.01f * B.getHeight());

    const auto* row = findIcon (browserIcons, text);
    if (row == nullptr)
        return;

    // For "auto" the AUTO caption is drawn first and the circle icon is then filled over the same
    // area.
    if (text == "auto")
        drawText (g, "AUTO", "Bold", area, 0.31f, colour, juce::Justification::centred, 0.95f);
    if (text == "pwr")
        area = { area.getX(), area.getY() + 0.1f * area.getHeight(), area.getWidth(), juce::jmax (0.0f, 0.8f * area.getHeight()) };

    g.setColour (colour);
    g.fillPath (fitted (icon (row->icon), area));
}

void VxCLAF_RootButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // Face and height factor come from the "fontface" and "fontsize" properties, defaulting to
    // Medium and 0.9; the on text colour is used whatever the state.
    drawText (g, b.getButtonText(), VxProps::getText (b, "fontface", "Medium"), box (b), VxProps::getFloat (b, "fontsize", 0.9f),
              col (b, TB::textColourOnId), juce::Justification::centred, 0.95f);
}

VxCLAF_FileBrowserComp::VxCLAF_FileBrowserComp()
    : folderPath (icon (Ic::svgFolder2)), soundPath (icon (Ic::svgSound))
{
    // Fitting both paths to the starting iconRect keeps them in step with it, which the size check
    // in drawFileBrowserRow relies on.
    VxIcons::fitInto (folderPath, iconRect);
    VxIcons::fitInto (soundPath, iconRect);
}

void VxCLAF_FileBrowserComp::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                                 const juce::String& filename, juce::Image*, const juce::String&,
                                                 const juce::String&, bool isDirectory, bool isSelected, int,
                                                 juce::DirectoryContentsDisplayComponent& list)
{
    const float W = (float) width, H = (float) height;
    const float S = juce::jmin (W, H);
    // The list interface is not itself a Component; the cast reaches its colours and size, and
    // when it fails the row skips the highlight and uses this look-and-feel's colours.
    auto* listComp = dynamic_cast<juce::Component*> (&list);

    if (isSelected && listComp != nullptr)
    {
        g.setColour (listComp->findColour (juce::DirectoryContentsDisplayComponent::highlightColourId));
        g.fillRect (0, 0, listComp->getWidth(), listComp->getHeight());
    }

    const float d = 0.15f * H;
    // Icon inset by 15% of the row height inside a column S wide: a 200 x 20 row gives d = 3 and
    // the rectangle (3, 3, 14, 14); the name starts at x = S.
    const juce::Rectangle<float> rowIcon (d, d, juce::jmax (0.0f, S - 2.0f * d), juce::jmax (0.0f, H - 2.0f * d));
    if (rowIcon != iconRect)
    {
        iconRect = rowIcon;
        VxIcons::fitInto (folderPath, iconRect);
        VxIcons::fitInto (soundPath, iconRect);
    }

    g.setColour (juce::Colour (isSelected ? selectedRowIconColour : rowIconColour));
    g.fillPath (isDirectory ? folderPath : soundPath);

    const int textId = isSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                  : juce::DirectoryContentsDisplayComponent::textColourId;
    const auto textColour = listComp != nullptr ? listComp->findColour (textId) : findColour (textId);
    drawText (g, filename, "Regular", { S, 0.0f, W - S, H }, 0.65f, textColour, juce::Justification::centredLeft, 0.95f);
}

void VxCLAF_FileBrowserComp::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                         juce::DirectoryContentsDisplayComponent* list,
                                                         juce::FilePreviewComponent* preview, juce::ComboBox* pathBox,
                                                         juce::TextEditor* nameBox, juce::Button* goUpButton)
{
    const auto B = browser.getLocalBounds();
    // 20-pixel side margins and 5-pixel top and bottom margins, clamped so a small browser gets
    // zero size rather than negative.
    juce::Rectangle<int> b (B.getX() + 20, B.getY() + 5, juce::jmax (0, B.getWidth() - 40), juce::jmax (0, B.getHeight() - 10));

    // Path box strip on top and name box strip at the bottom, each 22 high or whatever height
    // remains.
    const auto top = b.removeFromTop (juce::jmin (22, b.getHeight()));
    auto bottom = b.removeFromBottom (juce::jmin (22, b.getHeight()));
    auto middle = b;

    const auto textColour = browser.findColour (juce::ComboBox::textColourId);
    // The path box and name box sit on the browser's own background: no fill of their own.
    if (pathBox != nullptr)
    {
        pathBox->setBounds (top);
        pathBox->setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        pathBox->setColour (juce::ComboBox::textColourId, textColour);
        pathBox->setColour (juce::ComboBox::arrowColourId, textColour);
    }
    if (goUpButton != nullptr)
        goUpButton->setBounds (top.getRight(), top.getY(), 0, top.getHeight());

    if (nameBox != nullptr)
    {
        nameBox->setBounds (bottom.withTrimmedLeft (juce::jmin (20, b.getWidth())));
        nameBox->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        nameBox->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        nameBox->setColour (juce::TextEditor::textColourId, textColour);
    }

    if (preview != nullptr)
        preview->setBounds (middle.removeFromRight (middle.getWidth() / 3));

    if (auto* listComp = dynamic_cast<juce::Component*> (list))
        listComp->setBounds (middle.getX(), middle.getY() + 10, juce::jmax (0, middle.getWidth()),
                             juce::jmax (0, middle.getHeight() - 20));
}

void VxCLAF_VolKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float pos, float startAngle,
                                       float endAngle, juce::Slider& s)
{
    const float cx = 0.5f * (float) width, cy = 0.5f * (float) height;
    // Radius 0.95 x 0.455 of the height: a 100-high knob gets about 43.2; the stroke is 14% of the
    // width, at least 1.
    const float r = 0.95f * (0.455f * (float) height);
    const float stroke = juce::jmax (1.0f, 0.14f * (float) width);

    auto drawArc = [&] (float to, juce::Colour c) {
        juce::Path arc;
        arc.addCentredArc (cx, cy, r, r, 0.0f, volArcStart, to, true);
        fillStroke (g, arc, stroke, c, juce::PathStrokeType::beveled, juce::PathStrokeType::square);
    };
    drawArc (volArcEnd, s.findColour (juce::Slider::rotarySliderOutlineColourId));
    // Drawn over the track; it starts at volArcStart but ends at the slider's own angle for pos:
    // startAngle 1.2 pi, endAngle 2.8 pi and pos 0.5 end at 2 pi, the top.
    drawArc (startAngle + pos * (endAngle - startAngle), s.findColour (juce::Slider::trackColourId));
}
