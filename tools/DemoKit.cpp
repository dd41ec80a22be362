/*
 * Builds demo material for a host tool. makeDrumLoop renders one bar of sixteen steps from a fixed
 * pattern: kicks are pitch-swept sines, snares and hats are shaped decaying noise, and the bar is
 * then limited to a peak of 0.8. makeDemoState parses the plug-in's default state chunk and points
 * one slicer unit at a sample cut into sixteen equal slices. It then sets each step to play its
 * own slice and reserialises the result, returning an empty block when the chunk does not parse or
 * has no mastertree.
 */
#include "DemoKit.h"

namespace vxhost
{
namespace
{
constexpr int stepsPerBar = 16;

// Frequency falls from 155 Hz toward 45 Hz as exp(-30t), and amplitude falls as exp(-9t). The
// phase is accumulated per sample so the sweep stays continuous. The length is cut at the buffer's
// end, so a late hit never writes past it.
void addKick (juce::AudioBuffer<float>& out, int start, double rate)
{
    double phase = 0.0;
    const int length = juce::jmin (out.getNumSamples() - start, (int) (0.35 * rate));
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        const double freq = 45.0 + 110.0 * std::exp (-t * 30.0);
        phase += juce::MathConstants<double>::twoPi * freq / rate;
        const auto v = (float) (0.9 * std::sin (phase) * std::exp (-t * 9.0));
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.addSample (ch, start + i, v);
    }
}

// bright is white minus tone times the previous white sample: tone 0.95 (hat) keeps mostly highs,
// while -0.5 (the snare's second layer) favours lows. Only channels 0 and 1 are written, so out
// needs two channels.
void addNoiseHit (juce::AudioBuffer<float>& out, int start, double rate, double seconds, double decay,
                  float gain, float tone, juce::Random& random)
{
    const int length = juce::jmin (out.getNumSamples() - start, (int) (seconds * rate));
    float last = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        const float white = random.nextFloat() * 2.0f - 1.0f;
        const float bright = white - tone * last; // tone > 0 thins the noise out
        last = white;
        const auto v = gain * bright * (float) std::exp (-t * decay);
        out.addSample (0, start + i, v);
        out.addSample (1, start + i, v * 0.9f);
    }
}
} // namespace

juce::AudioBuffer<float> makeDrumLoop (double sampleRate, double bpm)
{
    const double stepSeconds = 60.0 / bpm / 4.0;
    // At 120 BPM a step is 0.125 s; at 44100 Hz that is 5512.5, which rounds to 5513 frames, so a
    // bar is 88208 frames.
    const int stepFrames = (int) std::round (stepSeconds * sampleRate);
    juce::AudioBuffer<float> out (2, stepFrames * stepsPerBar);
    out.clear();
    // A fixed seed makes every render of the loop identical.
    juce::Random random (0x5eed);

    const char* pattern = "K-h-S-hKK-h-S-hh"; // K kick, S snare, h hat, - rest
    for (int s = 0; s < stepsPerBar; ++s)
    {
        const int at = s * stepFrames;
        switch (pattern[s])
        {
            case 'K': addKick (out, at, sampleRate); break;
            case 'S':
                addNoiseHit (out, at, sampleRate, 0.2, 22.0, 0.6f, 0.3f, random);
                addNoiseHit (out, at, sampleRate, 0.05, 60.0, 0.3f, -0.5f, random);
                break;
            case 'h': addNoiseHit (out, at, sampleRate, 0.06, 70.0, 0.25f, 0.95f, random); break;
            default: break;
        }
    }
    // Gain is 0.8 divided by the larger of 0.8 and the peak: a peak of 1.6 gives 0.5, and a peak
    // under 0.8 gives 1, leaving quieter loops unchanged.
    out.applyGain (0.8f / juce::jmax (0.8f, out.getMagnitude (0, out.getNumSamples())));
    return out;
}

juce::MemoryBlock makeDemoState (const juce::MemoryBlock& defaultChunk, const juce::File& sample)
{
    // defaultChunk is the plug-in's own state (see componentState).
    auto xml = juce::AudioProcessor::getXmlFromBinary (defaultChunk.getData(), (int) defaultChunk.getSize());
    if (xml == nullptr)
        return {};
    auto* treeXml = xml->getChildByName ("mastertree");
    if (treeXml == nullptr)
        return {};
    auto tree = juce::ValueTree::fromXml (*treeXml);

    auto slot = tree.getOrCreateChildWithName ("slicertree", nullptr).getOrCreateChildWithName ("unit1tree", nullptr);
    slot.setProperty ("E_0_fname", sample.getFullPathName(), nullptr);
    auto slicePoints = slot.getOrCreateChildWithName ("sliceptree", nullptr);
    // Clearing first leaves exactly the sixteen new slice points.
    slicePoints.removeAllProperties (nullptr);
    for (int k = 0; k < stepsPerBar; ++k)
        slicePoints.setProperty ("E_slp" + juce::String (k + 1), (double) k / stepsPerBar, nullptr);

    auto steps = tree.getOrCreateChildWithName ("stepmodetree", nullptr);
    // Step s spans s/16 to (s+1)/16, using the same names the pattern tests use (100 to 115 and
    // a10 to a25).
    for (int s = 0; s < stepsPerBar; ++s)
    {
        const auto slice = juce::String (s + 100);
        steps.setProperty ("B_A_A_" + slice + "_slp1", (double) s / stepsPerBar, nullptr);
        steps.setProperty ("B_A_A_" + slice + "_slp2", (double) (s + 1) / stepsPerBar, nullptr);
        steps.setProperty ("B_A_A_" + slice + "_slu", 0, nullptr);
        steps.setProperty ("B_C_A_S_a" + juce::String (s + 10), 1, nullptr);
    }

    // The old mastertree element is deleted and the rebuilt one appended, so it moves to the end
    // of the children.
    xml->removeChildElement (treeXml, true);
    xml->addChildElement (tree.createXml().release());
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    return chunk;
}

} // namespace vxhost
