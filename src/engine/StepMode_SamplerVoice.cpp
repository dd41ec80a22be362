/*
 * Plays one step's slice of a slot buffer. startNote derives the region inside the slot, the
 * pitch, reverse and silencing from the unit's record for the playing pattern. controllerMoved
 * stores per-trigger overrides, with -1 meaning none, which updateParams applies at every render.
 * A render runs in passes that share tmpBuf, gainBuf and stageBuf. advance writes per-frame
 * positions and envelope, roll, fade and level factors. interpolate turns positions into
 * interpolated samples and folds the factors into one gain. updateFilter lists coefficient changes
 * for the filter bank. renderOutput then applies gain, pan and drive and adds into the unit's
 * channel pair and the sends. envState is 0 idle, 1 attack, 3 hold, 2 decay and 5 finishing.
 */
#include "engine/StepMode_SamplerVoice.h"

#include "dsp/VxCurves.h"
#include "engine/VoiceOutput.h"
#include "model/MasterData.h"
#include <cmath>
#include <emmintrin.h>

namespace
{
constexpr int curveResonance = 21;
constexpr int curveEndFade = 23;
constexpr int curveRollWindow = 25;
constexpr int curveUnitLevel = 28;
constexpr float semitone = 0.083333f;
constexpr double ln64 = 4.1588830833596715;

// A NaN or infinite value is replaced by the fallback.
float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }
// A non-finite value reads as 0, and the result is kept in [0, 1].
float unitClamp (float v) noexcept { return juce::jlimit (0.0f, 1.0f, finiteOr (v, 0.0f)); }
} // namespace

//==============================================================================
StepMode_SamplerSound::StepMode_SamplerSound (const juce::String& n, SlotBlocks& slots, int rootNote,
                                              double attack, double release, double maxLength, double rate)
    : name (n), slotBlks (slots), attackSecs (attack), releaseSecs (release), sourceRate (rate),
      maxLengthSecs (maxLength), root (rootNote)
{
    setSampleRate (rate);
}

void StepMode_SamplerSound::setSampleRate (double rate) noexcept
{
    sourceRate = rate;
    // For example, a release of 1.0 s at 48000 Hz is 48000 samples.
    attackSamples = juce::roundToInt (attackSecs * rate);
    releaseSamples = juce::roundToInt (releaseSecs * rate);
}

//==============================================================================
StepMode_SamplerVoice::StepMode_SamplerVoice (MasterData& m, int unit, int localIndex)
    : unitIdx (juce::jlimit (0, 4, unit)), curStep (localIndex), md (m)
{
    // The note base matches the engine's note window, with the unit clamped to 0–4: unit 2 starts
    // at 68.
    noteBase = 36 + 16 * unitIdx;
    levelSmth.setCurrentAndTargetValue (1.0f);
    fadeGain.setCurrentAndTargetValue (1.0f);
    pitchSmth.setCurrentAndTargetValue (1.0f);
    rollGain.setCurrentAndTargetValue (1.0f);
    resoSmth.setCurrentAndTargetValue (0.707f);
}

// The display timer is stopped so its callback cannot run after destruction.
StepMode_SamplerVoice::~StepMode_SamplerVoice() { stopTimer(); }

bool StepMode_SamplerVoice::canPlaySound (juce::SynthesiserSound* s)
{
    return dynamic_cast<StepMode_SamplerSound*> (s) != nullptr;
}

void StepMode_SamplerVoice::prepare (const juce::dsp::ProcessSpec& s)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (s.sampleRate);
    // Buffers and smoothers are rebuilt only when the rate, block size or channel count changes; a
    // zero rate counts as a change only together with a channel change. The synthesiser rate above
    // is set in every case.
    const bool changed = ((s.sampleRate != spec.sampleRate || s.maximumBlockSize != spec.maximumBlockSize) && s.sampleRate > 0.0)
                         || s.numChannels != spec.numChannels;
    if (! changed)
        return;

    spec = s;
    sampleRate = s.sampleRate;
    invSampleRate = (float) (1.0 / sampleRate);
    // Clearing the cached segments forces envelopeSegment to recompute them for the new rate.
    atkSegment = decSegment = LastSegment {};   // their coefficients depend on the rate
    holdCnt = 0;
    envRatio = 0.5f;
    envLevel = 0.0f;
    envState = 0;
    tmpBuf.setSize (2, (int) s.maximumBlockSize, false, true, false);
    tmpBuf.clear();
    gainBuf.assign ((size_t) s.maximumBlockSize, 0.0f);
    stageBuf.setSize (2, (int) s.maximumBlockSize, false, true, false);
    // One change every filterUpdateInterval frames, and one on the first frame.
    filterChanges.assign ((size_t) (s.maximumBlockSize / filterUpdateInterval + 2), {});

    // rampSteps turns a time in seconds into a smoother length at the current rate.
    const auto len = [this] (double secs) { return vx::curves::rampSteps (secs, sampleRate); };
    levelSmth.reset (len (0.02));
    sendDlyGain.reset (len (0.02));
    sendRvbGain.reset (len (0.02));
    pitchSmth.reset (len (0.0005));
    rollGain.reset (len (0.0005));
    resoSmth.reset (len (0.0003));
    fadeGain.reset (len (0.007));
    resoSmth.setCurrentAndTargetValue (0.707f);
    levelSmth.setCurrentAndTargetValue (1.0f);
    pitchSmth.setCurrentAndTargetValue (1.0f);
    fadeGain.setCurrentAndTargetValue (1.0f);
    sendDlyGain.setCurrentAndTargetValue (0.0f);
    sendRvbGain.setCurrentAndTargetValue (0.0f);
    // Roll gain keeps its target and jumps straight to it.
    rollGain.setCurrentAndTargetValue (rollGain.getTargetValue());

    panner.setRule (juce::dsp::PannerRule::balanced);
    panner.prepare (s);
    filter.prepare (s.sampleRate);
    filter.setCutoffAndResonance ((float) (0.45 * sampleRate), 0.707f);
    filter.setType (VxTptSvf::Type::lowpass);
    const float fMax = (float) juce::jmin (0.49 * sampleRate, 22000.0);
    // The table maps 0–1 exponentially from 20 Hz to fMax. At 48 kHz fMax is 22000, so 0.5 maps to
    // 20 * sqrt(1100), about 663 Hz.
    cutoffLut.initialise ([fMax] (float x) { return 20.0f * std::pow (fMax / 20.0f, x); }, 0.0f, 1.0f, 256);
}

void StepMode_SamplerVoice::startNote (int note, float, juce::SynthesiserSound* s, int)
{
    auto* sound = dynamic_cast<StepMode_SamplerSound*> (s);
    if (sound == nullptr)
        return;

    auto& sd = md.stepModeData;
    keyHeld = true;
    // The note's offset from the unit base is the step: note 70 on unit 2 plays step 2.
    curStep = juce::jlimit (0, 15, note - noteBase);
    ptrnIdx = sd.playingPatternClamped();

    fadeGain.setCurrentAndTargetValue (1.0f);
    rollGain.setCurrentAndTargetValue (1.0f);
    playPosD = 0.0;
    playPos = 0.0f;
    filterUpdCnt = 0;
    // -1 marks every controller value as absent, so the record's base values apply until a
    // controller arrives for this trigger.
    ctrlLevel = ctrlChance = ctrlRevProb = ctrlTune = ctrlPan = ctrlCutoff = ctrlHold = ctrlSendDly = ctrlSendRvb = -1.0f;
    ctrlRevMode = -1;
    rollOn = false;
    rollCount = 0;
    playFxShape = 0;
    sendDlyGain.setCurrentAndTargetValue (0.0f);
    sendRvbGain.setCurrentAndTargetValue (0.0f);
    random.setSeedRandomly();

    const auto& rec = sd.samplerData.units[(size_t) unitIdx][(size_t) ptrnIdx];
    const auto& slice = rec.slices[(size_t) curStep];
    // The slot index is clamped to 0–7 whatever the record holds.
    slotIdx = juce::jlimit (0, 7, (int) slice.sliceUnit);
    const auto numFrames = (int) sound->slotBlks[(size_t) slotIdx].getNumSamples();
    // slotLen is the index of the slot's last frame.
    slotLen = (float) (numFrames - 1);

    // Slice and range fractions from a state are clamped so that the region, and the frame
    // after its end that the interpolating read takes, stay inside the slot. Positions are
    // computed in double so long samples do not round past the slice.
    const double L = juce::jmax (0.0, (double) numFrames - 1.0);
    const double s1 = unitClamp (slice.sliceStart), s2 = unitClamp (slice.sliceEnd);
    const double a = unitClamp (slice.rangeStart), b = unitClamp (slice.rangeEnd);
    // Example: 1001 frames give L = 1000. With slice 0.2–0.6 and range 0.5–1.0, len is 0.4 * 0.5 *
    // 1000 = 200. start is 200 + 0.5 * 200 = 300, end is 500 and regionLen is min(200, 200.999) =
    // 200.
    const double len = juce::jmax (s2 - s1, 0.0) * juce::jmax (b - a, 0.0) * L;
    const int start = juce::jlimit (0, (int) L, (int) (L * s1 + a * len));
    const int end = juce::jlimit (0, (int) L, (int) ((double) start + len));
    regionEnd = end;
    regionStart = juce::jmin (start, end);
    regionLen = (float) juce::jmin (len, (double) (regionEnd - regionStart) + 0.999);
    // The floor of 10 keeps the scale bounded for very short regions.
    normScale = 1.0f / juce::jmax (regionLen, 10.0f);

    const float d = unitClamp (rec.filterDrive);
    driveOn = d > 0.0f;
    // Drive gain runs from 1 to 21; d = 0.25 gives 20 * 0.25 * 0.5 + 1 = 3.5.
    if (driveOn)
        drive.reset (20.0f * d * std::sqrt (d) + 1.0f);

    isReverse = rec.reverseOn;
    // Reverse survives with probability reverseChance.
    if (rec.reverseChance < 1.0f && random.nextFloat() > rec.reverseChance)
        isReverse = false;

    // Fine tune counts half a semitone per unit, and coarse tune is clamped to two octaves either
    // way; a total of 12 semitones gives a ratio of about 2.
    pitchRatio = std::pow (2.0f, (0.5f * finiteOr (rec.fineTune, 0.0f) + juce::jlimit (-24.0f, 24.0f, finiteOr (rec.tuneBase, 0.0f))) * semitone);
    pitchSmth.setCurrentAndTargetValue (pitchRatio);
    // envSpan is twice the region's play time: 200 frames at 48 kHz and ratio 1 give about 0.00833
    // s.
    envSpan = 2.0f * regionLen * invSampleRate / juce::jmax (pitchRatio, 0.1f);

    // A voice is silenced when its unit is muted, or when it is not soloed while another unit is.
    isSilenced = rec.mute;
    if (! isSilenced && ! rec.solo)
        for (int u = 0; u < 5; ++u)
            if (u != unitIdx && sd.samplerData.units[(size_t) u][(size_t) ptrnIdx].solo)
                isSilenced = true;

    filter.reset();
    cutoffCur = unitClamp (rec.cutoffBase);

    sendDlyGain.setTargetValue (std::pow (unitClamp (rec.sendDelayBase), 1.1f));
    sendRvbGain.setTargetValue (std::pow (unitClamp (rec.sendReverbBase), 1.1f));

    // Both flags mark the next render as this trigger's first.
    needsInit = true;
    isFresh = true;
}

void StepMode_SamplerVoice::controllerMoved (int controller, int v)
{
    // j is the lane within the unit's window of sixteen controllers. Lane 10 and lanes above 12
    // change nothing.
    const int j = controller - 20 - 16 * unitIdx;
    switch (j)
    {
        case 0:  ctrlLevel = (float) v / 127.0f; break;
        // The chance decision is taken once, at the trigger's first render.
        case 1:  ctrlChance = v == 127 ? 1.0f : (float) v / 100.0f; break;
        case 2:  ctrlRevMode = v; break;
        // A value of 100 means certain; 50 gives 0.5.
        case 3:  ctrlRevProb = v == 100 ? 1.0f : (float) v / 100.0f; break;
        case 4:  rollCount = juce::jmax (0, v); break;
        // Values 1–3 select roll types 0–2, and anything outside is clamped.
        case 5:  rollType = juce::jlimit (0, 2, v - 1); break;
        // updateParams subtracts 24, so a value of 24 means no offset.
        case 6:  ctrlTune = (float) v; break;
        // Pan arrives as 0–100 and is later mapped from 0–1 to -1 to 1.
        case 7:  ctrlPan = (float) v / 100.0f; break;
        case 8:  ctrlCutoff = (float) v / 127.0f; break;
        case 9:  ctrlHold = (float) v / 127.0f; break;
        case 11: ctrlSendDly = (float) v / 127.0f; break;
        case 12: ctrlSendRvb = (float) v / 127.0f; break;
        default: break;
    }
}

void StepMode_SamplerVoice::hardStop() noexcept
{
    // Clearing the note makes the voice inactive at once, and its envelope and roll state restart
    // from zero.
    clearCurrentNote();
    isFresh = false;
    envLevel = 0.0f;
    envState = 0;
    holdCnt = 0;
    rollCount = 0;
}

void StepMode_SamplerVoice::stopNote (float, bool allowTailOff)
{
    // Any stop without tail-off is immediate: the framework's stop on a rate change or a slot
    // replacement must not leave a fading voice reading the slot that is being replaced.
    if (! allowTailOff)
    {
        hardStop();
    }
    else if (envState == 0)
    {
        // A voice whose envelope is already idle ends now, as there is nothing to fade.
        envLevel = 0.0f;
        holdCnt = 0;
        clearCurrentNote();
    }
    else
    {
        // Otherwise the fade runs down; advance ends the note once it falls below stopFadeFloor.
        fadeGain.setTargetValue (0.0f);
    }
    keyHeld = false;
}

void StepMode_SamplerVoice::newSampleAssigned() noexcept
{
    clearCurrentNote();
    envLevel = 0.0f;
    envState = 0;
    holdCnt = 0;
}

void StepMode_SamplerVoice::endNote() noexcept
{
    clearCurrentNote();
    envLevel = 0.0f;
    envState = 0;
    holdCnt = 0;
}

void StepMode_SamplerVoice::updateParams (int, int)
{
    auto& sd = md.stepModeData;
    const auto& rec = sd.samplerData.units[(size_t) unitIdx][(size_t) juce::jlimit (0, 31, ptrnIdx)];
    // fresh is dropped when the chance test stops the trigger, so the later steps treat the voice
    // as ongoing.
    bool fresh = isFresh;

    // 1. Chance and reverse, once per trigger.
    if (fresh)
    {
        // The controller value takes priority, and a non-finite base means certain. A chance of
        // 0.3 stops the trigger whenever the random draw exceeds 0.3.
        const float chance = ctrlChance >= 0.0f ? ctrlChance : finiteOr (rec.chanceBase, 1.0f);
        if (chance <= 0.0f || (chance < 1.0f && random.nextFloat() > chance))
        {
            // This is a hard stop, so renderSource sees the voice inactive and returns false.
            stopNote (0.0f, false);
            fresh = false;
        }
        // A controller reverse mode replaces the record's choice: 1 reverses with probability
        // ctrlRevProb, and any other value plays forward.
        if (ctrlRevMode >= 0)
        {
            isReverse = false;
            if (ctrlRevMode == 1)
                isReverse = ctrlRevProb >= 1.0f || random.nextFloat() <= ctrlRevProb;
        }
    }

    // 2. Pitch.
    const float tune = ctrlTune >= 0.0f ? ctrlTune - 24.0f : juce::jlimit (-24.0f, 24.0f, finiteOr (rec.tuneBase, 0.0f));
    // The ratio is cached per exponent. A controller tune of 36 is +12 semitones, ratio 2.
    const float ratio = pitchCurve.get ((0.5f * unitClamp (rec.fineTune) + tune) * 0.08333333333f,
                                        [] (float e) { return std::pow (2.0f, e); });
    // A running voice glides to the new pitch through the smoother.
    if (! fresh)
        pitchSmth.setTargetValue (ratio);

    // 3. Roll, Play FX and the trigger's pitch.
    if (fresh)
    {
        if (rollCount > 0)
        {
            rollOn = true;
            // Roll plays the first of rollCount + 1 equal parts repeatedly: a region 300–500 with
            // rollCount 3 ends at 350.
            regionEnd = (int) (regionLen / (float) juce::jmax (rollCount + 1, 1) + (float) regionStart);
            if (regionEnd < regionStart)
                regionStart = regionEnd;
            // While rolling, positions are scaled by the slot length instead of the region length.
            normScale = 1.0f / juce::jmax (slotLen, 10.0f);
            // The roll tables are indexed up to 7.
            const int k = juce::jmin (rollCount, 7);
            if (rollType == 1)
            {
                rollFactor = rollUpTbl[(size_t) k];
                // Roll up starts at 30% of the previous target, and advance multiplies the target
                // by rollFactor at every repeat.
                rollGain.setCurrentAndTargetValue (0.3f * rollGain.getTargetValue());
            }
            else
            {
                rollFactor = rollType == 2 ? rollDownTbl[(size_t) k] : 1.0f;
            }
        }

        playFxShape = 0;
        if (rec.lanes.D.on)
        {
            const auto idx = (size_t) curStep;
            // Shape numbers beyond the table set read the last table rather than past it.
            playFxShape = juce::jlimit (0, WaveTables::numTables - 1, rec.lanes.D.stepChoices[idx] - 1);
            // q is the step's probability: 0 or below never shapes playback, and 1 always keeps
            // the chosen shape.
            const float q = rec.lanes.D.stepValues[idx];
            if (q <= 0.0f || (q < 1.0f && random.nextFloat() >= q))
                playFxShape = 0;
        }

        // A new trigger takes its pitch without a glide, and its envelope span follows the pitch
        // actually used.
        pitchSmth.setCurrentAndTargetValue (ratio);
        envSpan = 2.0f * regionLen * invSampleRate / juce::jmax (ratio, 0.1f);
    }

    // 4. Filter.
    cutoffTarget = unitClamp (ctrlCutoff >= 0.0f ? ctrlCutoff : rec.cutoffBase);
    const float reso = readCurve (curveResonance, unitClamp (rec.resonance));
    resoSmth.setTargetValue (reso);
    if (fresh)
    {
        // A new trigger starts the filter at its targets instead of sweeping toward them.
        resoSmth.setCurrentAndTargetValue (reso);
        cutoffCur = cutoffTarget;
    }
    // Filter type values outside 0–2 keep the previous type.
    switch (rec.filterType)
    {
        case 0: filter.setType (VxTptSvf::Type::lowpass); break;
        case 1: filter.setType (VxTptSvf::Type::bandpass); break;
        case 2: filter.setType (VxTptSvf::Type::highpass); break;
        default: break;
    }

    // 5. Drive.
    const float d = unitClamp (rec.filterDrive);
    // The drive amount follows the record on every render; whether drive runs at all was settled
    // in startNote.
    drive.reset (20.0f * d * std::sqrt (d) + 1.0f);

    // 6. Hold length.
    const auto exp64 = [] (float x) { return std::exp (ln64 * x); };
    const float h = ctrlHold >= 0.0f ? ctrlHold
                                     : juce::jlimit (1.0e-7f, 0.999999f, holdShape.get (unitClamp (rec.hold), [] (float x) { return std::pow (x, 0.9f); }));
    // exp64 maps 0–1 onto 1–64, so (exp64 - 1) / 63 is an exponential fraction of envSpan. For
    // example, h = 0.5 gives 7/63 ≈ 0.111, which with envSpan 0.00833 s at 48 kHz is about 44
    // samples.
    const double H = (holdCurve.get (h, exp64) - 1.0) / 63.0 * envSpan * sampleRate;

    // 7. Envelope.
    if (envState != 0 || fresh)
    {
        const float A = juce::jlimit (1.0e-7f, 0.999999f, finiteOr (rec.attack, 0.0f));
        const float D = juce::jlimit (1.0e-7f, 0.999999f, finiteOr (rec.decay, 0.5f));
        const float S = envSpan;
        // Attack runs from 3 ms (A near 0) up to half of envSpan, and decay from 5 ms up to
        // envSpan.
        atkTime = (float) (((atkCurve.get (A, exp64) - 1.0) / 63.0 * (S - 0.006) + 0.006) * 0.5);
        decTime = (float) ((decCurve.get (D, exp64) - 1.0) / 63.0 * (S - 0.005) + 0.005);
        // The segment coefficients are computed only when the time or ratio changed since the last
        // call.
        envelopeSegment (atkSegment, atkTime, true, atkCoef, atkBase);
        envelopeSegment (decSegment, decTime, false, decCoef, decBase);

        // A segment with no coefficient is skipped: attack goes on to hold, decay or the end
        // state.
        if (envState == 1 && atkCoef <= 0.0f)
            envState = holdCnt < 1 ? (decCoef > 0.0f ? 2 : 5) : 3;
        if (envState == 3 && holdCnt < 1)
            envState = 2;
        if (envState == 2 && (decCoef <= 0.0f || envLevel <= 0.0f))
            envState = 5;
        // The finishing state is resolved here, before the frame loop sees it.
        if (envState == 5)
        {
            envLevel = 0.0f;
            holdCnt = 0;
            envState = 0;
        }

        if (fresh)
        {
            // Hold lasts at least 4 samples, and the cap at 2e9 keeps it inside an int.
            holdCnt = juce::jmax ((int) juce::jmin (H, 2.0e9), 4);
            // A zero attack coefficient starts at full level and holds.
            if (atkCoef > 0.0f)
            {
                envState = 1;
            }
            else
            {
                envLevel = 1.0f;
                envState = 3;
            }
        }
    }

    // 8. Pan.
    const float basePan = juce::jlimit (1.0e-7f, 0.999999f, finiteOr (rec.panBase, 0.5f)) * 1.999998f - 0.999999f;
    // The base pan maps about 0–1 onto -1 to 1, so 0.5 is centre. A new trigger sets the pan
    // directly, and a controller pan wins there. A running voice without a controller pan follows
    // the record with smoothing.
    if (fresh)
        panner.setPan (ctrlPan >= 0.0f ? 2.0f * ctrlPan - 1.0f : basePan, false);
    else if (ctrlPan < 0.0f)
        panner.setPan (basePan, true);

    // 9. Level.
    float level = ctrlLevel >= 0.0f ? juce::jlimit (1.0e-7f, 0.9999999f, ctrlLevel) * 1.5f
                                    : juce::jlimit (1.0e-7f, 1.5f, finiteOr (rec.levelBase, 1.0f));
    // A silenced voice still plays, at zero level.
    if (isSilenced)
        level = 0.0f;
    if (fresh)
        levelSmth.setCurrentAndTargetValue (level);
    else
        levelSmth.setTargetValue (level);

    // 10. Sends follow the unit volume.
    const float R = readCurve (curveUnitLevel, unitClamp (rec.unitVolume));
    // Without a controller, the send target is (base * R)^1.1: base 0.5 with R 0.8 gives 0.4^1.1 ≈
    // 0.365. A controller value is applied only at the trigger's first render and then holds.
    const auto send = [fresh, R] (Smoother& g, LastValue<float>& curve, float ctrl, float base)
    {
        const auto pow11 = [] (float x) { return std::pow (x, 1.1f); };
        if (ctrl >= 0.0f)
        {
            if (fresh)
                g.setCurrentAndTargetValue (pow11 (juce::jmax (R * ctrl, 0.0f)));
        }
        else
        {
            g.setTargetValue (curve.get (juce::jlimit (0.0f, 0.9999999f, finiteOr (base, 0.0f)) * R, pow11));
        }
    };
    send (sendDlyGain, sendDlyCurve, ctrlSendDly, rec.sendDelayBase);
    send (sendRvbGain, sendRvbCurve, ctrlSendRvb, rec.sendReverbBase);

    // From here on the trigger counts as running.
    isFresh = false;
}

void StepMode_SamplerVoice::envelopeSegment (LastSegment& last, float seconds, bool isAttack, float& coef, float& base) noexcept
{
    // The coefficients are recomputed only when the time or ratio differs from the cached segment.
    if (! (seconds == last.seconds && envRatio == last.ratio))
    {
        VoiceOutput::envelopeSegment (seconds, sampleRate, envRatio, isAttack, last.coef, last.base);
        last.seconds = seconds;
        last.ratio = envRatio;
    }
    coef = last.coef;
    base = last.base;
}

void StepMode_SamplerVoice::renderNextBlock (juce::AudioBuffer<float>& out, int startSample, int n)
{
    // The single-voice path runs the same three passes with a bank of one.
    if (! renderSource (startSample, n))
        return;
    const auto run = filterRun();
    VxTptSvfBank::process (&run, 1);
    renderOutput (out, startSample, n);
}

VxTptSvfBank::Run StepMode_SamplerVoice::filterRun() noexcept
{
    // The run covers tmpBuf's two channels over the rendered frames, starting from the block's
    // initial coefficients, followed by the listed changes.
    return { &filter, tmpBuf.getWritePointer (0), tmpBuf.getWritePointer (1), renderedFrames,
             blockStartCoefficients, filterChanges.data(), numFilterChanges };
}

bool StepMode_SamplerVoice::renderSource (int startSample, int n)
{
    auto* sound = dynamic_cast<StepMode_SamplerSound*> (getCurrentlyPlayingSound().get());
    // With no sound attached, the voice ends any note it still holds.
    if (sound == nullptr)
    {
        if (getCurrentlyPlayingNote() >= 0)
            endNote();
        // The first render after a start without a sound clears the envelope and sets rollCount to
        // -1.
        if (needsInit)
        {
            envLevel = 0.0f;
            envState = 0;
            holdCnt = 0;
            keyHeld = false;
            rollCount = -1;
            needsInit = false;
        }
        return false;
    }

    const auto& blk = sound->slotBlks[(size_t) slotIdx];
    const int numFrames = (int) blk.getNumSamples();
    // The note ends when the position passes the region, when a running trigger's envelope is idle
    // with no roll repeats left, or when the block or slot is empty or longer than the scratch
    // buffers.
    if ((int) playPosD > (int) regionLen || (! isFresh && envState == 0 && rollCount < 1)
        || n <= 0 || numFrames <= 0 || blk.getNumChannels() == 0 || n > tmpBuf.getNumSamples())
    {
        endNote();
        return false;
    }

    // updateParams can stop the voice through the chance test, so activity is checked afterwards.
    updateParams (startSample, n);
    if (! isVoiceActive())
        return false;

    const float* s0 = blk.getChannelPointer (0);
    const float* s1 = blk.getNumChannels() > 1 ? blk.getChannelPointer (1) : s0;
    const int lastFrame = numFrames - 1;
    // These are the coefficients in force before updateFilter changes them in this block.
    blockStartCoefficients = filter.getCoefficients();
    numFilterChanges = 0;

    // Roll, reverse and shaped playback hold for the whole block: each combination gets a
    // loop of its own without the others' branches.
    const int variant = (rollOn ? 4 : 0) + (isReverse ? 2 : 0) + (playFxShape != 0 ? 1 : 0);
    // advance returns the frames actually played, fewer than n when the note ended or the position
    // went negative.
    renderedFrames = rollOn ? advance<true> (n) : advance<false> (n);
    const int m = renderedFrames;
    switch (variant)
    {
        case 0: interpolate<false, false, false> (s0, s1, lastFrame, m); break;
        case 1: interpolate<false, false, true>  (s0, s1, lastFrame, m); break;
        case 2: interpolate<false, true,  false> (s0, s1, lastFrame, m); break;
        case 3: interpolate<false, true,  true>  (s0, s1, lastFrame, m); break;
        case 4: interpolate<true,  false, false> (s0, s1, lastFrame, m); break;
        case 5: interpolate<true,  false, true>  (s0, s1, lastFrame, m); break;
        case 6: interpolate<true,  true,  false> (s0, s1, lastFrame, m); break;
        default: interpolate<true, true,  true>  (s0, s1, lastFrame, m); break;
    }
    // updateFilter runs over the played frames only.
    updateFilter (renderedFrames);

    // The filter pass reads past the voice's end when it shares a vector with a longer voice.
    tmpBuf.clear (renderedFrames, n - renderedFrames);
    return true;
}

void StepMode_SamplerVoice::updateFilter (int frames) noexcept
{
    // The cutoff and resonance move once every filterUpdateInterval frames of those played,
    // independently of the frames' contents.
    float T = cutoffTarget, cutCur = cutoffCur;
    // The resonance smoother is copied and written back at the end, so it advances only on update
    // frames.
    auto reso = resoSmth;
    int updCnt = filterUpdCnt;
    auto inForce = blockStartCoefficients;
    for (int k = 0; k < frames; ++k)
    {
        // After startNote the counter is 0, so the first frame updates and then every
        // filterUpdateInterval frames after it.
        if (--updCnt > 0)
            continue;
        // Within one call the first update moves 85% of the way to the target, and T then equals
        // cutCur, so later updates in the same call keep that value: 0.2 toward 0.6 becomes 0.54.
        cutCur = cutCur + 0.85f * (T - cutCur);
        T = juce::jlimit (0.00001f, 1.0f, cutCur);
        const float r = juce::jmin (reso.getNextValue(), 0.99999f);
        // r maps to the Q passed on: r = 0.5 gives 1, and r near 1 gives a large value.
        filter.setCutoffAndResonance (cutoffLut.processSample (T), 1.0f / std::sqrt (2.0f * (1.0f - r)));
        // Coefficients equal to those in force change nothing: the filter pass runs on
        // through them.
        const auto c = filter.getCoefficients();
        // Each change is stored with its frame index and stops being recorded once the list is
        // full.
        if (! (c.g == inForce.g && c.h == inForce.h && c.R2 == inForce.R2) && numFilterChanges < (int) filterChanges.size())
        {
            filterChanges[(size_t) numFilterChanges++] = { k, c };
            inForce = c;
        }
        updCnt = filterUpdateInterval;
    }
    cutoffCur = cutCur;
    resoSmth = reso;
    filterUpdCnt = updCnt;
}

template <bool Roll>
int StepMode_SamplerVoice::advance (int n) noexcept
{
    // Positions go to the left channel and envelope factors to the gains, each read back at
    // its own frame by interpolate().
    auto* positions = tmpBuf.getWritePointer (0);
    auto* envelope = gainBuf.data();
    auto* rolls = stageBuf.getWritePointer (0);
    auto* fades = stageBuf.getWritePointer (1);
    // Levels go in the right channel; interpolate reads each one back before overwriting it with a
    // sample.
    auto* levels = tmpBuf.getWritePointer (1);

    // The per-sample state lives in locals for the loop and goes back to the members at its
    // end: the buffers are written through float pointers, which could alias float members,
    // so members would be stored and reloaded on every sample.
    auto pitch = pitchSmth, fade = fadeGain, level = levelSmth, roll = rollGain;
    float pos = playPos, ratio = pitchRatio, env = envLevel;
    double posD = playPosD;
    int state = envState, hold = holdCnt;
    const float aCoef = atkCoef, aBase = atkBase, dCoef = decCoef, dBase = decBase;
    const float rFactor = rollFactor;
    const int rStart = regionStart, rEnd = regionEnd;
    const auto storeState = [&]
    {
        pitchSmth = pitch; fadeGain = fade; levelSmth = level; rollGain = roll;
        playPos = pos; pitchRatio = ratio; envLevel = env;
        playPosD = posD;
        envState = state; holdCnt = hold;
    };

    for (int k = 0; k < n; ++k)
    {
        ratio = pitch.getNextValue();
        // floor (p) < 0 exactly when p < 0; without SSE4.1 a floor is a long sequence.
        if (pos + (float) rStart < 0.0f)
        {
            // The note is not ended here; the frames played so far are returned.
            storeState();
            return k;
        }
        positions[k] = pos;

        // The factor the frame's window or fade is multiplied by.
        float e;
        switch (state)
        {
            case 1:
                // Attack is a one-pole rise that is capped at 1.
                env = env * aCoef + aBase;
                if (env < 1.0f)
                    e = env;
                else
                {
                    env = 1.0f;
                    e = 1.0f;
                    // After attack comes hold if any hold is left, otherwise decay, otherwise the
                    // end state.
                    state = hold >= 1 ? 3 : (dCoef > 0.0f ? 2 : 5);
                }
                break;
            case 3:
                e = env;
                if (--hold < 1)
                    state = 2;
                break;
            case 2:
                env = env * dCoef + dBase;
                // Decay ends once the level falls to 0.00011 or below.
                if (env > 0.00011f)
                    e = env;
                else
                {
                    state = 5;
                    env = 0.0f;
                    e = 0.0f;
                }
                break;
            case 5:
                // The finishing state yields one silent frame, then goes idle.
                env = 0.0f;
                e = 0.0f;
                state = 0;
                hold = 0;
                break;
            default:
                e = 0.0f;
                break;
        }
        envelope[k] = e;
        if constexpr (Roll)
            rolls[k] = roll.getNextValue();
        fades[k] = fade.getNextValue();
        levels[k] = level.getNextValue();

        pos += ratio;
        // The double copy carries the position that renderSource checks against the region, so
        // long regions keep their precision.
        posD += (double) ratio;

        bool ended = false;
        if constexpr (Roll)
        {
            // Each wrap restarts at the region start and scales the roll target by rFactor.
            // rollCount 3 reaches -1 on the fourth wrap, which makes four passes.
            if (pos + (float) rStart >= (float) rEnd)
            {
                pos = 0.0f;
                posD = 0.0;
                roll.setTargetValue (rFactor * roll.getTargetValue());
                if (--rollCount < 0)
                    ended = true;
            }
            // A roll also ends when the envelope goes idle.
            if (state == 0)
                ended = true;
        }
        else
        {
            // Plain playback goes on while the envelope runs, the position stays in [0, region
            // end) and the fade stays above its floor.
            ended = ! (state != 0 && (int) pos + rStart < rEnd && (int) pos >= 0
                       && fade.getCurrentValue() >= stopFadeFloor);
        }
        if (ended)
        {
            storeState();
            // The ending frame counts as played.
            endNote();
            return k + 1;
        }
    }
    storeState();
    return n;
}

template <bool Roll, bool Reverse, bool Warp>
void StepMode_SamplerVoice::interpolate (const float* s0, const float* s1, int lastFrame, int frames) noexcept
{
    auto* outL = tmpBuf.getWritePointer (0);
    // On entry the left channel holds positions and the right holds levels; both are replaced by
    // samples.
    auto* outR = tmpBuf.getWritePointer (1);
    auto* gains = gainBuf.data();
    const auto* rolls = stageBuf.getReadPointer (0);
    const auto* fades = stageBuf.getReadPointer (1);
    const auto& warp = *waveTbls;
    const auto& endFadeCurve = sharedTbl->tables[(size_t) curveEndFade];
    const auto& rollWindowCurve = sharedTbl->tables[(size_t) curveRollWindow];
    const float norm = normScale, len = regionLen;
    const int rStart = regionStart, rEnd = regionEnd;
    // span is at least 1, so the roll window never divides by zero.
    const float span = (float) juce::jmax (1, rEnd - rStart);
    const int shape = playFxShape;

    int k = 0;
    if constexpr (! Warp)
    {
        // Four frames at a time, each lane with the scalar loop's operations in its order.
        const auto start = _mm_set1_ps ((float) rStart);
        const auto zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
        for (; k + 4 <= frames; k += 4)
        {
            const auto pos = _mm_loadu_ps (outL + k);
            const auto levelValue = _mm_loadu_ps (outR + k);
            // advance() stops before a negative position, so truncation is the floor.
            const auto p = _mm_add_ps (pos, start);
            const auto i = _mm_cvttps_epi32 (p);
            const auto f = _mm_max_ps (zero, _mm_sub_ps (p, _mm_cvtepi32_ps (i)));

            alignas (16) int at[4];
            // The lane indexes are stored so each lane can read the slot with its own clamped
            // index.
            _mm_store_si128 (reinterpret_cast<__m128i*> (at), i);
            float a0[4], b0[4], a1[4], b1[4];
            for (int j = 0; j < 4; ++j)
            {
                int ia, ib;
                if constexpr (Reverse)
                {
                    // Reverse mirrors the offset from the region start about the region end: with
                    // rStart 300 and rEnd 350, i = 310 reads 340, blending with 339 but never
                    // below rStart.
                    const int off = at[j] - rStart;
                    ia = rEnd - off;
                    ib = juce::jmax (rEnd - off - 1, rStart);
                }
                else
                {
                    ia = at[j];
                    ib = at[j] + 1;
                }
                ia = juce::jlimit (0, lastFrame, ia);
                ib = juce::jlimit (0, lastFrame, ib);
                a0[j] = s0[ia];
                b0[j] = s0[ib];
                a1[j] = s1[ia];
                b1[j] = s1[ib];
            }
            const auto rest = _mm_sub_ps (one, f);
            // Lanes built from registers: a vector load of four scalar stores would stall.
            const auto lanes = [] (const float* v) { return _mm_setr_ps (v[0], v[1], v[2], v[3]); };
            _mm_storeu_ps (outL + k, _mm_add_ps (_mm_mul_ps (lanes (a0), rest), _mm_mul_ps (lanes (b0), f)));
            _mm_storeu_ps (outR + k, _mm_add_ps (_mm_mul_ps (lanes (a1), rest), _mm_mul_ps (lanes (b1), f)));

            __m128 g;
            if constexpr (Roll)
            {
                // The roll window follows the position within the current roll segment.
                g = rollWindowCurve.process4 (VxCurveTable::limit (_mm_div_ps (pos, _mm_set1_ps (span)), 1.0e-7f, 0.9999999f));
            }
            else
            {
                // Only the last 20% of the region is faded, through the end-fade curve of pos *
                // norm; earlier lanes keep a factor of 1.
                const auto fading = _mm_cmpgt_ps (pos, _mm_set1_ps (0.8f * len));
                const auto fadeValue = endFadeCurve.process4 (VxCurveTable::limit (_mm_mul_ps (pos, _mm_set1_ps (norm)), 1.0e-7f, 0.9999999f));
                g = _mm_or_ps (_mm_and_ps (fading, fadeValue), _mm_andnot_ps (fading, one));
            }
            g = _mm_mul_ps (g, _mm_loadu_ps (gains + k));
            if constexpr (Roll)
                g = _mm_mul_ps (g, _mm_loadu_ps (rolls + k));
            // The final gain is window × envelope × roll × fade × level.
            _mm_storeu_ps (gains + k, _mm_mul_ps (_mm_mul_ps (g, _mm_loadu_ps (fades + k)), levelValue));
        }
    }

    for (; k < frames; ++k)
    {
        const float pos = outL[k];
        const float levelValue = outR[k];
        float p = pos + (float) rStart;
        if constexpr (Warp)
        {
            const double x = juce::jlimit (0.0, 1.0, (double) pos * (double) norm);
            // With a play shape, pos * norm in 0–1 goes through the wave table and is scaled back
            // over the region.
            p = (float) (warp.read (shape, x) * len + rStart);
        }
        // Truncation is the floor for p >= 0.
        const int i = p >= 0.0f ? (int) p : (int) std::floor (p);
        // f is kept at or above 0 against rounding.
        const float f = juce::jmax (p - (float) i, 0.0f);

        // Every read is clamped to the slot, whatever the record held.
        int ia, ib;
        if constexpr (Reverse)
        {
            const int off = i - rStart;
            ia = rEnd - off;
            ib = juce::jmax (rEnd - off - 1, rStart);
        }
        else
        {
            ia = i;
            ib = i + 1;
        }
        ia = juce::jlimit (0, lastFrame, ia);
        ib = juce::jlimit (0, lastFrame, ib);
        outL[k] = s0[ia] * (1.0f - f) + s0[ib] * f;
        outR[k] = s1[ia] * (1.0f - f) + s1[ib] * f;

        float g = 1.0f;
        if constexpr (Roll)
            g = rollWindowCurve.processSample (juce::jlimit (1.0e-7f, 0.9999999f, pos / span));
        else if (pos > 0.8f * len)
            g = endFadeCurve.processSample (juce::jlimit (1.0e-7f, 0.9999999f, pos * norm));
        g *= gains[k];
        if constexpr (Roll)
            g *= rolls[k];
        // The scalar tail combines the same factors as the vector loop.
        gains[k] = g * fades[k] * levelValue;
    }
}

void StepMode_SamplerVoice::renderOutput (juce::AudioBuffer<float>& out, int startSample, int n)
{
    auto* outL = tmpBuf.getWritePointer (0);
    auto* outR = tmpBuf.getWritePointer (1);
    const auto* gains = gainBuf.data();
    // Only frames that advance played carry audio.
    const int m = juce::jlimit (0, n, renderedFrames);
    // Added to the cleared frame, as a sum into the voice's buffer would be.
    for (int k = 0; k < m; ++k)
    {
        outL[k] = 0.0f + outL[k] * gains[k];
        outR[k] = 0.0f + outR[k] * gains[k];
    }
    // Frames after the end are zeroed, so pan, drive and sends see silence there.
    std::fill (outL + m, outL + n, 0.0f);
    std::fill (outR + m, outR + n, 0.0f);

    // Pan, drive, output and sends.
    VoiceOutput::applyPan (panner, outL, outR, n);

    if (driveOn)
    {
        auto tmpBlk = juce::dsp::AudioBlock<float> (tmpBuf).getSubBlock (0, (size_t) n);
        drive.processBlock (juce::dsp::ProcessContextReplacing<float> (tmpBlk));
    }

    // Unit u adds into channels 2u and 2u + 1; a buffer too narrow for the pair gets nothing.
    const int outCh = 2 * unitIdx;
    if (out.getNumChannels() > outCh + 1)
    {
        out.addFrom (outCh, startSample, tmpBuf, 0, 0, n);
        out.addFrom (outCh + 1, startSample, tmpBuf, 1, 0, n);
    }

    // The sends take the signal after pan and drive.
    VoiceOutput::feedSends (sendBlk, startSample, n, sendDlyGain, sendRvbGain, outL, outR);
}

StepMode_SamplerVoice::Snapshot StepMode_SamplerVoice::snapshot() const noexcept
{
    return { regionStart, regionEnd, regionLen, pitchSmth.getTargetValue(), levelSmth.getTargetValue(),
             rollGain.getTargetValue(), fadeGain.getCurrentValue(), isReverse, rollOn, rollCount, playFxShape, envState };
}

void StepMode_SamplerVoice::timerCallback()
{
    // The timer is one-shot: dispBusy is set for the duration of the computation.
    dispBusy = true;
    stopTimer();
    const double f = std::exp (7.0030654587864625 * dispCutoff + 2.995732273553991);
    const double Q = 7.293 * scurve->calcModDep5 (dispResonance) + 0.707;
    // Display coefficients always use 44100 Hz, whatever the playback rate.
    constexpr double fs = 44100.0;
    std::array<float, 6> c {};
    // The array order is b0, b1, b2, a0, a1, a2. Type 1 gets the bandpass form with a0 = 1 +
    // alpha. Other types get the lowpass form, or the highpass form for type 2, with a0 = 1.
    if (dispFilterType == 1)
    {
        const double w = juce::MathConstants<double>::twoPi * f / fs, alpha = std::sin (w) / (2.0 * Q);
        c = { (float) (std::sin (w) / 2.0), 0.0f, (float) (-std::sin (w) / 2.0), (float) (1.0 + alpha),
              (float) (-2.0 * std::cos (w)), (float) (1.0 - alpha) };
    }
    else
    {
        const bool hp = dispFilterType == 2;
        const double nn = hp ? std::tan (juce::MathConstants<double>::pi * f / fs) : 1.0 / std::tan (juce::MathConstants<double>::pi * f / fs);
        const double cc = 1.0 / (nn / Q + nn * nn + 1.0);
        c = { (float) cc, (float) (hp ? -2.0 * cc : 2.0 * cc), (float) cc, 1.0f,
              (float) (hp ? 2.0 * cc * (nn * nn - 1.0) : 2.0 * cc * (1.0 - nn * nn)), (float) (cc * (nn * nn + 1.0 - nn / Q)) };
    }
    auto& sd = md.stepModeData.samplerData;
    // The coefficients are stored and then flagged for the unit's display to pick up.
    sd.filterCurveCoeffs[(size_t) unitIdx] = c;
    sd.filterCurveChanged[(size_t) unitIdx].store (true);
    dispBusy = false;
}
