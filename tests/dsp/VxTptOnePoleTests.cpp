#include <gtest/gtest.h>

#include "dsp/VxTptOnePole.h"

#include <cstring>

// Two channels stepped in the lanes of one vector give, to the bit, what each channel's own
// step gives: low- and high-pass, cutoffs from near zero to near Nyquist, changed on the way,
// with different signals and states in the two lanes.
TEST (VxTptOnePole, TwoLaneStepMatchesTheChannelStepsBitForBit)
{
    using Filter = VxTptOnePole<float>;
    juce::Random rnd (8);
    for (auto type : { Filter::Type::lowpass, Filter::Type::highpass })
    {
        Filter f;
        f.setType (type);
        f.prepare ({ 48000.0, 512, 2 });
        float s0 = 0.3f, s1 = -0.7f;
        auto lanes = _mm_setr_ps (s0, s1, 0.0f, 0.0f);
        for (int i = 0; i < 4000; ++i)
        {
            if (i % 500 == 0)
                f.setCutoffFrequency ((float) (i / 500) * 3100.0f + 5.0f);
            const auto x0 = rnd.nextFloat() * 2.0f - 1.0f, x1 = (rnd.nextFloat() * 2.0f - 1.0f) * 3.0f;
            const auto e0 = f.step (s0, x0), e1 = f.step (s1, x1);

            alignas (16) float out[4], state[4];
            _mm_store_ps (out, f.stepLanes (lanes, _mm_setr_ps (x0, x1, 0.0f, 0.0f)));
            _mm_store_ps (state, lanes);
            ASSERT_EQ (0, std::memcmp (&out[0], &e0, sizeof (float))) << i;
            ASSERT_EQ (0, std::memcmp (&out[1], &e1, sizeof (float))) << i;
            ASSERT_EQ (0, std::memcmp (&state[0], &s0, sizeof (float))) << i;
            ASSERT_EQ (0, std::memcmp (&state[1], &s1, sizeof (float))) << i;
        }
    }
}
