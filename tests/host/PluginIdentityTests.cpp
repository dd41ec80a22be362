// What a DAW sees when it scans and loads the bundle.
#include "HostFixture.h"

using namespace vxtest;

// Scanning the built bundle must yield exactly one description. The checks then pin the name,
// manufacturer, version, format, category and a layout of no inputs and two outputs, as a host
// would list them.
TEST (PluginIdentity, ScanReportsOneInstrumentWithItsIdentity)
{
    vxhost::PluginHost host;
    auto found = host.scan (builtBundle());
    ASSERT_EQ (found.size(), 1) << builtBundle().getFullPathName();
    const auto& d = *found.getFirst();
    EXPECT_EQ (d.name, "Tromblet2 free");
    EXPECT_EQ (d.manufacturerName, "Vexlar");
    EXPECT_EQ (d.version, "1.0.5");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.category, "Instrument|Sampler");
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (PluginIdentity, BusesMidiTailAndPrograms)
{
    // The instance is never prepared or rendered here: bus, MIDI, tail and program queries need
    // only a loaded instance.
    HostedPlugin p;
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    auto& plugin = *p.instance;

    EXPECT_EQ (plugin.getName(), "Tromblet2 free");
    EXPECT_EQ (plugin.getBusCount (true), 0);
    ASSERT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    // Any tail length at or under a million seconds fails this check.
    EXPECT_GT (plugin.getTailLengthSeconds(), 1.0e6);

    // A single program gets no program-change parameter, so the host lists no programs and
    // stays on program 0; selecting it changes nothing.
    EXPECT_EQ (plugin.getNumPrograms(), 0);
    EXPECT_EQ (plugin.getCurrentProgram(), 0);
    plugin.setCurrentProgram (0);
    EXPECT_EQ (plugin.getCurrentProgram(), 0);
}

// Only stereo output with no input is accepted. Mono output is refused, and adding a stereo input
// to the accepted layout makes it refused too.
TEST (PluginIdentity, RefusesMonoOutputAndAudioInput)
{
    HostedPlugin p;
    ASSERT_NE (p.instance, nullptr) << p.loadError;

    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_FALSE (p.instance->checkBusesLayoutSupported (mono));

    juce::AudioProcessor::BusesLayout stereo;
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.instance->checkBusesLayoutSupported (stereo));

    auto withInput = stereo;
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (p.instance->checkBusesLayoutSupported (withInput));
    EXPECT_EQ (p.instance->getTotalNumInputChannels(), 0);
}
