// The full step chain (every stage on, noise slots with a fixed seed) rendered at two host
// block sizes and compared window by window with a reference taken before any optimisation:
// a change of speed must not change the sound. Regenerate the reference on purpose only, by
// running this test with VX_PRINT_GOLDEN=1 and pasting its output into StepChainGolden.h.
#include "engine/EngineTestSupport.h"
#include "support/FullStepChain.h"
#include "engine/StepChainGolden.h"

#include <cstdio>
#include <cstdlib>

namespace
{
struct GoldenRender
{
    explicit GoldenRender (int hostBlock) : blockSize (hostBlock), out (2, hostBlock)
    {
        vxtest::setUpFullStepChain (md, bufs, slots, enginetest::sampleRate);
        engine = std::make_unique<Tromblet2_MainEngine> (md, slots);
        engine->prepare ({ enginetest::sampleRate, (juce::uint32) blockSize, 2 });
        engine->getStepEngine().setSliceSourceAudioData (slots);
        engine->getStepEngine().enableNow();
        midi.ensureSize (16384);
    }

    /** Both channels of `frames` frames from the start of the transport. */
    juce::AudioBuffer<float> render (int frames)
    {
        juce::AudioBuffer<float> all (2, frames);
        double ppq = 0.0;
        for (int pos = 0; pos < frames; pos += blockSize)
        {
            vxtest::playBlock (*engine, out, midi, ppq, enginetest::sampleRate);
            for (int c = 0; c < 2; ++c)
                all.copyFrom (c, pos, out, c, 0, juce::jmin (blockSize, frames - pos));
        }
        return all;
    }

    int blockSize;
    enginetest::FakeHost host;
    juce::UndoManager um;
    MasterData md { host, um };
    std::array<juce::AudioBuffer<float>, 8> bufs;
    SlotBlocks slots;
    std::unique_ptr<Tromblet2_MainEngine> engine;
    juce::AudioBuffer<float> out;
    juce::MidiBuffer midi;
};

std::array<vxgolden::Window, vxgolden::numWindows> measure (const juce::AudioBuffer<float>& audio)
{
    std::array<vxgolden::Window, vxgolden::numWindows> w {};
    for (int k = 0; k < vxgolden::numWindows; ++k)
    {
        const int start = k * vxgolden::windowFrames;
        for (int c = 0; c < 2; ++c)
        {
            w[(size_t) k].rms[c] = audio.getRMSLevel (c, start, vxgolden::windowFrames);
            w[(size_t) k].first[c] = audio.getSample (c, start);
        }
    }
    return w;
}
} // namespace

class StepChainGolden : public ::testing::TestWithParam<int> {};

TEST_P (StepChainGolden, RenderMatchesTheReference)
{
    GoldenRender rig (GetParam());
    const auto audio = rig.render (vxgolden::numWindows * vxgolden::windowFrames);
    const auto got = measure (audio);
    const auto& want = GetParam() == 512 ? vxgolden::block512 : vxgolden::block32;

    if (std::getenv ("VX_PRINT_GOLDEN") != nullptr)
    {
        std::printf ("block %d\n", GetParam());
        for (const auto& w : got)
            std::printf ("    { { %.9ef, %.9ef }, { %.9ef, %.9ef } },\n", w.rms[0], w.rms[1], w.first[0], w.first[1]);
    }

    int audible = 0;
    for (size_t k = 0; k < got.size(); ++k)
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_NEAR (got[k].rms[c], want[k].rms[c], 1.0e-4f * want[k].rms[c] + 1.0e-7f) << "window " << k << " channel " << c;
            EXPECT_NEAR (got[k].first[c], want[k].first[c], 1.0e-4f) << "window " << k << " channel " << c;
            audible += got[k].rms[c] > 0.01f ? 1 : 0;
        }
    EXPECT_GT (audible, (int) got.size()) << "the chain must sound in both channels";
}

INSTANTIATE_TEST_SUITE_P (HostBlocks, StepChainGolden, ::testing::Values (512, 32));
