# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix); ctest
# then runs the test program under wine. .ci/windows builds so, and sets wine up first:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DMINGW_PREFIX=$PWD/build-windows/deps/prefix
# MINGW_PREFIX, optional and absolute, is a folder of libraries built for MinGW (include/,
# lib/), searched after MinGW's own; cmake/windows/deps builds libpng and FreeType into one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# C as well, as GoogleTest's project enables it.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthreads go into each .exe, so that it runs without MinGW's DLLs.
# So do the libraries: zlib is taken as libz.a rather than the import library of zlib1.dll,
# and FreeType, when static, gets the zlib it calls linked after it (mingw-w64/FindFreetype).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(ZLIB_USE_STATIC_LIBS ON)
# (list(FIND): libpng's project is older than the policy that brought IN_LIST.)
list(FIND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/mingw-w64" _mingw_module_dir)
if(_mingw_module_dir EQUAL -1)
  list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/mingw-w64")
endif()
unset(_mingw_module_dir)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
