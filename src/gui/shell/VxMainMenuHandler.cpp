/*
 * Builds the plug-in and preset popup menus, shows them asynchronously and maps preset-menu ids
 * back to archive paths. The preset menu comes from a recursive walk of the preset folder. Each
 * archive becomes an item whose id is its 1-based place in presetList, which the same walk fills,
 * and at most one item matching the current path is ticked. getFileForLoadingPreset and
 * presetSelectArrow depend on that list and rebuild it when empty or before stepping. Results
 * reach menuItemSelected only while a flag the handler owns still exists.
 */
#include "gui/shell/VxMainMenuHandler.h"

#include <climits>
#include <cstdlib>

namespace
{
// Sizes are fractions of the given area. An area of 1000 × 800 gives a 200 px plug-in menu, a 150
// px preset menu and 22 px items.
constexpr float pluginMenuWidthFactor = 0.2f, presetMenuWidthFactor = 0.15f, itemHeightFactor = 0.028f;
constexpr int pluginMenuColumns = 16;
constexpr float defaultScale = 0.6f;

// POSIX realpath resolves links and relative parts. Failure returns an empty string, which makes
// addFolder skip the folder.
juce::String canonicalPath (const juce::File& folder)
{
    char resolved[PATH_MAX];
    if (realpath (folder.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::String::fromUTF8 (resolved);
}

juce::Array<juce::File> listed (const juce::File& folder, int what, const juce::String& pattern, bool sorted)
{
    // Direct children only, hidden ones skipped and links followed. Without sorting, the file
    // system's order is kept.
    auto files = folder.findChildFiles (what | juce::File::ignoreHiddenFiles, false, pattern, juce::File::FollowSymlinks::yes);
    if (sorted)
        std::sort (files.begin(), files.end(),
                   [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
    return files;
}
} // namespace

VxMainMenuHandler::VxMainMenuHandler() = default;

//==============================================================================
// The plug-in menu

juce::PopupMenu VxMainMenuHandler::getMyPluginPopupMenu (bool, bool, bool, bool, bool, int)
{
    juce::PopupMenu menu;
    menu.addItem (idSetPresetFolder, "Set Preset Folder Location");
    menu.addItem (idOpenPresetFolder, "Open Preset Folder");
    menu.addSeparator();
    juce::PopupMenu resize;
    // Items get ids idResizeFirst + k, labelled 50 % to 200 % in steps of 10.
    for (int k = 0; k < numResizeItems; ++k)
        resize.addItem (idResizeFirst + k, juce::String (50 + 10 * k) + "%");
    menu.addSubMenu ("Resize", resize);
    menu.addSeparator();
    menu.addItem (idResetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (idVisitVexlar, "Visit Vexlar");
    menu.addItem (idManualPage, "Go to Manual Page");
    menu.addItem (idBugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (idAbout, "About");
    return menu;
}

float VxMainMenuHandler::resizeScale (int item)
{
    // Item 5 gives (0.5 + 0.5) × 0.6 = 0.6, and item 15 gives 2.0 × 0.6 = 1.2.
    return (0.1f * (float) item + 0.5f) * defaultScale;
}

juce::String VxMainMenuHandler::aboutText()
{
    return juce::String ("Tromblet2 free 1.0.5 by Vexlar") + "\n " + "\nVST is a trademark of Steinberg Media Technologies GmbH"
           + "\nAudio Units is a trademark of Apple Inc";
}

void VxMainMenuHandler::showMenu (juce::PopupMenu menu, juce::PopupMenu::Options options)
{
    // The handler is the editor: a result arriving after it closed finds `alive` gone.
    std::weak_ptr<bool> handlerAlive = alive;
    // The callback keeps only a weak copy of the flag, so lock fails once the handler is
    // destroyed. Result 0, a dismissed menu, is not passed on.
    menu.showMenuAsync (options, [this, handlerAlive] (int result)
    {
        if (handlerAlive.lock() != nullptr && result > 0)
            menuItemSelected (result);
    });
}

void VxMainMenuHandler::openMyPluginMenu (const juce::Rectangle<int>& area, juce::Button* button, bool a, bool b, bool c,
                                          bool d, bool e, int n, juce::Component* parent)
{
    if (parent == nullptr)
        return;
    const auto mouse = juce::Desktop::getMousePosition();
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth ((int) ((float) area.getWidth() * pluginMenuWidthFactor))
                       .withStandardItemHeight ((int) ((float) area.getHeight() * itemHeightFactor))
                       .withMaximumNumColumns (pluginMenuColumns)
                       .withParentComponent (parent)
                       .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 });
    // A given button replaces the mouse position as the place the menu is shown at.
    if (button != nullptr)
        options = options.withTargetComponent (button);
    showMenu (getMyPluginPopupMenu (a, b, c, d, e, n), options);
}

bool VxMainMenuHandler::openFolderInFileManager (const juce::File& folder, const Launcher& launcher)
{
    if (! folder.isDirectory())
        return false;
    // The path is one argument of its own, so spaces in it need no quoting.
    const juce::StringArray arguments { "xdg-open", folder.getFullPathName() };
    // A supplied launcher runs instead of a child process, and its return is the result.
    if (launcher)
        return launcher (arguments);
    juce::ChildProcess process;
    // True means only that the process started.
    return process.start (arguments, 0);
}

//==============================================================================
// The preset menu

void VxMainMenuHandler::addArchiveItem (juce::PopupMenu& menu, const juce::File& archive, const juce::String& currentPath)
{
    // The id is taken before the push, so id n maps to presetList[n − 1].
    const int id = (int) presetList.size() + 1;
    const auto path = archive.getFullPathName();
    bool ticked = false;
    // Only the first archive matching the current path is ticked, so currentPresetFound must be
    // reset before each build.
    if (! currentPresetFound && path == currentPath)
        currentPresetFound = ticked = true;
    menu.addItem (id, archive.getFileNameWithoutExtension(), true, ticked);
    presetList.push_back (path);
}

void VxMainMenuHandler::addFolder (juce::PopupMenu& menu, const juce::File& folder, juce::String& currentPath,
                                   bool sortArchives, int depth, std::set<juce::String>& visited)
{
    // Linked folders are followed, but each real folder is listed once and never deeper
    // than the cap, so a link back up the tree cannot loop.
    const auto real = canonicalPath (folder);
    // getMyPresetPopupMenu starts at depth 0 and addFilesToMenu2 at depth 1, so the second reaches
    // one level less.
    if (real.isEmpty() || depth > maxFolderDepth || ! visited.insert (real).second)
        return;
    for (const auto& sub : listed (folder, juce::File::findDirectories, "*", true))
    {
        juce::PopupMenu subMenu;
        addFolder (subMenu, sub, currentPath, true, depth + 1, visited);
        // Each sub-folder gets a sub-menu even when it lists nothing or was skipped.
        menu.addSubMenu (sub.getFileName(), subMenu, true);
    }
    // sortArchives affects only this level, because sub-folders are always walked sorted.
    for (const auto& archive : listed (folder, juce::File::findFiles, presetPattern, sortArchives))
        addArchiveItem (menu, archive, currentPath);
}

void VxMainMenuHandler::addFilesToMenu2 (juce::PopupMenu& menu, juce::String folder, juce::String& currentPath)
{
    // presetList is not cleared here, so new ids continue from its current size.
    std::set<juce::String> visited;
    if (juce::File::isAbsolutePath (folder))
        addFolder (menu, juce::File (folder), currentPath, true, 1, visited);
}

void VxMainMenuHandler::addFilesToMenu (juce::PopupMenu& menu, juce::String folder, juce::String& currentPath)
{
    // The same ids as the menu, with the top folder's archives sorted too.
    addFilesToMenu2 (menu, folder, currentPath);
}

juce::PopupMenu VxMainMenuHandler::getMyPresetPopupMenu (juce::String& folder, juce::String& currentPath)
{
    presetList.clear();
    // Clearing before the walk makes ids start at 1 and allows a fresh tick.
    currentPresetFound = false;
    juce::PopupMenu menu;
    std::set<juce::String> visited;
    if (juce::File::isAbsolutePath (folder))
        addFolder (menu, juce::File (folder), currentPath, false, 0, visited);
    return menu;
}

void VxMainMenuHandler::openMyPresetMenu (const juce::Rectangle<int>& area, juce::Button* button, juce::String& folder,
                                          juce::String& currentPath, juce::Component* parent)
{
    // With no parent or no folder, no menu is shown.
    if (parent == nullptr || folder.isEmpty())
        return;
    const auto mouse = juce::Desktop::getMousePosition();
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth ((int) ((float) area.getWidth() * presetMenuWidthFactor))
                       .withStandardItemHeight ((int) ((float) area.getHeight() * itemHeightFactor))
                       .withParentComponent (parent)
                       .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 });
    if (button != nullptr)
        options = options.withTargetComponent (button);
    showMenu (getMyPresetPopupMenu (folder, currentPath), options);
}

juce::File VxMainMenuHandler::getFileForLoadingPreset (int id, juce::String& pathOut, juce::String& folder)
{
    if (presetList.empty())
    {
        // An empty list is rebuilt into a discarded menu, with pathOut used as the current path
        // for ticking.
        juce::PopupMenu unused;
        currentPresetFound = false;
        addFilesToMenu (unused, folder, pathOut);
    }
    // Ids outside 1..size give an empty File.
    if (id < 1 || id > (int) presetList.size())
        return {};
    const auto& path = presetList[(size_t) id - 1];
    // A path that is no longer an existing file also gives an empty File and leaves pathOut
    // unchanged.
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return {};
    pathOut = path;
    return juce::File (path);
}

int VxMainMenuHandler::presetSelectArrow (bool next, juce::String& currentPath, juce::String& folder, juce::String presetName)
{
    // Rebuilds the list so the step uses the folder's current contents.
    getMyPresetPopupMenu (folder, currentPath);
    const int n = (int) presetList.size();
    // With no current path, the first archive named presetName, without extension, becomes
    // current.
    if (currentPath.isEmpty() && presetName.isNotEmpty())
        for (const auto& path : presetList)
            if (juce::File (path).getFileNameWithoutExtension() == presetName)
            {
                currentPath = path;
                break;
            }
    if (currentPath.isEmpty())
        return next ? 1 : n;
    if (n == 0)
        return 0;
    // i starts at n, so an unknown path acts as one past the end: next wraps to 1 and previous
    // gives n.
    int i = n;
    for (int k = 0; k < n; ++k)
        if (presetList[(size_t) k] == currentPath)
        {
            i = k;
            break;
        }
    // The result is a 1-based id. With n = 3 and current at index 2, next gives 1 and previous
    // gives 2.
    if (next)
        return i + 1 < n ? i + 2 : 1;
    return i > 0 ? i : n;
}
