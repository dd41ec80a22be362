/*
 * Checks the shared lookup tables that the engine obtains through juce::SharedResourcePointer,
 * namely modulation-source names, LFO shapes, effect-type rows with their value texts, and
 * step-wave drawing paths, by pinning golden values taken from each table. LFO shapes are compared
 * both through a direct evaluation and through the table lookup. Out-of-range indices for shapes
 * and paths are checked to clamp at both ends.
 */
#include <gtest/gtest.h>

#include "engine/shared/FxSharedData.h"
#include "engine/shared/LfoSharedTable.h"
#include "engine/shared/ModSrcHandler.h"
#include "engine/shared/VxStepWaveData.h"

// Sources are numbered from 1, so 0 and anything past the fourteen ids give an empty caption, and
// an unknown id maps to 0.
TEST (ModSrcHandler, CaptionsAndIdentifiersInSourceOrder)
{
    juce::SharedResourcePointer<ModSrcHandler> table;
    const juce::StringArray ids { "ts1", "ts2", "ts3", "ts4", "lfo1", "lfo2", "2dlfox1", "2dlfoy1",
                                  "2dlfox2", "2dlfoy2", "sah1", "sah2", "env1", "env2" };
    EXPECT_EQ (table->modSrcIds, ids);
    EXPECT_EQ (table->getCaption (1), "V");
    EXPECT_EQ (table->getCaption (8), "y1");
    // getCaption is offset against the raw array: source 14 has a caption while modSrcCaptions[14]
    // is empty.
    EXPECT_EQ (table->getCaption (14), "2");
    EXPECT_TRUE (table->getCaption (0).isEmpty());
    EXPECT_TRUE (table->getCaption (15).isEmpty());
    EXPECT_TRUE (table->modSrcCaptions[14].isEmpty());
    // "2dlfoy1" is the eighth id, which gives source number 8 under the 1-based numbering.
    EXPECT_EQ (table->getSourceForId ("2dlfoy1"), 8);
    EXPECT_EQ (table->getSourceForId ("lfo3"), 0) << "an unknown description selects nothing";
}

TEST (LfoSharedTable, ShapeGoldenValues)
{
    juce::SharedResourcePointer<LfoSharedTable> table;
    struct Case { int shape; float x; float y; };
    const Case cases[] = {
        { 0, 0.0f, 0.0f }, { 0, 0.5f, 1.0f }, { 0, 1.0f, 0.0f }, { 1, 0.25f, 0.5f }, { 3, 0.25f, 0.0715f },
        { 3, 0.5f, 0.5f }, { 3, 0.75f, 0.9285f }, { 4, 0.25f, 0.464f }, { 4, 0.75f, 0.536f }, { 4, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        // The direct evaluation must match within 1e-3, while the shared table is only held to
        // within 0.01.
        EXPECT_NEAR (vxWavetableHandler::evaluate (c.shape, c.x), c.y, 1.0e-3f) << c.shape << " " << c.x;
        EXPECT_NEAR (table->getValue (c.shape, c.x), c.y, 0.01f) << c.shape << " " << c.x;
    }
    // Steps take their higher level only strictly above the threshold.
    EXPECT_EQ (vxWavetableHandler::evaluate (5, 0.5f), 0.0f);
    EXPECT_EQ (vxWavetableHandler::evaluate (6, 0.333333f), 0.0f);
    EXPECT_EQ (vxWavetableHandler::evaluate (7, 0.25f), 0.0f);
    // Shape indices are clamped to 0..7, so 99 reads shape 7 and -4 reads shape 0.
    EXPECT_EQ (table->getValue (99, 0.3f), table->getValue (7, 0.3f)) << "shape index clamped";
    EXPECT_EQ (table->getValue (-4, 0.3f), table->getValue (0, 0.3f));
}

TEST (FxSharedData, RowsOfTheTypeTable)
{
    juce::SharedResourcePointer<FxSharedData> fx;
    // The first index is the effect-type row and the second is the control within that row;
    // captions are compared exactly as stored, "Depath" included.
    EXPECT_EQ (fx->knobCaptions[7][0], "Vowel");
    EXPECT_EQ (fx->knobCaptions[5][1], "Depath");
    EXPECT_EQ (fx->knobDefaults[0][2], -1.0f);
    EXPECT_EQ (fx->mixDefaults[6], -1.0f);
    EXPECT_EQ (fx->mixDefaults[13], 0.3f);
    EXPECT_EQ (fx->knobCentred[12][0], 1);
    EXPECT_EQ (fx->knobCentred[12][3], 0);
    EXPECT_EQ (fx->buttonCaptions[4][2], "XFB");
    EXPECT_EQ (fx->buttonStates[1][0], 1);
    EXPECT_EQ (fx->buttonStates[1][2], -1);
    EXPECT_EQ (fx->buttonStates[9][0], -1);
    EXPECT_EQ (fx->buttonCaptions[9][0], "--");
    EXPECT_EQ (fx->valueToText[11][0] (0.0), "1 Hz");
    // row() and control() turn an outside numbering into table indices; this cell's formatter
    // shows 0.5 as "50".
    EXPECT_EQ (fx->valueToText[FxSharedData::row (40)][FxSharedData::control (-1)] (0.5), "50");
}

TEST (FxSharedData, ValueTexts)
{
    using T = FxSharedData::Texts;
    // Each case pairs a static formatter with an input and the exact text expected, including
    // inputs outside 0..1 such as vowel at -0.3.
    struct Case { juce::String (*f) (double); double v; const char* text; };
    const Case cases[] = {
        { &T::plain, 0.42, "42" },
        { &T::tone, 0.0, "LP 100" }, { &T::tone, 0.25, "LP 50" }, { &T::tone, 0.5, "-" }, { &T::tone, 0.75, "HP 50" }, { &T::tone, 1.0, "HP 100" },
        { &T::decibel, 0.5, "0 dB" }, { &T::decibel, 1.0, "+12 dB" }, { &T::decibel, 0.0, "-12 dB" },
        { &T::offset, 1.0, "+30%" }, { &T::bipolarPercent, 0.0, "-100%" },
        { &T::chorusRate, 0.0, "0.1  Hz" }, { &T::flangerRate, 0.0, "0.05 Hz" },
        { &T::morph, 0.0, "LP100|BP0" }, { &T::morph, 0.5, "HP 0|BP 100" },
        { &T::speed, 0.5, "x1.0" }, { &T::speed, 1.0, "x4" }, { &T::speed, 0.0, "x0.25" }, { &T::speed, 0.5001, "x1" },
        { &T::shiftFrequency, 1.0, "+1kHz" }, { &T::shiftFrequency, 0.0, "-1kHz" }, { &T::shiftFrequency, 0.5, "0 Hz" },
        { &T::shiftFine, 1.0, "+50 Hz" }, { &T::shiftFine, 0.5, "0 Hz" },
        { &T::vowel, 1.0, "U" }, { &T::vowel, -0.3, "A" }, { &T::voice, 1.0, "Children" }, { &T::bits, 1.0, "16 Bit" },
        { &T::sampleRate, 0.0, "100 Hz" }, { &T::sampleRate, 1.0, "44.1 kHz" },
        { &T::ringFrequency, 1.0, "10 kHz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.f (c.v), juce::String (c.text)) << c.text;
}

TEST (VxStepWaveData, FortyPathsInTheBox)
{
    juce::SharedResourcePointer<VxStepWaveData> waves;
    // Exactly 40 paths are expected, which is what makes the index 39 below the last one.
    ASSERT_EQ ((int) waves->wavePaths.size(), 40);
    // These paths must span the whole 100-unit box height, touching both y = 0 and y = 100.
    for (int i : { 11, 13, 15, 17, 19, 21, 24, 27, 30, 33 })
    {
        EXPECT_NEAR (waves->wavePaths[(size_t) i].getBounds().getY(), 0.0f, 1.0e-4f) << i << ": the marker reaches the top";
        EXPECT_NEAR (waves->wavePaths[(size_t) i].getBounds().getBottom(), 100.0f, 1.0e-4f) << i;
    }
    EXPECT_GT (waves->wavePaths[12].getBounds().getY(), -0.01f);
    // getPath clamps to 0..39 and returns a reference into wavePaths, so comparing addresses
    // proves which element was chosen.
    EXPECT_EQ (&waves->getPath (45), &waves->wavePaths[39]);
    EXPECT_EQ (&waves->getPath (-2), &waves->wavePaths[0]);

    // Path 36 (p = 2) ends at about 0.81; path 39 (p = 16) has fallen to almost 0.
    auto lastValue = [&] (int i)
    {
        juce::Path::Iterator it (waves->wavePaths[(size_t) i]);
        float y = 0.0f;
        // Only the final point matters; each step overwrites y with the latest end point.
        while (it.next())
            y = it.y1;
        // Path y grows downward over 100 units, so the value is flipped: y = 19 gives 1 − 0.19 =
        // 0.81.
        return 1.0f - y / 100.0f;
    };
    EXPECT_NEAR (lastValue (36), 0.81f, 0.02f);
    EXPECT_LT (lastValue (39), 0.05f);
}
