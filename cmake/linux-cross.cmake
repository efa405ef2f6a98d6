# Cross-building the programs for another Linux architecture with Debian's
# cross compilers, the tests run through qemu-user. The linux preset sets
# CIPHERS_CROSS_ARCH (Debian's name: armhf, powerpc, ...) from CIPHERS_ARCH;
# the rest comes from that architecture's line of architectures.txt beside
# this file, read by architectures.cmake: CIPHERS_CROSS_TRIPLE
# (arm-linux-gnueabihf: the compiler is <triple>-g++, the C library's root
# /usr/<triple>), CIPHERS_QEMU_CPU (arm: the emulator is qemu-<cpu>), and
# CIPHERS_CROSS_LOADER where the processor may run the code itself.

set(CMAKE_SYSTEM_NAME Linux)
# The checks CMake compiles on its own see the same architecture.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CIPHERS_CROSS_ARCH)

include(${CMAKE_CURRENT_LIST_DIR}/architectures.cmake)
ciphers_architecture("${CIPHERS_CROSS_ARCH}")
if(NOT CIPHERS_ARCH_FOUND)
  list(JOIN CIPHERS_ARCH_NAMES " " names)
  message(FATAL_ERROR "CIPHERS_CROSS_ARCH is \"${CIPHERS_CROSS_ARCH}\", not an "
    "architecture of cmake/architectures.txt: run the linux preset with "
    "CIPHERS_ARCH set to one of ${names}")
endif()
set(CIPHERS_CROSS_TRIPLE ${CIPHERS_ARCH_TRIPLE})
set(CIPHERS_QEMU_CPU ${CIPHERS_ARCH_QEMU})
set(CIPHERS_CROSS_LOADER ${CIPHERS_ARCH_LOADER})

string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${CIPHERS_CROSS_TRIPLE}")
set(CMAKE_C_COMPILER ${CIPHERS_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CIPHERS_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CIPHERS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's cross C library leaves out its character-set modules (gconv);
# scripts/install-cross keeps the target's own in .cross/<arch>/ of this
# tree, and the programs are told where. Where there are none, only the
# codesets built into the C library convert.
set(gconv ${CMAKE_CURRENT_LIST_DIR}/../.cross/${CIPHERS_CROSS_ARCH}/gconv)
cmake_path(NORMAL_PATH gconv)
set(root /usr/${CIPHERS_CROSS_TRIPLE})
if(CIPHERS_CROSS_LOADER)
  # A processor that runs the target's code itself (i386 on x86-64): the
  # target's own dynamic loader starts the programs, on its library root.
  # qemu-i386 7.2 hangs the child of a fork in a dynamically linked
  # program, and the tests fork. Where the kernel cannot run the target's
  # code (an x86-64 kernel without 32-bit support), everything is linked
  # statically instead, which qemu runs and forks.
  execute_process(COMMAND ${root}/${CIPHERS_CROSS_LOADER} --version
    RESULT_VARIABLE loader_status OUTPUT_QUIET ERROR_QUIET)
  if(NOT loader_status EQUAL 0)
    set(CIPHERS_CROSS_LOADER "")
    set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
  endif()
endif()
if(CIPHERS_CROSS_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${root}/${CIPHERS_CROSS_LOADER}
      --library-path ${root}/lib)
  if(EXISTS ${gconv}/gconv-modules)
    list(PREPEND CMAKE_CROSSCOMPILING_EMULATOR env GCONV_PATH=${gconv})
  endif()
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CIPHERS_QEMU_CPU} -L ${root})
  if(EXISTS ${gconv}/gconv-modules)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E GCONV_PATH=${gconv})
  endif()
endif()
