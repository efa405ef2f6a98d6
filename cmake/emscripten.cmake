# Building the programs as WebAssembly with Debian's emscripten, for a page
# and for Node, which runs the tests (CMAKE_CROSSCOMPILING_EMULATOR).
# Exceptions are emscripten's JavaScript-based ones (-fexceptions): they
# work beside Asyncify, which wasm exceptions do not in this emscripten,
# and in every Node and browser. Each program and test embeds its module
# in its .js (SINGLE_FILE): Node 20's fetch cannot load a .wasm from a
# file path in this emscripten, and one file is all a page needs.

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emscripten finds its JavaScript optimizer's parser (acorn) only
# here.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The kernels' SSE2 forms run in WebAssembly's 128-bit vector instructions
# (SIMD128, in every current browser and Node): with -msse2 emscripten's
# own SSE2 header maps each intrinsic onto them (frame/cpu.h).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -msimd128 -msse2")
# Memory grows up to what a 32-bit address reaches; a failed request is an
# EOutOfMemory, not an abort. The exit status is the process's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 \
-sMAXIMUM_MEMORY=4GB -sEXIT_RUNTIME=1 -sSINGLE_FILE=1")
find_program(CIPHERS_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CIPHERS_NODE})
