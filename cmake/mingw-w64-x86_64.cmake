# CMake toolchain for Windows x86_64 with Debian's mingw-w64 (the posix-threads compilers, which
# std::thread and std::mutex need). TARVELIN_WINDOWS_DEPS names the prefix that
# tools/windows/build_deps.sh filled with the static SDL2, SDL2_mixer, libpng and zlib.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_ASM_COMPILER ${triple}-gcc-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(TARVELIN_WINDOWS_DEPS "$ENV{TARVELIN_WINDOWS_DEPS}" CACHE PATH "Prefix of the Windows libraries")
# The compiler checks read this file again in the same process: they get the prefix too, or
# they would point pkg-config's environment below at nothing.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVELIN_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${TARVELIN_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the Windows prefix, and gives the libraries of static linking.
if(TARVELIN_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${TARVELIN_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(PKG_CONFIG_ARGN --static)

# One executable with the C and C++ runtimes and winpthreads inside: only Windows' own DLLs load.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
