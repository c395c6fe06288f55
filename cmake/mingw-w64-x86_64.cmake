# Cross-builds Windows x86-64 programs on Debian with MinGW-w64. The -posix
# compilers have std::thread and std::mutex, which GoogleTest needs. ACE and
# GoogleTest built for MinGW live under PIVORA_MINGW_PREFIX (made by
# scripts/build-windows.sh); ACE is found through its pkg-config file there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(DEFINED ENV{PIVORA_MINGW_PREFIX})
  set(PIVORA_MINGW_PREFIX $ENV{PIVORA_MINGW_PREFIX})
else()
  set(PIVORA_MINGW_PREFIX /opt/pivora-mingw)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${PIVORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${PIVORA_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# One file to copy to a Windows machine: the C and C++ runtimes and
# winpthreads go into the program instead of DLLs of their own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
