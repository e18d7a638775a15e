# WebAssembly with Debian's emscripten, run under node (node --no-experimental-fetch,
# with NODE_PATH=/usr/share/nodejs for emscripten's own tools). Exceptions
# are on (the core reports file errors with them); programs get the host's
# files through NODERAWFS, so they read and write them as natively.
#
# QUORVEL_WASM_THREADS (default ON) builds with WebAssembly threads, a pool
# of 8 workers made at start-up, so the world's worker pool runs as on other
# systems; a page in a browser needs cross-origin isolation for that, so the
# web edition may turn it OFF, and a pool then runs every loop on the
# calling thread.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
option(QUORVEL_WASM_THREADS "WebAssembly threads (needs cross-origin isolation in a browser)" ON)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1")
if(QUORVEL_WASM_THREADS)
  string(APPEND CMAKE_CXX_FLAGS_INIT " -pthread")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -pthread -sPTHREAD_POOL_SIZE=8")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
