# The flags every target of the project is compiled with, carried by the
# interface library quorvel_flags: each floor's library links it, and passes
# it on to whatever links the floor (the programs, the tests, the
# benchmarks).
#
# The simulation must give the same bits on every machine: strict IEEE
# doubles, no contraction into fused multiply-adds, no reassociation, no
# machine-specific instructions. Each compiler is given its own spelling of
# that, and only the flags it has.
add_library(quorvel_flags INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(quorvel_flags INTERFACE -Wall -Wextra -ffp-contract=off -fno-fast-math)
elseif(MSVC)
  target_compile_options(quorvel_flags INTERFACE /W4 /fp:strict)
endif()

# No excess precision: every double operation rounds to double at once
# (FLT_EVAL_METHOD 0). On 32-bit x86 that means SSE2 arithmetic, never x87's,
# which rounds to 64 bits first and gives other bits; a compiler that would
# still evaluate with excess precision is refused here.
include(CheckCXXSourceCompiles)
if(NOT EMSCRIPTEN AND NOT MSVC AND CMAKE_SIZEOF_VOID_P EQUAL 4
   AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64|amd64)$")
  target_compile_options(quorvel_flags INTERFACE -msse2 -mfpmath=sse)
  set(CMAKE_REQUIRED_FLAGS "-msse2 -mfpmath=sse")
endif()
check_cxx_source_compiles("
#include <cfloat>
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error excess precision
#endif
int main() { return 0; }" QUORVEL_EVAL_IN_DOUBLE)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT QUORVEL_EVAL_IN_DOUBLE)
  message(FATAL_ERROR
    "This compiler evaluates doubles with excess precision (FLT_EVAL_METHOD is not 0), "
    "as x87 arithmetic does: the world would not give the same bits as on other machines. "
    "On 32-bit x86 build with SSE2 (-msse2 -mfpmath=sse, which this project sets for GCC and Clang).")
endif()
