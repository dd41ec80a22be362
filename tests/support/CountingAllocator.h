#pragma once

// Counts the heap allocations of the current thread while `countAllocations` is set: operator
// new and the C allocator (JUCE's HeapBlock and AudioBuffer allocate through malloc).
// The replaced allocation functions live in CountingAllocator.cpp, linked once into every test
// program and the benchmarks, so any number of files may include this header.

#include <atomic>

// __thread, not thread_local: a plain constant-initialised flag, so other files reach it
// directly. Through thread_local's init-function check, GCC 12's null-pointer sanitizer
// tested the flags of that check instead of the address and reported stores to it as stores
// to a null pointer.
extern __thread bool countAllocations;
extern std::atomic<int> allocationCount;
