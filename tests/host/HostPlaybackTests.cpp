// A restored project plays its sample on the step grid, through the real bundle.
#include "DemoKit.h"
#include "HostFixture.h"
#include <sys/stat.h>

using namespace vxtest;
using namespace vxtest::demoTiming;

namespace
{

// The length is cut to what remains after start, so a window running past the end reads up to the
// end only.
float peak (const juce::AudioBuffer<float>& b, int start, int length)
{
    return b.getMagnitude (start, juce::jmin (length, b.getNumSamples() - start));
}

/** Restores the demo state (the drum loop in slot 1, step s playing slice s) and lets the
    restore's timers run while the host sits stopped. */
void restoreDemo (HostedPlugin& p, const juce::File& loopFile)
{
    ASSERT_TRUE (vxhost::writeWav (loopFile, vxhost::makeDrumLoop (rate, 120.0), rate));
    const auto own = vxhost::componentState (vxhost::saveState (*p.instance));
    // The demo state is built from the instance's own current chunk, pointing at the loop file
    // just written.
    const auto demo = vxhost::makeDemoState (own, loopFile);
    ASSERT_FALSE (demo.isEmpty());
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (demo));
    p.playHead.playing = false;
    // 1.5 s, which is 72000 frames at 48 kHz, is rendered stopped; the restore's timers run during
    // it, and no audio may come out.
    const auto settle = vxhost::render (*p.instance, p.playHead, (int) (rate * 1.5), block);
    EXPECT_EQ (peak (settle, 0, settle.getNumSamples()), 0.0f) << "a stopped host hears nothing";
}
} // namespace

TEST (HostPlayback, RestoredDemoPlaysOnTheStepGridWhileTheHostPlays)
{
    TempFolder tmp;
    HostedPlugin p (rate, block);
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    ASSERT_TRUE (vxhost::prepare (*p.instance, rate, block));
    restoreDemo (p, tmp.folder.getChildFile ("loop.wav"));

    p.playHead.playing = true;
    p.playHead.timeInSamples = 0;
    // 32 steps of 6000 frames give 192000 frames, which is 4 s at 48 kHz.
    const auto out = vxhost::render (*p.instance, p.playHead, stepFrames * 32, block);
    ASSERT_TRUE (vxhost::allFinite (out));
    EXPECT_GT (peak (out, 0, out.getNumSamples()), 0.1f);

    // The loop's kicks sit on steps 0, 7 and 8, its hats on 2, 5, 10, 14 and 15: each sounds
    // within the first few milliseconds of its step, in both bars.
    const auto loop = vxhost::makeDrumLoop (rate, 120.0);
    for (int bar = 0; bar < 2; ++bar)
        for (int s : { 0, 2, 4, 7, 8, 12 })
        {
            // The step's start in frames; for example, bar 1 step 4 gives (16 + 4) * 6000 =
            // 120000.
            const int at = (bar * 16 + s) * stepFrames;
            EXPECT_GT (peak (out, at, 480), 0.25f * peak (loop, s * stepFrames, 480)) << "bar " << bar << " step " << s;
        }

    // Stopping the transport lets the voices ring out, then it is silent.
    p.playHead.playing = false;
    // The first second after stopping is thrown away so that the voices can ring out; only the
    // second second must be near silent.
    vxhost::render (*p.instance, p.playHead, (int) rate, block);
    const auto after = vxhost::render (*p.instance, p.playHead, (int) rate, block);
    EXPECT_LT (peak (after, 0, after.getNumSamples()), 1.0e-4f);
}

TEST (HostPlayback, SaveRestoreSaveIsByteIdentical)
{
    TempFolder tmp;
    HostedPlugin first (rate, block);
    ASSERT_NE (first.instance, nullptr) << first.loadError;
    ASSERT_TRUE (vxhost::prepare (*first.instance, rate, block));
    restoreDemo (first, tmp.folder.getChildFile ("loop.wav"));
    const auto saved = vxhost::saveState (*first.instance);

    HostedPlugin second (rate, block);
    ASSERT_NE (second.instance, nullptr) << second.loadError;
    ASSERT_TRUE (vxhost::prepare (*second.instance, rate, block));
    vxhost::restoreState (*second.instance, saved);
    // One second is rendered before saving, so any deferred reload has run by then.
    vxhost::render (*second.instance, second.playHead, (int) (rate * 1.0), block);
    // Only the plug-in's own chunk inside the host state is compared.
    EXPECT_EQ (vxhost::componentState (vxhost::saveState (*second.instance)), vxhost::componentState (saved));
}

TEST (HostPlayback, HostileChunksNeitherCrashNorChangeTheState)
{
    TempFolder tmp;
    HostedPlugin p (rate, block);
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    ASSERT_TRUE (vxhost::prepare (*p.instance, rate, block));
    restoreDemo (p, tmp.folder.getChildFile ("loop.wav"));
    const auto good = vxhost::componentState (vxhost::saveState (*p.instance));

    // Parses the good chunk, applies one change, and writes it back out as binary XML.
    auto variant = [&good] (std::function<void (juce::XmlElement&)> change)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (good.getData(), (int) good.getSize());
        change (*xml);
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
        return chunk;
    };
    // Each of these chunks must be rejected, leaving the saved chunk byte for byte as before.
    const std::vector<juce::MemoryBlock> unchanged {
        variant ([] (juce::XmlElement& x) { x.setTagName ("OTHER"); }),
        variant ([] (juce::XmlElement& x) { x.deleteAllChildElements(); }),
        juce::MemoryBlock (good.getData(), good.getSize() / 2), // truncated
        juce::MemoryBlock ("VC2!\xff\xff\xff\x7f<TROMBLET2FREE", 23),
    };
    for (auto& chunk : unchanged)
    {
        vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (chunk));
        // Half a second of rendering gives any deferred loading time to run before the state is
        // read back.
        vxhost::render (*p.instance, p.playHead, (int) (rate * 0.5), block);
        EXPECT_EQ (vxhost::componentState (vxhost::saveState (*p.instance)), good);
    }

    // NaN, out-of-range numbers and paths that aren't sample files load, clamped or ignored.
    auto fifo = tmp.folder.getChildFile ("pipe.wav");
    // This is a named pipe under a .wav name; a plain read of it waits until some writer opens the
    // pipe.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto hostile = variant ([&fifo] (juce::XmlElement& x)
    {
        x.setAttribute ("Z_d", "nan");
        x.setAttribute ("J_A_a", "inf");
        x.setAttribute ("W_k", 99.0);
        x.setAttribute ("W_l", -5.0);
        x.setAttribute ("B_Z_c", 1.0e9);
        auto* tree = x.getChildByName ("mastertree");
        auto* slicer = tree->getChildByName ("slicertree");
        slicer->getChildByName ("unit1tree")->setAttribute ("E_0_fname", fifo.getFullPathName());
        slicer->getChildByName ("unit2tree")->setAttribute ("E_0_fname", "/dev/zero");
        slicer->getChildByName ("unit3tree")->setAttribute ("E_0_fname", "/no/such/file.wav");
        auto* steps = tree->getChildByName ("stepmodetree");
        steps->setAttribute ("B_C_A_Q_c", 1.0e6);
        steps->setAttribute ("B_C_A_Q_e", -7);
        steps->setAttribute ("B_A_A_100_slp1", "nan");
        steps->setAttribute ("B_A_A_100_slu", 12345);
    });
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (hostile));
    p.playHead.playing = false;
    vxhost::render (*p.instance, p.playHead, (int) (rate * 1.5), block);
    p.playHead.playing = true;
    const auto out = vxhost::render (*p.instance, p.playHead, stepFrames * 16, block);
    EXPECT_TRUE (vxhost::allFinite (out));

    auto xml = juce::AudioProcessor::getXmlFromBinary (vxhost::componentState (vxhost::saveState (*p.instance)).getData(),
                                                       (int) vxhost::componentState (vxhost::saveState (*p.instance)).getSize());
    ASSERT_NE (xml, nullptr);
    // Out-of-range values come back as 3, 0 and 6, the values they are clamped to.
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("W_k"), 3.0);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("W_l"), 0.0);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("B_Z_c"), 6.0);
    EXPECT_TRUE (std::isfinite (xml->getDoubleAttribute ("Z_d")));
}

TEST (HostPlayback, SampleRateChangeReloadsTheSlots)
{
    TempFolder tmp;
    HostedPlugin p (rate, block);
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    ASSERT_TRUE (vxhost::prepare (*p.instance, rate, block));
    restoreDemo (p, tmp.folder.getChildFile ("loop.wav"));

    // The host switches to 96 kHz: the slot is read again at the new rate, so a slice still
    // fills its whole step (now 12000 frames). Played from the old 48 kHz audio it would end
    // half-way through the step.
    p.instance->releaseResources();
    ASSERT_TRUE (vxhost::prepare (*p.instance, 96000.0, block));
    p.playHead.sampleRate = 96000.0;
    p.playHead.playing = false;
    // Two seconds at the new rate are rendered with the transport stopped, so the slot reload can
    // finish.
    vxhost::render (*p.instance, p.playHead, 96000 * 2, block);
    p.playHead.playing = true;
    p.playHead.timeInSamples = 0;
    // 16 steps of 12000 frames make one bar at 96 kHz.
    const auto out = vxhost::render (*p.instance, p.playHead, 12000 * 16, block);
    ASSERT_TRUE (vxhost::allFinite (out));
    // 960 frames are the first 10 ms of step 0 at 96 kHz.
    EXPECT_GT (peak (out, 0, 960), 0.1f);
    // Frames 7000 to 11000 lie past frame 6000, so this window catches a slice that would stop
    // half-way.
    EXPECT_GT (peak (out, 7000, 4000), 0.02f) << "the kick of step 0 still rings late in its step";
}
