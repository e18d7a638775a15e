#pragma once

// Asks the processor to fetch the memory at p into its caches ahead of its
// use, where the compiler offers a way to ask; elsewhere it does nothing.
// A hint only: nothing the program computes depends on it.
inline void Prefetch(const void* p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The same for memory about to be written.
inline void PrefetchForWrite(const void* p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 1);
#else
    (void)p;
#endif
}
