# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, which std::thread and std::mutex need); programs built with
# it run here under Wine.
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
# Boost's headers are the build machine's own, found apart from the rest of
# its /usr/include (cmake/mingw-boost): find_package(Boost) gives Boost::headers.
set(Boost_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-boost CACHE PATH "Boost for the MinGW-w64 build: the build machine's headers alone")

# The compiler's runtime linked in, so that a program runs without its DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Test discovery and CTest run the programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
