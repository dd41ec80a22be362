#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vx::vxdsp
{
/** A function sampled at evenly spaced points, read at a position from 0 (first point) to
    1 (last point) with optional linear interpolation. One guard point follows the last
    point so that an interpolated read may always take the point after its start.
    Lookups neither allocate nor lock; rebuilding through setTableFromArray reuses the
    table's storage once it has been initialised. */
template <typename T>
class VxLookupTable
{
public:
    VxLookupTable()                                   { tableData.add (T (0)); }

    void initialise (int numPoints)
    {
        numPoints = juce::jmax (1, numPoints);
        tableData.resize (numPoints + 1);
        scale = T (numPoints - 1);
        prepare();
    }

    /** Guard point = the last point. */
    void prepare() noexcept
    {
        const int n = tableData.size();
        if (n >= 2)
            tableData.setUnchecked (n - 1, tableData.getUnchecked (n - 2));
    }

    static int getRequiredBufferSize (int numPoints) noexcept  { return numPoints + 1; }
    int getNumPoints() const noexcept                  { return tableData.size() - 1; }
    int getGuardIndex() const noexcept                 { return tableData.size() - 1; }
    bool isInitialised() const noexcept                { return tableData.size() > 1; }

    /** No range test and no guard refresh: call prepare after the last point. */
    void setTableValues (int index, T value) noexcept  { tableData.getReference (index) = value; }

    /** Copies the points and appends a copy of the first one as the guard point. The scale
        stays as initialised, so the array must hold that many points. Does not reallocate
        when the table was initialised for at least this many points. */
    void setTableFromArray (const juce::Array<T>& values)
    {
        if (&values != &tableData)
        {
            tableData.ensureStorageAllocated (values.size() + 1);
            tableData.clearQuick();
            tableData.addArray (values);
        }

        tableData.add (tableData.isEmpty() ? T (0) : tableData.getFirst());
    }

    void setInterp (bool on) noexcept                  { interpolate = on; }
    bool getIterpState() const noexcept                { return interpolate; }

    /** The lookup for positions in [0, 1]; positions outside (and NaN) read the nearest end,
        so no read ever leaves the table. */
    T getUnchecked (T position) const noexcept
    {
        const int guard = tableData.size() - 1;
        if (guard < 1)
            return tableData.getFirst();

        const int lastPoint = guard - 1;
        T p = position * scale;
        if (! (p > T (0)))
            p = T (0);
        if (p >= T (lastPoint))
            return tableData.getUnchecked (lastPoint);

        const auto i = (int) p;
        const T y0 = tableData.getUnchecked (i);
        const T y1 = tableData.getUnchecked (i + 1);
        return interpolate ? y0 + (p - T (i)) * (y1 - y0) : y0;
    }

    T operator[] (T position) const noexcept           { return getUnchecked (position); }

    /** Negative positions and NaN read as 0. */
    T get (T position) const noexcept
    {
        return getUnchecked (position >= T (0) ? position : T (0));
    }

    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) const noexcept
    {
        const int n = juce::jmin (numSamples, (int) block.getNumSamples());
        if (n < 1 || block.getNumChannels() == 0)
            return;

        auto* data = block.getChannelPointer (0);
        for (int i = 0; i < n; ++i)
            data[i] = getUnchecked (data[i]);
    }

private:
    bool interpolate = true;
    juce::Array<T> tableData;
    T scale = 0;
};
} // namespace vx::vxdsp
