/*
 * Lays out the master section's pattern row, left to right: a title, bank and pattern selectors, a
 * two-line title, the chainer power button, the increment menu, the step-count box and the chainer
 * step panel. Every control binds to a parameter whose id comes from a step-mode or grid-mode
 * name. setAttachment does all the binding, then tells the enclosing host about the current bank
 * and pattern and applies the power state. The power button's state enables or disables the
 * increment menu, the step-count box and the chainer panel.
 */
#include "gui/master/GridPatternPanel.h"

#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"
#include "gui/master/MasterHosts.h"

namespace
{
// Turns a bank index and a pattern index into one pattern index from 0 to 31.
constexpr int numPatterns = 32, patternsPerBank = 8;

// Layout: widths as shares of the working width, gaps in units, left to right.
constexpr float titleShare = 0.054f, bankShare = 0.085f, patternShare = 0.19f, title2Share = 0.07f;
// The power button's width follows the height, not the width.
constexpr float pwrShareOfHeight = 0.9f, incShare = 0.145f, stepCountShare = 0.04f;
constexpr int gapAfterTitle = 1, gapAfterBank = 1, gapAfterPattern = 8, gapAfterTitle2 = 4, gapAfterPwr = 6,
              gapAfterInc = 8, gapAfterStepCount = 8;
constexpr float titlePoints = 12.0f, title2Points = 10.0f, titleMinScale = 0.95f;

constexpr juce::uint32 pwrOn = 0xffe5e5e5, pwrOff = 0xffd0d0d0, pwrTextOff = 0xff404040, pwrHover = 0xff606060;
constexpr juce::uint32 menuOutline = 0xff4a4a4a, menuText = 0xffe0e0e0;
// Menu items get ids 1 to 4 in this order.
const char* const incrementItems[] = { "Every 16 pulses", "Every 32 pulses", "Every 64 pulses", "Every 128 pulses" };

struct Binding
{
    const char* step;
    const char* grid;
};
// Each binding names the step-mode and the grid-mode id of one parameter.
constexpr Binding bankId { "W_k", "Y_k" }, patternId { "W_l", "Y_l" }, pwrId { "W_p", "Y_p" }, incId { "W_q", "Y_q" },
    stepCountId { "W_r", "Y_r" };

void addTitle (juce::Path& path, const char* text, float points, juce::Rectangle<float> area)
{
    juce::GlyphArrangement glyphs;
    // Titles use a fixed height in points, one line, shrunk to at most 0.95 of their width.
    glyphs.addFittedText (juce::Font (VxFonts::forName ("Medium")).withHeight (points), text, area.getX(), area.getY(),
                          area.getWidth(), area.getHeight(), juce::Justification::centredLeft, 1, titleMinScale);
    glyphs.createPath (path);
}
} // namespace

GridPatternPanel::GridPatternPanel (MasterData* model, bool isStepMode)
    : stepMode (isStepMode), patternSelector (isStepMode), chainerPanel (model, isStepMode)
{
    const auto& t = *colorTheme;
    titles.setFill (juce::Colours::white.withAlpha (0.6f));
    titles.setInterceptsMouseClicks (false, false);

    pwrButton.setButtonText ("pwr");
    pwrButton.setClickingTogglesState (true);
    pwrButton.getProperties().set (VxProps::fontsize, 0.7f);
    pwrButton.getProperties().set (VxProps::cornerfactor, 4.0f);
    pwrButton.getProperties().set (VxProps::svgname, "pwr");
    pwrButton.getProperties().set (VxProps::scale, 0.99f);
    pwrButton.setLookAndFeel (flatButtonLaf.get());
    pwrButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (pwrOn));
    pwrButton.setColour (juce::TextButton::buttonColourId, juce::Colour (pwrOff));
    pwrButton.setColour (juce::TextButton::textColourOnId, juce::Colour (pwrOn));
    pwrButton.setColour (juce::TextButton::textColourOffId, juce::Colour (pwrTextOff));
    // The hover colour is the same for both states.
    pwrButton.onBaseColor = pwrButton.offBaseColor = juce::Colour (pwrHover);
    pwrButton.onAmount = pwrButton.offAmount = 0.09f;
    pwrButton.setTooltip ("Pattern chainer on/off");
    pwrButton.onClick = [this] { pwrButtonClicked(); };

    for (int k = 0; k < (int) std::size (incrementItems); ++k)
        incMenu.addItem (incrementItems[k], k + 1);
    incMenu.setTooltip ("Sets the pattern increment count");
    // Step mode uses a smaller menu font.
    incMenu.getProperties().set (VxProps::fontsize, stepMode ? 0.57f : 0.65f);
    incMenu.getProperties().set (VxProps::arrowsize, 0.09f);
    incMenu.setLookAndFeel (flatMenuLaf.get());
    const auto menuFace = t.selOffBgColor.brighter (0.05f);
    incMenu.setColour (juce::ComboBox::backgroundColourId, menuFace);
    incMenu.setColour (juce::ComboBox::outlineColourId, juce::Colour (menuOutline));
    incMenu.setColour (juce::ComboBox::textColourId, juce::Colour (menuText));
    incMenu.baseColor = menuFace;
    incMenu.amount = 0.09f;

    stepCountBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    stepCountBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    stepCountBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    stepCountBox.setColour (juce::Slider::thumbColourId, t.knobThumbColor);
    stepCountBox.setColour (juce::Slider::textBoxOutlineColourId, t.knobOutlineColor.brighter (0.1f));
    stepCountBox.getProperties().set (VxProps::fontface, "Medium");
    stepCountBox.getProperties().set (VxProps::fontsize, 0.63f);
    stepCountBox.setLookAndFeel (sizeBoxLaf.get());
    stepCountBox.setTooltip ("Sets the step size");

    // Added in this order, so later children paint above the titles.
    for (juce::Component* c : { (juce::Component*) &titles, (juce::Component*) &bankSelector, (juce::Component*) &chainerPanel,
                                (juce::Component*) &patternSelector, (juce::Component*) &pwrButton, (juce::Component*) &incMenu,
                                (juce::Component*) &stepCountBox })
        addAndMakeVisible (c);
}

GridPatternPanel::~GridPatternPanel()
{
    // Attachments go first, while the widgets they drive are unchanged.
    incAttachment.reset();
    pwrAttachment.reset();
    stepCountAttachment.reset();
    pwrButton.setLookAndFeel (nullptr);
    incMenu.setLookAndFeel (nullptr);
    stepCountBox.setLookAndFeel (nullptr);
}

void GridPatternPanel::setAttachment (juce::AudioProcessorValueTreeState& parameters)
{
    // Picks the step-mode or grid-mode name of each binding.
    const auto id = [this] (const Binding& b) { return juce::String (stepMode ? b.step : b.grid); };
    bankSelector.setAttachment (parameters, id (bankId));
    chainerPanel.setAttachment (parameters);
    patternSelector.setAttachment (parameters, id (patternId));
    pwrAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, id (pwrId), pwrButton);
    incAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, id (incId), incMenu);
    stepCountAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id (stepCountId),
                                                                                                   stepCountBox);
    // Tells the host the bank and pattern now selected by the bound selectors.
    ptrnBankChanged();
    // Applies the power state the attachment has just loaded, so enablement matches the parameter
    // from the start.
    pwrButtonClicked();
}

int GridPatternPanel::getCurActivePatternIndex() const
{
    // Pattern button 2 in bank 1 gives 2 + 8 × 1 = 10; the result is clamped to 0 to 31.
    return juce::jlimit (0, numPatterns - 1,
                         patternSelector.getCurActiveButtonIndex() + patternsPerBank * bankSelector.getCurActiveButtonIndex());
}

void GridPatternPanel::pwrButtonClicked()
{
    const bool on = pwrButton.getToggleState();
    // Power off disables every chainer control except the power button itself.
    incMenu.setEnabled (on);
    stepCountBox.setEnabled (on);
    chainerPanel.setEnabled (on);
    chainerPanel.pwrButtonChanged (on);
}

void GridPatternPanel::ptrnBankChanged()
{
    // Outside a pattern host the change goes unannounced.
    if (auto* hub = findParentComponentOfClass<VxGridPatternHost>())
        hub->gridPatternChanged();
}

void GridPatternPanel::resized()
{
    // One pixel comes off each side, clamped at zero.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (juce::jmax (getHeight(), 0) - 2, 0);
    int x = 1;
    // Each piece takes its share of the whole working width, but never more than is left.
    const auto take = [&x, this] (int wanted)
    {
        // Widths are clamped against the full component width left after x, so pieces past the
        // edge get zero width.
        const int width = juce::jlimit (0, juce::jmax (0, getWidth() - x), wanted);
        const int left = x;
        x += width;
        return juce::Range<int> (left, left + width);
    };
    // Shares are truncated: a working width of 1000 gives title 54, bank 85 and pattern 190.
    const auto share = [W] (float s) { return (int) (s * (float) W); };

    const auto title = take (share (titleShare));
    take (gapAfterTitle);
    const auto bank = take (share (bankShare));
    bankSelector.setBounds (bank.getStart(), 0, bank.getLength(), H);
    take (gapAfterBank);
    const auto pattern = take (share (patternShare));
    patternSelector.setBounds (pattern.getStart(), 0, pattern.getLength(), H);
    take (gapAfterPattern);
    const auto title2 = take (share (title2Share));
    take (gapAfterTitle2);
    // At H 20 the power button is 18 wide.
    const auto pwr = take ((int) (pwrShareOfHeight * (float) H));
    pwrButton.setBounds (pwr.getStart(), 0, pwr.getLength(), H);
    take (gapAfterPwr);
    const auto inc = take (share (incShare));
    // The menu is one pixel shorter at top and at bottom than its neighbours.
    incMenu.setBounds (inc.getStart(), 1, inc.getLength(), juce::jmax (H - 2, 0));
    take (gapAfterInc);
    const auto count = take (share (stepCountShare));
    stepCountBox.setBounds (count.getStart(), 0, count.getLength(), H);
    take (gapAfterStepCount);
    // The chainer takes all that is left: at width 1002 and height 22 the pieces end at x 639,
    // leaving it 363 pixels.
    chainerPanel.setBounds (x, 0, juce::jmax (0, getWidth() - x), H);

    juce::Path path;
    const auto h = (float) H;
    addTitle (path, "PATTERN", titlePoints, { (float) title.getStart(), 0.0f, (float) title.getLength(), h });
    // The second title stacks "PATTERN" in the upper half and "CHAINER" in the lower half.
    const auto upper = juce::jmin (0.5f * h, h);
    addTitle (path, "PATTERN", title2Points, { (float) title2.getStart(), 0.0f, (float) title2.getLength(), upper });
    addTitle (path, "CHAINER", title2Points, { (float) title2.getStart(), upper, (float) title2.getLength(), h - upper });
    // Both titles share one path, drawn in the translucent white set in the constructor.
    titles.setPath (path);
}
