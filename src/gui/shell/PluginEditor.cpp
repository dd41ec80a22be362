/*
 * The editor window builds a background, the sample browser and the main panel, and places them in
 * one baseWidth x baseHeight design space. A single transform, taken from the window width, scales
 * all three. Window size changes are debounced by saveSizeTimer and stored as a scale factor
 * through the processor's settings file, and the destructor stores them once more. Work that must
 * wait for the processor, such as binding panels to masterTree or refreshing after a sample or
 * preset load, runs through one-shot MultiTimer ids or command messages. Drops, menu actions and
 * slice previews are handed to the processor, with guards for empty or unusable input.
 */
#include "gui/shell/PluginEditor.h"

#include "plugin/PluginProcessor.h"

namespace
{
constexpr int sampleLoadedMs = 100, bindMs = 300, presetLoadedMs = 300, slotSelectMs = 100, commandMs = 100,
              saveSizeMs = 500;
constexpr int narrowestLayoutWidth = 300;
constexpr float widthFloor = 50.0f;
constexpr int selectedSlotParameter = 0;
const juce::String presetStateExtension (".tromblet2free");
} // namespace

float Tromblet2AudioProcessorEditor::openingScale (float storedScale)
{
    // A settings file may say anything: a window of 1e9 or NaN units can't be used.
    if (! std::isfinite (storedScale))
        return resetScale;
    // A stored 0.1 opens at 0.25, a stored 10 opens at 4, and a stored 2 stays 2.
    return juce::jlimit (minScale, maxScale, storedScale);
}

juce::Point<int> Tromblet2AudioProcessorEditor::sizeForScale (float scale)
{
    // Truncates, so a scale of 0.6 gives 768 x 468.
    return { (int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale) };
}

Tromblet2AudioProcessorEditor::Tromblet2AudioProcessorEditor (Tromblet2AudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      background (colorTheme->editorBgColor),
      browser (p.bookmarkTree, p.lastBrwsPath, p.brwsRoot),
      stateTree (p.masterTree),
      processor (p)
{
    background.setOpaque (true);
    // The background caches its drawing and lets clicks through to any children.
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, true);

    // The shared base draws every text of the editor in the embedded faces; faces resolved
    // before it was the default are forgotten.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    juce::Typeface::clearTypefaceCache();
    // Hover and press backdrops of toolbar buttons and the toolbar fill draw nothing on the shared
    // look.
    for (auto id : { juce::Toolbar::buttonMouseDownBackgroundColourId, juce::Toolbar::buttonMouseOverBackgroundColourId,
                     juce::Toolbar::backgroundColourId })
        lookAndFeel->setColour (id, juce::Colours::transparentBlack);

    mainPanel = std::make_unique<PluginMainPanel> (&p.paramState, p.thumbnails, p.masterData);
    // The menu bar's preset caption follows the processor's presetName Value.
    mainPanel->menuBar.setPresetNameValue (p.presetName);
    browser.setValueTree (p.masterTree);
    addAndMakeVisible (background);
    addAndMakeVisible (browser);
    addAndMakeVisible (*mainPanel);

    const auto size = sizeForScale (openingScale (p.scaleFactor));
    setSize (size.x, size.y);

    // FL Studio sizes its plug-in windows itself.
    const bool hostMayResize = ! juce::PluginHostType().isFruityLoops();
    setResizable (hostMayResize, true);
    const auto smallest = sizeForScale (minScale);
    // Limits run from 320 x 195 at scale 0.25 to 5120 x 3120 at scale 4, and the fixed ratio keeps
    // height tied to width.
    setResizeLimits (smallest.x, smallest.y, (int) ((float) baseWidth * maxScale), (int) ((float) baseHeight * maxScale));
    if (auto* sizeLimits = getConstrainer())
        sizeLimits->setFixedAspectRatio ((double) aspectRatio);

    background.toBack();
    // The main panel is bound to masterTree only when this timer fires and the processor's startup
    // is done.
    startTimer (bindTimer, bindMs);
}

Tromblet2AudioProcessorEditor::~Tromblet2AudioProcessorEditor()
{
    // Stops every id from sampleLoadedTimer through saveSizeTimer, which relies on the ids being
    // consecutive, so no callback runs during teardown.
    for (int id = sampleLoadedTimer; id <= saveSizeTimer; ++id)
        stopTimer (id);
    saveWindowSize();
    // Call-out boxes and menus opened over this window go with it.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            box->dismiss();
    juce::PopupMenu::dismissAllActiveMenus();
    // The default look stays: another open editor of this process may be painting with it.
}

void Tromblet2AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void Tromblet2AudioProcessorEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Windows 300 px wide or narrower keep their previous layout, but the size is still saved.
    if (w > narrowestLayoutWidth && h > 0)
    {
        // Only the width sets the scale because the aspect ratio is locked; a width of 768 gives
        // 0.6.
        const auto scale = juce::AffineTransform::scale (juce::jmax ((float) w, widthFloor) / (float) baseWidth);
        const juce::Rectangle<int> design (0, 0, baseWidth, baseHeight);
        background.setBounds (design);
        background.setTransform (scale);

        auto rest = design;
        // The browser takes the left 230 design pixels, inset by 1 on each side, and the main
        // panel gets the remaining 1050 x 780.
        const auto strip = rest.removeFromLeft (juce::jmin (browserWidth, baseWidth));
        if (mainPanel != nullptr)
        {
            mainPanel->setBounds (rest);
            mainPanel->setTransform (scale);
        }
        browser.setBounds (strip.reduced (1));
        browser.setTransform (scale);
    }
    // Each resize restarts the 500 ms timer, so a drag saves once after it pauses.
    startTimer (saveSizeTimer, saveSizeMs);
}

void Tromblet2AudioProcessorEditor::saveWindowSize()
{
    processor.setLastWidthHeight ({ getWidth(), getHeight() });
    // The stored factor is width over 1280, so 768 gives 0.6. The jmax keeps a zero width at a
    // tiny positive scale.
    processor.setScaleFactor ((float) juce::jmax (getWidth(), 1) / (float) baseWidth);
    processor.updateAndSaveSettingFile();
}

void Tromblet2AudioProcessorEditor::timerCallback (int timerID)
{
    // Every timer here is one-shot and stops before acting.
    stopTimer (timerID);
    switch (timerID)
    {
        case sampleLoadedTimer:
            if (mainPanel != nullptr)
            {
                mainPanel->newSampleFileLoaded();
                mainPanel->thumbnailChanged();
            }
            break;
        case bindTimer:
            // The panel is bound only after processor startup; the browser is bound either way.
            if (processor.startupDone.load() && mainPanel != nullptr)
                mainPanel->setValueTree (processor.masterTree);
            // The browser's slot menu names the loaded slots from the same tree.
            browser.setValueTree (processor.masterTree);
            break;
        case presetLoadedTimer:
            // Binding comes first so that the thumbnail and slice-point refreshes read the new
            // tree.
            for (auto command : { cmdAttachPanels, cmdThumbnailsChanged, cmdReloadSlicePoints })
                handleCommandMessage (command);
            break;
        case slotSelectTimer:
            if (mainPanel != nullptr)
            {
                mainPanel->slicerSelButtonChanged();
            }
            break;
        case saveSizeTimer:
            saveWindowSize();
            break;
        case commandTimer:
        default:
            break;
    }
}

void Tromblet2AudioProcessorEditor::handleCommandMessage (int commandId)
{
    // Attaching also reaches the browser, so it is handled before the mainPanel null check.
    if (commandId == cmdAttachPanels)
    {
        if (mainPanel != nullptr)
        {
            mainPanel->setValueTree (processor.masterTree);
            stateTree = processor.masterTree;
        }
        browser.setValueTree (processor.masterTree);
        return;
    }
    if (commandId == cmdStartTimer)
    {
        startTimer (commandTimer, commandMs);
        return;
    }
    if (mainPanel == nullptr)
        return;
    switch (commandId)
    {
        case cmdThumbnailsChanged: mainPanel->thumbnailChanged(); break;
        case cmdReloadSlicePoints: mainPanel->slicerView.loadAllSlicePoints(); break;
        case cmdStepPatternChanged: mainPanel->centrePanel.stepModePanel.snapChanged(); break;
        case cmdGridCopyDone: mainPanel->gridModeCopyPasteSnapDone(); break;
        case cmdNudgeDone: mainPanel->stepModeStepNudge (processor.nudgeUnit); break;
        default: break;
    }
}

void Tromblet2AudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the processor's own thumbnails trigger a refresh; other broadcasters are ignored.
    for (auto* thumbnail : processor.thumbnails)
        if (source == thumbnail)
        {
            thumbnailChanged();
            return;
        }
}

void Tromblet2AudioProcessorEditor::thumbnailChanged()
{
    if (mainPanel != nullptr)
        mainPanel->thumbnailChanged();
}

juce::AudioProcessorValueTreeState& Tromblet2AudioProcessorEditor::getParameterState()
{
    return processor.paramState;
}

void Tromblet2AudioProcessorEditor::triggerGridTrack (int track)
{
    processor.triggerGridTrack (track);
}

juce::Value Tromblet2AudioProcessorEditor::getModPolarityValue()
{
    return juce::Value (processor.modRefreshToggle);
}

bool Tromblet2AudioProcessorEditor::isModSrcBipolar (int sourceIndex, int track)
{
    return processor.getModSrcPolarity (sourceIndex, track);
}

void Tromblet2AudioProcessorEditor::patternSlotMenuAction (bool stepMode, int action, int slot)
{
    // These are the action codes the pattern slot menu sends.
    enum { copyAction = 1, pasteAction = 2, clearAction = 3 };
    auto& copySource = stepMode ? processor.stepCopySrc : processor.gridCopySrc;
    switch (action)
    {
        case copyAction:
            copySource = slot;
            break;
        case pasteAction:
            // A paste needs a copied source, a valid target and two different slots. Copying slot
            // 2 and then pasting onto slot 2 does nothing.
            if (slot < 0 || copySource < 0 || copySource == slot)
                break;
            if (stepMode)
                processor.stepCopyPasteSnapshot (copySource, slot);
            else
                processor.copyPasteSnapshot (copySource, slot);
            break;
        case clearAction:
            if (stepMode)
                processor.clearSTMPtrn (slot);
            else
                processor.clearPtrn();
            break;
        default:
            break;
    }
}

void Tromblet2AudioProcessorEditor::previewSlice (int slot, juce::Range<float> region)
{
    // An empty or reversed region, such as 0.3 to 0.3, is not previewed.
    if (region.getEnd() - region.getStart() > 0.0f)
        processor.previewSlice (slot, region);
}

void Tromblet2AudioProcessorEditor::stepModeStepNudge (int unit, int direction)
{
    processor.stepModeStepNudge (unit, direction);
}

void Tromblet2AudioProcessorEditor::clearStepSliceLane (int unit, const std::array<bool, 16>& locks)
{
    processor.clearStepSliceLane (unit, locks);
}

void Tromblet2AudioProcessorEditor::closeMessageWndw()
{
    if (messageWindow == nullptr)
        return;
    // The window is detached, hidden and disabled before being destroyed; when none is open,
    // nothing happens.
    removeChildComponent (messageWindow.get());
    messageWindow->setVisible (false);
    messageWindow->setEnabled (false);
    messageWindow->toBack();
    messageWindow.reset();
}

void Tromblet2AudioProcessorEditor::loadSampleFile (const juce::File& file, int slot)
{
    processor.loadSampleFile (file, slot, true, true);
    // The panel refreshes 100 ms after the load call returns.
    startTimer (sampleLoadedTimer, sampleLoadedMs);
}

void Tromblet2AudioProcessorEditor::resetWindowSize()
{
    const auto size = sizeForScale (resetScale);
    setSize (size.x, size.y);
}

bool Tromblet2AudioProcessorEditor::canLoadSample (const juce::File& file) const
{
    if (! file.existsAsFile())
        return false;
    std::unique_ptr<juce::AudioFormatReader> reader (processor.formatManager.createReaderFor (file));
    // The positive-rate check avoids dividing by zero. At 44100 Hz, 13,230,000 samples is exactly
    // 300 s and is refused because the limit is strict.
    return reader != nullptr && reader->sampleRate > 0.0
           && (double) reader->lengthInSamples / reader->sampleRate < maxSampleSeconds;
}

void Tromblet2AudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first file of a drop is used. A file with the preset extension, compared
    // case-sensitively and with its dot, loads as a preset; any other file must pass
    // canLoadSample.
    if (files.isEmpty())
        return;
    const juce::File file (files[0]);
    if (file.getFileExtension() == presetStateExtension)
    {
        loadPresetWithFile (file);
        return;
    }
    if (canLoadSample (file))
        loadDroppedSample (file);
}

bool Tromblet2AudioProcessorEditor::loadDroppedSample (const juce::File& file)
{
    float selected = 0.0f;
    processor.getValueFromValueTree (selected, selectedSlotParameter);
    // The selected slot parameter counts from 0, so a value of 2.0 names "unit3tree".
    const auto unitTree = "unit" + juce::String ((int) selected + 1) + "tree";
    // The name follows a load that worked: a refused file leaves the slot's name as it was.
    const bool loaded = processor.loadSampleFile (file, -1, true, true);
    if (loaded)
        stateTree.getChildWithName ("slicertree").getChildWithName (unitTree).setProperty ("E_0_fname", file.getFullPathName(), nullptr);
    // The refresh is scheduled even when the load was refused.
    startTimer (sampleLoadedTimer, sampleLoadedMs);
    return loaded;
}
