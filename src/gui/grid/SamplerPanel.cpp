/*
 * Lays out and wires a grid track's sampler hub. A left strip holds the track name, page selector
 * and MOD button, next to a tab component with a MAIN page (buttons, pitch, filter, envelope) and
 * an FX page (order list and five effect panels). Each background is built in resized from rounded
 * section paths and outline strokes, then handed to its bg component. The page selector keeps its
 * choice in a hidden slider attached to a parameter and reports clicks to the nearest
 * SamplerPageHost; the hub passes page and MOD changes on to the nearest SamplerGridHost. Outside
 * commands arrive through handleCommandMessage, and the step-lane state is pushed to every page
 * that follows it.
 */
#include "gui/grid/SamplerPanel.h"

namespace
{
constexpr float sectionCorner = 1.0f, outlineWidth = 0.5f;

/** The three paths every sampler background takes: sections, outlines and a spare. */
struct SectionPaths
{
    juce::Path sections, outlines;

    // Every section shares the same 1 px corner radius.
    void addSection (juce::Rectangle<float> r) { sections.addRoundedRectangle (r, sectionCorner); }
    void addLine (float x, float y, float w, float h) { outlines.addRectangle (x, y, w, h); }

    void applyTo (SamplerBgPanelBase& bg)
    {
        juce::Path stroke;
        // The section borders are stroked into a path and added to the outline lines, so one fill
        // draws both; the third path passed is empty.
        juce::PathStrokeType (outlineWidth).createStrokedPath (stroke, sections);
        outlines.addPath (stroke);
        bg.setPanelPath (sections, juce::Colour (SamplerBgPanelBase::sectionColour), outlines,
                         juce::Colour (SamplerBgPanelBase::outlineColour), {}, juce::Colour (SamplerBgPanelBase::spareColour));
    }
};

juce::Rectangle<float> innerArea (const juce::Component& c)
{
    const auto b = c.getLocalBounds().toFloat();
    // A half-pixel inset puts the 0.5 px strokes on pixel centres; width and height are kept at 0
    // or more for components under 1 px.
    return { b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f) };
}

// At H = 100 the corner is 7.5; at H = 10 it is held at 1.
float cornerOf (float H) { return juce::jmax (1.0f, 0.075f * H); }

/** A section drawn from its left edge + gap to its right edge. */
juce::Rectangle<float> drawnSection (juce::Rectangle<float> s, float corner)
{
    // The trim is capped at the width: a 5 px section with corner 7.5 ends at width 0 on its right
    // edge, never negative.
    return s.withTrimmedLeft (juce::jmin (corner, s.getWidth()));
}

/** Caption strip of a drawn section: (int(left) + cut, int(y + 1), lwi - cut, int(H - 2)). */
juce::Rectangle<int> captionBounds (float drawnLeft, float ry, float lw, float H)
{
    // Worked example, lw = 16: lwi = 16 and cut = 3, so the caption starts 3 px right of the drawn
    // left edge and is 13 wide, with its height set from H - 2.
    const int lwi = (int) lw, cut = juce::jmin (lwi, (int) juce::jmax (1.0f, 0.19f * (float) lwi));
    return { (int) drawnLeft + cut, (int) (ry + 1.0f), lwi - cut, (int) (H - 2.0f) };
}
} // namespace

//==============================================================================
SamplerPanelSelButton::SamplerPanelSelButton()
{
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Two pages: a bare slider's 0..10 would take values no page has.
    hiddenSlider.setRange (0.0, 1.0, 1.0);
    // The panel also listens to the hidden slider, which stands for the page parameter.
    hiddenSlider.addListener (this);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setButtonText (pageTexts[i]);
        b.setTooltip (pageTooltips[i]);
        // The radio group keeps exactly one page button on; the index property set below is what
        // buttonClicked reads back.
        b.setRadioGroupId (radioGroup);
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::index, (int) i);
        b.getProperties().set (VxProps::fontsize, 0.75);
        b.getProperties().set (VxProps::cornerfactor, 2.0);
        // The first button joins on its bottom edge and the second on its top edge, so the pair
        // draws as one block.
        b.setConnectedEdges (i == 0 ? juce::Button::ConnectedOnBottom : juce::Button::ConnectedOnTop);
        samplerkit::setupSelectorColours (b, *colorTheme);
        b.setLookAndFeel (dirLaf);
        // b refers to an element of the member array, so the reference stays valid as long as the
        // panel.
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
}

SamplerPanelSelButton::~SamplerPanelSelButton()
{
    stopTimer (0);
    // The attachment is dropped before the listener is removed, so the parameter no longer drives
    // the slider during teardown.
    attachment.reset();
    hiddenSlider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void SamplerPanelSelButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The new attachment exists before the old one is released. Constructing it pushes the
    // parameter's value into the slider, which the next line reads.
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, hiddenSlider);
    attachment = std::move (fresh);
    curPage = juce::jlimit (0, numPages - 1, (int) hiddenSlider.getValue());
    // dontSendNotification shows the stored page without reporting it as a click.
    buttons[(size_t) curPage].setToggleState (true, juce::dontSendNotification);
}

void SamplerPanelSelButton::setValue (float value)
{
    // Sending a notification runs the button's click handling, so a real page change also reaches
    // the parameter and the host; 0.7 truncates to page 0.
    buttons[(size_t) juce::jlimit (0, numPages - 1, (int) value)].setToggleState (true, juce::sendNotification);
}

void SamplerPanelSelButton::buttonClicked (juce::Button* b)
{
    // Only the button that is now on acts; a toggle that has just gone off is ignored.
    if (b == nullptr || ! b->getToggleState())
        return;
    const int i = VxProps::getInt (*b, VxProps::index, 0);
    if (i == curPage || i < 0 || i >= numPages)
        return;
    curPage = i;
    // The slider is set with notification so that the attachment writes the new page to the
    // parameter before the host is told.
    hiddenSlider.setValue ((double) i, juce::sendNotification);
    if (auto* host = SamplerHostLink::find<SamplerPageHost> (*this))
        host->panelSelButtonClicked();
}

void SamplerPanelSelButton::selectPage (int page)
{
    const int i = juce::jlimit (0, numPages - 1, page);
    // The button changes without notification, so no click is reported; the slider still notifies,
    // so the parameter follows.
    buttons[(size_t) i].setToggleState (true, juce::dontSendNotification);
    curPage = i;
    hiddenSlider.setValue ((double) i, juce::sendNotification);
}

void SamplerPanelSelButton::timerCallback (int)
{
    // One follow per outside change: a timer left running would poll for the panel's life.
    stopTimer (0);
    // Only the upper end is clamped here; a negative value is dropped by the v >= 0 test, and a
    // value equal to curPage changes nothing.
    const int v = juce::jmin ((int) hiddenSlider.getValue(), numPages - 1);
    if (v >= 0 && v != curPage)
    {
        curPage = v;
        buttons[(size_t) v].setToggleState (true, juce::dontSendNotification);
    }
}

void SamplerPanelSelButton::resized()
{
    const auto r = innerArea (*this);
    // The two buttons are each 0.495 H tall, and top centres the 0.99 H pair: for H = 100 they
    // start 0.5 and 50 px below the inner top.
    const float H = r.getHeight(), bh = 0.495f * H, top = r.getY() + (H - 0.99f * H) / 2.0f;
    const float x = (float) getLocalBounds().getX() + 0.5f;
    for (size_t i = 0; i < buttons.size(); ++i)
        samplerkit::place (buttons[i], x, top + (float) i * bh, r.getWidth(), bh);
}

//==============================================================================
SamplerMainPrmPanel::SamplerMainPrmPanel (int track, juce::AudioProcessorValueTreeState& state,
                                          juce::OwnedArray<MyAudioThumbnail>& thumbnails, MasterData& data)
    : trackIndex (samplerkit::clampTrack (track)),
      buttonPanel (trackIndex, state, data),
      pitchPanel (trackIndex, state, thumbnails, data),
      filterPanel (trackIndex, state, data),
      envPanel (trackIndex, state, data)
{
    for (auto* c : std::initializer_list<juce::Component*> { &bg, &buttonPanel, &pitchPanel, &filterPanel, &envPanel })
        addAndMakeVisible (c);
    // bg goes to the back so the four pages draw over it.
    bg.toBack();
}

void SamplerMainPrmPanel::setValueTree (juce::ValueTree root)
{
    buttonPanel.setValueTree (root);
    pitchPanel.setValueTree (root);
    filterPanel.setValueTree (root);
    envPanel.setValueTree (root);
}

void SamplerMainPrmPanel::resized()
{
    bg.setBounds (getLocalBounds());
    auto r = innerArea (*this);
    const float x = (float) getLocalBounds().getX(), y = (float) getLocalBounds().getY();
    // Worked example for a 1001 px wide, 101 px tall panel: inner width 1000, H = 100, corner 7.5,
    // strip 32 and third 322.67. Pitch gets 322.67, amp 315.17 taken from the right, and filter
    // the 330.17 between them.
    const float H = r.getHeight(), corner = cornerOf (H), ry = r.getY();

    const auto strip = r.removeFromLeft (0.032f * r.getWidth());
    const float third = r.getWidth() / 3.0f;
    const auto pitch = r.removeFromLeft (third);
    const float pitchGap = juce::jmin (corner, pitch.getWidth());
    const auto amp = r.removeFromRight (pitch.getWidth() - pitchGap);
    const auto filter = r;

    SectionPaths paths;
    paths.addSection (strip);
    const float lw = 0.16f * H;
    std::array<juce::Rectangle<int>, 3> captionRects;
    std::array<float, 3> separators {};
    const std::array<juce::Rectangle<float>, 3> sections { pitch, filter, amp };
    for (size_t k = 0; k < sections.size(); ++k)
    {
        const auto drawn = drawnSection (sections[k], corner);
        paths.addSection (drawn);
        // The vertical separator sits lw into each drawn section; the caption fills the space left
        // of it and the page the space right of it.
        separators[k] = drawn.getX() + lw;
        paths.addLine (separators[k], ry + 1.0f, 0.5f, H - 2.0f);
        paths.addLine (separators[k] + 0.5f, y + 0.5f * H + 0.375f, drawn.getWidth() - (lw + 1.0f), 0.25f);
        captionRects[k] = captionBounds (drawn.getX(), ry, lw, H);
    }
    paths.applyTo (bg);
    bg.setLabelBounds (captionRects);

    samplerkit::place (buttonPanel, x + 1.5f, y + 1.5f, strip.getWidth() - 2.0f, H - 2.0f);
    const std::array<juce::Component*, 3> pages { &pitchPanel, &filterPanel, &envPanel };
    for (size_t k = 0; k < pages.size(); ++k)
        samplerkit::place (*pages[k], separators[k] + 1.0f, y + 1.5f, sections[k].getRight() - separators[k] - 2.0f, H - 2.0f);
}

//==============================================================================
SamplerFxPrmPanel::SamplerFxPrmPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data)
    : trackIndex (samplerkit::clampTrack (track)),
      orderPanel (trackIndex),
      tiltPanel (trackIndex, state, data),
      compPanel (trackIndex, state, data),
      lofiPanel (trackIndex, state, data),
      rmPanel (trackIndex, state, data),
      sendPanel (trackIndex, state, data)
{
    addAndMakeVisible (bg);
    // The delayed call below reads this bg's switches to enable or disable the effect pages.
    bg.setAttachment (state, trackIndex);
    for (auto* c : std::initializer_list<juce::Component*> { &orderPanel, &tiltPanel, &compPanel, &lofiPanel, &rmPanel, &sendPanel })
        addAndMakeVisible (c);
    bg.toBack();

    // The SafePointer turns the delayed call into a no-op when the panel is deleted before it
    // fires; when it does fire, every switch's current state is applied to its page.
    juce::Component::SafePointer<SamplerFxPrmPanel> self (this);
    juce::Timer::callAfterDelay (startUpMs, [self]
    {
        if (self != nullptr)
            for (int k = 0; k < SamplerBgPanel3::numSwitches; ++k)
                self->fxOnOffStateChanged (k);
    });
}

void SamplerFxPrmPanel::setValueTree (juce::ValueTree root)
{
    orderPanel.setValueTree (root);
    lofiPanel.setValueTree (root);
    rmPanel.setValueTree (root);
    sendPanel.setValueTree (root);
}

// Only switches 0..3 have an effect page; any other index gives nullptr, so fxOnOffStateChanged
// returns before it would index bg.switches.
juce::Component* SamplerFxPrmPanel::effectPage (int index)
{
    switch (index)
    {
        case 0: return &tiltPanel;
        case 1: return &compPanel;
        case 2: return &lofiPanel;
        case 3: return &rmPanel;
        default: return nullptr;
    }
}

void SamplerFxPrmPanel::fxOnOffStateChanged (int index)
{
    if (auto* page = effectPage (index))
        page->setEnabled (bg.switches[(size_t) index].getToggleState());
}

void SamplerFxPrmPanel::resized()
{
    bg.setBounds (getLocalBounds());
    auto r = innerArea (*this);
    const float x = (float) getLocalBounds().getX(), y = (float) getLocalBounds().getY();
    const float H = r.getHeight(), corner = cornerOf (H), ry = r.getY();

    const auto strip = r.removeFromLeft (0.06f * r.getWidth());
    // The four shares add up to 8.9 m, so the send section keeps the last 11%. For an inner width
    // of 1000: strip 60, then sections of 206.8, 216.2, 244.4, 169.2 and 103.4.
    const float m = 0.1f * r.getWidth();
    constexpr float shares[] = { 2.2f, 2.3f, 2.6f, 1.8f };
    std::array<juce::Rectangle<float>, 5> sections;
    for (size_t k = 0; k < 4; ++k)
        sections[k] = r.removeFromLeft (shares[k] * m);
    sections[4] = r;

    SectionPaths paths;
    const float lw = 0.16f * H;
    std::array<juce::Rectangle<int>, 6> captionRects {};
    std::array<float, 5> separators {};
    for (size_t k = 0; k < sections.size(); ++k)
    {
        const auto drawn = drawnSection (sections[k], corner);
        paths.addSection (drawn);
        separators[k] = drawn.getX() + lw;
        paths.addLine (separators[k], ry + 1.0f, 0.5f, H - 2.0f);
        // The send section gets no horizontal line, and the compressor's line sits at 0.68 H
        // rather than at mid height.
        if (k != 4)
            paths.addLine (separators[k] + 0.5f, k == 1 ? 0.68f * H : y + 0.5f * H + 0.25f, drawn.getWidth() - (lw + 1.0f), 0.5f);
        captionRects[k] = captionBounds (drawn.getX(), ry, lw, H);
    }
    paths.applyTo (bg);
    bg.setLabelBounds (captionRects);

    samplerkit::place (orderPanel, x + 1.5f, y + 1.5f, strip.getWidth() - 2.0f, H - 2.0f);
    const std::array<juce::Component*, 5> pages { &tiltPanel, &compPanel, &lofiPanel, &rmPanel, &sendPanel };
    for (size_t k = 0; k < pages.size(); ++k)
        samplerkit::place (*pages[k], separators[k] + 1.0f, y + 1.5f, sections[k].getRight() - separators[k] - 2.0f, H - 2.0f);
}

//==============================================================================
SamplerPanel::SamplerPanel (int track, juce::AudioProcessorValueTreeState& state, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                            MasterData& data)
    : trackIndex (samplerkit::clampTrack (track)),
      mainPage (trackIndex, state, thumbnails, data),
      fxPage (trackIndex, state, data)
{
    nameLabel.setText ({}, juce::dontSendNotification);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffa0a0a0));
    nameLabel.getProperties().set (VxProps::fontsize, 0.58);
    nameLabel.getProperties().set (VxProps::fontface, "Medium");
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setEditable (false, false, false);
    nameLabel.setLookAndFeel (baseLaf);
    addAndMakeVisible (nameLabel);

    addAndMakeVisible (bg);
    addAndMakeVisible (selButton);

    tabs.setOutline (0);
    // With the tab bar at depth 0 and no outline, pages change only through showPage. The pages
    // are added unowned, so the tabs never delete these members.
    tabs.setTabBarDepth (0);
    tabs.addTab ("MAIN", colorTheme->bgColor, &mainPage, false);
    tabs.addTab ("FX", colorTheme->bgColor, &fxPage, false);
    addAndMakeVisible (tabs);

    addAndMakeVisible (modButton);
    modButton.setButtonText ("MOD");
    modButton.setClickingTogglesState (true);
    modButton.getProperties().set (VxProps::fontsize, 0.68);
    modButton.getProperties().set (VxProps::cornerfactor, 2.0);
    modButton.getProperties().set (VxProps::fontface, "Medium");
    samplerkit::setupSelectorColours (modButton, *colorTheme);
    modButton.setLookAndFeel (flatLaf);
    modButton.onClick = [this] { modButtonClicked(); };
    // The attachment takes the parameter's current state as the button's starting toggle; the
    // startup call below then reports it to the hub.
    modAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "Z_c", modButton);

    selButton.setAttachment (state, samplerkit::head (trackIndex, "w"));
    bg.toBack();

    // After the delay the hub hears the current page and MOD state, and the pages get the
    // step-lane state. self is checked again after the hub call, because that call can run code
    // that deletes this panel.
    juce::Component::SafePointer<SamplerPanel> self (this);
    juce::Timer::callAfterDelay (startUpMs, [self]
    {
        if (self == nullptr)
            return;
        self->panelSelButtonClicked();
        if (auto* hub = SamplerHostLink::find<SamplerGridHost> (*self))
            hub->modPanelButtonClicked (self->modButton.getToggleState(), self->trackIndex, 0);
        if (self != nullptr)
            self->stepPrmStateChanged();
    });
}

SamplerPanel::~SamplerPanel()
{
    modAttachment.reset();
    modButton.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
    // clearTabs makes the tab component let go of mainPage and fxPage before those members are
    // destroyed.
    tabs.clearTabs();
}

void SamplerPanel::setValueTree (juce::ValueTree root)
{
    fxPage.setValueTree (root);
    mainPage.setValueTree (root);
    const auto trk = samplerkit::trackTree (root, trackIndex);
    // The name label changes only when the track tree exists; a tree without a trkname shows
    // defaultTrackName().
    if (trk.isValid())
        nameLabel.setText (trk.getProperty (VxProps::trkname, defaultTrackName()).toString(), juce::dontSendNotification);
}

void SamplerPanel::showPage (int page, bool report)
{
    const int p = juce::jlimit (0, SamplerPanelSelButton::numPages - 1, page);
    // No change message goes out; a report reaches the hub only when report is true.
    tabs.setCurrentTabIndex (p, false);
    // Commands from the hub call this with report false, so showing a page they asked for does not
    // echo back to the hub.
    if (! report)
        return;
    if (auto* hub = SamplerHostLink::find<SamplerGridHost> (*this))
        hub->trkPanelChanged (trackIndex, p);
}

// curPage has already been set by the selector's click handling, so the page shown matches the
// button that is on.
void SamplerPanel::panelSelButtonClicked() { showPage (selButton.curPage, true); }

void SamplerPanel::modButtonClicked()
{
    if (auto* hub = SamplerHostLink::find<SamplerGridHost> (*this))
        hub->modPanelButtonClicked (modButton.getToggleState(), trackIndex, 0);
}

void SamplerPanel::stepPrmStateChanged()
{
    mainPage.buttonPanel.stepPrmStateChanged();
    mainPage.pitchPanel.stepPrmStateChanged();
    mainPage.envPanel.stepPrmStateChanged();
    mainPage.filterPanel.stepPrmStateChanged();
    fxPage.sendPanel.stepPrmStateChanged();
}

void SamplerPanel::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case cmdTrackName:
            // The track name comes from this component's own properties, which the sender is
            // expected to set before it posts the command.
            nameLabel.setText (getProperties().getWithDefault (VxProps::trkname, defaultTrackName()).toString(), juce::dontSendNotification);
            break;
        case cmdModOpened:
            modButton.setToggleState (true, juce::dontSendNotification);
            break;
        case cmdStepPrmState:
            stepPrmStateChanged();
            break;
        case cmdShowPage:
        case cmdShowPage + 1:
            // The selector moves without reporting a click, and showPage runs with report false,
            // so the command is not sent back to the hub.
            selButton.selectPage (commandId - cmdShowPage);
            showPage (commandId - cmdShowPage, false);
            break;
        default:
            break;
    }
}

void SamplerPanel::resized()
{
    bg.setBounds (getLocalBounds());
    auto r = innerArea (*this);
    // Worked example for an inner area of 1000 by 100: strip 55, corner 7.5, gap 7.5, and tabs
    // 937.5 wide. The strip reduced by 4.4 and 3 px is 46.2 by 94, giving the name 22.56, the MOD
    // area 26.43, a 1.80 gap, and the selector the remaining 43.21 before its own margins.
    const float H = r.getHeight(), corner = cornerOf (H);

    const auto strip = r.removeFromLeft (0.055f * r.getWidth());
    SectionPaths paths;
    paths.addSection (strip);
    paths.applyTo (bg);

    // The gap is capped at 5% of the remaining width, so a narrow panel never loses more than that
    // to the corner.
    const float gap = juce::jmin (corner, 0.05f * r.getWidth());
    tabs.setBounds (samplerkit::toPixels (r.withTrimmedLeft (gap)));

    auto inner = strip.reduced (juce::jmax (1.0f, 0.08f * strip.getWidth()), juce::jmax (1.0f, 0.03f * H));
    nameLabel.setBounds (samplerkit::toPixels (inner.removeFromTop (0.24f * inner.getHeight())));
    const auto mod = inner.removeFromBottom (0.37f * inner.getHeight());
    modButton.setBounds (samplerkit::toPixels (mod.reduced (1.0f, 0.15f * mod.getHeight())));
    inner.removeFromBottom (0.04f * inner.getHeight());
    selButton.setBounds (samplerkit::toPixels (inner.reduced (0.05f * inner.getWidth(), 0.09f * inner.getHeight())));
}
