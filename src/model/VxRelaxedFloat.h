#pragma once

#include <atomic>

/** A float that one thread writes and another polls: every access is a relaxed atomic, so the
    reader never sees a torn or stale-forever value and neither side waits. Reads and writes
    look like those of a plain float. */
class VxRelaxedFloat
{
public:
    VxRelaxedFloat (float v = 0.0f) noexcept : value (v) {}
    VxRelaxedFloat (const VxRelaxedFloat& other) noexcept : value (other.load()) {}
    VxRelaxedFloat& operator= (const VxRelaxedFloat& other) noexcept { store (other.load()); return *this; }
    VxRelaxedFloat& operator= (float v) noexcept { store (v); return *this; }

    operator float() const noexcept { return load(); }
    float load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (float v) noexcept { value.store (v, std::memory_order_relaxed); }

private:
    std::atomic<float> value;
    static_assert (std::atomic<float>::is_always_lock_free, "display values must never lock");
};
