/*
 * Plays one grid track's sample. The sound holds a copy of a slot region followed by zero guard
 * frames, and the envelope steps through attack, hold, decay and release. startNote reads the
 * track record and the current pattern and clears the per-note controller values, which
 * controllerMoved may then set. The first render after that waits out any trigger delay, then runs
 * updateParams with the new-note flag to fix region, pitch, envelope and pan; later calls refresh
 * them. Each render interpolates the region, filters it, applies envelope or roll gain, and sends
 * the work block through applyPostChain into the output and the sends.
 */
#include "engine/GridMode_SamplerVoice.h"

#include "dsp/VxCurves.h"
#include "engine/VoiceOutput.h"
#include "model/MasterData.h"
#include <cmath>

namespace
{
// Curve indices handed to curve(); each setting is shaped by the curve of its index.
constexpr int curveVolume = 19;
constexpr int curveCutoff = 20;
constexpr int curveResonance = 21;
constexpr int curveEndFade = 23;
constexpr int curveRollBell = 24;
// Controller 26 sends semitones plus this offset: 24 is no shift, 36 one octave up.
constexpr int tuneCtrlOffset = 24;
constexpr float maxTune = 24.0f;
// ln 64, so envCurve(x) = (64^x - 1) / 63: x = 0.5 gives 7/63 ≈ 0.11.
constexpr double ln64 = 4.1588830833596715;
// A floor in frames on the region length used for the reciprocal, so a tiny region cannot make
// positions huge.
constexpr float minRegion = 10.0f;
// The end fade starts after 80% of the region.
constexpr float endFadeStart = 0.8f;
constexpr float maxCutoffFraction = 0.49f;
// Send levels are raised to this power: 0.5 becomes about 0.47.
constexpr float sendExponent = 1.1f;
constexpr float maxModulation = 0.9999999f;
constexpr int rollRiseType = 1;
constexpr int rollFallType = 2;

// NaN or infinite settings become the fallback before any clamp, since jlimit passes a NaN
// through.
float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }
float unitClamp (float v) noexcept { return juce::jlimit (0.0f, 1.0f, finiteOr (v, 0.0f)); }
float levelClamp (float v) noexcept { return juce::jlimit (1.0e-7f, maxModulation, finiteOr (v, 0.0f)); }
float envClamp (float v) noexcept { return juce::jlimit (1.0e-7f, 0.999999f, finiteOr (v, 0.0f)); }
/** Pan value 0..1 (0.5 centre) to the panner's -1..1. */
float panPosition (float v) noexcept { return juce::jlimit (1.0e-7f, 0.999999f, finiteOr (v, 0.5f)) * 1.999998f - 0.999999f; }
/** The envelope's time curve: 0 at 0, 1 at 1, exponential in between. */
double envCurve (float x) noexcept { return (std::exp (ln64 * (double) x) - 1.0) / 63.0; }

void rampOrJump (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& s, float target, bool jump) noexcept
{
    // A jump sets current and target together; otherwise the value ramps to the target over the
    // length the smoother was reset with.
    if (jump)
        s.setCurrentAndTargetValue (target);
    else if (s.getTargetValue() != target)
        s.setTargetValue (target);
}

} // namespace

//==============================================================================
GridMode_SamplerSound::GridMode_SamplerSound (const juce::String& n, const juce::dsp::AudioBlock<float>& source, int root,
                                              double attackSecs, double releaseSecs, double maxLengthSecs, double rate)
    : name (n), sourceSampleRate (rate), attack (attackSecs), release (releaseSecs), rootNote (root), maxLengthSec (maxLengthSecs)
{
    const int channels = (int) source.getNumChannels();
    const int count = (int) source.getNumSamples();
    // At least one channel, with zeroed guard frames after the audio, so a read past the last
    // audio frame finds silence.
    data.setSize (juce::jmax (1, channels), count + constructionGuardFrames);
    data.clear();
    for (int c = 0; c < channels; ++c)
        data.copyFrom (c, 0, source.getChannelPointer ((size_t) c), count);
    // The playable length is capped at maxLengthSecs: 30 s at 44100 Hz is 1323000 frames.
    length = juce::jmin (count, (int) (maxLengthSec * sourceSampleRate));
    setSampleRate (rate);
}

juce::AudioBuffer<float> GridMode_SamplerSound::copyRegion (const juce::dsp::AudioBlock<float>& block, int start, int count)
{
    const int channels = (int) block.getNumChannels();
    // A block without channels yields an empty buffer, which swapData then ignores.
    if (channels == 0)
        return {};
    start = juce::jlimit (0, (int) block.getNumSamples(), start);
    // Both values are clamped into the block: from a 1000-frame block, start 900 and count 200
    // copy 100 frames.
    count = juce::jlimit (0, (int) block.getNumSamples() - start, count);
    juce::AudioBuffer<float> fresh (channels, count + guardFrames);
    fresh.clear();
    for (int c = 0; c < channels; ++c)
        fresh.copyFrom (c, 0, block.getChannelPointer ((size_t) c) + start, count);
    return fresh;
}

void GridMode_SamplerSound::swapData (juce::AudioBuffer<float>& fresh, int count) noexcept
{
    if (fresh.getNumChannels() == 0)
        return;
    // After the swap, fresh holds the previous audio, which the caller frees.
    std::swap (data, fresh);
    // The length stays within the frames before the guard and within the maximum length in
    // seconds.
    length = juce::jmin (juce::jmax (0, count), data.getNumSamples() - guardFrames, (int) (maxLengthSec * sourceSampleRate));
}

void GridMode_SamplerSound::replaceAudioData (const juce::dsp::AudioBlock<float>& block, int start, int count)
{
    auto fresh = copyRegion (block, start, count);
    const int copied = fresh.getNumSamples() - guardFrames;
    swapData (fresh, copied);
}

void GridMode_SamplerSound::setSampleRate (double rate) noexcept
{
    sourceSampleRate = rate;
    // Attack and release are kept in seconds and recomputed in samples whenever the rate changes.
    attackSamples = juce::roundToInt (attack * rate);
    releaseSamples = juce::roundToInt (release * rate);
}

//==============================================================================
float GridVoiceEnvelope::next() noexcept
{
    switch (state)
    {
        case attackState:
            // Each attack step follows a one-pole recurrence whose coefficients updateEnvelope
            // sets; reaching 1 ends the attack.
            level = level * attackCoef + attackBase;
            if (level < 1.0f)
                return level;
            level = 1.0f;
            // With no hold the envelope goes straight to decay, or to release when there is no
            // decay.
            state = holdSamples > 0 ? holdState : (decayCoef <= 0.0f ? releaseState : decayState);
            return 1.0f;
        case holdState:
            if (--holdSamples <= 0)
                state = decayState;
            return level;
        case decayState:
            // Decay runs until the level falls to decayFloor, then jumps to sustain and enters
            // release.
            level = level * decayCoef + decayBase;
            if (level <= decayFloor)
            {
                level = sustain;
                state = releaseState;
            }
            return level;
        case sustainState:
            return sustain;
        case releaseState:
            // Release is linear; the step that reaches zero clears the envelope and returns
            // silence.
            level -= releaseStep;
            if (level <= 0.0f)
            {
                clear();
                return 0.0f;
            }
            return level;
        default:
            return 0.0f;
    }
}

void GridVoiceEnvelope::noteOff() noexcept
{
    if (state == idle)
    {
        level = 0.0f;
        holdSamples = 0;
        return;
    }
    holdSamples = 0;
    if (release > 0.0f)
    {
        state = releaseState;
        // The release reaches zero in release × rate samples: level 0.8 and 0.1 s at 48000 Hz give
        // a step of 0.8 / 4800.
        releaseStep = level / (float) (release * sampleRate);
    }
    else
    {
        level = 0.0f;
        state = idle;
    }
}

//==============================================================================
GridMode_SamplerVoice::GridMode_SamplerVoice (int track, MasterData& m)
    : trkIdx (track), comp (m.gridSamplers[(size_t) juce::jlimit (0, vxmodel::numGridTracks - 1, track)].fx.compMeter),
      md (m), modEngine (track, m)
{
    setMidiNote (36 + track);
}

GridMode_SamplerVoice::~GridMode_SamplerVoice() = default;

void GridMode_SamplerVoice::setDryBlock (juce::dsp::AudioBlock<float> blk) noexcept
{
    comp.setDryBlock (blk);
    lofi.setDryBlock (blk);
}

void GridMode_SamplerVoice::prepare (const juce::dsp::ProcessSpec& s)
{
    // The playback rate is set even when the rest of prepare is skipped.
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (s.sampleRate);
    // An unchanged spec or a non-positive rate keeps every buffer, smoother and filter as it is.
    if ((s.sampleRate == spec.sampleRate && s.maximumBlockSize == spec.maximumBlockSize && s.numChannels == spec.numChannels)
        || s.sampleRate <= 0.0)
        return;

    spec = s;
    const double rate = s.sampleRate;
    samplePeriod = (float) (1.0 / rate);
    env.sampleRate = rate;
    env.clear();
    env.overshoot = 0.5f;

    modEngine.prepare (s);
    const auto frames = juce::jmax<size_t> (1, s.maximumBlockSize);
    // Two work channels at the maximum block size, aligned to 16 bytes; renderNextBlock never
    // renders more than this holds.
    workBlk = juce::dsp::AudioBlock<float> (workData, 2, frames, 16);
    workBlk.clear();
    modBlk = juce::dsp::AudioBlock<float> (modData, numModChannels, frames, 16);
    modBlk.clear();
    // The mod engine writes into this voice's mod block, which modAmount then reads.
    modEngine.modBlock = modBlk;

    const auto len = [rate] (double secs) { return vx::curves::rampSteps (secs, rate); };
    // Ramps last 20 ms for sends and volume, 0.5 ms for pitch, level and roll gain, 0.3 ms for
    // resonance, and 10 ms for the output gain that choke uses.
    sendDlyGain.reset (len (0.02));
    sendRvbGain.reset (len (0.02));
    volGain.reset (len (0.02));
    ratioSmth.reset (len (0.0005));
    levelGain.reset (len (0.0005));
    rollGain.reset (len (0.0005));
    resoSmth.reset (len (0.0003));
    outGain.reset (len (0.01));
    ratioSmth.setCurrentAndTargetValue (1.0f);
    volGain.setCurrentAndTargetValue (1.0f);
    outGain.setCurrentAndTargetValue (1.0f);
    resoSmth.setCurrentAndTargetValue (0.707f);
    // Level and roll gain keep their targets and only stop ramping.
    levelGain.setCurrentAndTargetValue (levelGain.getTargetValue());
    rollGain.setCurrentAndTargetValue (rollGain.getTargetValue());
    sendDlyGain.setCurrentAndTargetValue (0.0f);
    sendRvbGain.setCurrentAndTargetValue (0.0f);

    filter.prepare (rate);
    filter.setCutoffAndResonance ((float) (0.45 * rate), 0.707f);
    filter.setType (VxTptSvf::Type::lowpass);
    // The filter is unstable at or above half the rate; the cutoff curve tops out at 22 kHz.
    maxCutoffHz = maxCutoffFraction * (float) rate;
    panner.setRule (juce::dsp::PannerRule::balanced);
    panner.prepare (s);
    const juce::dsp::ProcessSpec stereo { rate, s.maximumBlockSize, 2 };
    tiltEq.prepare (stereo);
    comp.prepare (stereo);
    lofi.prepare (stereo);
    ringMod.prepare (stereo);

    // startNote flips this before each note, so the first note after prepare sees +0.5 and the
    // next sees -0.5.
    altSign = -0.5f;
}

void GridMode_SamplerVoice::writeNoteValues() noexcept
{
    // Channel 0's first four samples carry velocity, the two random values and the alternating
    // sign; modAmount reads them as sources 1 to 4.
    if (modBlk.getNumChannels() == 0 || modBlk.getNumSamples() < 4)
        return;
    auto* ch0 = modBlk.getChannelPointer (0);
    ch0[0] = juce::jmax (velCtrl, 0.0f);
    ch0[1] = randUni;
    ch0[2] = randBi;
    ch0[3] = altSign;
}

void GridMode_SamplerVoice::startNote (int, float velocity, juce::SynthesiserSound* s, int)
{
    auto* sound = dynamic_cast<GridMode_SamplerSound*> (s);
    if (sound == nullptr)
        return;

    const auto& g = md.gridSeqData;
    const auto& pat = g.patterns[(size_t) juce::jlimit (0, vxmodel::numPatterns - 1, (int) g.curPattern)];
    const auto& rec = md.gridSamplers[(size_t) trkIdx];
    const auto& fx = rec.fx;

    // -1 marks each controller value as unset, so the track record's value is used unless a
    // controller arrives before the first render.
    velCtrl = tuneCtrl = chanceCtrl = panCtrl = cutoffCtrl = startPosCtrl = delayCtrl = sendDlyCtrl = sendRvbCtrl = -1.0f;
    revModeCtrl = -1;
    outGain.setCurrentAndTargetValue (1.0f);
    rollGain.setCurrentAndTargetValue (1.0f);
    delayCnt = 0;
    // The trigger delay is computed on the first render call, where the clock rate is read.
    isDelayPending = true;
    isRoll = false;
    rollCnt = 0;

    random.setSeedRandomly();
    // randUni lies in 0..1 and randBi in -0.5..0.5.
    randUni = random.nextFloat();
    randBi = random.nextFloat() - 0.5f;
    altSign = -altSign;

    modEngine.startNote (velocity);

    sampLeng = (float) sound->getLength();
    // The start position is left at 0 here; updateParams applies it when the note first renders.
    takeRegion (rec.sampleStart, rec.sampleEnd, 0.0f);
    filterCnt = 0;

    isDriveOn = rec.filterDriveOn;
    if (isDriveOn)
    {
        const float q = unitClamp (rec.filterDrive.value);
        // Drive is 1 + 20 q^1.5: q = 0.25 gives 3.5 and q = 1 gives 21.
        drive.reset (1.0f + 20.0f * q * std::sqrt (q));
    }

    isReverse = rec.reverse;
    polarity = rec.phaseInvert ? -1.0f : 1.0f;

    // Semitones to ratio: tune 12 with fine 0 gives 2, and each unit of fine tune adds half a
    // semitone.
    pitchRatio = std::pow (2.0f, (juce::jlimit (-maxTune, maxTune, finiteOr (rec.tune.value, 0.0f)) + 0.5f * finiteOr (rec.fineTune.value, 0.0f)) / 12.0f);
    ratioSmth.setCurrentAndTargetValue (pitchRatio);
    // Twice the region's playing time. A 44100-frame region at 44100 Hz and ratio 2 gives 2 × 1 /
    // 2 = 1 s, and the envelope times scale with it.
    envSpan = 2.0f * regionLeng * samplePeriod / juce::jmax (pitchRatio, 0.1f);

    soloTrk = pat.selectedTrack;
    // A flagged track, or any track other than the soloed one, starts muted.
    isMuted = pat.trackFlagC[(size_t) trkIdx] || (soloTrk >= 0 && soloTrk != trkIdx);
    volGain.setCurrentAndTargetValue (isMuted ? 0.0f : curve (curveVolume, levelClamp (rec.volume.value)));

    filter.reset();
    cutoffSmth = unitClamp (rec.cutoff.value);
    fxOrder = fx.fxOrder.get();
    tiltEq.reset();
    comp.reset();
    lofi.reset();
    ringMod.reset();
    isTiltOn = fx.tiltOn;
    isCompOn = fx.compOn;
    isLofiOn = fx.lofiOn;
    isRingModOn = fx.ringOn;
    updateEqParams (rec);
    updateCompParams (rec);
    updateLofiParams (rec, 0, filterUpdateInterval, false);
    updateRingModParams (rec, 0, filterUpdateInterval, false);

    sendDlyGain.setTargetValue (std::pow (unitClamp (fx.sendDelay.value), sendExponent));
    sendRvbGain.setTargetValue (std::pow (unitClamp (fx.sendReverb.value), sendExponent));

    writeNoteValues();
    wasStarted = true;
    isNewNote = true;
}

void GridMode_SamplerVoice::takeRegion (float sFrac, float eFrac, float sp) noexcept
{
    // Fractions from a damaged state are clamped so that no read leaves the slice copy.
    float s = unitClamp (sFrac), e = unitClamp (eFrac);
    if (s > e)
        std::swap (s, e);
    // The start position moves the start into the region: s 0.2, e 0.6 and sp 0.5 give 0.4.
    const float s2 = sp > 0.0f ? s + (e - s) * sp : s;
    const float e2 = juce::jmax (e, s2);
    const int segments = isRoll ? rollCnt + 1 : 1;
    // A roll splits the region into rollCnt + 1 equal parts and plays only the first. With 1000
    // frames, 0.4..0.6 and rollCnt 3, that is frames 400..450.
    regionLeng = std::abs (e2 - s2) * sampLeng / (float) segments;
    if (isRoll)
    {
        startSmp = (int) (s2 * sampLeng);
        endSmp = (int) (regionLeng + (float) startSmp);
    }
    else
    {
        endSmp = (int) (e2 * sampLeng);
        startSmp = (int) (s2 * sampLeng);
    }
    // The end stays within the sound, and the start never passes the end.
    endSmp = juce::jlimit (0, (int) sampLeng, endSmp);
    startSmp = juce::jmin (startSmp, endSmp);
    playPos = (float) startSmp;
    invRegionLeng = 1.0f / juce::jmax (minRegion, regionLeng);
}

void GridMode_SamplerVoice::stopNote (float velocity, bool allowTailOff)
{
    // With tail-off only the envelope's release starts; the note is cleared later, when the render
    // loop sees it end.
    modEngine.stopNote();
    env.noteOff();
    // Every stop without tail-off clears the note: the framework's own hard stops (a rate
    // change, all notes off) come with a velocity of 1 and expect the voice free at once.
    juce::ignoreUnused (velocity);
    if (! allowTailOff)
    {
        clearCurrentNote();
        isNewNote = false;
        rollCnt = 0;
    }
}

void GridMode_SamplerVoice::trigChoke() noexcept
{
    // Ramps the output to zero over the 10 ms set in prepare.
    if (outGain.getTargetValue() != 0.0f)
        outGain.setTargetValue (0.0f);
}

void GridMode_SamplerVoice::controllerMoved (int controller, int v)
{
    switch (controller)
    {
        case 20: velCtrl = (float) v / 127.0f; break;
        case 21:
            // 127 always plays and other values are percent. 0 stops the note, and 1..99 stop it
            // when a draw exceeds the chance, so 40 drops about 60% of notes. 100..126 always
            // play.
            chanceCtrl = v == 127 ? 1.0f : (float) v * 0.01f;
            if (v != 127)
            {
                if (chanceCtrl == 0.0f)
                    stopNote (0.0f, false);
                else if (v < 100 && random.nextFloat() > chanceCtrl)
                    stopNote (0.0f, false);
            }
            break;
        case 22: revModeCtrl = v; break;
        // 100 forces reverse under mode 1; other values are percent.
        case 23: revProbCtrl = v == 100 ? 1.0f : (float) v * 0.01f; break;
        case 24: rollCnt = juce::jmax (v, 0); break;
        case 25: rollType = v; break;
        // Kept raw; updateParams subtracts tuneCtrlOffset.
        case 26: tuneCtrl = (float) v; break;
        // Percent pan: 50 is centre, since updateEnvelope maps it by 2p - 1.
        case 27: panCtrl = (float) v * 0.01f; break;
        case 28: cutoffCtrl = (float) v / 127.0f; break;
        case 29: startPosCtrl = (float) v / 127.0f; break;
        case 30: delayCtrl = (float) v / 127.0f; break;
        case 31: sendDlyCtrl = (float) v / 127.0f; break;
        case 32: sendRvbCtrl = (float) v / 127.0f; break;
        default: break;
    }
}

//==============================================================================
int GridMode_SamplerVoice::modReadIndex (int startSample, int numSamples, int capacity) noexcept
{
    // The bank writes the call's samples from the block's first sample, so the read stays
    // inside those (and inside the block) whatever the call's start.
    const int written = juce::jlimit (1, juce::jmax (1, capacity), numSamples);
    // Example: 64 samples from start 100 in a 512-frame bank read at most index 63, the last one
    // written.
    return juce::jlimit (0, written - 1, startSample + juce::jmin (numSamples - 1, maxModReadOffset));
}

float GridMode_SamplerVoice::modAmount (const MyParam<float>& p, const juce::dsp::AudioBlock<float>& modBlock,
                                        int startSample, int numSamples, const Scurve& scurve) noexcept
{
    if (! p.modActive || modBlock.getNumChannels() < (size_t) numModChannels || modBlock.getNumSamples() < 4)
        return 0.0f;

    const int idx = modReadIndex (startSample, numSamples, (int) modBlock.getNumSamples());
    // Sources 1 to 4 are the note values in channel 0's first samples; source 5 and above read
    // channel src - 4 at the chosen index.
    const auto source = [&] (int s) -> float
    {
        if (s <= 4)
            return modBlock.getSample (0, s - 1);
        return modBlock.getSample (s - 4, idx);
    };

    float m = 0.0f;
    const auto slot = [&] (int src, float depth)
    {
        // Source 0, or one past the bank, adds nothing.
        if (src <= 0 || src > numModChannels + 3)
            return;
        const float d = scurve.calcModDep (depth);
        if (d != 0.0f)
            m += d * source (src);
    };
    slot (p.src1, p.depth1);
    slot (p.src2, p.depth2);
    // The sum of both slots is clamped, and a NaN becomes 0.
    return juce::jlimit (-maxModulation, maxModulation, finiteOr (m, 0.0f));
}

int GridMode_SamplerVoice::trigDelaySamples (float dl, double sampleRate, float clockCycleHz) noexcept
{
    if (! (dl > 0.0f) || ! (clockCycleHz > 0.0f) || ! std::isfinite (clockCycleHz))
        return 0;
    // One master step is a sixteenth of a clock cycle; the delay is at most one step.
    const double stepSamples = sampleRate / (16.0 * (double) clockCycleHz);
    return juce::jmax (0, (int) ((double) juce::jmin (dl, 1.0f) * stepSamples) - 1);
}

void GridMode_SamplerVoice::calcTrigDelayCount() noexcept
{
    // A delay controller overrides the track's trigger delay.
    const float dl = delayCtrl >= 0.0f ? delayCtrl : finiteOr (md.gridSamplers[(size_t) trkIdx].trigDelay.value, 0.0f);
    delayCnt = trigDelaySamples (dl, spec.sampleRate, md.gridSeqData.clockRateOut);
    isDelayPending = false;
}

void GridMode_SamplerVoice::updateEqParams (const GridSamplerData& rec)
{
    if (isTiltOn)
        tiltEq.updateParams (rec.fx.tiltCenter.value, rec.fx.tiltAmount.value, rec.fx.tiltQ.value);
}

void GridMode_SamplerVoice::updateCompParams (const GridSamplerData& rec)
{
    const auto& fx = rec.fx;
    if (isCompOn)
        comp.updateParams (fx.compThreshold.value, fx.compRatio.value, fx.compAttack.value, fx.compRelease.value,
                           fx.compGain.value, fx.compMix.value, fx.compMakeup);
}

void GridMode_SamplerVoice::updateLofiParams (const GridSamplerData& rec, int start, int count, bool)
{
    const auto& fx = rec.fx;
    if (isLofiOn)
        lofi.updateParams (fx.lofiType, unitClamp (modulated (fx.lofiRate, start, count)), unitClamp (modulated (fx.lofiBits, start, count)),
                           unitClamp (modulated (fx.lofiQuality, start, count)), unitClamp (modulated (fx.lofiMix, start, count)),
                           fx.lofiHighpass.value, fx.lofiLowpass.value);
}

void GridMode_SamplerVoice::updateRingModParams (const GridSamplerData& rec, int start, int count, bool)
{
    const auto& fx = rec.fx;
    if (isRingModOn)
        ringMod.updateParams ({ unitClamp (modulated (fx.ringFreq, start, count)), unitClamp (modulated (fx.ringLrOffset, start, count)),
                                unitClamp (modulated (fx.ringDrive, start, count)), unitClamp (modulated (fx.ringMix, start, count)) });
}

void GridMode_SamplerVoice::updateEnvelope (const GridSamplerData& rec, bool newNote, int start, int count) noexcept
{
    // An idle envelope is rebuilt only for a new note.
    if (env.state == GridVoiceEnvelope::idle && ! newNote)
        return;

    const float a = envClamp (modulated (rec.attack, start, count));
    const float d = envClamp (modulated (rec.decay, start, count));
    const float h = envClamp (modulated (rec.hold, start, count));
    const double S = envSpan;
    const double R = spec.sampleRate;
    env.sustain = 0.0f;
    env.release = releaseSeconds;
    env.releaseStep = 0.0f;
    // Times scale with envSpan. With the curve near 0, attack is 0.003 s and decay 0.005 s; at 1
    // they reach half the span and the full span.
    const double A = (envCurve (a) * (S - 0.006) + 0.006) * 0.5;
    const double D = envCurve (d) * (S - 0.005) + 0.005;
    VoiceOutput::envelopeSegment (A, R, env.overshoot, true, env.attackCoef, env.attackBase);
    VoiceOutput::envelopeSegment (D, R, env.overshoot, false, env.decayCoef, env.decayBase);
    // Hold in samples: h = 0.5 gives 0.11 × span × rate, about 5333 samples for a 1 s span at
    // 48000 Hz, and never fewer than 4.
    const auto holdSamples = [&] { return (int) juce::jlimit (4.0, 2.0e9, envCurve (h) * S * R); };

    using E = GridVoiceEnvelope;
    // An attack with a zero coefficient cannot advance, so the state moves on to hold, decay or
    // release.
    if (env.state == E::attackState && env.attackCoef <= 0.0f)
    {
        if (newNote)
        {
            env.holdSamples = holdSamples();
            env.level = 1.0f;
        }
        env.state = env.holdSamples > 0 ? E::holdState : (env.decayCoef > 0.0f ? E::decayState : E::releaseState);
    }
    if (env.state == E::holdState && env.holdSamples <= 0)
        env.state = E::decayState;
    if (env.state == E::decayState && (env.decayCoef <= 0.0f || env.level <= 0.0f))
        env.state = E::releaseState;
    // An envelope that has reached release is cleared here rather than continuing.
    if (env.state == E::releaseState)
        env.clear();

    if (newNote)
    {
        env.holdSamples = holdSamples();
        // A zero-length attack starts the note at full level in hold.
        if (env.attackCoef > 0.0f)
        {
            env.state = E::attackState;
        }
        else
        {
            env.state = E::holdState;
            env.level = 1.0f;
        }
        const float spread = finiteOr (rec.randomPan.value, 0.0f);
        // A random pan offset within ±spread/2, fixed for the note and reused by later pan
        // updates.
        panRandOfs = spread > 0.0f ? (random.nextFloat() - 0.5f) * spread : 0.0f;
        panner.setPan (panCtrl >= 0.0f ? 2.0f * panCtrl - 1.0f : panPosition (rec.pan.value + panRandOfs), false);
    }
}

void GridMode_SamplerVoice::updateParams (int start, int count)
{
    const auto& rec = md.gridSamplers[(size_t) trkIdx];
    const auto& fx = rec.fx;
    const bool newNote = isNewNote;

    writeNoteValues();

    if (newNote)
    {
        // Reverse mode 1 draws reverse with revProbCtrl, any other set mode plays forward, and
        // unset keeps the track's reverse flag.
        if (revModeCtrl == 1)
            isReverse = revProbCtrl >= 1.0f || random.nextFloat() <= revProbCtrl;
        else if (revModeCtrl >= 0)
            isReverse = false;

        const float sp = startPosCtrl >= 0.0f ? startPosCtrl : unitClamp (modulated (rec.startPos, start, count));
        if (rollCnt > 0)
        {
            isRoll = true;
            takeRegion (rec.sampleStart, rec.sampleEnd, sp);
            // Roll tables are indexed by the roll count, capped at 7.
            const auto k = (size_t) juce::jlimit (0, 7, rollCnt);
            if (rollType == rollRiseType)
            {
                // A rising roll starts at 30% of the current roll gain, and the gain target is
                // multiplied by the table factor at each repeat.
                rollGain.setCurrentAndTargetValue (0.3f * rollGain.getTargetValue());
                rollGainFactor = rollRiseTable[k];
            }
            else
            {
                rollGainFactor = rollType == rollFallType ? rollFallTable[k] : 1.0f;
            }
        }
        else if (sp > 0.0f)
        {
            takeRegion (rec.sampleStart, rec.sampleEnd, sp);
        }
    }

    // Pitch.
    const float t = tuneCtrl != -1.0f ? tuneCtrl - (float) tuneCtrlOffset
                                      : juce::jlimit (-maxTune, maxTune, finiteOr (rec.tune.value, 0.0f)
                                                                             + (float) tuneModRange * modAmount (rec.tune, modBlk, start, count, *scurve));
    const float f = unitClamp (modulated (rec.fineTune, start, count));
    // A tune controller replaces the track tune and its modulation; the fine tune still applies.
    pitchRatio = std::pow (2.0f, (t + 0.5f * f) / 12.0f);
    if (newNote)
    {
        const float n = finiteOr (rec.velocityAmount.value, 0.0f);
        // Velocity scales level by its amount: velocity 0.5 with amount 0.6 gives 0.7. With no
        // amount or no velocity controller, the level stays 1.
        levelGain.setCurrentAndTargetValue (n > 0.0f && velCtrl >= 0.0f ? (juce::jmax (velCtrl, 0.0f) - 1.0f) * n + 1.0f : 1.0f);
        ratioSmth.setCurrentAndTargetValue (pitchRatio);
        // A roll's span is one segment's playing time, without the doubling or pitch division used
        // for plain notes.
        envSpan = rollCnt > 0 ? regionLeng * samplePeriod : 2.0f * regionLeng * samplePeriod / juce::jmax (pitchRatio, 0.1f);
    }
    else
    {
        // Later calls glide pitch changes over the ratio smoother's short ramp.
        rampOrJump (ratioSmth, pitchRatio, false);
    }

    // Filter.
    cutoffTarget = unitClamp (cutoffCtrl >= 0.0f ? cutoffCtrl : modulated (rec.cutoff, start, count));
    // Cutoff is only stored as a target here; the render loop eases toward it.
    const float r = curve (curveResonance, unitClamp (modulated (rec.resonance, start, count)));
    rampOrJump (resoSmth, r, newNote);
    if (newNote)
        cutoffSmth = cutoffTarget;
    // Other filter types keep the previous type.
    switch (rec.filterType)
    {
        case 0: filter.setType (VxTptSvf::Type::lowpass); break;
        case 1: filter.setType (VxTptSvf::Type::bandpass); break;
        case 2: filter.setType (VxTptSvf::Type::highpass); break;
        default: break;
    }

    updateEnvelope (rec, newNote, start, count);

    // Only when no pan controller was set; the pan glides after the first call.
    if (panCtrl < 0.0f)
        panner.setPan (panPosition (rec.pan.value + panRandOfs + modAmount (rec.pan, modBlk, start, count, *scurve)), ! newNote);

    const float q = unitClamp (modulated (rec.filterDrive, start, count));
    const float driveAmount = 1.0f + 20.0f * q * std::sqrt (q);
    // Drive targets follow the modulated setting on every call.
    drive.leftDrive.setTargetValue (driveAmount);
    drive.rightDrive.setTargetValue (driveAmount);

    float v = curve (curveVolume, levelClamp (modulated (rec.volume, start, count)));
    // A solo set on another track mutes the voice from this call on; the mute holds until the next
    // note.
    if (soloTrk >= 0 && soloTrk != trkIdx)
        isMuted = true;
    if (isMuted)
        v = 0.0f;
    rampOrJump (volGain, v, newNote);

    const auto send = [&] (Smoother& gain, float ctrl, const MyParam<float>& level)
    {
        // A send controller fixes the send level at note start; otherwise the level glides to the
        // track's modulated send.
        if (ctrl >= 0.0f)
        {
            if (newNote)
                gain.setCurrentAndTargetValue (std::pow (juce::jmax (ctrl, 0.0f), sendExponent));
        }
        else
        {
            rampOrJump (gain, std::pow (juce::jlimit (0.0f, maxModulation, finiteOr (modulated (level, start, count), 0.0f)), sendExponent), false);
        }
    };
    send (sendDlyGain, sendDlyCtrl, fx.sendDelay);
    send (sendRvbGain, sendRvbCtrl, fx.sendReverb);

    updateEqParams (rec);
    updateCompParams (rec);
    updateLofiParams (rec, start, count, false);
    updateRingModParams (rec, start, count, false);

    isNewNote = false;
}

//==============================================================================
void GridMode_SamplerVoice::renderNextBlock (juce::AudioBuffer<float>& out, int startSample, int N)
{
    const int capacity = (int) workBlk.getNumSamples();
    // Calls longer than the work block are cut to its size.
    N = juce::jmin (N, capacity);
    if (N <= 0)
        return;
    auto* sound = dynamic_cast<GridMode_SamplerSound*> (getCurrentlyPlayingSound().get());

    // The settings read the bank at one sample of the call (see modAmount): the bank shapes
    // that one only. A call that renders nothing reads nothing.
    int readAt = N - 1;
    if (sound != nullptr && (int) playPos < endSmp)
        readAt = modReadIndex (startSample, juce::jmin (N, endSmp - (int) playPos), (int) modBlk.getNumSamples());
    // The mod engine runs on every call, even when no note plays.
    modEngine.processBlock (N, readAt);

    if (sound == nullptr)
    {
        // After a note ends, the compressor and envelope are cleared once.
        if (wasStarted)
        {
            comp.reset();
            env.clear();
            wasStarted = false;
        }
        if (modEngine.noteHeld)
            modEngine.stopNote();
        return;
    }

    if ((int) playPos >= endSmp)
        return;
    // Only a new note, a running envelope or a pending roll is rendered.
    if (! (isNewNote || env.state != GridVoiceEnvelope::idle || rollCnt > 0))
        return;

    if (isDelayPending)
        calcTrigDelayCount();

    const int n = juce::jmin (N, endSmp - (int) playPos);
    // The trigger delay counts down by whole calls: a delay of 2999 with 512-sample calls stays
    // silent for six calls and starts on the seventh.
    if (n <= 0 || delayCnt > 0)
    {
        delayCnt -= N;
        return;
    }

    // Only the samples this call renders are cleared, since the voice adds into them.
    workBlk.getSubBlock (0, (size_t) n).clear();
    updateParams (startSample, n);
    float cStar = cutoffTarget;

    const auto& data = sound->getData();
    const int lastFrame = data.getNumSamples() - 1;
    const float* d0 = data.getReadPointer (0);
    const float* d1 = data.getNumChannels() > 1 ? data.getReadPointer (1) : d0;
    float* wl = workBlk.getChannelPointer (0);
    float* wr = workBlk.getChannelPointer (1);
    const bool mono = out.getNumChannels() < 2;
    // Example: region 100..200 starts fading past frame 180.
    const float fadeFrom = (float) startSmp + endFadeStart * (float) (endSmp - startSmp);
    bool ended = false;

    // The per-sample state lives in locals through the loop: the stores into the work block
    // could otherwise alias the members and force a reload and a store every sample.
    float pos = playPos;
    int fCnt = filterCnt, rolls = rollCnt;
    float cSmth = cutoffSmth;
    auto flt = filter;
    auto envelope = env;
    auto ratio = ratioSmth, roll = rollGain, vol = volGain, level = levelGain;
    float stepRatio = pitchRatio;
    const bool reverse = isReverse, rolling = isRoll;
    const int first = startSmp, last = endSmp;
    const float sign = polarity, invLength = invRegionLeng, maxHz = maxCutoffHz, rollFactor = rollGainFactor;

    for (int k = 0; k < n; ++k)
    {
        // The pitch ratio glides per sample; its last value is kept in pitchRatio.
        stepRatio = ratio.getNextValue();
        const int i = (int) pos;
        const float f = pos - (float) i;
        float left, right;
        if (reverse)
        {
            // Mirrored inside the region: the region's start reads the region's last frame and
            // the neighbour below it, so the read never leaves the slice at either end.
            const int m = juce::jlimit (0, lastFrame, first + juce::jmax (last - i - 1, 0));
            // Example for region 100..200: position 100 reads frames 199 and 198, and position 199
            // reads frame 100 twice.
            const int below = juce::jmax (m - 1, juce::jmin (first, m));
            left = d0[m] * (1.0f - f) + d0[below] * f;
            right = d1[m] * (1.0f - f) + d1[below] * f;
        }
        else
        {
            const int a = juce::jlimit (0, lastFrame, i);
            // lastFrame counts the guard frames, so the neighbour read at the sound's end stays in
            // the buffer.
            const int b = juce::jmin (a + 1, lastFrame);
            left = d0[a] * (1.0f - f) + d0[b] * f;
            right = d1[a] * (1.0f - f) + d1[b] * f;
        }

        if (--fCnt <= 0)
        {
            // At each coefficient update, every filterUpdateInterval samples, the cutoff moves 85%
            // of the way to its target.
            cSmth += 0.85f * (cStar - cSmth);
            cStar = juce::jlimit (0.00001f, 1.0f, cSmth);
            const double reso = juce::jmin ((double) resoSmth.getNextValue(), 0.99999);
            flt.setCutoffAndResonance (juce::jmin (curve (curveCutoff, cStar), maxHz),
                                       (float) (1.0 / std::sqrt (2.0 * (1.0 - reso))));
            fCnt = filterUpdateInterval;
        }
        flt.processFrame (left, right);

        // Position within the region as 0..1, kept just inside the ends for the curves.
        const float x = juce::jlimit (1.0e-7f, maxModulation, (pos - (float) first) * invLength);
        float g;
        if (rolling)
        {
            // A roll uses its bell curve per segment instead of the envelope and end fade.
            g = curve (curveRollBell, x) * sign * roll.getNextValue() * vol.getNextValue();
        }
        else
        {
            const float fade = pos > fadeFrom ? curve (curveEndFade, x) : 1.0f;
            const float e = envelope.next();
            g = fade * sign * level.getNextValue() * e * vol.getNextValue();
        }

        if (mono)
        {
            // A mono output gets the average of both channels.
            wl[k] += (left + right) * g * 0.5f;
        }
        else
        {
            wl[k] += left * g;
            wr[k] += right * g;
        }

        pos += stepRatio;

        // At the segment end a roll jumps back to its start, and its gain target is multiplied by
        // the factor.
        if (rolls > 0 && (int) pos >= last)
        {
            pos = (float) first;
            rampOrJump (roll, rollFactor * roll.getTargetValue(), false);
            --rolls;
        }

        // The note ends when the envelope goes idle or the position leaves the region.
        if (envelope.state == GridVoiceEnvelope::idle || (int) pos >= last || (int) pos < 0)
        {
            clearCurrentNote();
            ended = true;
            break;
        }
    }

    // The locals are written back whether or not the note ended.
    playPos = pos;
    pitchRatio = stepRatio;
    filterCnt = fCnt;
    rollCnt = rolls;
    cutoffSmth = cSmth;
    filter = flt;
    env = envelope;
    ratioSmth = ratio;
    rollGain = roll;
    volGain = vol;
    levelGain = level;

    // Only the n samples the loop covered go through the post chain.
    applyPostChain (out, startSample, n);

    if (ended)
    {
        comp.reset();
        modEngine.stopNote();
    }
    delayCnt -= N;
}

void GridMode_SamplerVoice::applyPostChain (juce::AudioBuffer<float>& out, int startSample, int n)
{
    float* wl = workBlk.getChannelPointer (0);
    float* wr = workBlk.getChannelPointer (1);

    // The output gain is applied per sample only while ramping; otherwise it is one multiply, or
    // none at unity.
    if (outGain.isSmoothing())
    {
        for (int k = 0; k < n; ++k)
        {
            const float gk = outGain.getNextValue();
            wl[k] *= gk;
            wr[k] *= gk;
        }
    }
    else if (outGain.getTargetValue() != 1.0f)
    {
        juce::FloatVectorOperations::multiply (wl, outGain.getTargetValue(), n);
        juce::FloatVectorOperations::multiply (wr, outGain.getTargetValue(), n);
    }

    VoiceOutput::applyPan (panner, wl, wr, n);

    auto blk = workBlk.getSubBlock (0, (size_t) n);
    const juce::dsp::ProcessContextReplacing<float> ctx (blk);
    if (isDriveOn)
        drive.processBlock (ctx);

    // Stages run in the track's fxOrder: 0 tilt EQ, 1 compressor, 2 lo-fi, 3 ring modulator;
    // stages that are off pass the audio through.
    for (const auto stage : fxOrder)
    {
        switch (stage)
        {
            case 0: if (isTiltOn) tiltEq.process (ctx); break;
            case 1: if (isCompOn) comp.process (ctx); break;
            case 2: if (isLofiOn) lofi.process (ctx); break;
            case 3: if (isRingModOn) ringMod.process (ctx); break;
            default: break;
        }
    }

    // Only the first two output channels receive the voice.
    for (int c = 0; c < juce::jmin (2, out.getNumChannels()); ++c)
        out.addFrom (c, startSample, workBlk.getChannelPointer ((size_t) c), n);

    VoiceOutput::feedSends (sendBlk, startSample, n, sendDlyGain, sendRvbGain, wl, wr);
}

GridMode_SamplerVoice::Snapshot GridMode_SamplerVoice::snapshot() const noexcept
{
    // The smoothers are reported by their targets, not their current values.
    return { startSmp, endSmp, playPos, regionLeng, ratioSmth.getTargetValue(), levelGain.getTargetValue(), volGain.getTargetValue(),
             sendDlyGain.getTargetValue(), sendRvbGain.getTargetValue(), cutoffTarget, panner.getPan(), outGain.getTargetValue(),
             rollGain.getTargetValue(), rollGainFactor, altSign, isReverse, isRoll, isMuted, isNewNote, isDelayPending,
             rollCnt, delayCnt, env.state, env.level, fxOrder };
}
