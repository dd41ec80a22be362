/*
 * Implements the sample browser panel. The constructor styles and wires the buttons, the preview
 * volume knob and a file tree whose folder list is scanned on a background thread. Clicks set
 * currentFile, and updateFileInfo turns that file into up to four value texts; setValues draws
 * them as glyphs into the rectangles that resized computed. Menus open asynchronously and feed
 * handleBrowserMenu, which dispatches on id ranges. One-shot MultiTimer ids delay the saving of
 * settings, the recall of settings, the first folder opening and the recording of the shown
 * folder.
 */
#include "gui/shell/BrowserMainPanel.h"

#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <cmath>

namespace
{
// Delays in milliseconds. Restarting a timer that is still pending pushes it back, so a burst of
// changes leads to one save. Recall and opening wait a second because a panel that is still being
// constructed has no parent for editorOf to find.
constexpr int settingsMs = 10, menuSettingsMs = 100, startMs = 1000, pathMs = 100;
// Pixel caps for the layout: the header band, the info band at the bottom, the strip of preview
// controls, and each info line.
constexpr float topHeight = 67.0f, bottomHeight = 134.0f, stripMax = 33.0f, lineMax = 28.0f;
constexpr float cornerSize = 4.0f, infoFontHeight = 12.0f;
constexpr juce::uint32 buttonFace = 0xffaaaaaa, buttonText = 0xffeeeeee, buttonTextOn = 0xff505050;
const juce::String bookmarkPrefix ("bookmark");

int nearest (float v)
{
    return (int) std::nearbyint (v);
}

// Rounds each edge value on its own and clamps negative sizes to zero, so {1.5, 2.4, -0.6, 10.5}
// becomes {2, 2, 0, 10}.
juce::Rectangle<int> whole (juce::Rectangle<float> r)
{
    return { nearest (r.getX()), nearest (r.getY()), juce::jmax (0, nearest (r.getWidth())), juce::jmax (0, nearest (r.getHeight())) };
}

// Returns null while the panel is not inside the editor, and every caller checks for that.
Tromblet2AudioProcessorEditor* editorOf (juce::Component& c)
{
    return c.findParentComponentOfClass<Tromblet2AudioProcessorEditor>();
}
} // namespace

// The two long captions may narrow a little rather than lose their last letters.
const std::array<BrowserMainPanel::InfoCaption, 4> BrowserMainPanel::infoCaptions { {
    { "File Name:", 0.9f }, { "SampleRate:", 0.9f }, { "Length:", 1.0f }, { "Channel:", 1.0f } } };

// Built anew on each call. The captions in resized and the values in setValues both use it, so the
// two columns match.
juce::Font BrowserMainPanel::infoFont()
{
    return juce::Font ("Medium", 1.0f, juce::Font::plain).withPointHeight (infoFontHeight);
}

// The initialisers depend on the header's declaration order: scanThread and filter come before
// folderList, and folderList comes before listView, so each object exists before the next one is
// built from it. The third argument is unused.
BrowserMainPanel::BrowserMainPanel (juce::ValueTree bookmarks, juce::Value& path, const juce::String&)
    : filter (std::make_unique<juce::WildcardFileFilter> ("*.wav; *.aiff; *.aif; *.flac; *.ogg;", "*", "Audio file")),
      folderList (filter.get(), scanThread), listView (folderList), bookmarkTree (bookmarks)
{
    // Shares the caller's Value, so the folder that pathTimer writes reaches the owner.
    browsePath.referTo (path);
    // Without registered formats, createReaderFor finds no reader, and every file would show
    // "Can't load the audio file".
    formats.registerBasicFormats();

    juce::TextButton* buttons[] = { &autoButton, &playButton, &stopButton, &readButton, &menuButton,
                                    &upButton,   &folderButton, &refreshButton, &rootButton };
    for (auto* b : buttons)
    {
        b->setLookAndFeel (buttonLaf.get());
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonFace));
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (buttonFace));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (buttonText));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (buttonTextOn));
    }
    // While auto preview is on, the play button hides, because a left click already starts the
    // preview.
    autoButton.setClickingTogglesState (true);
    autoButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff757575));
    autoButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
    autoButton.setTooltip ("Auto preview on/off. With on, selected sample file will be previewed automatically.");
    autoButton.onClick = [this]
    {
        playButton.setVisible (! autoButton.getToggleState());
        startTimer (settingsTimer, settingsMs);
    };
    playButton.setTooltip ("Previews slected sample file");
    playButton.onClick = [this] { previewSelectedFile(); };
    stopButton.setTooltip ("Stops preview playback");
    // An empty file with false stops playback through the processor.
    stopButton.onClick = [this]
    {
        if (auto* editor = editorOf (*this))
            editor->processor.previewFile ({}, false);
    };
    menuButton.setTooltip ("Menu");
    menuButton.onClick = [this] { openBrowserMenu(); };
    upButton.setTooltip ("Goes to the parent directory");
    upButton.onClick = [this]
    {
        // Moves up only when both the current folder and its parent are directories. The path
        // timer then records whatever folder is shown.
        const auto folder = folderList.getDirectory();
        if (folder.isDirectory() && folder.getParentDirectory().isDirectory())
            showFolder (folder.getParentDirectory());
        startTimer (pathTimer, pathMs);
    };
    folderButton.setTooltip ("Changes the root directory");
    // Takes the same route as the menu's Change Root item.
    folderButton.onClick = [this] { handleBrowserMenu (idChangeRoot); };
    refreshButton.setTooltip ("Refresh");
    refreshButton.onClick = [this]
    {
        // The list rescans the folder and the tree then rebuilds its items from it.
        folderList.refresh();
        listView.refresh();
    };
    // Replaces the shared button look that the loop above gave this button.
    rootButton.setLookAndFeel (rootLaf.get());
    rootButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffc0c0c0));
    rootButton.getProperties().set ("fontsize", 0.55f);
    rootButton.setTooltip ("Changes the root folder");

    volumeKnob.setName ("Preview Vol");
    volumeKnob.setLookAndFeel (knobLaf.get());
    volumeKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    volumeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Start and end angles in radians, a sweep of about 5.03. With stopAtEnd set, dragging past
    // either end does not wrap round.
    volumeKnob.setRotaryParameters (3.7699115f, 8.796459f, true);
    volumeKnob.setRange (0.0, 1.0, 0.001);
    volumeKnob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff707070));
    volumeKnob.setColour (juce::Slider::trackColourId, juce::Colour (0xfff0f0f0));
    volumeKnob.setTooltip ("Sets the preview volume");
    // Each drag step restarts the 10 ms settings timer, so the volume is saved only after the knob
    // pauses.
    volumeKnob.onValueChange = [this] { startTimer (settingsTimer, settingsMs); };

    infoLabel.setText ("--------", juce::dontSendNotification);
    infoLabel.setJustificationType (juce::Justification::centred);
    infoLabel.setEditable (false);

    // The folder list scans on this thread, so it runs before the first showFolder, which
    // openTimer calls a second later.
    scanThread.startThread();
    listView.setOpenCloseButtonsVisible (false);
    listView.setLookAndFeel (listLaf.get());
    listView.addListener (this);
    // The description that drop targets receive with each dragged file.
    listView.setDragAndDropDescription ("samplefile");
    if (auto* view = listView.getViewport())
    {
        // Dragging in the list therefore starts a drag of the file instead of scrolling the view.
        view->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
        view->getVerticalScrollBar().setAutoHide (false);
    }
    // Light names on the dark list, dark names on the light highlight: both read at a glance.
    listLaf->setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xffc0c0c0));
    listLaf->setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colour (0xff101112));
    listLaf->setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colours::white.withAlpha (0.7f));
    listLaf->setColour (juce::TreeView::linesColourId, juce::Colours::black);
    listLaf->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffaaaaaa));

    // The frame sits behind everything, and the two glyph paths draw captions and values. None of
    // them takes mouse clicks, so the controls under them stay usable.
    framePath.setFill (colorTheme->editorBgColor.darker (0.4f));
    captionPath.setFill (juce::Colours::white.withAlpha (0.4f));
    valuePath.setFill (juce::Colours::white.withAlpha (0.9f));
    for (auto* d : { &framePath, &captionPath, &valuePath })
        d->setInterceptsMouseClicks (false, false);

    addAndMakeVisible (captionPath);
    addAndMakeVisible (valuePath);
    addAndMakeVisible (listView);
    for (auto* b : { &autoButton, &playButton, &stopButton, &readButton, &menuButton, &upButton, &folderButton, &refreshButton, &rootButton })
        addAndMakeVisible (b);
    addAndMakeVisible (volumeKnob);
    addAndMakeVisible (infoLabel);
    addAndMakeVisible (framePath);
    // Added last but sent to the back, so the rounded frames paint behind every other child.
    framePath.toBack();

    startTimer (recallTimer, startMs);
    startTimer (openTimer, startMs);
}

// The four timer ids run from 0 to 3 in sequence, so this loop cancels every pending callback
// before teardown. stopThread waits up to 2 s for the scan to end.
BrowserMainPanel::~BrowserMainPanel()
{
    for (int id = settingsTimer; id <= pathTimer; ++id)
        stopTimer (id);
    listView.removeListener (this);
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
    listView.setLookAndFeel (nullptr);
    scanThread.stopThread (2000);
}

//==============================================================================
bool BrowserMainPanel::canLoad (const juce::File& file)
{
    // Accepts a file only if it exists, a registered format reads it, its rate is positive and it
    // lasts strictly under 300 s. At 44100 Hz, 13,230,000 samples make exactly 300 s, so that file
    // is refused.
    if (! file.existsAsFile())
        return false;
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    return reader != nullptr && reader->sampleRate > 0.0 && (double) reader->lengthInSamples / reader->sampleRate < maxSampleSeconds;
}

bool BrowserMainPanel::isCurSelectedItemFile() const
{
    return getCurSelectedItem().existsAsFile();
}

juce::File BrowserMainPanel::getCurSelectedItem() const
{
    // Gives an empty File when nothing is selected, and existsAsFile is then false.
    return listView.getSelectedFile (0);
}

void BrowserMainPanel::previewSelectedFile()
{
    // Folders are ignored here. loadFlag is not consulted.
    const auto file = getCurSelectedItem();
    if (file.existsAsFile())
        if (auto* editor = editorOf (*this))
            editor->processor.previewFile (file, true);
}

juce::String BrowserMainPanel::lengthText (double seconds)
{
    // Rounded to the shown tenth first, so 59.96 s reads 1 min 0.0 sec, not 0 min 60.0 sec.
    const auto tenths = (juce::int64) std::llround (seconds * 10.0);
    // Worked example: 125.34 s gives 1253 tenths, which is 2 minutes with 53 tenths left over, so
    // the text reads "2 min 5.3 sec".
    const auto minutes = tenths / 600;
    const auto rest = (double) (tenths % 600) / 10.0;
    return juce::String (minutes) + " min " + juce::String (rest, 1) + " sec";
}

// Draws text i right-justified into valueRects[i], for at most four lines. Missing scales default
// to 1.0, and every glyph collects into one path that replaces the old one. The texts are also
// kept in values for infoValues.
void BrowserMainPanel::setValues (const juce::StringArray& texts, std::initializer_list<float> minScales)
{
    values = texts;
    juce::Path path;
    auto scale = minScales.begin();
    for (int i = 0; i < (int) valueRects.size() && i < texts.size(); ++i)
    {
        // The scale is taken before the empty test so the i-th scale stays paired with the i-th
        // text. For example, {"", "", "Too long to read"} puts the message on the third line,
        // Length.
        const auto minScale = scale != minScales.end() ? *scale++ : 1.0f;
        if (texts[i].isEmpty())
            continue;
        const auto& r = valueRects[(size_t) i];
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (infoFont(), texts[i], r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                              juce::Justification::centredRight, 1, minScale);
        glyphs.createPath (path);
    }
    valuePath.setPath (path);
}

void BrowserMainPanel::updateFileInfo()
{
    // A folder or missing file clears the values. loadFlag keeps its previous value here.
    if (! currentFile.existsAsFile())
    {
        setValues ({}, {});
        return;
    }
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (currentFile));
    if (reader == nullptr || reader->sampleRate <= 0.0)
    {
        loadFlag = false;
        setValues ({ "Can't load the audio file" }, { 0.9f });
        return;
    }
    // At 48000 Hz, 14,400,000 samples give 300 s. That is not under the limit, so loadFlag turns
    // false and the Length line reads "Too long to read".
    const auto length = (double) reader->lengthInSamples * (1.0 / reader->sampleRate);
    loadFlag = length < maxSampleSeconds;
    if (! loadFlag)
    {
        setValues ({ "", "", "Too long to read" }, {});
        return;
    }
    // Only exactly two channels read "Stereo". One channel or six channels read "Mono".
    setValues ({ currentFile.getFileNameWithoutExtension(), juce::String (reader->sampleRate) + " Hz", lengthText (length),
                 reader->numChannels == 2 ? "Stereo" : "Mono" },
               { 0.9f, 1.0f, 1.0f, 1.0f });
}

// Shows the same text as an unreadable file and also clears loadFlag. The slot-load path uses it
// when the editor reports failure.
void BrowserMainPanel::showLoadFailure()
{
    loadFlag = false;
    setValues ({ "Can't load the audio file" }, { 0.9f });
}

void BrowserMainPanel::updateSlicerSlotStates()
{
    // Each of the eight flags says whether child "unitNtree" (N from 1 to 8) of "slicertree" has a
    // non-empty E_0_fname. A missing child, or a state tree that was never set, yields an empty
    // property, so the flag is false.
    const auto slicer = stateTree.getChildWithName ("slicertree");
    for (int i = 0; i < (int) slotFlags.size(); ++i)
        slotFlags[(size_t) i] = slicer.getChildWithName ("unit" + juce::String (i + 1) + "tree")["E_0_fname"].toString().isNotEmpty();
}

void BrowserMainPanel::updateBookmarkPathList()
{
    // Lists the values of the properties in property order and ignores their names. Menu ids index
    // into this list and into the same property order.
    bookmarkPaths.clear();
    for (int i = 0; i < bookmarkTree.getNumProperties(); ++i)
        bookmarkPaths.add (bookmarkTree[bookmarkTree.getPropertyName (i)].toString());
}

//==============================================================================
// Menus

juce::PopupMenu BrowserMainPanel::getBrowserMenu()
{
    updateBookmarkPathList();
    juce::PopupMenu menu;
    // Item i gets id firstId + i, and its label is the text after the last "/", so "/a/b/Drums"
    // shows "Drums".
    const auto bookmarkItems = [this] (int firstId)
    {
        juce::PopupMenu sub;
        for (int i = 0; i < bookmarkPaths.size(); ++i)
            sub.addItem (firstId + i, bookmarkPaths[i].fromLastOccurrenceOf ("/", false, false));
        return sub;
    };
    // With no bookmarks, disabled idNone items stand in for the submenus.
    if (bookmarkPaths.isEmpty())
        menu.addItem (idNone, "Bookmark", false);
    else
        menu.addSubMenu ("My Bookmark", bookmarkItems (idJumpFirst));
    menu.addItem (idAddBookmark, "Add Bookmark");
    menu.addSeparator();
    if (bookmarkPaths.isEmpty())
        menu.addItem (idNone, "Delete Bookmark", false);
    else
        menu.addSubMenu ("Delete Bookmark", bookmarkItems (idDeleteFirst));
    menu.addSeparator();
    menu.addItem (idChangeRoot, "Change Root");
    return menu;
}

// The width is at least 60% of the panel and the item height is 3% of it. A 300×600 panel gives
// 180 px by 18 px. Result 0 means the menu was dismissed, and the SafePointer drops results that
// arrive after the panel is gone.
void BrowserMainPanel::showMenuAtMouse (juce::PopupMenu menu, juce::Component* target)
{
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth (juce::jmax (20, (int) (0.6f * (float) getWidth())))
                       .withStandardItemHeight (juce::jmax (10, (int) (0.03f * (float) getHeight())))
                       .withMaximumNumColumns (8);
    if (target != nullptr)
        options = options.withTargetComponent (target);
    else
        options = options.withMousePosition();
    juce::Component::SafePointer<BrowserMainPanel> safe (this);
    menu.showMenuAsync (options, [safe] (int result)
    {
        if (safe != nullptr && result > 0)
            safe->handleBrowserMenu (result);
    });
}

void BrowserMainPanel::openBrowserMenu()
{
    showMenuAtMouse (getBrowserMenu(), &menuButton);
}

// Dispatches on ranges of ids. Jump ids run from 1000 to 9999, and every id from 10000 up deletes
// a bookmark. Each branch ends by saving the settings after 100 ms.
void BrowserMainPanel::handleBrowserMenu (int id)
{
    if (id == idAddBookmark)
    {
        // The bookmark target is the selected item, or the shown folder when nothing is selected.
        // A file is replaced by its folder, and an empty or already bookmarked path is skipped.
        auto candidate = getCurSelectedItem();
        if (candidate == juce::File())
            candidate = folderList.getDirectory();
        if (candidate.existsAsFile())
            candidate = candidate.getParentDirectory();
        updateBookmarkPathList();
        const auto path = candidate.getFullPathName();
        if (path.isNotEmpty() && ! bookmarkPaths.contains (path))
        {
            // Never reuse a name still in use: that would replace another bookmark.
            int n = bookmarkTree.getNumProperties() + 2;
            while (bookmarkTree.hasProperty (bookmarkPrefix + juce::String (n)))
                ++n;
            bookmarkTree.setProperty (bookmarkPrefix + juce::String (n), path, nullptr);
            updateBookmarkPathList();
        }
    }
    else if (id == idChangeRoot)
    {
        const auto start = juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getParentDirectory();
        // Kept as a member so the chooser outlives launchAsync. Its callback ignores a cancel, a
        // result that is not a folder, or a panel that is already gone.
        rootChooser = std::make_unique<juce::FileChooser> ("Select Root Directory", start, juce::String());
        juce::Component::SafePointer<BrowserMainPanel> safe (this);
        rootChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                  [safe] (const juce::FileChooser& chooser)
                                  {
                                      const auto folder = chooser.getResult();
                                      if (safe == nullptr || ! folder.isDirectory())
                                          return;
                                      safe->showFolder (folder);
                                      if (auto* editor = editorOf (*safe))
                                      {
                                          editor->processor.brwsRoot = folder.getFullPathName();
                                          editor->processor.updateAndSaveSettingFile();
                                      }
                                      safe->startTimer (pathTimer, pathMs);
                                  });
    }
    else if (id >= idLoadFirst && id <= idLoadLast)
    {
        if (auto* editor = editorOf (*this))
        {
            // Writes the zero-based slot index as a float to value 0. For example, id 5 writes
            // 1.0, which is "Load into slot 2".
            editor->processor.setValueToValueTree (0, (float) (id - idLoadFirst));
            editor->startTimer (Tromblet2AudioProcessorEditor::slotSelectTimer, pathMs);
            if (! editor->sampleFileDropped())
                showLoadFailure();
        }
    }
    else if (id >= idJumpFirst && id < idDeleteFirst)
    {
        updateBookmarkPathList();
        // An index past the end yields an empty string from StringArray. An empty path is not
        // absolute, so nothing is shown.
        const auto path = bookmarkPaths[id - idJumpFirst];
        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
            showFolder (juce::File (path));
        startTimer (pathTimer, pathMs);
    }
    else if (id >= idDeleteFirst)
    {
        // Deletes by position, which matches the property order that built the menu.
        const int index = id - idDeleteFirst;
        if (index < bookmarkTree.getNumProperties())
            bookmarkTree.removeProperty (bookmarkTree.getPropertyName (index), nullptr);
        updateBookmarkPathList();
    }
    startTimer (settingsTimer, menuSettingsMs);
}

//==============================================================================
// Clicks

void BrowserMainPanel::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    // A left click always updates the info. The preview starts only for a loadable file with auto
    // preview on, and not when the click ended a drag.
    if (! e.mods.isRightButtonDown())
    {
        currentFile = file;
        updateFileInfo();
        if (loadFlag && file.existsAsFile() && autoButton.getToggleState() && ! e.mouseWasDraggedSinceMouseDown())
            previewSelectedFile();
        startTimer (pathTimer, pathMs);
        return;
    }
    // A right click switches only to a different existing file. A folder leaves currentFile as it
    // was, so whether a menu opens depends on the current loadFlag.
    if (file.existsAsFile() && file != currentFile)
    {
        currentFile = file;
        updateFileInfo();
        startTimer (pathTimer, pathMs);
    }
    if (! loadFlag)
        return;
    juce::PopupMenu menu;
    if (file.existsAsFile())
    {
        updateSlicerSlotStates();
        for (int n = 1; n <= 3; ++n)
            menu.addItem (idLoadFirst + n - 1, "Load into slot " + juce::String (n) + (slotFlags[(size_t) n - 1] ? "" : " ( empty )"));
    }
    else
        menu.addItem (idAddBookmark, "Add Bookmark");
    showMenuAtMouse (menu, nullptr);
}

void BrowserMainPanel::fileDoubleClicked (const juce::File& file)
{
    // Only folders are opened, but currentFile takes the clicked item either way.
    if (file.isDirectory())
        showFolder (file);
    currentFile = file;
    startTimer (pathTimer, pathMs);
}

void BrowserMainPanel::showFolder (const juce::File& folder)
{
    // Lists both folders and files.
    folderList.setDirectory (folder, true, true);
    // The tree's root item names the folder it was built for: rebuild it for the new one.
    listView.refresh();
}

//==============================================================================
// Settings and timers

void BrowserMainPanel::recallBrowserSettings()
{
    if (auto* editor = editorOf (*this))
    {
        // The asynchronous notification runs onValueChange, which saves the recalled volume again.
        // The auto button is set without notification, so its onClick does not run and visibility
        // is set here instead.
        volumeKnob.setValue (editor->processor.brwsVol, juce::sendNotificationAsync);
        autoButton.setToggleState (editor->processor.brwsAutoPly, juce::dontSendNotification);
        playButton.setVisible (! autoButton.getToggleState());
    }
}

void BrowserMainPanel::browserSettingsChanged()
{
    if (auto* editor = editorOf (*this))
    {
        editor->processor.brwsAutoPly = autoButton.getToggleState();
        editor->processor.brwsVol = (float) volumeKnob.getValue();
        editor->processor.updateAndSaveSettingFile();
    }
}

void BrowserMainPanel::timerCallback (int timerID)
{
    // Stopping first makes each timer fire once, like a delayed call.
    stopTimer (timerID);
    switch (timerID)
    {
        case settingsTimer: browserSettingsChanged(); break;
        case recallTimer: recallBrowserSettings(); break;
        case openTimer:
        {
            // Uses the stored path when it is absolute and exists, taking a file's folder if it is
            // a file. Otherwise it uses the home folder. Here the name shows without its extension
            // part.
            const auto path = browsePath.toString();
            auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
            if (juce::File::isAbsolutePath (path))
            {
                const juce::File stored (path);
                if (stored.isDirectory())
                    folder = stored;
                else if (stored.existsAsFile())
                    folder = stored.getParentDirectory();
            }
            showFolder (folder);
            rootButton.setButtonText (folder.getFileNameWithoutExtension());
            break;
        }
        case pathTimer:
        default:
        {
            // Covers pathTimer and any other id. It copies the shown folder into the shared
            // browsePath.
            const auto folder = folderList.getDirectory();
            browsePath = folder.getFullPathName();
            rootButton.setButtonText (folder.getFileName());
            break;
        }
    }
}

//==============================================================================
void BrowserMainPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const auto w = b.getWidth();
    // Both margins scale with the width. A 300×600 panel loses 4.8 px left and right and 9 px top
    // and bottom, which leaves 290.4×582.
    const auto inner = b.reduced (juce::jmax (0.016f * w, 1.0f), juce::jmax (0.03f * w, 1.0f));
    const auto ix = inner.getX(), iy = inner.getY(), iw = inner.getWidth(), ih = inner.getHeight();

    auto rest = inner;
    // With that inner area, the header is 67 px and the info band is 134 px. The 381 px middle
    // loses the 33 px strip, so the list frame is 348 px high. Then 6.6 px comes off the header,
    // giving T = 60.4.
    auto top = rest.removeFromTop (juce::jmin (topHeight, ih));
    auto bottom = rest.removeFromBottom (juce::jmin (bottomHeight, rest.getHeight()));
    auto middle = rest;
    const auto S = juce::jmin (stripMax, middle.getHeight());
    const auto strip = middle.removeFromBottom (S);
    const auto listFrame = middle;
    top.removeFromBottom (juce::jmin (0.2f * S, top.getHeight()));
    const auto T = top.getHeight();

    auto info = bottom.withTrimmedTop (juce::jmin (0.25f * S, bottom.getHeight()));
    info = info.withTrimmedBottom (0.04f * info.getHeight());
    // The root strip is the lower 53% of the header minus a fifth of its own height. The header
    // buttons fill the top 47% (Hn).
    auto rootStrip = top.withTrimmedTop (T - 0.53f * T);
    rootStrip = rootStrip.withTrimmedTop (0.2f * rootStrip.getHeight());
    const auto Hn = 0.47f * T;

    juce::Path frames;
    for (const auto& r : { listFrame, info, rootStrip })
        frames.addRoundedRectangle (r, cornerSize);
    framePath.setPath (frames);

    listView.setBounds (whole (listFrame.reduced (juce::jmax (0.015f * iw, 1.0f))));
    rootButton.setBounds (whole (rootStrip.reduced (0.03f * iw, 1.0f)));

    auto x = ix + juce::jmax (1.0f, 0.03f * iw);
    for (auto* button : { &menuButton, &upButton, &folderButton, &refreshButton })
    {
        // Each button is 0.9·Hn wide, clamped so none passes the inner right edge. Buttons that
        // find no room get width 0.
        const auto bw = juce::jmax (0.0f, juce::jmin (0.9f * Hn, inner.getRight() - x));
        button->setBounds (whole ({ x, iy, bw, Hn }));
        x += bw + 0.2f * Hn;
    }

    // Four squares of R = 0.75·S with gaps of R/3 make a row 5R wide, centred. With S = 33 that is
    // 123.75 px. The hidden play button keeps its place.
    const auto R = 0.75f * S, gap = 0.3333f * R;
    const auto rowWidth = 4.0f * R + 3.0f * gap;
    const auto rowArea = inner.reduced (0.02f * iw, 0.0f);
    auto px = rowArea.getX() + (rowArea.getWidth() - rowWidth) * 0.5f;
    const auto py = strip.getY() + 0.25f * S;
    for (juce::Component* c : { (juce::Component*) &autoButton, (juce::Component*) &playButton, (juce::Component*) &stopButton,
                                (juce::Component*) &volumeKnob })
    {
        c->setBounds (whole ({ px, py, R, R }));
        px += R + gap;
    }

    juce::Path captionGlyphs;
    auto lineY = info.getY() + 4.0f;
    const auto lineW = info.getWidth() - 12.0f;
    auto free = info.getHeight() - 8.0f;
    for (int i = 0; i < 4; ++i)
    {
        const auto lh = juce::jmax (0.0f, juce::jmin (lineMax, free));
        const auto cw = (i == 1 ? 0.35f : 0.3f) * lineW;
        const juce::Rectangle<float> caption (info.getX() + 6.0f, lineY, cw, lh);
        captionRects[(size_t) i] = caption;
        valueRects[(size_t) i] = { caption.getRight(), lineY, lineW - cw, lh };
        const auto& line = infoCaptions[(size_t) i];
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (infoFont(), line.text, caption.getX(), caption.getY(), caption.getWidth(), caption.getHeight(),
                              juce::Justification::centredLeft, 1, line.minHorizontalScale);
        glyphs.createPath (captionGlyphs);
        lineY += lh;
        free -= lh;
    }
    captionPath.setPath (captionGlyphs);
    // The value rectangles have just moved, so the values are drawn again into them.
    updateFileInfo();
    juce::ignoreUnused (ih);
}
