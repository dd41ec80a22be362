/*
 * Keeps the four effect names as owned strings that a draggable list reorders, paints each row as
 * two edge lines and centred bold text, and lays out the list as four equal rows centred in the
 * panel. moveBefore and moveAfter turn a drop target into an index for one shared move step.
 */
#include "gui/grid/FxOrderPanel.h"

#include "gui/laf/VxFonts.h"

namespace
{
constexpr juce::uint32 edgeColour = 0xff606060, textColour = 0xffd0d0d0;
constexpr float rowFraction = 0.24f;
constexpr int numRows = 4;
} // namespace

void MyListBoxItemData::paintContents (int row, juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto r = area.toFloat().reduced (0.5f);
    const float rw = juce::jmax (area.getWidth() - 1.0f, 0.0f), rh = juce::jmax (area.getHeight() - 1.0f, 0.0f);
    const juce::Rectangle<float> box (r.getX(), r.getY(), rw, rh);
    g.setColour (juce::Colour (edgeColour));
    g.fillRect (box.getX(), box.getY(), 0.5f, box.getHeight());
    const float edge = juce::jmin (0.5f, box.getWidth());
    g.fillRect (box.getRight() - edge, box.getY(), edge, box.getHeight());
    // The edge lines are drawn even for an empty row index; only the text needs a real item.
    if (row < 0 || row >= getNumItems())
        return;
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Medium", 0.6f * box.getHeight(), juce::Font::bold));
    g.drawFittedText (*items[(size_t) row], area, juce::Justification::centred, 1, 0.0f);
}

void MyListBoxItemData::move (int from, int to)
{
    if (from < 0 || from >= getNumItems())
        return;
    auto item = std::move (items[(size_t) from]);
    items.erase (items.begin() + from);
    // to counts in the list after removal; a negative or too large to appends. Worked: [A,B,C,D],
    // move (0, 2) removes A and inserts at 2, giving [B,C,A,D].
    const int target = to < 0 || to > (int) items.size() ? (int) items.size() : to;
    items.insert (items.begin() + target, std::move (item));
}

void MyListBoxItemData::moveBefore (int m, int b)
{
    // A target past the item drops by one because removing the item shifts it; b equal to m or m +
    // 1 changes nothing. moveBefore (0, 3) calls move (0, 2), placing A before D.
    if (b < m)
        move (m, b);
    else if (b > m + 1)
        move (m, b - 1);
}

void MyListBoxItemData::moveAfter (int m, int a)
{
    // Dropping after the item just before it changes nothing; a target past the item is used as
    // is, since removal already shifts it down, so moveAfter (0, 2) yields [B,C,A,D].
    if (a < m && m != a + 1)
        move (m, a + 1);
    else if (a > m)
        move (m, a);
}

void MyListBoxItemData::deleteItem (int index)
{
    if (index >= 0 && index < getNumItems())
        items.erase (items.begin() + index);
}

juce::StringArray MyListBoxItemData::texts() const
{
    juce::StringArray s;
    for (const auto& t : items)
        s.add (*t);
    return s;
}

FxOrderPanel::FxOrderPanel()
{
    for (const char* name : { "TILT", "COMP", "LOFI", "DRIVE" })
        itemData.items.push_back (std::make_unique<juce::String> (name));
    listBox.setModel (&listModel);
    listBox.setColour (juce::ListBox::backgroundColourId, colorTheme->bgColor);
    addAndMakeVisible (listBox);
}

FxOrderPanel::~FxOrderPanel()
{
    // Detaching here, before the members die, keeps the list from calling the model, which is
    // declared later and so destroyed first.
    listBox.setModel (nullptr);
}

void FxOrderPanel::resized()
{
    const auto b = getLocalBounds();
    const float H = (float) juce::jmax (b.getHeight(), 0);
    // Each row is 24% of the height and the list four rows tall; with H = 100 rows are 24, the
    // list 96, placed 2 pixels down and inset 1 pixel on each side.
    const int rowH = (int) (rowFraction * H);
    const float listH = (float) numRows * (rowFraction * H);
    listBox.setRowHeight (juce::jmax (rowH, 1));
    listBox.setBounds (juce::roundToInt ((float) b.getX() + 1.0f), juce::roundToInt ((float) b.getY() + (H - listH) / 2.0f),
                       juce::jmax (b.getWidth() - 2, 0), (int) listH);
}
