/*
 * Builds a fixed panel of four rows, each a read-only caption label on the left and a draggable
 * badge at the right end of the same column. Captions and drag ids come from the static rows
 * table. The constructor ignores its state, data and track arguments. Because resized places row
 * k's badge and label in one band, the labels, badges and rows arrays must stay index-aligned. The
 * destructor clears the look-and-feel pointer that each label was given.
 */
#include "gui/grid/TrkModSrcPanel.h"

#include "gui/grid/GridStepKit.h"
#include "gui/laf/VxComponentProps.h"

namespace
{
// Margins and proportions of the sub-page: an empty left region and top band, then one
// column of four rows, each a caption and a badge at the column's right end.
constexpr float marginX = 0.06f, marginY = 0.1f;
constexpr float leftRegion = 0.38f, topBand = 0.09f, columnShare = 0.25f;
constexpr float rowPadding = 0.15f, badgeAspect = 1.8f;
constexpr float captionFontSize = 0.8f;
} // namespace

const std::array<TrkModSrcPanel::Row, TrkModSrcPanel::numRows> TrkModSrcPanel::rows { {
    { "STEP VELOCITY", "ts1" },
    { "RANDOM 1 UNI", "ts2" },
    { "RANDOM 2 BI", "ts3" },
    { "ALTERNATE", "ts4" },
} };

TrkModSrcPanel::TrkModSrcPanel (juce::AudioProcessorValueTreeState&, MasterData&, int)
{
    const auto colour = colorTheme->modTrkSrcColor;
    // The colour is read once, so every caption and badge on the panel shares the theme's
    // track-source colour.
    for (size_t k = 0; k < labels.size(); ++k)
    {
        auto& l = labels[k];
        addAndMakeVisible (l);
        l.setText (rows[k].caption, juce::dontSendNotification);
        l.setJustificationType (juce::Justification::centredLeft);
        l.setEditable (false, false);
        l.setColour (juce::Label::textColourId, colour);
        l.getProperties().set (VxProps::fontsize, captionFontSize);
        l.getProperties().set (VxProps::fontface, "Medium");
        l.setLookAndFeel (baseLaf.get());
    }
    for (size_t k = 0; k < badges.size(); ++k)
    {
        // Each badge gets an empty caption; only its drag id from rows tells the four badges
        // apart.
        badges[k] = std::make_unique<DdItem> (rows[k].dragId, juce::String(), colour);
        addAndMakeVisible (*badges[k]);
    }
}

TrkModSrcPanel::~TrkModSrcPanel()
{
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
}

void TrkModSrcPanel::resized()
{
    const auto area = gridkit::halfInset (*this);
    const float W = area.getWidth(), H = area.getHeight();
    // The inner size is clamped at zero, so a panel smaller than its margins yields zero-sized
    // rows rather than negative bounds.
    const float innerW = juce::jmax (0.0f, (1.0f - 2.0f * marginX) * W);
    const float innerH = juce::jmax (0.0f, (1.0f - 2.0f * marginY) * H);
    const float left = juce::jmin (leftRegion * innerW, innerW);
    const float band = juce::jmin (topBand * innerH, innerH);

    const float x = area.getX() + marginX * W + left;
    const float column = juce::jmax (0.0f, columnShare * (innerW - left));
    // The four rows split the height left below the top band equally.
    const float rowHeight = 0.25f * (innerH - band);
    const float pad = rowPadding * rowHeight;
    const float h = juce::jmax (0.0f, rowHeight - 2.0f * pad);
    // The badge keeps a 1.8:1 width-to-height ratio but never grows past the column. For example,
    // a column of 60 and h of 20 gives w = 36, leaving 24 for the label.
    const float w = juce::jmin (badgeAspect * h, column);

    float rowTop = area.getY() + marginY * H + band;
    for (size_t k = 0; k < labels.size(); ++k, rowTop += rowHeight)
    {
        // The badge sits flush with the column's right edge. The label fills the rest of the
        // column to its left, at the same top and height.
        badges[k]->setBounds (gridkit::toNearest ({ x + column - w, rowTop + pad, w, h }));
        labels[k].setBounds (gridkit::toNearest ({ x, rowTop + pad, column - w, h }));
    }
}
