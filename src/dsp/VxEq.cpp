/*
 * Maps normalised 0..1 settings to hertz and linear gain, and runs two ramped equalisers built on
 * those mappings: a three-band EQ and a two-shelf tilt EQ. Each block the owner calls
 * updateParams, which clamps the settings into ramp targets and raises smoothingActive when any
 * ramp starts moving. process then either filters the whole block with the current coefficients
 * or, while ramps move, steps the moving ramps once per 64-sample sub-block and redesigns the
 * biquads they feed. designedRate records the rate each design used, so after a prepare at a new
 * rate the next updateParams redesigns.
 */
#include "dsp/VxEq.h"

#include "dsp/VxCurves.h"

#include <cmath>

using Coeffs = juce::dsp::IIR::ArrayCoefficients<float>;

namespace vx::eq
{
    // Interpolates on a log scale between fMin and fMax, so equal steps of x give equal frequency
    // ratios. With 20..20000 Hz, x = 0.5 gives exp((ln 20 + ln 20000) / 2) = sqrt(20 * 20000) ≈
    // 632 Hz. Results below minFrequency are raised to it.
    float frequency (float x, float fMin, float fMax) noexcept
    {
        const auto lo = std::log ((double) fMin), hi = std::log ((double) fMax);
        return juce::jmax (minFrequency, (float) std::exp ((hi - lo) * (double) x + lo));
    }

    float dbToGain (float db) noexcept
    {
        // exp(db * 0.05 * ln 10) is the same as 10^(db / 20), so 0 dB gives 1 and -6 dB about
        // 0.501. Anything at or below -100 dB returns exactly 0.
        return db > -100.0f ? std::exp (db * 0.05f * 2.3025851f) : 0.0f;
    }

    float gainFactor (float g) noexcept
    {
        // Spreads 0..1 over -12..+12 dB. g = 0.5 gives 0 dB (factor 1), g = 1 gives +12 dB (about
        // 3.98), and g = 0 gives -12 dB (about 0.251).
        return dbToGain (24.0f * g - 12.0f);
    }
}

namespace
{
    // Ramp length in steps for rampSeconds at this rate, as vx::curves::rampSteps computes it;
    // both equalisers size their ramps with it in prepare.
    int rampStepsFor (double rate) noexcept { return vx::curves::rampSteps (vx::eq::rampSeconds, rate); }

    /** Sets a new target (jumping while there are no steps); true when the ramp runs. */
    bool setTarget (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp, float value) noexcept
    {
        // Clamping to [minValue, maxValue] keeps frequencies just inside each band's range and
        // gains just inside -12..+12 dB.
        ramp.setTargetValue (juce::jlimit (vx::eq::minValue, vx::eq::maxValue, value));
        // A target equal to the existing target leaves the ramp as it was. While the ramp has no
        // steps, any new target is taken at once, so this returns false.
        return ramp.isSmoothing();
    }
}

//==============================================================================
EQ3::EQ3()
{
    // Flat placeholders: the EQ is transparent until its first settings.
    *filters.coefficients[low] = Coeffs::makeLowShelf (44100.0, 119.0f, lowQ, 1.0f);
    *filters.coefficients[mid] = Coeffs::makePeakFilter (44100.0, 1100.0f, 0.7f, 1.0f);
    *filters.coefficients[high] = Coeffs::makeHighShelf (44100.0, 4890.0f, highQ, 1.0f);
}

// Stores the spec, sizes the ramps and the cascade, and caps each band's top frequency at 0.499 of
// the rate or 20 kHz, whichever is lower: 20000 Hz at 44.1 kHz, 15968 Hz at 32 kHz. No
// coefficients are designed here; the next updateParams redesigns bands already designed at
// another rate.
void EQ3::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    rampSteps = rampStepsFor (spec.sampleRate);
    const auto top = juce::jmin (0.499f * (float) spec.sampleRate, 20000.0f);

    filters.prepare (spec.numChannels);
    for (int b = 0; b < numBands; ++b)
    {
        // reset (steps) sets the ramp length and snaps the ramp to its target, so a ramp in
        // progress ends here.
        gain[b].reset (rampSteps);
        freq[b].reset (rampSteps);
        freqRange[b][1] = top;
    }
}

// Clears the filter history and ends every ramp at its target, without designing new coefficients.
void EQ3::reset()
{
    filters.reset();
    for (int b = 0; b < numBands; ++b)
    {
        gain[b].setCurrentAndTargetValue (gain[b].getTargetValue());
        freq[b].setCurrentAndTargetValue (freq[b].getTargetValue());
    }
}

// Uses the band's own range, whose top prepare sets from the sample rate.
float EQ3::bandFrequency (int band, float value) const noexcept
{
    return vx::eq::frequency (value, freqRange[band][0], freqRange[band][1]);
}

// Builds one band from the ramps' current values at the prepared rate: a low shelf with lowQ, a
// peak with midQ, or a high shelf with highQ whose corner is held at or below maxShelfFreq.
void EQ3::designBand (int band)
{
    const auto rate = spec.sampleRate;
    const auto f = bandFrequency (band, freq[band].getCurrentValue());
    const auto g = vx::eq::gainFactor (gain[band].getCurrentValue());

    switch (band)
    {
        case low:  *filters.coefficients[low] = Coeffs::makeLowShelf (rate, f, lowQ, g); break;
        case mid:  *filters.coefficients[mid] = Coeffs::makePeakFilter (rate, f, midQ, g); break;
        default:   *filters.coefficients[high] = Coeffs::makeHighShelf (rate, juce::jmin (f, maxShelfFreq), highQ, g); break;
    }

    // Marks the band as designed at this rate; updateParams compares this after each prepare.
    designedRate[band] = rate;
}

void EQ3::updateParams (const Params& p)
{
    updateParams (std::get<0> (p), std::get<1> (p), std::get<2> (p), std::get<3> (p), std::get<4> (p), std::get<5> (p));
}

void EQ3::updateParams (float lowGainValue, float lowFreqValue, float midGainValue,
                        float midFreqValue, float highGainValue, float highFreqValue)
{
    const float gains[numBands] = { lowGainValue, midGainValue, highGainValue };
    const float freqs[numBands] = { lowFreqValue, midFreqValue, highFreqValue };

    bool running = false;
    for (int b = 0; b < numBands; ++b)
    {
        // setTarget stands before the || so every ramp receives its target even once running is
        // true. With the operands swapped, short-circuit evaluation would skip the remaining
        // ramps.
        running = setTarget (gain[b], gains[b]) || running;
        running = setTarget (freq[b], freqs[b]) || running;
    }

    // Nothing in this class sets smoothingActive back to 0. process pairs it with anyRampRunning,
    // so a settled EQ still takes the whole-block path.
    if (running)
        smoothingActive = 1;

    // Coefficients designed at another rate would shift every corner: redesign them from
    // the current values at the prepared rate. Flat placeholders stay as they are.
    for (int b = 0; b < numBands; ++b)
        if (designedRate[b] > 0.0 && designedRate[b] != spec.sampleRate)
            designBand (b);
}

// Takes one step on each moving ramp and redesigns only bands whose ramps moved. A band whose
// ramps never move keeps its flat placeholder coefficients.
void EQ3::updateFilterState()
{
    for (int b = 0; b < numBands; ++b)
    {
        if (! gain[b].isSmoothing() && ! freq[b].isSmoothing())
            continue;

        if (gain[b].isSmoothing())
            gain[b].getNextValue();
        if (freq[b].isSmoothing())
            freq[b].getNextValue();

        designBand (b);
    }
}

// True while any gain or frequency ramp has steps left.
bool EQ3::anyRampRunning() const noexcept
{
    for (int b = 0; b < numBands; ++b)
        if (gain[b].isSmoothing() || freq[b].isSmoothing())
            return true;
    return false;
}

void EQ3::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    // Bypass leaves the audio untouched: it is copied across when input and output are separate
    // blocks, and otherwise stays in place.
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    // Once nothing moves the per-sub-block update would change nothing: filter whole blocks.
    if (smoothingActive == 0 || ! anyRampRunning())
    {
        filters.process (out);
        return;
    }

    const auto n = out.getNumSamples();
    // Walks the block in 64-sample pieces with one ramp step before each. A 150-sample block is
    // filtered as 64, 64 and 22 samples, with up to three redesigns of each moving band.
    for (size_t start = 0; start < n; start += (size_t) vx::eq::subBlockSize)
    {
        updateFilterState();
        // The last piece is shortened to n - start so it never runs past the block's end.
        filters.process (out.getSubBlock (start, juce::jmin ((size_t) vx::eq::subBlockSize, n - start)));
    }
}

//==============================================================================
TiltEq::TiltEq()
{
    // Silent placeholders (gain factor 0) until the first settings design real shelves.
    const auto centre = std::sqrt (50.0f * 12000.0f);
    *shelves.coefficients[0] = Coeffs::makeLowShelf (44100.0, centre, 0.71f, 0.0f);
    *shelves.coefficients[1] = Coeffs::makeHighShelf (44100.0, centre, 0.71f, 0.0f);

    // Before prepare the ramps use 0.0004 s at 44.1 kHz, floor (17.64) = 17 steps, and every
    // setting starts settled at 0.501.
    const auto steps = (int) std::floor (constructionRampSeconds * 44100.0f);
    for (auto* r : { &lowGain, &highGain, &lowFreq, &highFreq, &lowQ, &highQ })
    {
        r->setCurrentAndTargetValue (0.501f);
        r->reset (steps);
    }
}

// Resizes the shelves, sets the ramp length for the new rate, caps the centre range top and ends
// all ramps at their targets. The shelves are redesigned by the next updateParams when
// designedRate no longer matches the rate.
void TiltEq::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    shelves.prepare (spec.numChannels);

    const auto steps = rampStepsFor (spec.sampleRate);
    for (auto* r : { &lowGain, &highGain, &lowFreq, &highFreq, &lowQ, &highQ })
        r->reset (steps);

    // The range bottom stays at 50 Hz. With a 20000 Hz top, a centre value of 0.5 maps to sqrt(50
    // * 20000) = 1000 Hz.
    freqRange[1] = juce::jmin (0.499f * (float) spec.sampleRate, 20000.0f);
    reset();
}

void TiltEq::reset()
{
    shelves.reset();
    for (auto* r : { &lowGain, &highGain, &lowFreq, &highFreq, &lowQ, &highQ })
        r->setCurrentAndTargetValue (r->getTargetValue());
}

float TiltEq::centreFrequency (float value) const noexcept
{
    return vx::eq::frequency (value, freqRange[0], freqRange[1]);
}

void TiltEq::updateParams (const Params& p)
{
    updateParams (std::get<0> (p), std::get<1> (p), std::get<2> (p));
}

// Each setting drives a pair of ramps, one per shelf, so both shelves follow the same centre, tilt
// and Q.
void TiltEq::updateParams (float centreValue, float tiltValue, float qValue)
{
    bool running = false;
    for (auto* r : { &lowFreq, &highFreq })
        running = setTarget (*r, centreValue) || running;
    for (auto* r : { &lowGain, &highGain })
        running = setTarget (*r, tiltValue) || running;
    for (auto* r : { &lowQ, &highQ })
        running = setTarget (*r, qValue) || running;

    if (running)
        smoothingActive = 1;

    // On the first call after construction, updateFilterState designs the shelves at once because
    // designedRate is still 0. It also takes one ramp step if the ramps are moving.
    if (forceUpdate)
        updateFilterState();
    else if (designedRate > 0.0 && designedRate != spec.sampleRate)
        design(); // shelves of the previous rate: redesign from the current values

    // Later calls redesign only after a rate change; ramp motion is handled per sub-block in
    // process.
    forceUpdate = false;
}

// Q settings 0..1 map to 0.38..0.9, and 0.5 gives 0.64. The low shelf's gain runs opposite to the
// high one's: tilt 0.75 gives -6 dB below the centre and +6 dB above it, while tilt 0.5 leaves
// both flat.
void TiltEq::design()
{
    const auto rate = spec.sampleRate;

    const auto lowF = centreFrequency (lowFreq.getCurrentValue());
    *shelves.coefficients[0] = Coeffs::makeLowShelf (rate, lowF, 0.52f * lowQ.getCurrentValue() + 0.38f,
                                            vx::eq::dbToGain (12.0f - 24.0f * lowGain.getCurrentValue()));

    // Only the high shelf's corner is held at or below maxShelfFreq.
    const auto highF = juce::jmin (centreFrequency (highFreq.getCurrentValue()), maxShelfFreq);
    *shelves.coefficients[1] = Coeffs::makeHighShelf (rate, highF, 0.52f * highQ.getCurrentValue() + 0.38f,
                                              vx::eq::dbToGain (24.0f * highGain.getCurrentValue() - 12.0f));

    designedRate = rate;
}

// Takes one step on every moving ramp. A settled EQ is still designed when designedRate differs
// from the prepared rate, which covers the first call and rate changes.
void TiltEq::updateFilterState()
{
    bool moved = false;
    for (auto* r : { &lowFreq, &lowGain, &lowQ, &highFreq, &highGain, &highQ })
    {
        if (r->isSmoothing())
        {
            r->getNextValue();
            moved = true;
        }
    }

    // Settled values at the designed rate give the same coefficients again: skip the design.
    if (moved || designedRate != spec.sampleRate)
        design();
}

// Uses the same condition under which updateFilterState designs, so process takes the sub-block
// path exactly when a design would follow.
bool TiltEq::needsUpdate() const noexcept
{
    for (auto* r : { &lowFreq, &lowGain, &lowQ, &highFreq, &highGain, &highQ })
        if (r->isSmoothing())
            return true;
    return designedRate != spec.sampleRate;
}

void TiltEq::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    // Settled shelves designed at this rate: the per-sub-block update would change nothing.
    if (smoothingActive == 0 || ! needsUpdate())
    {
        shelves.process (out);
        return;
    }

    // Same 64-sample stepping as EQ3::process, with a redesign before each piece while needsUpdate
    // holds.
    const auto n = out.getNumSamples();
    for (size_t start = 0; start < n; start += (size_t) vx::eq::subBlockSize)
    {
        updateFilterState();
        shelves.process (out.getSubBlock (start, juce::jmin ((size_t) vx::eq::subBlockSize, n - start)));
    }
}
