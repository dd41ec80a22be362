#pragma once

#include "dsp/LofiFx.h"
#include "fx/VxFxEngineBase.h"

/** Slot type 9: sample-rate reducer, bit crusher and one-knob tone (the lo-fi stage) with
    its own dry/wet mix. */
class VxLofiEngine : public VxFxEngineBase
{
public:
    using VxFxEngineBase::VxFxEngineBase;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void setDryBlk (Block& blk) override { lofi.setDryBlock (blk); }
    void updateParams (Block&, int);

    /** Quantiser mode of a 0..1 setting, 0..2. */
    static int modeFor (float x) noexcept { return juce::jlimit (0, 2, (int) (2.9f * vxfx::clip (x, 0.0f, 1.0f))); }
    /** The crusher's quality is not a knob of this engine: full quality, unity gains. */
    static constexpr float quality = 1.0f;
    LofiFx lofi;
};
