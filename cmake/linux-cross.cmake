# Cross-building the programs for another Linux architecture with Debian's
# cross compilers, the tests run through qemu-user. The preset sets
# CIPHERS_CROSS_PROCESSOR (aarch64, s390x, ...): the compiler is
# <processor>-linux-gnu-g++ and the emulator qemu-<processor>.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CIPHERS_CROSS_PROCESSOR})
set(triple ${CIPHERS_CROSS_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CIPHERS_CROSS_PROCESSOR} -L /usr/${triple})
