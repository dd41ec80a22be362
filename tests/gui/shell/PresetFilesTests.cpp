#include "gui/shell/VxPresetFiles.h"
#include "plugin/PluginProcessor.h"
#include "support/SampleFiles.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
juce::File writeWav (const juce::File& file, int frames, float frequency)
{
    return vxtest::writeSineWav (file, 44100.0, 2, frames, frequency, 0.5f);
}

juce::MemoryBlock bytesOfEntry (const juce::File& archive, const juce::String& name)
{
    juce::ZipFile zip (archive);
    juce::MemoryBlock data;
    if (const auto* entry = zip.getEntry (name, false))
        if (std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (*entry)); in != nullptr)
            in->readIntoMemoryBlock (data);
    return data;
}

juce::StringArray entryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    return names;
}

void writeZip (const juce::File& target, const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 6, name, juce::Time::getCurrentTime());
    target.deleteFile();
    juce::FileOutputStream out (target);
    builder.writeToStream (out, nullptr);
}

juce::MemoryBlock textBlock (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

class PresetFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = home.folder.getChildFile ("presets");
        folder.createDirectory();
    }

    juce::String stateText() { return p.getXmlStateForSaveingPreset ({}, false, {}, false).toString(); }

    void loadIntoSlot (int slot, const juce::File& file)
    {
        p.loadSampleFile (file, slot, false, true);
        slotTree (slot).setProperty ("E_0_fname", file.getFullPathName(), nullptr);
    }

    juce::ValueTree slotTree (int slot)
    {
        return p.masterTree.getChildWithName ("slicertree").getChildWithName ("unit" + juce::String (slot + 1) + "tree");
    }

    juce::File saveAs (const juce::String& name, bool withSamples)
    {
        juce::File existing;
        EXPECT_EQ (files.saveAsChosen (folder.getChildFile (name), withSamples, existing), VxPresetFiles::SaveResult::saved);
        return juce::File (p.curPresetPath);
    }

    vxtest::ScopedHome home;
    Tromblet2AudioProcessor p;
    VxPresetFiles files { p };
    juce::File folder;
};
} // namespace

TEST_F (PresetFilesTest, SaveAsWritesOnlyTheArchiveWithTheStateEntry)
{
    const auto archive = saveAs ("Kick", false);
    EXPECT_EQ (archive, folder.getChildFile ("Kick.zip"));
    EXPECT_EQ (entryNames (archive), juce::StringArray ("Kick.tromblet2free"));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no stray state or temp file";
    EXPECT_EQ (p.getPresetName(), "Kick");
    EXPECT_EQ (p.lastSaveFolder, folder.getFullPathName());
    const auto doc = juce::XmlDocument::parse (bytesOfEntry (archive, "Kick.tromblet2free").toString());
    ASSERT_NE (doc, nullptr);
    EXPECT_TRUE (doc->hasTagName ("TROMBLET2FREE"));
    EXPECT_EQ (doc->getChildByName ("mastertree")->getIntAttribute ("V_a", -1), 0);
}

TEST_F (PresetFilesTest, ChosenNamesMapToOneArchive)
{
    const struct
    {
        const char* chosen;
        const char* archive;
    } cases[] = {
        { "Kick", "Kick.zip" },
        { "Kick.zip", "Kick.zip" },
        { "Kick.tromblet2free", "Kick.zip" },
        { "Kick.TROMBLET2FREE", "Kick.zip" },
        // Only a trailing ".zip" goes: a name that merely contains it is kept whole.
        { "My.zip.drums", "My.zip.drums.zip" },
        { "Bass.ZIP", "Bass.ZIP.zip" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VxPresetFiles::archiveForChosenName (folder.getChildFile (c.chosen)), folder.getChildFile (c.archive)) << c.chosen;
    EXPECT_EQ (VxPresetFiles::archiveForChosenName (juce::File()), juce::File());
}

TEST_F (PresetFilesTest, AnExistingArchiveIsAskedAboutAndLeftAlone)
{
    const auto archive = saveAs ("Kick", false);
    juce::MemoryBlock before;
    archive.loadFileAsData (before);

    juce::File existing;
    EXPECT_EQ (files.saveAsChosen (folder.getChildFile ("Kick.zip"), false, existing), VxPresetFiles::SaveResult::askOverwrite);
    EXPECT_EQ (existing, archive);
    juce::MemoryBlock after;
    archive.loadFileAsData (after);
    EXPECT_EQ (before, after);

    // A file named like the preset without ".zip" is not the archive: no question.
    folder.getChildFile ("Snare").replaceWithText ("not a preset");
    EXPECT_EQ (files.saveAsChosen (folder.getChildFile ("Snare"), false, existing), VxPresetFiles::SaveResult::saved);
    EXPECT_EQ (folder.getChildFile ("Snare").loadFileAsString(), "not a preset");
}

TEST_F (PresetFilesTest, ReadOnlyFolderSavesNothing)
{
    const auto archive = saveAs ("Kick", false);
    juce::MemoryBlock before;
    archive.loadFileAsData (before);
    folder.setReadOnly (true);
    if (folder.hasWriteAccess())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE (files.saveOver (archive));
    juce::File existing;
    EXPECT_EQ (files.saveAsChosen (folder.getChildFile ("Other"), false, existing), VxPresetFiles::SaveResult::nothing);
    folder.setReadOnly (false);
    juce::MemoryBlock after;
    archive.loadFileAsData (after);
    EXPECT_EQ (before, after);
}

TEST_F (PresetFilesTest, SamplesArePackedFromTheirFilesThenFromTheArchiveThenRendered)
{
    const auto one = writeWav (home.folder.getChildFile ("one.wav"), 3000, 0.05f);
    const auto three = writeWav (home.folder.getChildFile ("three.wav"), 2000, 0.02f);
    loadIntoSlot (0, one);
    loadIntoSlot (2, three);

    const auto kick = saveAs ("Kick", true);
    EXPECT_EQ (entryNames (kick), juce::StringArray ({ "Kick.tromblet2free", "unit1", "unit3" }));
    juce::MemoryBlock oneBytes, threeBytes;
    one.loadFileAsData (oneBytes);
    three.loadFileAsData (threeBytes);
    EXPECT_EQ (bytesOfEntry (kick, "unit1"), oneBytes);
    EXPECT_EQ (bytesOfEntry (kick, "unit3"), threeBytes);

    // Loaded from the archive, the files gone: the entries are copied from it, also when
    // the archive being replaced is that very archive.
    ASSERT_TRUE (files.loadPresetWithFile (kick));
    EXPECT_TRUE (p.samplesInPreset);
    EXPECT_EQ (p.sampContainerFile, kick);
    one.deleteFile();
    three.deleteFile();
    ASSERT_TRUE (files.saveOver (kick));
    EXPECT_EQ (bytesOfEntry (kick, "unit1"), oneBytes);
    EXPECT_EQ (bytesOfEntry (kick, "unit3"), threeBytes);
    const auto copy = saveAs ("Copy", true);
    EXPECT_EQ (bytesOfEntry (copy, "unit3"), threeBytes);

    // Never in an archive: a 24-bit rendering of the slot, and no temp file left behind.
    p.samplesInPreset = false;
    p.sampContainerFile = juce::File();
    // A folder of its own, so that tests running beside this one cannot change the count.
    const auto tempFolder = home.folder.getChildFile ("renders");
    ASSERT_TRUE (tempFolder.createDirectory());
    files.renderFolder = tempFolder;
    const auto rendered = saveAs ("Rendered", true);
    EXPECT_EQ (tempFolder.findChildFiles (juce::File::findFiles, false, "*").size(), 0);
    const auto unit1 = bytesOfEntry (rendered, "unit1");
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (unit1, false), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_GE (reader->lengthInSamples, 3000);
}

TEST_F (PresetFilesTest, OnlyAudioLoadedInASlotIsEverPacked)
{
    const auto key = home.folder.getChildFile (".ssh/id_ed25519");
    key.create();
    key.replaceWithText ("-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n");
    const auto fifo = home.folder.getChildFile ("pipe.wav");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto sample = writeWav (home.folder.getChildFile ("s.wav"), 3000, 0.05f);

    // Slot 1 holds audio but its stored path was turned to the key; slot 2 names the key and
    // holds nothing; slot 3 names a FIFO (reading it would hang).
    loadIntoSlot (0, sample);
    slotTree (0).setProperty ("E_0_fname", key.getFullPathName(), nullptr);
    slotTree (1).setProperty ("E_0_fname", key.getFullPathName(), nullptr);
    slotTree (2).setProperty ("E_0_fname", fifo.getFullPathName(), nullptr);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (files.packableSlotFile (slot), juce::File()) << slot;

    const auto archive = saveAs ("Hostile", true);
    juce::MemoryBlock keyBytes;
    key.loadFileAsData (keyBytes);
    for (const auto& name : entryNames (archive))
    {
        EXPECT_NE (bytesOfEntry (archive, name), keyBytes) << name;
        EXPECT_FALSE (bytesOfEntry (archive, name).toString().contains ("PRIVATE KEY")) << name;
    }

    // A relative path is no file of ours either, whatever the working folder holds.
    slotTree (0).setProperty ("E_0_fname", "s.wav", nullptr);
    const auto old = juce::File::getCurrentWorkingDirectory();
    home.folder.setAsCurrentWorkingDirectory();
    EXPECT_EQ (files.packableSlotFile (0), juce::File());
    old.setAsCurrentWorkingDirectory();

    slotTree (0).setProperty ("E_0_fname", sample.getFullPathName(), nullptr);
    EXPECT_EQ (files.packableSlotFile (0), sample);
}

TEST_F (PresetFilesTest, RoundTripRestoresTheStateByteForByte)
{
    p.setValueToValueTree (5, 0.25f);
    slotTree (1).getChildWithName ("sliceptree").setProperty ("E_slp1", 0.5, nullptr);
    const auto archive = saveAs ("Kick", false);
    const auto saved = stateText();

    p.setValueToValueTree (5, 0.75f);
    slotTree (1).getChildWithName ("sliceptree").removeAllProperties (nullptr);
    p.setPresetName ("Other");
    ASSERT_NE (stateText(), saved);

    ASSERT_TRUE (files.loadPresetWithFile (archive));
    EXPECT_EQ (stateText(), saved);
    EXPECT_EQ (p.curPresetPath, archive.getFullPathName());
    EXPECT_FALSE (p.samplesInPreset);

    // Saving the loaded preset again writes the same state entry.
    const auto entry = bytesOfEntry (archive, "Kick.tromblet2free");
    ASSERT_TRUE (files.saveOver (archive));
    EXPECT_EQ (bytesOfEntry (archive, "Kick.tromblet2free"), entry);
}

TEST_F (PresetFilesTest, LoadingKeepsTheCurrentMasterVolume)
{
    const int volume = p.paramIdList.indexOf ("Z_d");
    ASSERT_GE (volume, 0);
    const auto archive = saveAs ("Kick", false);
    ASSERT_TRUE (files.loadPresetWithFile (archive)); // the first load after construction
    p.setValueToValueTree (volume, 0.3f);
    float before = 0.0f;
    p.getValueFromValueTree (before, volume);
    ASSERT_TRUE (files.loadPresetWithFile (archive));
    float after = 0.0f;
    p.getValueFromValueTree (after, volume);
    EXPECT_FLOAT_EQ (after, before);
}

TEST_F (PresetFilesTest, HostileArchivesAreRefusedAndChangeNothing)
{
    const auto archive = saveAs ("Good", false);
    const auto good = bytesOfEntry (archive, "Good.tromblet2free");
    p.setValueToValueTree (5, 0.6f);
    const auto before = stateText();
    const auto container = home.folder.getChildFile ("container.zip");
    p.sampContainerFile = container;
    p.samplesInPreset = true;

    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    juce::MemoryBlock huge;
    huge.setSize ((size_t) VxPresetFiles::maxStateBytes + 100, true);

    std::vector<std::pair<const char*, std::vector<std::pair<juce::String, juce::MemoryBlock>>>> cases = {
        { "parent path", { { "Good.tromblet2free", good }, { "../unit1", good } } },
        { "absolute path", { { "/tmp/x.tromblet2free", good } } },
        { "backslash path", { { "..\\evil", good } } },
        { "nested path", { { "Good.tromblet2free", good }, { "a/unit1", good } } },
        { "deep xml", { { "Deep.tromblet2free", textBlock ("<TROMBLET2FREE>" + deep) } } },
        { "oversized state", { { "Big.tromblet2free", huge } } },
        { "sample first", { { "unit1", textBlock ("RIFF....WAVE") } } },
        { "not a state", { { "Good.tromblet2free", textBlock ("<OTHER><mastertree/></OTHER>") } } },
    };
    std::vector<std::pair<juce::String, juce::MemoryBlock>> many { { "Good.tromblet2free", good } };
    for (int i = 0; i < 40; ++i)
        many.push_back ({ "unit" + juce::String (i), textBlock ("x") });
    cases.push_back ({ "too many entries", many });

    for (const auto& [label, entries] : cases)
    {
        const auto hostile = folder.getChildFile ("hostile.zip");
        writeZip (hostile, entries);
        files.loadPresetWithFile (hostile);
        EXPECT_EQ (stateText(), before) << label;
        EXPECT_NE (p.curPresetPath, hostile.getFullPathName()) << label;
        EXPECT_EQ (p.sampContainerFile, container) << label;
        EXPECT_TRUE (p.samplesInPreset) << label;
    }
}

TEST_F (PresetFilesTest, AZipBombIsRefusedBeforeAnythingIsInflated)
{
    // A small archive whose directory claims a 2 GB sample entry.
    const auto bomb = folder.getChildFile ("bomb.zip");
    const auto archive = saveAs ("Good", false);
    writeZip (bomb, { { "Good.tromblet2free", bytesOfEntry (archive, "Good.tromblet2free") }, { "unit1", textBlock ("xxxx") } });
    juce::MemoryBlock data;
    bomb.loadFileAsData (data);
    auto* bytes = static_cast<unsigned char*> (data.getData());
    int patched = 0;
    for (size_t i = 0; i + 46 < data.getSize(); ++i)
        if (bytes[i] == 0x50 && bytes[i + 1] == 0x4b && bytes[i + 2] == 0x01 && bytes[i + 3] == 0x02)
        {
            const auto nameLength = bytes[i + 28] | (bytes[i + 29] << 8);
            if (juce::String::fromUTF8 ((const char*) bytes + i + 46, nameLength) == "unit1")
            {
                bytes[i + 24] = bytes[i + 25] = bytes[i + 26] = 0xff;
                bytes[i + 27] = 0x7f;
                ++patched;
            }
        }
    ASSERT_EQ (patched, 1);
    bomb.replaceWithData (data.getData(), data.getSize());

    p.setPresetName ("Before");
    EXPECT_FALSE (files.loadPresetWithFile (bomb));
    EXPECT_EQ (p.getPresetName(), "Before");
    EXPECT_NE (p.sampContainerFile, bomb);
}

TEST_F (PresetFilesTest, ANonRegularFileIsNotOpened)
{
    const auto fifo = folder.getChildFile ("fifo.zip");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (files.loadPresetWithFile (fifo));
    EXPECT_FALSE (files.loadPresetWithFile (folder));
    EXPECT_FALSE (files.loadPresetWithFile (folder.getChildFile ("missing.zip")));
}

TEST (PresetXmlDepth, CountsOnlyNestedElements)
{
    const struct
    {
        const char* xml;
        int limit;
        bool within;
    } cases[] = {
        { "<a><b><c/></b></a>", 2, true },
        { "<a><b><c></c></b></a>", 2, false },
        { "<?xml version=\"1.0\"?><!-- <x><y><z> --><a><![CDATA[<q><r>]]></a>", 1, true },
        { "<a t=\"<b>\"><c/></a>", 1, true },
        { "<a><b></b><c></c><d/></a>", 2, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VxPresetFiles::xmlDepthWithin (c.xml, c.limit), c.within) << c.xml;
}
