// Checks of the invariants the comments state, compiled in where
// CUBIC_CHECK_CONTRACTS is defined (the sanitizer builds): one that fails
// stops the program with its condition, file and line.
#ifndef CONTRACT_H
#define CONTRACT_H

#ifdef CUBIC_CHECK_CONTRACTS
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void Contract_Violated(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: contract violated: %s\n", file, line, condition);
    std::abort();
}

#define CUBIC_ASSERT(condition) ((condition) ? (void)0 : Contract_Violated(#condition, __FILE__, __LINE__))
#else
#define CUBIC_ASSERT(condition) ((void)0)
#endif

#endif
