/*
 * Drives the step-mode surface with three classes. Numbered step LEDs light on the playing step
 * and fade afterwards. A LED panel polls unit A's playing step from the model. The main panel owns
 * the lanes, clock strip and master panel, lays them out top to bottom and forwards host events to
 * them. Tree and parameter bindings flow down through setValueTree and setAttachment. Lane-frame
 * actions are posted as command messages, so they run later on the message thread, not inside the
 * calling method.
 */
#include "gui/step/StepMode_MainPanel.h"

#include "gui/base/MyAudioThumbnail.h"
#include "model/MasterData.h"

namespace
{
constexpr int sideInset = 6, sliceLaneInset = 3;
constexpr int patternTop = 6, patternHeight = 22, afterPattern = 8, masterHeight = 186, masterInset = 2;
constexpr int ledHeight = 24, ledAreaMax = 928, sliceHeight = 50;
constexpr int clockGap = 4, clockHeight = 48, lockHeight = 30, frameTop = 6, frameBottom = 4;
constexpr float litAmount = 0.35f, fadeAmount = 0.12f, fadeStep = 0.1f;
constexpr int fadeHz = 40;
constexpr juce::uint32 numberColour = 0xffa0a0a0;
constexpr int cmdPatternChanged = StepMode_StepPrmLane::cmdRefresh, cmdNudgeFirst = StepMode_StepPrmLane::cmdNudgeLeft,
              cmdLaneOrder = StepMode_StepPrmLane::cmdRecallLane, cmdShowUnitTab = StepMode_StepPrmLane::cmdShowUnitTab,
              cmdFirstTab = StepMode_StepPrmLane::cmdCloseTrackEdit;
// One track-edit flag per unit in the step-mode tree; trkEditButtonClicked sets the chosen unit's
// flag to 1 and every other flag to 0.
const char* const trackEditFlags[] = { "B_H_A_w", "B_H_B_w", "B_H_C_w", "B_H_D_w", "B_H_E_w" };
} // namespace

//==============================================================================
AniStepLed::AniStepLed (int i) : index (i)
{
    baseColour = colorTheme->stepCellColor;
    led.setFill (baseColour);
    number.setFill (juce::Colour (numberColour));
    // The box and the number are drawn shapes that pass clicks through to whatever lies beneath.
    for (auto* d : { &led, &number })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
}

void AniStepLed::resized()
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    juce::Path box;
    box.addRectangle (area);
    led.setPath (box);
    juce::GlyphArrangement glyphs;
    // The label is 1-based. It is fitted into the box on a single line and may be squeezed
    // horizontally to no less than 0.8 of its natural width.
    glyphs.addFittedText (juce::Font ("Medium", 16.0f, juce::Font::bold), juce::String (index + 1), area.getX(), area.getY(),
                          area.getWidth(), area.getHeight(), juce::Justification::centred, 1, 0.8f);
    juce::Path text;
    glyphs.createPath (text);
    number.setPath (text);
}

void AniStepLed::timerCallback()
{
    // Each tick lowers the level by 0.1 and brightens the base colour by 0.12 times the level.
    // Starting from 1.0, it takes about ten ticks at 40 Hz (roughly 250 ms) to reach the plain
    // colour. The timer stops on the first tick that finds the level no longer above zero.
    if (fadeLevel <= 0.0f)
    {
        stopTimer();
        if (fadeLevel < 0.0f)
            return;
    }
    fadeLevel -= fadeStep;
    led.setFill (baseColour.brighter (fadeAmount * juce::jmax (fadeLevel, 0.0f)));
}

void AniStepLed::setTrigState (bool on)
{
    // Lighting stops any fade in progress, so a later tick cannot overwrite the lit colour.
    if (on)
    {
        stopTimer();
        led.setFill (baseColour.brighter (litAmount));
        return;
    }
    // Turning off does not darken the LED at once; it starts the fade from full level.
    fadeLevel = 1.0f;
    startTimerHz (fadeHz);
}

//==============================================================================
StepMode_LedPanel::StepMode_LedPanel (MasterData* model) : masterData (model)
{
    // The OwnedArray takes ownership of each LED it adds.
    for (int i = 0; i < numLeds; ++i)
        addAndMakeVisible (leds.add (new AniStepLed (i)));
}

StepMode_LedPanel::~StepMode_LedPanel()
{
    // Both timers are stopped in the destructor, so no poll can reach the LEDs while members are
    // being torn down.
    stopTimer (0);
    stopTimer (1);
}

void StepMode_LedPanel::resized()
{
    // Each LED gets a fixed 58-pixel column taken from the left; sixteen of them span 928 pixels,
    // the same as ledAreaMax.
    auto area = getLocalBounds();
    for (auto* led : leds)
        led->setBounds (area.removeFromLeft (ledWidth));
}

void StepMode_LedPanel::timerCallback (int timerID)
{
    // Timer 1 starts the 45 ms poll (timer 0) while the panel is showing and stops it once the
    // panel is hidden, so polling runs only while the LEDs can be seen.
    if (timerID == 1)
    {
        if (isShowing() && ! isTimerRunning (0))
            startTimer (0, pollMs);
        else if (! isShowing() && isTimerRunning (0))
            stopTimer (0);
        return;
    }
    if (masterData == nullptr)
        return;
    const auto& steps = masterData->stepModeData;
    // Written by the audio thread only; an LED changes only when the playing step does.
    if (! steps.samePatternPlaying.load (std::memory_order_relaxed))
        return;
    const int s = steps.unitPlayStep[0].load (std::memory_order_relaxed);
    if (s == previousStep)
        return;
    // The new step is lit before the old one starts fading; a negative value lights nothing, and
    // indices past 15 go to the last LED. Moving from step 2 to step 3 lights LED 3 and fades LED
    // 2.
    if (s >= 0)
        leds[juce::jmin (s, numLeds - 1)]->setTrigState (true);
    if (previousStep >= 0)
        leds[juce::jmin (previousStep, numLeds - 1)]->setTrigState (false);
    previousStep = s;
}

//==============================================================================
StepMode_MainPanel::StepMode_MainPanel (juce::AudioProcessorValueTreeState* params, juce::OwnedArray<MyAudioThumbnail>& thumbs,
                                        MasterData& model)
    : parameters (params),
      thumbnails (thumbs),
      masterData (model),
      patternPanel (&model, true),
      sliceLane (params, thumbs, model),
      onOffLane (model),
      clockStrip (params, model),
      laneFrame (0, model),
      ledPanel (&model),
      masterPanel (&model)
{
    sliceLane.setName ("slice lane");
    // The casts give the initializer list a single element type, since the members are of
    // different classes.
    for (juce::Component* c : { (juce::Component*) &patternPanel, (juce::Component*) &sliceLane, (juce::Component*) &onOffLane,
                                (juce::Component*) &ledPanel, (juce::Component*) &masterPanel, (juce::Component*) &clockStrip,
                                (juce::Component*) &laneFrame })
        addAndMakeVisible (c);
}

void StepMode_MainPanel::setValueTree (const juce::ValueTree& tree)
{
    stateTree = tree;
    laneFrame.setValueTree (tree);
    sliceLane.setValueTree (tree);
    onOffLane.setValueTree (tree);
    masterPanel.setValueTree (tree);
}

void StepMode_MainPanel::setAttachment (juce::AudioProcessorValueTreeState& hostParameters)
{
    patternPanel.setAttachment (hostParameters);
    masterPanel.setAttachment (hostParameters);
}

// The slice lane reacts at once, while the lane frame's refresh is posted and runs after this call
// returns.
void StepMode_MainPanel::snapChanged()
{
    sliceLane.snapChanged();
    laneFrame.postCommandMessage (cmdPatternChanged);
}

void StepMode_MainPanel::newSampleFileLoaded()
{
    sliceLane.newSampleFileLoaded();
}

void StepMode_MainPanel::stepModeStepNudge (int unit)
{
    sliceLane.stepModeStepNudge (unit);
}

void StepMode_MainPanel::trigStepNudgeForStepMenus (int, int direction)
{
    // The direction is added to the nudge-left command id: direction 0 posts cmdNudgeLeft, and
    // each larger direction posts the id that many steps above it.
    laneFrame.postCommandMessage (cmdNudgeFirst + direction);
}

void StepMode_MainPanel::trkEditButtonClicked (int index, bool writeTree)
{
    // Index -1 means track editing closes: the slice lane's edit button goes off and the lane
    // frame is sent its first-tab command. Any other index posts lane recall and then unit-tab
    // display, in that order.
    if (index == -1)
    {
        sliceLane.setTrkEditButtonOff();
        laneFrame.postCommandMessage (cmdFirstTab);
    }
    else
    {
        laneFrame.postCommandMessage (cmdLaneOrder);
        laneFrame.postCommandMessage (cmdShowUnitTab);
    }
    auto steps = stateTree.getChildWithName ("stepmodetree");
    // Flags are written only when writeTree is set and the step-mode child exists. Index -1 sets
    // all five flags to 0, while index 2 sets only "B_H_C_w" to 1.
    if (! writeTree || ! steps.isValid())
        return;
    for (int k = 0; k < (int) std::size (trackEditFlags); ++k)
        steps.setProperty (trackEditFlags[k], k == index ? 1 : 0, nullptr);
}

StepPanStrip* StepMode_MainPanel::mixerStripForUnit (int unit)
{
    auto* mixer = masterPanel.mixer.get();
    // A single link object is reused: each call repoints it at the requested strip. A pointer
    // returned by an earlier call therefore forwards to the most recently requested strip.
    if (mixer == nullptr || unit < 0 || unit >= mixer->strips.size())
        return nullptr;
    panStripLink.strip = mixer->strips[unit];
    return &panStripLink;
}

void StepMode_MainPanel::resized()
{
    auto area = getLocalBounds();
    auto work = area.withTrimmedLeft (sideInset).withTrimmedRight (sideInset);
    work.removeFromTop (patternTop);
    patternPanel.setBounds (work.removeFromTop (patternHeight));
    work.removeFromTop (afterPattern);
    masterPanel.setBounds (work.removeFromBottom (masterHeight).reduced (masterInset));
    // The LEDs are right-aligned and at most 928 pixels wide, the same placement as the lanes'
    // right-aligned step strips.
    ledPanel.setBounds (work.removeFromTop (ledHeight).removeFromRight (juce::jmin (work.getWidth(), ledAreaMax)));
    const auto slice = work.removeFromTop (sliceHeight);
    // The slice lane is widened by 3 pixels on each side beyond the 6-pixel side inset, so it sits
    // 3 pixels from the panel's edges.
    sliceLane.setBounds (slice.getX() - (sideInset - sliceLaneInset), slice.getY(), slice.getWidth() + 2 * (sideInset - sliceLaneInset),
                              slice.getHeight());
    // The clock strip is cut from the bottom before the lock lane and the lane frame. The lane
    // frame receives whatever height is left between them.
    work.removeFromBottom (clockGap);
    clockStrip.setBounds (work.removeFromBottom (clockHeight));
    onOffLane.setBounds (work.removeFromTop (lockHeight));
    work.removeFromTop (frameTop);
    work.removeFromBottom (frameBottom);
    laneFrame.setBounds (work);
}
