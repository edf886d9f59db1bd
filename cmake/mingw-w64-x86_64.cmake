# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The POSIX threads flavour of the compiler, whose C++ library has std::thread and std::mutex.
# Where wine is installed, the test programs run under it (ctest --test-dir build-win).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(rl_mingw x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${rl_mingw}-g++-posix ${rl_mingw}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${rl_mingw}-gcc-posix ${rl_mingw}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${rl_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${rl_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(RL_WINE NAMES wine wine64)
if(RL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RL_WINE})
endif()
