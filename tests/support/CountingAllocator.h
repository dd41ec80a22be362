#pragma once

// Counts the heap allocations of the current thread while `countAllocations` is set: operator
// new and the C allocator (JUCE's HeapBlock and AudioBuffer allocate through malloc).
// The replaced allocation functions live in CountingAllocator.cpp, linked once into every test
// program and the benchmarks, so any number of files may include this header.

#include <atomic>

extern thread_local bool countAllocations;
extern std::atomic<int> allocationCount;
