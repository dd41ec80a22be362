/*
 * Tests the preset and plugin menus of VxMainMenuHandler against a temporary home folder.
 * PresetMenuTest builds a tree holding two top archives, a sub-folder x with two archives and a
 * text file, and a hidden archive. getMyPresetPopupMenu turns that tree into a menu and fills
 * presetList, and each entry's position plus one is its menu id, which presetSelectArrow and
 * getFileForLoadingPreset then take. describe flattens a menu to text, so a whole menu is compared
 * as one string. The plugin-menu tests check the fixed item ids, the resize scales against the
 * 1280 by 780 design size, and that a folder is opened by passing a program and its path as
 * separate arguments to a callback.
 */
#include "gui/shell/VxMainMenuHandler.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

namespace
{
/** The menu as text: "name:id" for items (a "*" when ticked), "name[...]" for sub-menus. */
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Sub-menus are described recursively, and separators are left out.
        if (item.subMenu != nullptr)
            parts.add (item.text + "[" + describe (*item.subMenu) + "]");
        else if (! item.isSeparator)
            parts.add (item.text + ":" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
    }
    return parts.joinIntoString (" ");
}

class PresetMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = home.folder.getChildFile ("presets");
        // notes.txt and .hidden.zip must never be listed, which leaves four archives.
        for (auto name : { "B.zip", "a.zip", "x/z.zip", "x/y.zip", "x/notes.txt", ".hidden.zip" })
            root.getChildFile (name).create();
        folder = root.getFullPathName();
    }

    juce::String topArchivesInListingOrder()
    {
        juce::StringArray names;
        // The order of B and a is read from the file system's listing, the same order the menu is
        // compared against in the first test.
        for (const auto& f : root.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.zip"))
            names.add (f.getFileNameWithoutExtension());
        return names.joinIntoString (",");
    }

    vxtest::ScopedHome home;
    juce::File root;
    juce::String folder;
    VxMainMenuHandler handler;
};
} // namespace

TEST_F (PresetMenuTest, SubFoldersComeFirstThenTheFolderArchives)
{
    juce::String current;
    const auto menu = handler.getMyPresetPopupMenu (folder, current);
    const auto order = topArchivesInListingOrder();
    const auto first = order.upToFirstOccurrenceOf (",", false, false), second = order.fromFirstOccurrenceOf (",", false, false);
    // Sub-folder x comes first with ids 1 and 2, y before z; the two top archives then take ids 3
    // and 4.
    EXPECT_EQ (describe (menu), "x[y:1 z:2] " + first + ":3 " + second + ":4");
    ASSERT_EQ (handler.presetList.size(), 4u);
    EXPECT_EQ (handler.presetList[0], root.getChildFile ("x/y.zip").getFullPathName());
    EXPECT_EQ (handler.presetList[2], root.getChildFile (first + ".zip").getFullPathName());
}

TEST_F (PresetMenuTest, OnlyTheCurrentPresetIsTicked)
{
    root.getChildFile ("x/a.zip").create();
    juce::String current = root.getChildFile ("a.zip").getFullPathName();
    const auto text = describe (handler.getMyPresetPopupMenu (folder, current));
    // a.zip exists both in x and at the top, but only the top one matches the current path, so the
    // first and last star are the same one.
    EXPECT_EQ (text.indexOf ("*"), text.lastIndexOf ("*"));
    EXPECT_TRUE (text.contains ("x[a:1 y:2 z:3]"));
    // The top a.zip is id 4 or 5, depending on where it falls next to B.
    EXPECT_TRUE (text.contains ("a:4*") || text.contains ("a:5*")) << text;
}

TEST_F (PresetMenuTest, LinkedFoldersCannotLoop)
{
    // x/loop points back at the root, and the list still holds four entries, so the tree was not
    // walked a second time.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("x/loop"), true));
    juce::String current;
    const auto text = describe (handler.getMyPresetPopupMenu (folder, current));
    EXPECT_EQ (handler.presetList.size(), 4u) << text;

    // Folders nested deeper than the cap are not listed.
    auto deep = home.folder.getChildFile ("deep");
    auto at = deep;
    // Twenty nested folders put far.zip beyond the depth cap, while near.zip at the top is still
    // found.
    for (int i = 0; i < 20; ++i)
        at = at.getChildFile ("d");
    at.getChildFile ("far.zip").create();
    deep.getChildFile ("near.zip").create();
    juce::String deepFolder = deep.getFullPathName();
    handler.getMyPresetPopupMenu (deepFolder, current);
    ASSERT_EQ (handler.presetList.size(), 1u);
    EXPECT_TRUE (handler.presetList[0].endsWith ("near.zip"));
}

TEST_F (PresetMenuTest, ArrowsWrapAroundAndFindThePresetByName)
{
    juce::String current;
    handler.getMyPresetPopupMenu (folder, current);
    const auto list = handler.presetList;
    const int n = (int) list.size();

    // Results are 1-based ids. Forward from the last entry wraps to 1, and back from the first
    // wraps to n. With an empty or missing current path, forward gives 1 and back gives n, as does
    // a name that matches nothing. The name y finds x/y.zip at id 1 and steps on to 2.
    const struct
    {
        bool next;
        juce::String current, name;
        int expected;
    } cases[] = {
        { true, list[(size_t) n - 1], {}, 1 },
        { false, list[0], {}, n },
        { true, list[0], {}, 2 },
        { false, list[2], {}, 2 },
        { true, {}, {}, 1 },
        { false, {}, "nomatch", n },
        { true, {}, "y", 2 },
        { true, root.getChildFile ("gone.zip").getFullPathName(), {}, 1 },
        { false, root.getChildFile ("gone.zip").getFullPathName(), {}, n },
    };
    for (const auto& c : cases)
    {
        auto path = c.current;
        EXPECT_EQ (handler.presetSelectArrow (c.next, path, folder, c.name), c.expected) << c.current << " " << c.name;
    }

    // A folder with no presets gives a result outside 1 to the list size.
    juce::String empty = home.folder.getChildFile ("none").getFullPathName(), none;
    const int result = handler.presetSelectArrow (true, none, empty, "x");
    EXPECT_TRUE (result < 1 || result > (int) handler.presetList.size());
}

TEST_F (PresetMenuTest, AnIdWhoseFileDisappearedGivesNoFile)
{
    juce::String current, path;
    handler.getMyPresetPopupMenu (folder, current);
    // Id 1 is presetList[0], and the path argument is set to it; once that file is gone, and for
    // the out-of-range ids 0 and 99, an empty File comes back.
    EXPECT_EQ (handler.getFileForLoadingPreset (1, path, folder), root.getChildFile ("x/y.zip"));
    EXPECT_EQ (path, root.getChildFile ("x/y.zip").getFullPathName());
    root.getChildFile ("x/y.zip").deleteFile();
    EXPECT_EQ (handler.getFileForLoadingPreset (1, path, folder), juce::File());
    EXPECT_EQ (handler.getFileForLoadingPreset (0, path, folder), juce::File());
    EXPECT_EQ (handler.getFileForLoadingPreset (99, path, folder), juce::File());

    // An empty list is rebuilt, with the top archives sorted ("B" before "a").
    handler.presetList.clear();
    juce::String out;
    // x/y.zip was deleted above, so the rebuilt list holds z alone at id 1, and the top archives
    // take ids 2 and 3.
    EXPECT_EQ (handler.getFileForLoadingPreset (2, out, folder), root.getChildFile ("B.zip"));
    EXPECT_EQ (handler.getFileForLoadingPreset (3, out, folder), root.getChildFile ("a.zip"));
}

TEST (PluginMenu, ItemsAndResizeSizes)
{
    VxMainMenuHandler handler;
    const auto text = describe (handler.getMyPluginPopupMenu (true, false, false, true, false, 0));
    // The resize sub-menu holds ids 100000019 for 50% through 100000034 for 200%, sixteen ids in
    // all.
    EXPECT_TRUE (text.startsWith ("Set Preset Folder Location:100000006 Open Preset Folder:100000007 Resize[50%:100000019"));
    EXPECT_TRUE (text.contains ("200%:100000034] Reset Window Size:100000014 Visit Vexlar:100000008"));
    EXPECT_TRUE (text.endsWith ("Bug Report:100000010 About:100000013"));

    const struct
    {
        int item, width, height;
    } sizes[] = { { 0, 384, 234 }, { 5, 768, 468 }, { 6, 844, 514 }, { 8, 998, 608 }, { 15, 1536, 936 } };
    for (const auto& s : sizes)
    {
        const auto scale = VxMainMenuHandler::resizeScale (s.item);
        EXPECT_EQ ((int) (1280.0f * scale), s.width) << s.item;
        EXPECT_EQ ((int) (780.0f * scale), s.height) << s.item;
    }
}

TEST (PluginMenu, PresetFolderOpensAsOneArgumentNeverThroughAShell)
{
    vxtest::ScopedHome home;
    // The name mixes quotes, a semicolon, $() and backticks; the recorded arguments must still
    // carry it unchanged as one path after xdg-open.
    const auto odd = home.folder.getChildFile ("a'b; touch $(echo pwned) `x`");
    ASSERT_TRUE (odd.createDirectory());
    juce::StringArray seen;
    const auto record = [&seen] (const juce::StringArray& args) { seen = args; return true; };
    EXPECT_TRUE (VxMainMenuHandler::openFolderInFileManager (odd, record));
    EXPECT_EQ (seen, juce::StringArray (juce::String ("xdg-open"), odd.getFullPathName()));

    seen.clear();
    // A missing folder or an empty File returns false without calling the launcher, so seen stays
    // empty.
    EXPECT_FALSE (VxMainMenuHandler::openFolderInFileManager (home.folder.getChildFile ("missing"), record));
    EXPECT_FALSE (VxMainMenuHandler::openFolderInFileManager (juce::File(), record));
    EXPECT_TRUE (seen.isEmpty());
}
