#pragma once

#include "dsp/VxLookupTable.h"

#include <cmath>

namespace vx::vxdsp
{
/** Warps a clock ramp over sixteen steps so that the second step of every pair starts
    early or late. The warp is tabulated (512 points) whenever the swing point changes and
    every sample is one interpolated lookup. The table is rebuilt in place, so the audio
    thread may call updateSwingTable without allocating. */
template <typename T>
class VxSwinger
{
public:
    VxSwinger()
    {
        swingTable.initialise (tableSize);
        swingValues.insertMultiple (0, T (0), tableSize);
    }

    /** Depth 0..1 mapped linearly onto the range; exactly 0.5 (or NaN) is straight timing. */
    void setSwingDepth (T depth, juce::Range<T> range) noexcept
    {
        if (depth == T (0.5) || std::isnan (depth))
            swingPoint = T (1);
        else
            swingPoint = (range.getEnd() - range.getStart()) * depth + range.getStart();
    }

    /** Depth 0..1 onto swing points 0.3..1.8; exactly 0.5 (or NaN) is straight timing. */
    void setSwingDepth (T depth) noexcept
    {
        if (depth == T (0.5) || std::isnan (depth))
            swingPoint = T (1);
        else
            swingPoint = T (0.3) + T (1.5) * depth;
    }

    void setSwingDepthAndUpdateTable (T depth)
    {
        setSwingDepth (depth);
        updateSwingTable();
    }

    void updateSwingTable()
    {
        if (swingPoint < builtSwingPoint || swingPoint > builtSwingPoint)
        {
            builtSwingPoint = swingPoint;
            makeNewSwingTable();
        }
    }

    void makeNewSwingTable()
    {
        const T inc = T (1) / T (tableSize - 1);

        for (int j = 0; j < tableSize; ++j)
        {
            const T value = calcSwingPosSample (T (j) * inc);
            if (j < swingValues.size())
                swingValues.setUnchecked (j, value);
            else
                swingValues.add (value);
        }

        swingTable.setTableFromArray (swingValues);
    }

    /** The exact warp of one cycle position. */
    T calcSwingPosSample (T x) const noexcept
    {
        const int pairs = numSteps / 2;
        const T a = T (pairs) * x;
        const T e = std::fmod (a, T (1));
        const T pairBase = T (2) * (a - e);
        const T p = T (2) * e;

        T v;
        if (p < swingPoint)
            v = pairStart + (p - pairStart) * (pairMiddle - pairStart) / (swingPoint - pairStart);
        else
            v = pairMiddle + (p - swingPoint) * (pairEnd - pairMiddle) / (pairEnd - swingPoint);

        return (pairBase + v) / T (numSteps);
    }

    /** Table lookup; negative inputs and NaN read as 0, inputs above 1 as 1. */
    T processSample (T x) const noexcept
    {
        return swingTable.getUnchecked (x >= T (0) ? x : T (0));
    }

    /** In place on the first numSamples samples of channel 0. */
    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) const noexcept
    {
        const int n = juce::jmin (numSamples, (int) block.getNumSamples());
        if (n < 1 || block.getNumChannels() == 0)
            return;

        auto* data = block.getChannelPointer (0);
        for (int i = 0; i < n; ++i)
            data[i] = processSample (data[i]);
    }

    T getSwingPoint() const noexcept                   { return swingPoint; }

private:
    static constexpr int tableSize = 512;
    static constexpr int numSteps = 16;
    T swingPoint = T (1);
    T builtSwingPoint = T (0);
    T pairStart = T (0);
    T pairMiddle = T (1);
    T pairEnd = T (2);
    VxLookupTable<T> swingTable;
    juce::Array<T> swingValues;
};
} // namespace vx::vxdsp
