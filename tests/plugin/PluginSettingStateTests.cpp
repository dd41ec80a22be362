/*
 * Tests PluginSettingState, which keeps window size, scale, browser options, preset folder, preset
 * name and bookmarks in a properties file under HOME's .config/Vexlar folder. The fixture points
 * HOME at a fresh temporary folder for each test and restores it afterwards. writeSettings
 * prepares a file with the same name and folder options. Construction alone only creates the
 * folder. getSettingFile reads the file and applies defaults and clamping, and
 * updateAndSaveSettingFile or setScaleFactor writes it back.
 */
#include <gtest/gtest.h>
#include "plugin/PluginSettingState.h"
#include <cstdlib>

namespace
{
// Each test gets a home folder of its own, so the user's real settings are never touched.
class SettingsFileTest : public ::testing::Test
{
protected:
    // Saves the old HOME and points HOME at a new temporary directory; the settings path checked
    // below is derived from it.
    void SetUp() override
    {
        if (auto* previous = std::getenv ("HOME"))
            savedHome = previous;
        home = juce::File::createTempFile ("vxhome");
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    // Restores the HOME saved in SetUp and removes the temporary folder with everything written
    // into it.
    void TearDown() override
    {
        ::setenv ("HOME", savedHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    // The file that getSettingFile is expected to read and updateAndSaveSettingFile to write.
    juce::File settingsFile() const { return home.getChildFile (".config/Vexlar/Tromblet2 free/Tromblet2free.ini"); }

    // Writes through a PropertiesFile with the same name, suffix and folder, so the state under
    // test reads the values as if it had saved them itself. An ASSERT inside a void helper ends
    // only the helper, not the test.
    void writeSettings (const juce::StringPairArray& values) const
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Tromblet2free";
        options.filenameSuffix = "ini";
        options.folderName = settingsFile().getParentDirectory().getFullPathName();
        juce::PropertiesFile file (options);
        for (auto& key : values.getAllKeys())
            file.setValue (key, values[key]);
        ASSERT_TRUE (file.save());
    }

    juce::File home;
    juce::String savedHome;
};
} // namespace

TEST_F (SettingsFileTest, ConstructionCreatesTheConfigFolderButReadsNothing)
{
    PluginSettingState s;
    EXPECT_TRUE (home.getChildFile (".config/Vexlar").isDirectory());
    // Construction makes the config folder but writes no file, and brwsRoot stays empty until a
    // read.
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (s.brwsRoot, juce::String());
}

TEST_F (SettingsFileTest, MissingFileGivesDefaultsAndFirstSaveWritesAllNineKeys)
{
    PluginSettingState s;
    // With no file present, getSettingFile falls back to the defaults checked below: 1280 by 980,
    // scale 0.6, volume 0.8, browser root at home, presets in the config folder.
    s.getSettingFile();
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (1280, 980));
    EXPECT_FLOAT_EQ (s.scaleFactor, 0.6f);
    EXPECT_TRUE (s.resizeRightCorner);
    EXPECT_FLOAT_EQ (s.brwsVol, 0.8f);
    EXPECT_TRUE (s.brwsAutoPly);
    EXPECT_EQ (s.brwsRoot, home.getFullPathName());
    EXPECT_EQ (s.presetFolderPath.toString(), home.getFullPathName() + "/.config/Vexlar/Tromblet2 free");

    s.updateAndSaveSettingFile();
    ASSERT_TRUE (settingsFile().existsAsFile());
    auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    juce::StringArray keys;
    // The saved file is XML whose child elements carry each key in a name attribute; exactly nine
    // keys must be present.
    for (auto* e : xml->getChildIterator())
        keys.add (e->getStringAttribute ("name"));
    for (auto* key : { "presetLocation", "window_width", "window_height", "window_scalefactor",
                       "resize_rightcorner", "brws_vol", "brws_autoply", "brws_root", "bookmark" })
        EXPECT_TRUE (keys.contains (key)) << key;
    EXPECT_EQ (keys.size(), 9);
}

TEST_F (SettingsFileTest, ValuesSurviveASaveAndAFreshRead)
{
    {
        PluginSettingState s;
        s.getSettingFile();
        s.brwsVol = 0.25f;
        s.brwsAutoPly = false;
        s.brwsRoot = "/tmp/samples";
        s.setLastWidthHeight ({ 1600, 900 });
        s.bookmarkTree.setProperty ("b1", "/tmp/drums", nullptr);
        // setScaleFactor also saves the file, so all the edits above are on disk when the block
        // ends and a fresh object can read them back.
        s.setScaleFactor (1.5f); // saves
    }
    PluginSettingState s;
    s.getSettingFile();
    EXPECT_FLOAT_EQ (s.brwsVol, 0.25f);
    EXPECT_FALSE (s.brwsAutoPly);
    EXPECT_EQ (s.brwsRoot, "/tmp/samples");
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (1600, 900));
    EXPECT_FLOAT_EQ (s.scaleFactor, 1.5f);
    EXPECT_EQ (s.bookmarkTree["b1"].toString(), "/tmp/drums");
}

struct ClampCase
{
    const char* key;
    const char* text;
    float expectedScale, expectedVol;
};

// Combines the temporary-home fixture with gtest parameters; each case writes one key and then
// checks both scale and volume.
class SettingsClampTest : public SettingsFileTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P (SettingsClampTest, OutOfRangeAndDamagedNumbersAreClamped)
{
    const auto c = GetParam();
    juce::StringPairArray values;
    values.set (c.key, c.text);
    writeSettings (values);

    PluginSettingState s;
    s.getSettingFile();
    EXPECT_FLOAT_EQ (s.scaleFactor, c.expectedScale);
    EXPECT_FLOAT_EQ (s.brwsVol, c.expectedVol);
}

// Scale is clamped to 0.25 to 8 and volume to 0 to 1. nan and inf leave the defaults 0.6 and 0.8,
// while unparsable text such as abc ends at the lower bound 0.25.
INSTANTIATE_TEST_SUITE_P (Cases, SettingsClampTest,
                          ::testing::Values (ClampCase { "window_scalefactor", "10", 8.0f, 0.8f },
                                             ClampCase { "window_scalefactor", "0.1", 0.25f, 0.8f },
                                             ClampCase { "window_scalefactor", "nan", 0.6f, 0.8f },
                                             ClampCase { "window_scalefactor", "abc", 0.25f, 0.8f },
                                             ClampCase { "brws_vol", "7", 0.6f, 1.0f },
                                             ClampCase { "brws_vol", "-3", 0.6f, 0.0f },
                                             ClampCase { "brws_vol", "inf", 0.6f, 0.8f }));

// A stored height is ignored when the width is the default 1280, so 700 comes back as 980.
// Out-of-range sizes are clamped to maxWindowSize and minWindowSize.
TEST_F (SettingsFileTest, HeightIsKeptWhenTheWidthIsUnchangedAndHugeSizesAreClamped)
{
    juce::StringPairArray values;
    values.set ("window_width", "1280");
    values.set ("window_height", "700");
    writeSettings (values);
    {
        PluginSettingState s;
        s.getSettingFile();
        EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (1280, 980));
    }
    values.set ("window_width", "999999999");
    values.set ("window_height", "-5");
    writeSettings (values);
    PluginSettingState s;
    s.getSettingFile();
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (PluginSettingState::maxWindowSize, PluginSettingState::minWindowSize));
}

TEST_F (SettingsFileTest, EmptyPresetLocationKeepsTheDefaultAndBrokenBookmarkIsIgnored)
{
    juce::StringPairArray values;
    values.set ("presetLocation", "");
    values.set ("bookmark", "<not xml");
    writeSettings (values);
    PluginSettingState s;
    s.getSettingFile();
    // An empty presetLocation leaves the presetFolderPath Value void. Bookmark text that does not
    // parse as XML leaves an empty Bookmark tree.
    EXPECT_TRUE (s.presetFolderPath.getValue().isVoid());
    EXPECT_EQ (s.bookmarkTree.getType().toString(), "Bookmark");
    EXPECT_EQ (s.bookmarkTree.getNumProperties(), 0);
}

TEST (PresetName, TweakMarksTheNameOnce)
{
    // presetIsTweaked appends one star: a name already ending in a star is unchanged, and an empty
    // name becomes Preset*.
    const std::pair<const char*, const char*> cases[] = { { "Kit", "Kit*" }, { "Kit*", "Kit*" }, { "", "Preset*" } };
    for (auto [before, after] : cases)
    {
        PluginSettingState s;
        s.setPresetName (before);
        s.presetIsTweaked();
        EXPECT_EQ (s.getPresetName(), after) << before;
    }
}
