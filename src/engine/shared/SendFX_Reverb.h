#pragma once

#include "dsp/DattoroDiffuser.h"
#include "dsp/DattoroTank.h"
#include "dsp/VxChorus.h"
#include "dsp/VxDucker_Engine.h"
#include "dsp/VxTptOnePole.h"
#include "model/FxSettings.h"

class MasterData;

/** The reverb on the second send bus: input high-pass and low-pass, the plate diffuser with
    pre-delay, a chorus that makes the diffuser's equal channels differ, the plate tank, an
    output gain and ducking from the dry mix. The return is fully wet.

    Owner per block (audio thread): processBlock (send, dry) with the two send channels (the
    input, replaced by the return) and the dry mix (ducking source only, not changed). */
class SendFX_Reverb : public juce::dsp::ProcessorBase
{
public:
    SendFX_Reverb (MasterData& data, bool stepMode);
    ~SendFX_Reverb() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the signal (transport start); settings, pre-delay included, stay. */
    void reset() override;
    /** Only pulls the settings; the engines use processBlock. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    void processBlock (juce::dsp::AudioBlock<float>& send, juce::dsp::AudioBlock<float>& dry);
    void updateParams (int numSamples = 0);

    float getHighPassCutoff() const noexcept { return highPass.getCutoffFrequency(); }
    float getLowPassCutoff() const noexcept { return lowPass.getCutoffFrequency(); }
    float getOutputGain() const noexcept { return outputGain.getGainLinear(); }
    /** The chorus and tank modulation rate of the last block, in Hz. */
    float getModRateHz() const noexcept { return modRateHz; }
    const DattoroDiffuser& getDiffuser() const noexcept { return diffuser; }
    const DattoroTank& getTank() const noexcept { return tank; }
    /** Transport start: the tank's two tempo LFOs restart. */
    void resetPhasors() { tank.resetPhasors(); }

    static constexpr double filterRampSeconds = 0.0004;
    static constexpr double gainRampSeconds = 0.01;
    static constexpr float chorusMixCeiling = 0.1f;

private:
    const SendFxSettings& settings() const noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    VxTptOnePole<float> highPass, lowPass;
    DattoroDiffuser diffuser;
    DattoroTank tank;
    juce::dsp::Gain<float> outputGain;
    VxChorus chorus;
    bool stepMode;
    bool duckerActive = false;
    VxDucker_Engine ducker;
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    Ramp highPassPos { 0.1f }, lowPassPos { 0.99f };
    float lowPassMax = 20000.0f;
    float modRateHz = 0.0f;
    MasterData& data;
};
