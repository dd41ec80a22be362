#include <gtest/gtest.h>
#include "dsp/VxTptOnePole.h"

#include <cstring>
#include <limits>
#include <vector>

// The delay's feedback saturates four frames at a time: each lane must give exactly what the
// one-value form gives (the bits, so a signed zero or a NaN counts too), across the limits,
// the range inside them, tiny and huge values.
TEST (VxFastTanh, FourAtATimeMatchesOneAtATimeToTheBit)
{
    std::vector<float> values { 0.0f, -0.0f, 5.0f, -5.0f, 5.0000005f, -5.0000005f, 4.9999995f, -4.9999995f,
                                1.0e-40f, -1.0e-40f, 1.0e30f, -1.0e30f,
                                std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN() };
    juce::Random rnd (5);
    for (int i = 0; i < 4000; ++i)
        values.push_back ((rnd.nextFloat() * 2.0f - 1.0f) * (i < 2000 ? 6.0f : 0.01f));
    while (values.size() % 4 != 0)
        values.push_back (0.5f);

    for (size_t i = 0; i < values.size(); i += 4)
    {
        float out[4];
        _mm_storeu_ps (out, vxFastTanh4 (_mm_loadu_ps (values.data() + i)));
        for (size_t l = 0; l < 4; ++l)
        {
            const float expected = vxFastTanh (values[i + l]);
            EXPECT_EQ (0, std::memcmp (&out[l], &expected, sizeof (float))) << "input " << values[i + l] << " gave " << out[l] << ", expected " << expected;
        }
    }
}
