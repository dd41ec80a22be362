// The parameters as a VST3 host sees them, against the list the plug-in presents itself.
#include "HostFixture.h"

using namespace vxtest;

namespace
{
// One row of the plug-in's own parameter list.
struct OwnParam
{
    juce::String id, name, label, defaultText;
    float defaultValue = 0.0f;
    bool discrete = false;
};

// Runs the dump program and reads its tab-separated lines. Lines with fewer than 8 columns, such
// as blank ones, are skipped. Column 1 holds the ID, 2 the name, 3 the label, 4 the default value,
// 5 the default text, and 7 holds "1" for a discrete parameter. If the program fails to start, the
// list comes back empty, so the size checks fail.
std::vector<OwnParam> ownParameterList()
{
    juce::ChildProcess dump;
    std::vector<OwnParam> list;
    if (! dump.start (juce::String (VX_PARAM_DUMP)))
        return list;
    const auto text = dump.readAllProcessOutput();
    for (auto& line : juce::StringArray::fromLines (text))
    {
        auto cols = juce::StringArray::fromTokens (line, "\t", {});
        if (cols.size() < 8)
            continue;
        list.push_back ({ cols[1], cols[2], cols[3], cols[5], cols[4].getFloatValue(), cols[7] == "1" });
    }
    return list;
}

// Hosts store automation by these numbers: they follow from the letter-coded IDs.
juce::String vst3NumericId (const juce::String& id)
{
    // The string's hash is cast to an unsigned value, then its top bit is cleared so that the
    // number stays within the positive 32-bit signed range, and it is written out in decimal.
    auto hash = (juce::uint32) id.hashCode();
    hash &= 0x7fffffffu;
    return juce::String (hash);
}
} // namespace

TEST (HostParameters, HostSees95ParametersInTableOrderWithNamesDefaultsAndTexts)
{
    const auto own = ownParameterList();
    ASSERT_EQ (own.size(), 95u);

    HostedPlugin p;
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    const auto hosted = hostVisible (*p.instance);
    ASSERT_EQ (hosted.size(), own.size());

    // Collects the numeric IDs, so that two letter-coded IDs hashing to the same number show up in
    // the final count.
    std::set<juce::String> numericIds;
    for (size_t i = 0; i < own.size(); ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i) + " " + own[i].id.toStdString());
        auto* h = hosted[i];
        EXPECT_EQ (h->getName (1024), own[i].name);
        EXPECT_EQ (h->getLabel(), own[i].label);
        EXPECT_NEAR (h->getDefaultValue(), own[i].defaultValue, 1.0e-6);
        EXPECT_NEAR (h->getValue(), own[i].defaultValue, 1.0e-6);
        // The host's text for the default value must match the plug-in's own default text.
        EXPECT_EQ (h->getText (h->getDefaultValue(), 1024), own[i].defaultText);
        EXPECT_TRUE (h->isAutomatable());
        EXPECT_EQ (h->isDiscrete(), own[i].discrete);

        // Only a HostedAudioProcessorParameter exposes the ID string the host stores automation
        // under.
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (h);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), vst3NumericId (own[i].id));
        numericIds.insert (withId->getParameterID());
    }
    EXPECT_EQ (numericIds.size(), own.size());
}

TEST (HostParameters, OwnListHas95UniqueLetterCodedIds)
{
    const auto own = ownParameterList();
    ASSERT_EQ (own.size(), 95u);
    std::set<juce::String> ids;
    int discrete = 0;
    for (auto& p : own)
    {
        EXPECT_TRUE (p.id.containsChar ('_')) << p.id;
        ids.insert (p.id);
        discrete += p.discrete ? 1 : 0;
    }
    EXPECT_EQ (ids.size(), 95u);
    // Of the 95 parameters, 57 are discrete.
    EXPECT_EQ (discrete, 57);
}
