# Cross-builds for Linux on ARM64 (a Raspberry Pi, say) with Debian's g++-aarch64-linux-gnu, and
# runs the results under qemu-user (Debian's qemu-user):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Linked statically, the programs need no ARM64 loader from the sysroot, so qemu runs them without
# -L, which would show the sysroot in place of the machine's root folder. They are
# position-independent, as a native release build of gagwit is.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static-pie)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
