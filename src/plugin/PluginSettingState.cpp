/*
 * Keeps the user's settings between sessions in a juce::ApplicationProperties file under the
 * config folder, and tracks the current preset's name. getSettingFile sets the file's location and
 * reads each value back, clamping it into range; updateAndSaveSettingFile writes the fields out
 * again. setPresetFolderPath, setScaleFactor and the folder chooser save at once, while
 * setLastWidthHeight only records the size for the next save.
 */
#include "plugin/PluginSettingState.h"

namespace
{
juce::File homeFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

// A non-finite scale falls back to defaultScale; anything else is clamped to minScale..maxScale,
// so 12.0 becomes 8.0 and NaN becomes 0.6.
float clampScale (double scale)
{
    if (! std::isfinite (scale))
        return PluginSettingState::defaultScale;
    return (float) juce::jlimit ((double) PluginSettingState::minScale, (double) PluginSettingState::maxScale, scale);
}

// A bookmark entry larger than this isn't a bookmark list: don't parse it.
constexpr int maxBookmarkXmlChars = 1 << 20;
} // namespace

// The folder is created if it is missing; whether createDirectory succeeded is not checked here.
PluginSettingState::PluginSettingState()
    : configFolder (homeFolder().getFullPathName() + "/.config/Vexlar")
{
    if (! configFolder.isDirectory())
        configFolder.createDirectory();
}

void PluginSettingState::getSettingFile()
{
    // The storage parameters must be set before getUserSettings is used, here and in
    // updateAndSaveSettingFile.
    juce::PropertiesFile::Options options;
    options.applicationName = "Tromblet2free";
    options.filenameSuffix = "ini";
    // The file goes in the "Tromblet2 free" child of configFolder, named from applicationName plus
    // the "ini" suffix.
    options.folderName = getSettingsFolder().getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    appProperties.setStorageParameters (options);

    auto* settings = appProperties.getUserSettings();
    if (settings == nullptr)
        return;

    // With no stored value, presets default to the settings folder; an empty stored string leaves
    // presetFolderPath as it was.
    const auto location = settings->getValue ("presetLocation", getSettingsFolder().getFullPathName());
    if (location.isNotEmpty())
        presetFolderPath = location;

    const auto vol = settings->getDoubleValue ("brws_vol", brwsVol);
    // The volume is kept in 0..1; a non-finite stored value keeps the current one, 0.8 by default.
    brwsVol = std::isfinite (vol) ? (float) juce::jlimit (0.0, 1.0, vol) : brwsVol;
    brwsAutoPly = settings->getBoolValue ("brws_autoply", brwsAutoPly);

    const auto bookmarkXml = settings->getValue ("bookmark");
    // Text longer than 1,048,576 characters or XML that fails to parse leaves bookmarkTree
    // unchanged.
    if (bookmarkXml.length() <= maxBookmarkXmlChars)
        if (auto xml = juce::parseXML (bookmarkXml))
            bookmarkTree = juce::ValueTree::fromXml (*xml);

    // The home folder is the default browse root when none is stored.
    brwsRoot = homeFolder().getFullPathName();
    brwsRoot = settings->getValue ("brws_root", brwsRoot);

    // A stored width of 50 becomes 100, and a missing one gives 1280 (980 for the height).
    const auto width = juce::jlimit (minWindowSize, maxWindowSize, settings->getIntValue ("window_width", defaultWidthHeight.x));
    const auto height = juce::jlimit (minWindowSize, maxWindowSize, settings->getIntValue ("window_height", defaultWidthHeight.y));
    scaleFactor = clampScale (settings->getDoubleValue ("window_scalefactor", defaultScale));
    resizeRightCorner = settings->getBoolValue ("resize_rightcorner", true);

    // The pair is replaced only when the width differs. A file saying 1280x700 while the current
    // size is 1280x980 keeps 980.
    if (width != lastWidthHeight.x)
        lastWidthHeight = { width, height };
}

void PluginSettingState::updateAndSaveSettingFile()
{
    auto* settings = appProperties.getUserSettings();
    if (settings == nullptr)
        return;

    settings->setValue ("presetLocation", presetFolderPath.toString());
    // A width of zero or less means no size was recorded, so the defaults are written instead.
    const bool sized = lastWidthHeight.x > 0;
    settings->setValue ("window_width", sized ? lastWidthHeight.x : defaultWidth);
    settings->setValue ("window_height", sized ? lastWidthHeight.y : defaultHeight);
    // Clamped on write because setScaleFactor stores any finite value unclamped.
    settings->setValue ("window_scalefactor", (double) clampScale (scaleFactor));
    settings->setValue ("resize_rightcorner", resizeRightCorner);
    settings->setValue ("brws_vol", (double) brwsVol);
    settings->setValue ("brws_autoply", brwsAutoPly);
    settings->setValue ("brws_root", brwsRoot);
    // Skipped when the tree yields no XML, so an earlier bookmark entry stays in the file.
    if (auto xml = bookmarkTree.createXml())
        settings->setValue ("bookmark", xml.get());
    settings->saveIfNeeded();
}

void PluginSettingState::setPresetFolderPath (const juce::String& path)
{
    presetFolderPath = path;
    updateAndSaveSettingFile();
}

void PluginSettingState::setLastWidthHeight (juce::Point<int> size)
{
    // As in getSettingFile, a change of height alone with the same width is ignored.
    if (size.x != lastWidthHeight.x)
        lastWidthHeight = size;
}

juce::Point<int> PluginSettingState::getLastWidthHeight() const
{
    // Falls back to the defaults while no positive width has been recorded.
    return lastWidthHeight.x > 0 ? lastWidthHeight : defaultWidthHeight;
}

void PluginSettingState::setScaleFactor (float newScale)
{
    // Non-finite and unchanged values are dropped so repeated calls don't rewrite the file; the
    // accepted value is not clamped until it is saved.
    if (! std::isfinite (newScale) || newScale == scaleFactor)
        return;
    scaleFactor = newScale;
    updateAndSaveSettingFile();
}

void PluginSettingState::selectPresetFolderLocation()
{
    // The chooser opens in the parent of the current preset folder.
    const auto start = juce::File (presetFolderPath.toString()).getParentDirectory();
    // Held in a member so the chooser outlives this call while the asynchronous dialog is open.
    folderChooser = std::make_unique<juce::FileChooser> ("Choose a Patch to open...", start, juce::String(), true);
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [this] (const juce::FileChooser& chooser)
                                {
                                    // A cancelled dialog gives an empty path and changes nothing.
                                    const auto chosen = chooser.getResult().getFullPathName();
                                    if (chosen.isNotEmpty())
                                    {
                                        presetFolderPath = chosen;
                                        updateAndSaveSettingFile();
                                    }
                                });
}

void PluginSettingState::presetIsTweaked()
{
    // Adds a single "*" to mark unsaved changes. Any name that already contains one is left alone,
    // and an empty name becomes "Preset*".
    auto name = presetName.toString();
    if (name.containsChar ('*'))
        return;
    if (name.isEmpty())
        name = "Preset";
    presetName = name + "*";
}
