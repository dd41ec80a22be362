/*
 * Tests the file browser panel both alone and inside the editor. The tests cover layout, the
 * length caption, the file information and load checks, bookmarks, legible file names in the list,
 * and loading a selected file into a slicer slot. LoneBrowser builds a BrowserMainPanel over its
 * own bookmark tree and path value under a ScopedHome, and the tests write their files into that
 * home's folder. The browser runs timers of its own after it is built. Tests that show a folder
 * first wait for those timers to stop, so the browser does not overwrite their choice, then wait
 * for the folder list to finish loading.
 */
#include "gui/shell/BrowserMainPanel.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/SampleFiles.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
juce::File writeWav (const juce::File& file, double rate, int channels, double seconds)
{
    // The frame count is rate × seconds, truncated: 2000 Hz for 90 s gives 180000 frames.
    return vxtest::writeSineWav (file, rate, channels, (int) (rate * seconds), 0.2f, 0.3f);
}

juce::MouseEvent click (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // Builds a mouse event at the origin with the given modifiers, c as both event component and
    // originator, and a click count of 1. It is a left click by default.
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false };
}

struct LoneBrowser
{
    // The home is declared first, so it is set up before the browser is built and torn down after
    // it.
    vxtest::ScopedHome home;
    juce::ValueTree bookmarks { "Bookmark" };
    juce::Value path;
    // The browser is built over the bookmark tree and path value, which are declared before it.
    BrowserMainPanel browser { bookmarks, path, {} };
};
} // namespace

TEST (Browser, LayoutAtTheDesignSize)
{
    LoneBrowser b;
    b.browser.setSize (228, 778);
    const struct
    {
        juce::Component* c;
        juce::Rectangle<int> r;
    } cases[] = {
        { &b.browser.menuButton, { 10, 7, 26, 28 } },   { &b.browser.upButton, { 41, 7, 26, 28 } },
        { &b.browser.folderButton, { 73, 7, 26, 28 } }, { &b.browser.refreshButton, { 104, 7, 26, 28 } },
        { &b.browser.rootButton, { 10, 43, 207, 24 } }, { &b.browser.listView, { 7, 77, 214, 524 } },
        { &b.browser.autoButton, { 52, 612, 25, 25 } }, { &b.browser.playButton, { 85, 612, 25, 25 } },
        { &b.browser.stopButton, { 118, 612, 25, 25 } }, { &b.browser.volumeKnob, { 151, 612, 25, 25 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.r) << c.c->getName() << " " << c.c->getBounds().toString();
    EXPECT_NEAR (b.browser.valueRects[0].getX(), 72.26f, 0.01f);
    EXPECT_NEAR (b.browser.valueRects[1].getX(), 82.69f, 0.01f);
    // Value rectangles use fractional positions, so they are compared within 0.01.
    EXPECT_NEAR (b.browser.valueRects[3].getY(), 733.41f, 0.01f);
    EXPECT_NEAR (b.browser.framePath.getDrawableBounds().getY(), 41.63f, 0.01f);
    // The read button gets no area at this size.
    EXPECT_TRUE (b.browser.readButton.getBounds().isEmpty());
}

TEST (Browser, LengthCaptionNeverReadsSixtySeconds)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = { { 90.0, "1 min 30.0 sec" }, { 60.0, "1 min 0.0 sec" }, { 59.96, "1 min 0.0 sec" },
                  { 61.5, "1 min 1.5 sec" },  { 0.04, "0 min 0.0 sec" }, { 299.9, "4 min 59.9 sec" } };
    for (const auto& c : cases)
        EXPECT_EQ (BrowserMainPanel::lengthText (c.seconds), c.text) << c.seconds;
}

TEST (Browser, FileInformationAndWhatCanLoad)
{
    LoneBrowser b;
    b.browser.setSize (228, 778);
    const auto ninety = writeWav (b.home.folder.getChildFile ("ninety.wav"), 2000.0, 2, 90.0);
    const auto tooLong = writeWav (b.home.folder.getChildFile ("long.wav"), 1000.0, 1, 300.0);
    const auto junk = b.home.folder.getChildFile ("junk.wav");
    junk.replaceWithText ("no audio here");

    // A click fills four info values: the name without extension, the rate, the length and the
    // channel layout.
    b.browser.fileClicked (ninety, click (b.browser));
    EXPECT_EQ (b.browser.infoValues(), juce::StringArray ({ "ninety", "2000 Hz", "1 min 30.0 sec", "Stereo" }));
    EXPECT_TRUE (b.browser.loadFlag);
    EXPECT_TRUE (b.browser.canLoad (ninety));

    // Five minutes of mono audio is refused as too long and clears the load flag.
    b.browser.fileClicked (tooLong, click (b.browser));
    EXPECT_EQ (b.browser.infoValues()[2], "Too long to read");
    EXPECT_FALSE (b.browser.loadFlag);
    EXPECT_FALSE (b.browser.canLoad (tooLong));

    b.browser.fileClicked (junk, click (b.browser));
    // An unreadable file replaces all four values with a single message.
    EXPECT_EQ (b.browser.infoValues(), juce::StringArray ("Can't load the audio file"));
    EXPECT_FALSE (b.browser.canLoad (junk));
    EXPECT_FALSE (b.browser.canLoad (b.home.folder));
}

TEST (Browser, BookmarksAreUniqueInPathAndName)
{
    LoneBrowser b;
    const auto one = b.home.folder.getChildFile ("one"), two = b.home.folder.getChildFile ("two");
    one.createDirectory();
    two.createDirectory();
    b.browser.showFolder (one);
    // Adding the same folder twice leaves a single bookmark property.
    b.browser.handleBrowserMenu (BrowserMainPanel::idAddBookmark);
    b.browser.handleBrowserMenu (BrowserMainPanel::idAddBookmark);
    EXPECT_EQ (b.bookmarks.getNumProperties(), 1) << "the same folder only once";
    b.browser.showFolder (two);
    b.browser.handleBrowserMenu (BrowserMainPanel::idAddBookmark);
    ASSERT_EQ (b.bookmarks.getNumProperties(), 2);

    // Delete the first, add another: the new one must not replace the remaining one.
    b.browser.handleBrowserMenu (BrowserMainPanel::idDeleteFirst);
    const auto three = b.home.folder.getChildFile ("three");
    three.createDirectory();
    b.browser.showFolder (three);
    b.browser.handleBrowserMenu (BrowserMainPanel::idAddBookmark);
    // bookmarkPaths keeps its order: the remaining bookmark first, the new one after it.
    EXPECT_EQ (b.browser.bookmarkPaths, juce::StringArray (two.getFullPathName(), three.getFullPathName()));

    // After the delete, two is the first bookmark, so jumping to the first shows it.
    b.browser.handleBrowserMenu (BrowserMainPanel::idJumpFirst);
    EXPECT_EQ (b.browser.shownFolder(), two);

    // A fresh browser has no bookmarks; the loop marks each disabled menu item with a trailing
    // "-".
    LoneBrowser empty;
    juce::StringArray items;
    const auto menu = empty.browser.getBrowserMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.add (it.getItem().text + (it.getItem().isEnabled ? "" : "-"));
    // With nothing stored, Bookmark and Delete Bookmark are disabled, while Add Bookmark and
    // Change Root stay enabled.
    EXPECT_EQ (items, juce::StringArray ({ "Bookmark-", "Add Bookmark", "Delete Bookmark-", "Change Root" }));
}

namespace
{
double luminance (juce::Colour c)
{
    // Each 8-bit sRGB channel is linearised: values up to 0.03928 are divided by 12.92, and larger
    // ones follow the 2.4 power curve.
    const auto channel = [] (juce::uint8 v)
    {
        const auto x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
    };
    // The weighted sum gives relative luminance: 1 for white and 0 for black.
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    // Contrast is the lighter luminance over the darker, with 0.05 added to both. Black on white
    // gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

/** The colours of a painted text row: its background (the commonest colour) and its text (the
    colour that stands out most from it). */
std::pair<juce::Colour, juce::Colour> rowColours (const juce::Image& image, juce::Rectangle<int> row)
{
    // Counts each ARGB value in the row; the map keeps the values in ascending order.
    std::map<juce::uint32, int> counts;
    for (int y = row.getY(); y < row.getBottom(); ++y)
        for (int x = row.getX(); x < row.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    juce::Colour background;
    int most = 0;
    // The strict greater-than keeps the first of equally common colours, so a tie goes to the
    // lowest ARGB value.
    for (auto [argb, n] : counts)
        if (n > most)
            std::tie (background, most) = std::pair { juce::Colour (argb), n };
    // Starting from the background means a one-colour row returns text equal to the background,
    // with a contrast of 1 that fails the check.
    juce::Colour text = background;
    for (auto [argb, n] : counts)
        if (contrast (juce::Colour (argb), background) > contrast (text, background))
            text = juce::Colour (argb);
    return { background, text };
}
} // namespace

TEST (Browser, FileNamesReadOnTheListAndOnTheHighlight)
{
    LoneBrowser b;
    b.browser.setSize (228, 778);
    const auto folder = b.home.folder.getChildFile ("loops");
    folder.createDirectory();
    // Writes three 0.2-second mono files at 8000 Hz, so the folder lists three rows.
    for (auto* name : { "Break 120.wav", "Kick.wav", "Snare roll.wav" })
        writeWav (folder.getChildFile (name), 8000.0, 1, 0.2);
    // The browser opens its stored folder a second after it is built: past that, it is ours.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! b.browser.isTimerRunning (BrowserMainPanel::openTimer)
                                                        && ! b.browser.isTimerRunning (BrowserMainPanel::recallTimer); }, 10000));
    b.browser.showFolder (folder);
    // The test waits both for the listing to finish and for all three rows to be in the tree,
    // since either can lag behind the other.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! b.browser.folderList.isStillLoading()
                                                        && b.browser.listView.getNumRowsInTree() == 3; }, 10000));
    const auto kick = folder.getChildFile ("Kick.wav");
    b.browser.listView.setSelectedFile (kick);
    ASSERT_EQ (b.browser.getCurSelectedItem(), kick);

    // The snapshot is at scale 1, so its pixels line up with the row rectangles in the browser's
    // own coordinates.
    const auto image = b.browser.createComponentSnapshot (b.browser.getLocalBounds(), true, 1.0f);
    for (int rowIndex = 0; rowIndex < 3; ++rowIndex)
    {
        auto* item = b.browser.listView.getItemOnRow (rowIndex);
        ASSERT_NE (item, nullptr);
        const bool selected = item->isSelected();
        EXPECT_EQ (selected, rowIndex == 1) << "Kick is the second row";
        // The row as painted, right of its icon (a square of the row's height).
        auto row = b.browser.getLocalArea (&b.browser.listView, item->getItemPosition (true));
        // Trims the icon square, 20 px on the right and a pixel at the top and bottom, so only the
        // row's interior is counted.
        row = row.withTrimmedLeft (row.getHeight()).withTrimmedRight (20).reduced (0, 1);
        ASSERT_FALSE (row.isEmpty());
        const auto [background, text] = rowColours (image, row);
        // Plain rows and the highlighted row must both reach 4.5 to 1.
        EXPECT_GE (contrast (text, background), 4.5)
            << (selected ? "selected" : "plain") << " row " << rowIndex << ": text " << text.toDisplayString (false) << " on "
            << background.toDisplayString (false);
    }
    // The picture is saved at double size, so small text can be inspected.
    EXPECT_TRUE (vxtest::savePng (image.rescaled (2 * image.getWidth(), 2 * image.getHeight()), "browser-list.png"));
}

class BrowserInEditor : public vxtest::EditorFixture
{
};

TEST_F (BrowserInEditor, TheSlotMenuKnowsTheLoadedSlotsFromTheStart)
{
    // No state was reloaded: the browser is bound from the moment the editor opens.
    auto slot2 = processor->masterTree.getChildWithName ("slicertree").getChildWithName ("unit2tree");
    slot2.setProperty ("E_0_fname", "/samples/loop.wav", nullptr);
    // The slot flags are refreshed by an explicit call. The slot from unit2tree shows up at index
    // 1.
    editor->browser.updateSlicerSlotStates();
    EXPECT_FALSE (editor->browser.slotFlags[0]);
    EXPECT_TRUE (editor->browser.slotFlags[1]) << "\"Load into slot 2\" names the slot as loaded";
}

TEST_F (BrowserInEditor, LoadIntoSlotWritesTheNameOnlyWhenTheLoadWorks)
{
    vxtest::ScopedHome home;
    auto& browser = editor->browser;
    // Attaching the panels connects the browser to the slicer, so a load can reach the editor's
    // views.
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    const auto folder = home.folder.getChildFile ("samples");
    folder.createDirectory();
    const auto good = writeWav (folder.getChildFile ("good.wav"), 8000.0, 1, 1.0);
    const auto bad = folder.getChildFile ("bad.wav");
    bad.replaceWithText ("RIFF junk");
    // The browser opens its stored folder a second after it is built: past that, it is ours.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! browser.isTimerRunning (BrowserMainPanel::openTimer)
                                                        && ! browser.isTimerRunning (BrowserMainPanel::recallTimer); }, 10000));
    browser.showFolder (folder);
    // Pumps up to 200 rounds of 10 messages, until listing has finished and both files are seen.
    for (int i = 0; i < 200 && (browser.folderList.isStillLoading() || browser.folderList.getNumFiles() < 2); ++i)
        vxtest::runMessages (10);
    vxtest::runMessages (50);

    const auto select = [&] (const juce::File& f) { browser.listView.setSelectedFile (f); };
    auto slot3 = processor->masterTree.getChildWithName ("slicertree").getChildWithName ("unit3tree");

    select (bad);
    ASSERT_EQ (browser.getCurSelectedItem(), bad);
    // idLoadFirst + 2 is the third load entry, which writes to unit3tree.
    browser.handleBrowserMenu (BrowserMainPanel::idLoadFirst + 2);
    // A failed load writes no file name and leaves the error message in the info values.
    EXPECT_EQ (slot3["E_0_fname"].toString(), "");
    EXPECT_EQ (browser.infoValues(), juce::StringArray ("Can't load the audio file"));

    select (good);
    ASSERT_EQ (browser.getCurSelectedItem(), good);
    browser.handleBrowserMenu (BrowserMainPanel::idLoadFirst + 2);
    float selected = -1.0f;
    // After the good load, the value the processor reads at index 0 is 2, the slot loaded into.
    processor->getValueFromValueTree (selected, 0);
    EXPECT_EQ (selected, 2.0f);
    EXPECT_EQ (slot3["E_0_fname"].toString(), good.getFullPathName());
    EXPECT_GT (processor->thumbnails[2]->getNumChannels(), 0);
    auto& main = *editor->mainPanel;
    // Waits until the slicer has switched to the third tab and both editor timers have stopped, so
    // every view is checked only once it has settled.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return main.slicerView.tabs.getCurrentTabIndex() == 2
                                                        && ! editor->isTimerRunning (Tromblet2AudioProcessorEditor::slotSelectTimer)
                                                        && ! editor->isTimerRunning (Tromblet2AudioProcessorEditor::sampleLoadedTimer); }, 10000));
    EXPECT_EQ (main.slicerView.tabs.getCurrentTabIndex(), 2) << "the slicer shows the slot loaded into";
    // The loaded slot's button reads "1", and the empty first slot's button reads "0".
    EXPECT_EQ (main.slotSelector.unitButtons[2].getButtonText(), "1");
    EXPECT_EQ (main.slotSelector.unitButtons[0].getButtonText(), "0");
    EXPECT_EQ (main.slicerView.getPage (2).fileName.getText(), "good.wav");

    select (folder);
    // With a folder selected, a drop onto the slicer loads nothing.
    EXPECT_FALSE (editor->sampleFileDropped()) << "a folder dragged onto the slicer loads nothing";

    browser.fileClicked (good, click (browser));
    // A file click starts pathTimer; once it stops, the processor holds the file's folder as the
    // last browse path.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! browser.isTimerRunning (BrowserMainPanel::pathTimer); }, 10000));
    EXPECT_EQ (processor->lastBrwsPath.toString(), folder.getFullPathName());
    EXPECT_EQ (browser.rootButton.getButtonText(), "samples");
    EXPECT_TRUE (vxtest::savePng (editor->createComponentSnapshot (editor->getLocalBounds()), "editor-browser.png"));
}
