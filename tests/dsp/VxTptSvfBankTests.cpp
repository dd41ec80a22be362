#include <gtest/gtest.h>
#include "dsp/VxTptSvfBank.h"

#include <vector>

namespace
{
/** One filter's block for both the bank and the scalar filter it must match. */
struct Setting
{
    int at;
    float hz, q;
};

struct BankCase
{
    VxTptSvf::Type type;
    int length;
    std::vector<Setting> settings;
};

VxTptSvf::Coefficients coefficientsFor (float hz, float q)
{
    VxTptSvf f;
    f.prepare (48000.0);
    f.setCutoffAndResonance (hz, q);
    return f.getCoefficients();
}
} // namespace

// Filters run side by side must give each voice exactly what its own filter gives one frame
// at a time: every type, coefficient changes at different frames, runs of different lengths
// (the state kept is that at the run's own end), groups of one to six filters, and a second
// block continuing from the state the first left.
TEST (VxTptSvfBank, EveryFilterMatchesItsScalarFilterToTheBit)
{
    using Type = VxTptSvf::Type;
    constexpr int frames = 200;
    const std::vector<BankCase> all {
        { Type::lowpass, frames, { { 0, 800.0f, 0.7f }, { 31, 5000.0f, 4.0f }, { 63, 120.0f, 1.2f } } },
        { Type::bandpass, 150, { { 5, 2000.0f, 8.0f } } },
        { Type::highpass, 37, { { 0, 300.0f, 0.9f }, { 32, 9000.0f, 2.0f } } },
        { Type::lowpass, 0, {} },
        { Type::bandpass, frames, { { 100, 40.0f, 0.5f } } },
        { Type::highpass, 199, { { 0, 15000.0f, 3.0f }, { 64, 700.0f, 0.6f } } },
    };

    for (size_t count = 1; count <= all.size(); ++count)
    {
        juce::Random rnd (11 + (int) count);
        std::vector<VxTptSvf> banked (count), scalar (count);
        std::vector<std::vector<float>> data (2 * count, std::vector<float> ((size_t) frames));
        for (size_t v = 0; v < count; ++v)
            for (auto* f : { &banked[v], &scalar[v] })
            {
                f->prepare (48000.0);
                f->setType (all[v].type);
                f->setCutoffAndResonance (1000.0f + 500.0f * (float) v, 1.5f);
            }

        for (int block = 0; block < 2; ++block)
        {
            std::vector<std::vector<float>> expected (2 * count);
            std::vector<std::vector<VxTptSvfBank::CoefficientChange>> changes (count);
            std::vector<VxTptSvfBank::Run> runs;
            for (size_t v = 0; v < count; ++v)
            {
                auto& l = data[2 * v];
                auto& r = data[2 * v + 1];
                for (int k = 0; k < frames; ++k)
                {
                    l[(size_t) k] = 2.0f * rnd.nextFloat() - 1.0f;
                    r[(size_t) k] = 2.0f * rnd.nextFloat() - 1.0f;
                }

                const auto& c = all[v];
                for (const auto& st : c.settings)
                    changes[v].push_back ({ st.at, coefficientsFor (st.hz, st.q) });
                runs.push_back ({ &banked[v], l.data(), r.data(), c.length, banked[v].getCoefficients(),
                                  changes[v].data(), (int) changes[v].size() });

                // The scalar reference, one frame at a time, switching to the same values.
                auto el = l, er = r;
                size_t next = 0;
                auto& f = scalar[v];
                for (int k = 0; k < c.length; ++k)
                {
                    for (; next < c.settings.size() && c.settings[next].at <= k; ++next)
                        f.setCutoffAndResonance (c.settings[next].hz, c.settings[next].q);
                    f.processFrame (el[(size_t) k], er[(size_t) k]);
                }
                expected[2 * v] = el;
                expected[2 * v + 1] = er;
            }

            VxTptSvfBank::process (runs.data(), (int) runs.size());

            for (size_t v = 0; v < count; ++v)
            {
                for (int k = 0; k < all[v].length; ++k)
                    for (size_t c = 0; c < 2; ++c)
                        ASSERT_EQ (data[2 * v + c][(size_t) k], expected[2 * v + c][(size_t) k])
                            << count << " filters, filter " << v << " channel " << c << " frame " << k << " block " << block;

                // The banked filter goes on from where its run ended, with the setting its
                // owner's source pass left, as the scalar one does.
                if (! all[v].settings.empty())
                    banked[v].setCutoffAndResonance (all[v].settings.back().hz, all[v].settings.back().q);
            }
        }
    }
}
