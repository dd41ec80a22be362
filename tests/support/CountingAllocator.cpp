// The global allocation functions, replaced once per program so that tests can count the
// allocations of a thread (see CountingAllocator.h).
#include "support/CountingAllocator.h"

#include <cstdlib>
#include <new>

__thread bool countAllocations = false;
std::atomic<int> allocationCount { 0 };

void* operator new (std::size_t n)
{
    if (countAllocations)
        ++allocationCount;
    if (auto* p = std::malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t n) { return ::operator new (n); }
// Every form that can pair with the deletes below allocates with malloc too (the sanitizers'
// runtime would otherwise supply its own and see a mismatch).
void* operator new (std::size_t n, const std::nothrow_t&) noexcept
{
    try { return ::operator new (n); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t n, const std::nothrow_t&) noexcept
{
    try { return ::operator new (n); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }

#if defined (__GLIBC__) && ! defined (__SANITIZE_ADDRESS__)
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    void* malloc (size_t n)
    {
        if (countAllocations)
            ++allocationCount;
        return __libc_malloc (n);
    }

    void* calloc (size_t n, size_t size)
    {
        if (countAllocations)
            ++allocationCount;
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t n)
    {
        if (countAllocations)
            ++allocationCount;
        return __libc_realloc (p, n);
    }
}
#endif
