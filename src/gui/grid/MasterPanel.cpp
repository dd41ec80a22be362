/*
 * Builds the grid-mode master section: a four-button page selector beside a tab component whose
 * bar is hidden, holding the mixer, master effects, send delay and send reverb pages. A selector
 * click writes its hidden slider and calls MasterPanel::panelSelButtonClicked, which shows the
 * chosen tab. A change to the bound parameter reaches the slider or its Value and restarts a 100
 * ms timer. That timer only relights the matching button, without notification. Before the pages
 * are added, any of their sliders still at the framework's bare 0..10 range is given 0..1.
 */
#include "gui/grid/MasterPanel.h"

#include "gui/grid/SamplerKit.h"
#include "gui/laf/VxComponentProps.h"

namespace
{
// Shares of the panel's inner width and height used by MasterPanel::resized; the inset share is
// taken once from the top and once from the bottom.
constexpr float selectorGapShare = 0.006f, selectorShare = 0.045f, selectorInsetShare = 0.15f, pageGapShare = 0.2f;

bool hasBareRange (const juce::Slider& s)
{
    // Exact match with JUCE's default slider range; any slider at exactly 0..10 is treated as
    // unbound, whatever set it.
    return s.getMinimum() == 0.0 && s.getMaximum() == 10.0;
}

/** Grid-mode identifiers are no host parameters, so a knob whose attachment bound nothing keeps
    the framework's 0..10 and would show and store values no grid setting can take. */
void giveBareSlidersUnitRange (juce::Component& parent)
{
    // Depth-first over the whole subtree, so sliders nested inside sub-panels are reached too.
    for (auto* child : parent.getChildren())
    {
        if (auto* s = dynamic_cast<juce::Slider*> (child); s != nullptr && hasBareRange (*s))
            s->setRange (0.0, 1.0, 0.0);
        giveBareSlidersUnitRange (*child);
    }
}
} // namespace

//==============================================================================
MasterPanelSelButton::MasterPanelSelButton()
{
    valueSlider.setName ("ClockType");
    valueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    valueSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Four pages: the bare 0..10 would carry values no page has.
    valueSlider.setRange (0.0, (double) (numPages - 1), 1.0);
    valueSlider.addListener (this);

    for (int i = 0; i < numPages; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible (b);
        // pageSpecs order must match the pages array in MasterPanel's constructor, since both are
        // indexed by the same i.
        b.setButtonText (pageSpecs[i].text);
        b.setClickingTogglesState (true);
        b.setRadioGroupId (radioGroup);
        b.getProperties().set (VxProps::fontsize, fontSize);
        b.getProperties().set (VxProps::cornerfactor, cornerFactor);
        // The index is read back by buttonClicked through VxProps::getInt.
        b.getProperties().set (VxProps::index, i);
        b.setLookAndFeel (laf.get());
        b.setColour (juce::TextButton::buttonOnColourId, colorTheme->sel2OnBgColor);
        b.setColour (juce::TextButton::buttonColourId, colorTheme->sel2OffBgColor);
        b.setColour (juce::TextButton::textColourOnId, colorTheme->sel2OnTextColor);
        b.setColour (juce::TextButton::textColourOffId, colorTheme->sel2OffTextColor);
        b.onBaseColor = colorTheme->sel2OnBgColor;
        b.offBaseColor = colorTheme->sel2OffBgColor;
        b.onAmount = onBrighten;
        b.offAmount = offBrighten;
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
    for (int i = 0; i < numPages; ++i)
        buttons[(size_t) i].setTooltip (pageSpecs[i].tooltip);
}

MasterPanelSelButton::~MasterPanelSelButton()
{
    // The timer is stopped and both listeners removed before the attachment and slider go, so no
    // late callback reaches a half-destroyed selector.
    stopTimer (followTimer);
    valueSlider.getValueObject().removeListener (this);
    attachment.reset();
    valueSlider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void MasterPanelSelButton::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String parameterId)
{
    // The old attachment is released before the new one binds the same slider.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, valueSlider);
    valueSlider.getValueObject().addListener (this);
    // Example: a stored 5.0 shows page 3 and -1 shows page 0.
    currentPage = juce::jlimit (0, numPages - 1, (int) valueSlider.getValue());
    // No notification, so the owner is not called here; MasterPanel's delayed start-up call
    // selects the tab.
    buttons[(size_t) currentPage].setToggleState (true, juce::dontSendNotification);
}

void MasterPanelSelButton::setValue (float value)
{
    // With notification, the click action runs, which writes the slider and asks the owner to
    // switch tabs.
    buttons[(size_t) juce::jlimit (0, numPages - 1, (int) value)].setToggleState (true, juce::sendNotification);
}

void MasterPanelSelButton::buttonClicked (juce::Button* b)
{
    if (b == nullptr || ! b->getToggleState())
        return;
    const int idx = VxProps::getInt (*b, VxProps::index, 0);
    // Ignores the button being turned off, a repeat of the current page and any index outside the
    // four pages.
    if (idx == currentPage || idx < 0 || idx >= numPages)
        return;
    // currentPage is set before the slider write, so the timer that write starts finds nothing to
    // change.
    currentPage = idx;
    valueSlider.setValue ((double) idx, juce::sendNotification);
    // Outside a MasterPanel there is no owner, and only the slider changes.
    if (auto* owner = findParentComponentOfClass<MasterPanel>())
        owner->panelSelButtonClicked();
}

void MasterPanelSelButton::sliderValueChanged (juce::Slider*)
{
    // Slider and Value changes share one timer, so a burst of changes leads to a single refresh
    // 100 ms after the last one.
    startTimer (followTimer, followMs);
}

void MasterPanelSelButton::valueChanged (juce::Value&)
{
    startTimer (followTimer, followMs);
}

void MasterPanelSelButton::timerCallback (int timerID)
{
    if (timerID != followTimer)
        return;
    stopTimer (followTimer);
    // A value above the last page (a bound parameter of a wider range) shows the last page.
    const int v = juce::jmin ((int) valueSlider.getValue(), numPages - 1);
    if (v == currentPage || v < 0)
        return;
    currentPage = v;
    // No notification here, so the tab is not switched by this path.
    buttons[(size_t) v].setToggleState (true, juce::dontSendNotification);
}

void MasterPanelSelButton::resized()
{
    // Example: height 101 gives h 100, bh 17 and g 10, so y0 = 0.5 + (100 - 68 - 30) / 2 = 1.5,
    // and the buttons start at 1.5, 28.5, 55.5 and 82.5.
    const float w = juce::jmax ((float) getWidth() - 1.0f, 0.0f), h = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const float bh = buttonShare * h, g = gapShare * h;
    const float y0 = 0.5f + (h - (float) numPages * bh - (float) (numPages - 1) * g) / 2.0f;
    for (int i = 0; i < numPages; ++i)
        samplerkit::place (buttons[(size_t) i], 0.5f, y0 + (float) i * (bh + g), w, bh);
}

//==============================================================================
MasterPanel::MasterPanel (juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>&, MasterData& data)
    : mixer (state, data),
      sendDelay (state, data, *this, false),
      sendReverb (state, data, *this, false),
      masterFx (state, data, *this, false)
{
    addAndMakeVisible (selector);
    // Binds the selector to the parameter "Z_b".
    selector.setAttachments (state, "Z_b");

    tabs.setOutline (0);
    // The tabs are given a transparent colour because their bar is hidden in resized.
    const auto clear = juce::Colour (0x00000000);
    juce::Component* pages[] = { &mixer, &masterFx, &sendDelay, &sendReverb };
    for (int i = 0; i < MasterPanelSelButton::numPages; ++i)
    {
        // The pages were built in the initializer list, so their attachments have already set
        // their ranges before this check.
        giveBareSlidersUnitRange (*pages[i]);
        // false: the tabs never delete the pages, which are members of this panel.
        tabs.addTab (MasterPanelSelButton::pageSpecs[i].text,
                     clear, pages[i], false);
    }
    addAndMakeVisible (tabs);

    // The SafePointer turns the delayed call into a no-op if the panel is destroyed within
    // startUpMs; otherwise it shows the page the selector loaded.
    juce::Component::SafePointer<MasterPanel> self (this);
    juce::Timer::callAfterDelay (startUpMs, [self]
    {
        if (self != nullptr)
            self->panelSelButtonClicked();
    });
}

MasterPanel::~MasterPanel()
{
    // The pages are members: the tabs must not hold them while they go.
    tabs.clearTabs();
}

void MasterPanel::setValueTree (juce::ValueTree root)
{
    // masterFx is not given the tree here.
    for (auto* strip : mixer.strips)
        strip->setValueTree (root);
    sendDelay.setValueTree (root);
    sendReverb.setValueTree (root);
}

void MasterPanel::panelSelButtonClicked()
{
    // Clamped again so a page index outside 0..3 can never reach the tab component.
    tabs.setCurrentTabIndex (juce::jlimit (0, MasterPanelSelButton::numPages - 1, selector.getCurrentPage()), true);
}

void MasterPanel::resized()
{
    // Example: 1002 × 202 gives Wi 1000 and Hi 200, a 6, R 994, c ≈ 44.7 and d ≈ 8.9. The selector
    // is then about 44.7 × 140 at (7, 31), and the tabs start near x 60.7 and are about 939.3
    // wide.
    const float Wi = juce::jmax ((float) getWidth() - 2.0f, 0.0f), Hi = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    const float a = juce::jmin (selectorGapShare * Wi, Wi);
    const float R = Wi - a;
    const float c = juce::jmin (selectorShare * R, R);
    const float d = juce::jmin (pageGapShare * c, R - c);
    selector.setBounds (samplerkit::toPixels ({ 1.0f + a, 1.0f + selectorInsetShare * Hi, c, Hi - 2.0f * selectorInsetShare * Hi }));
    // A depth of 0 hides the tab bar, so the selector column is the only way to switch pages.
    tabs.setTabBarDepth (0);
    tabs.setBounds (samplerkit::toPixels ({ 1.0f + a + c + d, 1.0f, Wi - a - c - d, Hi }));
}
