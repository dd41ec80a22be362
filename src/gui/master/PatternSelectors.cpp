#include "gui/master/PatternSelectors.h"

#include "gui/laf/VxComponentProps.h"
#include "gui/master/MasterHosts.h"

namespace
{
constexpr float buttonFontSize = 0.72f, bankWidthShare = 0.245f, patternWidthShare = 0.122f;
constexpr float onAmount = 0.2f, offAmount = 0.09f;
// Connected edges: the first button joins on its right, the last on its left, the rest both.
constexpr int joinRight = juce::Button::ConnectedOnRight, joinLeft = juce::Button::ConnectedOnLeft;

template <class Array>
std::vector<AniButton*> pointersTo (Array& a)
{
    std::vector<AniButton*> v;
    for (auto& b : a)
        v.push_back (&b);
    return v;
}
} // namespace

PatternSelectorBase::PatternSelectorBase (std::vector<AniButton*> b, float widthShare)
    : VxIndexSelector (std::move (b)), buttonWidthShare (widthShare)
{
    indexSlider.setName ("Bank");
}

void PatternSelectorBase::setUpRow (const juce::StringArray& texts, const juce::String& tooltip)
{
    const auto& t = *colorTheme;
    const int n = (int) buttons.size();
    for (int j = 0; j < n; ++j)
    {
        auto& button = *buttons[(size_t) j];
        setUpButton (button, texts[j], bankLaf,
                     { t.selOnBgColor, t.selOffBgColor, t.selOnTextColor, t.selOffTextColor, onAmount, offAmount });
        button.getProperties().set (VxProps::fontsize, buttonFontSize);
        button.setConnectedEdges (j == 0 ? joinRight : j == n - 1 ? joinLeft : joinLeft | joinRight);
        button.setTooltip (tooltip);
        button.onClick = [this, &button] { buttonClicked (&button); };
    }
}

// The buttons belong to the subclass, which lets go of their look-and-feel before they die.
PatternSelectorBase::~PatternSelectorBase() { cancelPendingUpdate(); }

void PatternSelectorBase::buttonClicked (juce::Button*)
{
    // The radio group switches the other buttons off first, each with its own click: only the
    // click that finds a button on moves the mirror.
    for (size_t j = 0; j < buttons.size(); ++j)
        if (buttons[j]->getToggleState())
        {
            indexSlider.setValue ((double) j, juce::sendNotificationAsync);
            curIndex = (int) j;
            return;
        }
}

void PatternSelectorBase::handleAsyncUpdate()
{
    // A value that names no button (a -1, an unbound mirror's stray value) leaves the row alone
    // rather than being clamped onto a bank or pattern the user never chose.
    const auto v = indexSlider.getValue();
    if (v < 0.0 || v >= (double) buttons.size())
        return;
    showIndex ((int) v);
    if (auto* hub = findParentComponentOfClass<VxGridPatternHost>())
        hub->gridPatternChanged();
}

void PatternSelectorBase::resized()
{
    const int n = (int) buttons.size();
    const int w = juce::jmax (getWidth() - 2, 0);
    const int b = (int) (buttonWidthShare * (float) w);
    int x = (int) ((float) (w - n * b) * 0.5f) + 1;
    for (auto* button : buttons)
    {
        button->setBounds (x, 0, b, getHeight());
        x += b;
    }
}

//==============================================================================
PatternBankButton::PatternBankButton() : PatternSelectorBase (pointersTo (bankButtons), bankWidthShare)
{
    setUpRow ({ "A", "B", "C", "D" }, "Selects the pattern bank (each bank contains 8 patterns )");
}

PatternBankButton::~PatternBankButton()
{
    cancelPendingUpdate();
    setButtonLookAndFeel (nullptr);
}

//==============================================================================
PatternButton::PatternButton (bool stepMode)
    : PatternSelectorBase (pointersTo (snapButtons), patternWidthShare),
      snapButtons { { { 0, stepMode }, { 1, stepMode }, { 2, stepMode }, { 3, stepMode }, { 4, stepMode },
                      { 5, stepMode }, { 6, stepMode }, { 7, stepMode } } }
{
    setUpRow ({ "1", "2", "3", "4", "5", "6", "7", "8" },
              "Parameters of the sampler units and Step FX (except fx types) will be stored in a pattern.  "
              "Right-click to open the edit menu");
}

PatternButton::~PatternButton()
{
    cancelPendingUpdate();
    setButtonLookAndFeel (nullptr);
}
