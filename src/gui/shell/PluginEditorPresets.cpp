// The editor's menus and preset operations: saving, the overwrite question, loading by
// file, menu id and arrow.
#include "gui/shell/PluginEditor.h"

#include "gui/shell/VxMessageWindow.h"
#include "plugin/PluginProcessor.h"

namespace
{
constexpr int presetLoadedMs = 300;
constexpr float overwriteWidthFactor = 0.19f, overwriteHeightFactor = 0.085f;
constexpr float aboutFontFactor = 0.12f;
constexpr juce::uint32 boxFill = 0xff141414, boxOutline = 0xffaaaaaa, questionText = 0xffdddddd;
constexpr juce::uint32 aboutFrame = 0xff505050, aboutTextColour = 0xffdddddd;
constexpr int callOutFillId = 0x1000af0, callOutOutlineId = 0x1000af1;

juce::File absoluteFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

// The && chain stops at the first failure, so loadDroppedSample runs only for a selected file that
// one of the browser's formats can read.
bool Tromblet2AudioProcessorEditor::sampleFileDropped()
{
    // Only what the browser's formats read goes in; a refused file keeps the slot's name.
    const auto file = browser.getCurSelectedItem();
    return browser.isCurSelectedItemFile() && browser.canLoad (file) && loadDroppedSample (file);
}

// Maps the save call-out's button ids to savePreset: 0 saves over the current preset, 1 and 2 both
// open the dialog without samples, 3 opens it with samples, and any other id is ignored.
void Tromblet2AudioProcessorEditor::calloutBoxButtonIsClicked (int id)
{
    switch (id)
    {
        case 0: savePreset (0, false); break;
        case 1:
        case 2: savePreset (1, false); break;
        case 3: savePreset (1, true); break;
        default: break;
    }
}

// Mode 0 with a current preset path overwrites that file and returns without a dialog, ignoring
// withSamples. Mode 0 without a path takes withSamples from the tree's V_a property (any value
// above 0) and opens the dialog. Every other mode opens the dialog.
void Tromblet2AudioProcessorEditor::savePreset (int mode, bool withSamples)
{
    if (mode == 0)
    {
        if (processor.curPresetPath.isNotEmpty())
        {
            presetFiles.saveOver (absoluteFile (processor.curPresetPath));
            return;
        }
        withSamples = (int) stateTree.getProperty ("V_a", 0) > 0;
    }

    // The dialog starts in the last save folder if one is recorded, otherwise in the preset
    // folder.
    auto start = processor.lastSaveFolder.isNotEmpty() ? processor.lastSaveFolder : processor.presetFolderPath.toString();
    // The chooser is kept in a member so it outlives this call while the asynchronous dialog is
    // open; a later save replaces it.
    saveChooser = std::make_unique<juce::FileChooser> ("Save preset as...", absoluteFile (start), juce::String(), true, false, this);
    const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;
    // The callback can run after the editor has gone; the SafePointer is then null and the result
    // is dropped.
    juce::Component::SafePointer<Tromblet2AudioProcessorEditor> safe (this);
    saveChooser->launchAsync (chooserFlags, [safe, withSamples] (const juce::FileChooser& chooser)
    {
        if (safe != nullptr)
            safe->presetSaveAsChosen (chooser.getResult(), withSamples);
    });
}

void Tromblet2AudioProcessorEditor::presetSaveAsChosen (const juce::File& chosen, bool withSamples)
{
    // A cancelled dialog yields an empty File, so nothing is saved.
    if (chosen == juce::File())
        return;
    juce::File existing;
    // The path and the sample choice are stored in members because the question window answers
    // later, from its own callback.
    if (presetFiles.saveAsChosen (chosen, withSamples, existing) == VxPresetFiles::SaveResult::askOverwrite)
    {
        chosenSavePath = existing.getFullPathName();
        chosenSaveWithSamples = withSamples;
        openOverwriteWindow (existing);
    }
}

// Shows the overwrite question in a call-out that points at the menu bar's Save as button.
void Tromblet2AudioProcessorEditor::openOverwriteWindow (const juce::File& existingArchive)
{
    juce::Component::SafePointer<Tromblet2AudioProcessorEditor> safe (this);
    // The question's Overwrite saves where the dialog pointed, as the dialog asked (with or
    // without samples); its Save as new opens the dialog again.
    auto onChoice = [safe] (int choice)
    {
        if (safe == nullptr)
            return;
        // Choice 0 is Overwrite; any other choice reopens the dialog without samples, whatever
        // chosenSaveWithSamples held.
        if (choice == 0)
            safe->presetFiles.saveOver (absoluteFile (safe->chosenSavePath), safe->chosenSaveWithSamples);
        else
            safe->savePreset (1, false);
    };
    const juce::Colour face (boxFill), light (questionText);
    auto window = std::make_unique<VxOverWritePresetWndw2> (onChoice, existingArchive.getFileName(), face, light, face, light,
                                                            light, face);
    // The bar reports the button in its own units; the box points at it and shows the question
    // at the window's scale.
    juce::Component* bar = this;
    // Without the main panel, the box anchors to an empty rectangle on the editor itself.
    juce::Rectangle<int> anchor;
    if (mainPanel != nullptr)
    {
        bar = &mainPanel->menuBar;
        mainPanel->menuBar.getSaveAsButtonPos (anchor);
    }
    const auto w = VxEditorLink::editorSizeIn (*bar, *this).x;
    // Both factors scale the same width, so the window keeps its aspect: at a width of 1000 it is
    // 190 by 85.
    window->setSize ((int) (overwriteWidthFactor * w), (int) (overwriteHeightFactor * w));
    // The call-out takes ownership of the window; the returned box is recoloured after launch.
    auto& box = VxEditorLink::launchCallOut (std::move (window), *bar, anchor, *this);
    box.setColour (callOutFillId, face);
    box.setColour (callOutOutlineId, juce::Colour (boxOutline));
}

// Starts presetLoadedTimer whether or not the load succeeded, and hands the load result back to
// the caller.
bool Tromblet2AudioProcessorEditor::loadPresetWithFile (const juce::File& archive)
{
    const bool loaded = presetFiles.loadPresetWithFile (archive);
    startTimer (presetLoadedTimer, presetLoadedMs);
    return loaded;
}

// Resolves the menu id to a file within the preset folder; an empty File, or one no longer on
// disk, is skipped silently.
void Tromblet2AudioProcessorEditor::loadMyPreset (int id)
{
    juce::String path, folder = processor.presetFolderPath.toString();
    const auto file = getFileForLoadingPreset (id, path, folder);
    if (file != juce::File() && file.existsAsFile())
        loadPresetWithFile (file);
}

// Any nonzero direction is passed as true. The preset name goes along only when no preset path is
// set. Only a result from 1 to presetList.size() is acted on, and it is then handled as a menu id.
void Tromblet2AudioProcessorEditor::presetArrow (int direction)
{
    auto currentPath = processor.curPresetPath;
    auto folder = processor.presetFolderPath.toString();
    const auto presetName = currentPath.isEmpty() ? processor.getPresetName() : juce::String();
    const int choice = presetSelectArrow (direction != 0, currentPath, folder, presetName);
    if (choice >= 1 && choice <= (int) presetList.size())
        menuItemSelected (choice);
}

// A null button opens nothing; otherwise the button is returned to its normal state before the
// menu opens.
void Tromblet2AudioProcessorEditor::openPluginMenu (juce::Button* button)
{
    if (button == nullptr)
        return;
    button->setState (juce::Button::buttonNormal);
    openMyPluginMenu (getLocalBounds(), button, true, false, false, true, false, 0, this);
}

// The preset menu opens only when a preset folder is set; the button is reset and the editor
// repainted either way.
void Tromblet2AudioProcessorEditor::openPresetMenu (juce::Button* button)
{
    auto currentPath = processor.curPresetPath;
    auto folder = processor.presetFolderPath.toString();
    if (folder.isNotEmpty())
        openMyPresetMenu (getLocalBounds(), button, folder, currentPath, this);
    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
    repaint();
}

// The about window covers the editor's whole area in front of its other children; a second call
// replaces the previous window.
void Tromblet2AudioProcessorEditor::showAboutWindow()
{
    const juce::Colour black (juce::Colours::black);
    messageWindow = std::make_unique<VxMessageWindow> (aboutText(), juce::String(), aboutFontFactor, juce::Colour (aboutFrame),
                                                       juce::Colour (aboutTextColour), black, black, black, black);
    addAndMakeVisible (*messageWindow);
    messageWindow->toFront (false);
    messageWindow->setBounds (getLocalBounds());
}

void Tromblet2AudioProcessorEditor::menuItemSelected (int id)
{
    // Resize ids form one block starting at idResizeFirst, so idResizeFirst + 2 sets the size for
    // resizeScale (2).
    if (id >= idResizeFirst && id < idResizeFirst + numResizeItems)
    {
        const auto size = sizeForScale (resizeScale (id - idResizeFirst));
        setSize (size.x, size.y);
        return;
    }
    switch (id)
    {
        case idSetPresetFolder: processor.selectPresetFolderLocation(); return;
        case idOpenPresetFolder: openFolderInFileManager (absoluteFile (processor.presetFolderPath.toString())); return;
        case idResetWindowSize: resetWindowSize(); return;
        case idVisitVexlar: webButton1.triggerClick(); return;
        case idManualPage: webButton2.triggerClick(); return;
        case idBugReport: webButton3.triggerClick(); return;
        case idAbout: showAboutWindow(); return;
        case idSavePreset: savePreset (0, false); return;
        case idSavePresetAs: savePreset (1, false); return;
        case idCopyState: juce::SystemClipboard::copyTextToClipboard ({}); return;
        case idPasteState:
        {
            // Read and dropped; the depth check keeps a hostile clipboard from the parser.
            const auto text = juce::SystemClipboard::getTextFromClipboard();
            if (text.length() <= VxPresetFiles::maxStateBytes && VxPresetFiles::xmlDepthWithin (text, VxPresetFiles::maxXmlDepth))
                juce::XmlDocument::parse (text);
            return;
        }
        default: break;
    }
    // Any other non-negative id is taken as a preset entry; negative ids are dropped.
    if (id >= 0)
        loadMyPreset (id);
}
