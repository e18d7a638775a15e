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
