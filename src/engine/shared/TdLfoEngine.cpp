/*
 * Produces a grid voice's 2D LFO block. The base phasor writes a phase ramp into channel 0. The
 * shape helper fills channel 1 with the ramped shape control, then turns the pair into the
 * figure's X and Y in place. The last sample, scaled by size, is published for display. The shape
 * ramp carries over between blocks; only reset sets it to 0, and prepare re-times it for the
 * sample rate.
 */
#include "engine/shared/TdLfoEngine.h"

#include "model/MasterData.h"

#include <cmath>

TdLfoEngine::TdLfoEngine (int t, int s, MasterData& d) : VxPhasorModEngine (t, s, d) {}

void TdLfoEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    VxPhasorModEngine::prepare (s);
    phasor.prepare (s);
    shapeRamp.setCurrentAndTargetValue (shapeRamp.getTargetValue());
    // The ramp stays 512 samples long at 8 kHz and above and shrinks in proportion below that; at
    // 4 kHz it is 512 / 8000 * 4000 = 256 samples.
    shapeRamp.reset ((int) std::floor (shapeRampSamples / juce::jmax (8000.0, s.sampleRate) * s.sampleRate));
    reset();
}

void TdLfoEngine::reset()
{
    shapeRamp.setCurrentAndTargetValue (0.0f);
    phasor.reset();
}

void TdLfoEngine::handleParamMod (float& shape, float& size)
{
    // A non-finite shape leaves the ramp heading for its previous target. A non-finite size
    // becomes maxSize, and every size is kept within [minSize, maxSize].
    if (std::isfinite (shape))
        shapeRamp.setTargetValue (shape);
    size = juce::jlimit (minSize, maxSize, std::isfinite (size) ? size : maxSize);
}

void TdLfoEngine::processShape (juce::dsp::AudioBlock<float>& xBlock, juce::dsp::AudioBlock<float>& yBlock, float)
{
    const int figure = juce::jlimit (0, TwodLfoShapeHelper::numFigures - 1, settings().figure);
    shapeHelper.processCtrlBlk (yBlock, shapeRamp, figure);
    auto* x = xBlock.getChannelPointer (0);
    auto* y = yBlock.getChannelPointer (0);
    const int n = (int) xBlock.getNumSamples();
    // With a read position set, only that sample's group and the last sample's group are shaped;
    // otherwise the whole block is shaped.
    if (readIndex >= 0)
        shapeHelper.processShapeSigAt (figure, x, y, x, n, readIndex, n - 1);   // the read sample and the display's
    else
        shapeHelper.processShapeSig (figure, x, y, x, n);
}

void TdLfoEngine::processBlock (juce::dsp::AudioBlock<float> block, bool)
{
    auto& r = settings();
    const int n = (int) block.getNumSamples();
    // X and Y each need their own channel, and the display reads sample n - 1, so at least one
    // sample is required.
    if (n < 1 || block.getNumChannels() < 2)
        return;

    auto xBlock = block.getSingleChannelBlock (0);
    auto yBlock = block.getSingleChannelBlock (1);

    if (! r.on)
    {
        updatePhasorRate();
        phasor.advance (n);   // nobody reads the ramp, but the phase runs on
        // A switched-off LFO outputs silence on every channel.
        block.clear();
        return;
    }

    updatePhasorRate();
    float shape = r.shape, size = r.size;
    // shape and size are local copies, so the limiting done here never writes back to the
    // settings.
    handleParamMod (shape, size);

    if (wantsHostSync (r.sync))
        syncToHost (hostPosition(), false);

    // The phase lands in x; processShape then reads x as the phase and overwrites it with the
    // figure's X.
    phasor.process (xBlock, n);
    processShape (xBlock, yBlock, 0.0f);

    // The display takes the last point scaled by the size; the output is also halved, in one pass.
    lastX = xBlock.getSample (0, n - 1) * size;
    lastY = yBlock.getSample (0, n - 1) * size;
    r.displayX = lastX;
    r.displayY = lastY;
    // The display gets the size-scaled point and the output half of it: with size 0.8, an X of 1
    // shows as 0.8 and outputs 0.4.
    block.getSubsetChannelBlock (0, 2).multiplyBy (0.5f * size);
}
