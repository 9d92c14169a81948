# Cross-builds gagwit.exe for 64-bit Windows with Debian's g++-mingw-w64-x86-64 (its POSIX thread
# model, which the C++ library's threads need), and runs the results under wine (Debian's wine64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One .exe with nothing beside it: the C and C++ runtimes and the thread library linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(GAGWIT_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(GAGWIT_WINE NAMES wine wine64)
if(GAGWIT_WINE)
  # Quiet: wine's own messages would go to the standard error that the tests compare.
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${GAGWIT_WINE})
endif()
