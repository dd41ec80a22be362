/*
 * Shows a column of three toggles beside a tab holder whose only page is the mixer. A toggle that
 * turns on turns the other two off and has the enclosing MasterPanel2 open its editor in a
 * call-out box pointing at an anchor beside it. The panel owns both the box and its content; a
 * close command (6000 to 6002) that reaches it is queued, and after a short timer the matching
 * toggle goes off. setAttachment builds the mixer once the parameter state is known, and
 * setValueTree passes the state tree to the mixer and to an open send editor.
 */
#include "gui/master/MasterPanel2.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/master/MasterFxPanel.h"
#include "gui/step/StepMode_MainPanel.h"

#include <cmath>

namespace
{
constexpr float toggleFontSize = 0.62f;
constexpr float selectorWidth = 80.0f, selectorTop = 0.15f, selectorHeight = 0.7f, gapFactor = 0.15f;
constexpr float anchorLeftFactor = 0.8f, bandFactor = 0.333333f;
constexpr int anchorTrim = 28;
constexpr float popupWidth = 0.85f, popupHeight = 0.91f;
constexpr int callOutFillId = 0x1000af0, callOutOutlineId = 0x1000af1;
constexpr juce::uint32 popupOutline = 0xff808080;
// Both arrays follow toggle order, the same index openPopupPanel receives: 0 master effects, 1
// delay, 2 reverb.
const char* const toggleTexts[] = { "MFX", "DELAY", "REVERB" };
const char* const toggleTips[] = { "Opens the Master FX", "Opens the Send FX1(Delay) Panel", "Opens the Send FX2(Reverb) Panel" };

int nearest (float v)
{
    return (int) std::nearbyint (v);
}

juce::Rectangle<int> whole (float x, float y, float w, float h)
{
    return { nearest (x), nearest (y), juce::jmax (0, nearest (w)), juce::jmax (0, nearest (h)) };
}
} // namespace

//==============================================================================
MasterPanelSelButton3::MasterPanelSelButton3()
{
    for (int i = 0; i < numToggles; ++i)
    {
        auto& t = toggles[(size_t) i];
        addAndMakeVisible (t);
        t.setButtonText (toggleTexts[i]);
        t.setTooltip (toggleTips[i]);
        t.setClickingTogglesState (true);
        t.getProperties().set ("fontsize", toggleFontSize);
        t.getProperties().set ("cornerfactor", 2);
        t.getProperties().set ("index", i);
        VxButtonFaces { colorTheme->sel2OnBgColor, colorTheme->sel2OffBgColor, colorTheme->sel2OnTextColor,
                        colorTheme->sel2OffTextColor, 0.2f, 0.09f }
            .applyTo (t);
        t.setLookAndFeel (laf.get());
        // The index is captured by value, so each toggle reports its own position.
        t.onClick = [this, i] { popButtonClicked (i); };
    }
}

MasterPanelSelButton3::~MasterPanelSelButton3()
{
    for (auto& t : toggles)
        t.setLookAndFeel (nullptr);
}

void MasterPanelSelButton3::popButtonClicked (int index)
{
    // A click that turned the toggle off opens nothing.
    if (! toggles[(size_t) index].getToggleState())
        return;
    for (int i = 0; i < numToggles; ++i)
        if (i != index)
            toggles[(size_t) i].setToggleState (false, juce::dontSendNotification);
    // Outside a MasterPanel2 the toggles only switch each other off.
    if (auto* master = findParentComponentOfClass<MasterPanel2>())
        master->openPopupPanel (index);
}

void MasterPanelSelButton3::resized()
{
    // Example: a height of 101 gives h 100, toggles of 20 and gaps of 10; the stack of 80 is
    // centred with y0 10.5, putting toggles at 10.5, 40.5 and 70.5, rounded to 10, 40 and 70.
    const auto w = juce::jmax ((float) getWidth() - 1.0f, 0.0f), h = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const auto b = 0.2f * h, g = 0.1f * h;
    const auto y0 = 0.5f + (h - (3.0f * b + 2.0f * g)) / 2.0f;
    for (int k = 0; k < numToggles; ++k)
        toggles[(size_t) k].setBounds (whole (0.5f, y0 + (float) k * (b + g), w, b));
}

//==============================================================================
MasterPanel2::MasterPanel2 (MasterData* model) : masterData (model)
{
    addAndMakeVisible (selector);
    pages.setOutline (0);
    addAndMakeVisible (pages);
}

MasterPanel2::~MasterPanel2()
{
    // The timer stops first, so no queued close batch is handled while the panel is torn down.
    stopTimer (0);
    closePopup();
    // The mixer tab was added without ownership and the mixer member dies before the tab holder,
    // so the tab is cleared while both still exist.
    pages.clearTabs();
}

void MasterPanel2::setAttachment (juce::AudioProcessorValueTreeState& parameters)
{
    // Without a model, or once the mixer exists, later calls do nothing, so the "MIXER" tab is
    // added at most once.
    if (masterData == nullptr || mixer != nullptr)
        return;
    mixer = std::make_unique<MixerPanel2> (parameters, *masterData);
    pages.addTab ("MIXER", juce::Colours::transparentBlack, mixer.get(), false);
    // A tree set before the mixer existed is handed over now, so setValueTree may come before or
    // after this call.
    if (stateTree.isValid())
        mixer->setValueTree (stateTree);
}

void MasterPanel2::resized()
{
    const auto b = getLocalBounds().toFloat().reduced (1.0f);
    // Example: a 400 x 100 panel gives b 398 x 98 at (1, 1); the selector is 80 wide at y 16 with
    // height 69, G is min(318, 12) = 12, and the pages start at x 93, 306 wide.
    const auto L = juce::jmin (selectorWidth, b.getWidth());
    selector.setBounds (whole (b.getX(), b.getY() + selectorTop * b.getHeight(), L, selectorHeight * b.getHeight()));
    const auto G = juce::jmin (b.getWidth() - L, gapFactor * L);
    // A tab bar depth of 0 hides the tab buttons, so the page fills the holder.
    pages.setTabBarDepth (0);
    pages.setBounds (whole (b.getX() + L + G, b.getY(), b.getWidth() - L - G, b.getHeight()));

    const int bw = selector.getWidth(), bh = selector.getHeight();
    // Each anchor is the right fifth of one third of the selector's height, trimmed by up to 28 at
    // top and bottom. Example: bw 80 and bh 300 give left 64, bands of 99, and anchors 16 wide and
    // 43 high at tops 28, 127 and 226.
    const int left = (int) (anchorLeftFactor * (float) bw);
    const int t = (int) ((float) bh * bandFactor);
    int top = 0;
    for (int k = 0; k < 3; ++k)
    {
        // The last band is cut to what remains of the height, so no anchor runs past the selector.
        const int band = juce::jmin (t, bh - top);
        anchors[(size_t) k] = juce::Rectangle<int> (left, top, bw - left, band)
                                  .withTrimmedTop (juce::jmin (anchorTrim, band))
                                  .withTrimmedBottom (juce::jmin (anchorTrim, juce::jmax (0, band - anchorTrim)));
        top += band;
    }
}

void MasterPanel2::openPopupPanel (int index)
{
    auto* host = VxEditorLink::findEditorHost (*this);
    auto* editor = host != nullptr ? &host->getEditorComponent() : nullptr;
    auto* surface = findParentComponentOfClass<StepMode_MainPanel>();
    // Without an editor host, a StepMode_MainPanel above, a model or an index in 0..2, nothing
    // opens and any open box stays.
    if (editor == nullptr || surface == nullptr || masterData == nullptr || ! juce::isPositiveAndBelow (index, 3))
        return;
    // The old box goes before the new one is built, so at most one box is open at a time.
    closePopup();
    auto& parameters = host->getParameterState();
    std::unique_ptr<juce::Component> popup;
    if (index == 0)
        popup = std::make_unique<MasterFxPanel> (parameters, *masterData, *this, true);
    else if (index == 1)
    {
        auto delay = std::make_unique<SendFxDelayPanel> (parameters, *masterData, *this, true);
        delay->setValueTree (stateTree);
        // The safe pointer lets setValueTree reach the delay editor while it is open and turns
        // null once it is deleted.
        openDelay = delay.get();
        popup = std::move (delay);
    }
    else
    {
        auto reverb = std::make_unique<SendFxReverbPanel> (parameters, *masterData, *this, true);
        reverb->setValueTree (stateTree);
        openReverb = reverb.get();
        popup = std::move (reverb);
    }
    // The editor takes 85 % of this panel's width and 91 % of its height.
    popup->setSize ((int) (popupWidth * (float) getWidth()), (int) (popupHeight * (float) getHeight()));

    // One anchor component serves every toggle; each open moves it to that toggle's band.
    addAndMakeVisible (anchor);
    anchor.setBounds (anchors[(size_t) index]);
    // The box points at the toggle in the editor's own coordinates, whatever the scale, and
    // shows the editor at that scale.
    const auto target = editor->getLocalArea (&anchor, anchor.getLocalBounds());
    VxEditorLink::drawAtEditorScale (*popup, anchor, *editor);
    popupContent = std::move (popup);
    popupBox = std::make_unique<juce::CallOutBox> (*popupContent, target, editor);
    popupBox->setColour (callOutFillId, colorTheme->sectionBgColor);
    popupBox->setColour (callOutOutlineId, juce::Colour (popupOutline));
    popupBox->setVisible (true);
    // A click outside ends the modal state; the box that ended it, if still the open one, goes.
    juce::Component::SafePointer<juce::CallOutBox> thisBox (popupBox.get());
    popupBox->enterModalState (true, juce::ModalCallbackFunction::create (
                                         [safe = juce::Component::SafePointer<MasterPanel2> (this), thisBox] (int)
                                         {
                                             if (safe != nullptr && thisBox != nullptr && safe->popupBox.get() == thisBox.getComponent())
                                                 safe->closePopup();
                                         }),
                               false);
}

void MasterPanel2::closePopup()
{
    // The box goes before its content because it holds a reference to it.
    popupBox.reset();
    popupContent.reset();
}

void MasterPanel2::setValueTree (const juce::ValueTree& tree)
{
    // Kept even when no mixer or pop-up exists, for setAttachment and for send editors opened
    // later.
    stateTree = tree;
    if (mixer != nullptr)
        mixer->setValueTree (tree);
    if (auto* delay = openDelay.getComponent())
        delay->setValueTree (tree);
    if (auto* reverb = openReverb.getComponent())
        reverb->setValueTree (tree);
}

void MasterPanel2::handleCommandMessage (int commandId)
{
    // Only the three close commands are taken; every other id is ignored.
    if (commandId < cmdMasterFxClosed || commandId > cmdReverbClosed)
        return;
    closedPopups.insert (commandId);
    // Restarting the timer on each message means the batch runs 200 ms after the last one, and the
    // set counts repeated ids once.
    startTimer (0, closeDelayMs);
}

void MasterPanel2::timerCallback (int timerID)
{
    // One-shot: the timer is stopped before anything else.
    stopTimer (timerID);
    if (timerID != 0)
        return;
    for (auto id : closedPopups)
        popupPanelClosed (id - cmdMasterFxClosed);
    closedPopups.clear();
}

void MasterPanel2::popupPanelClosed (int index)
{
    // jlimit keeps the index inside the three toggles.
    selector.toggles[(size_t) juce::jlimit (0, 2, index)].setToggleState (false, juce::dontSendNotification);
}
