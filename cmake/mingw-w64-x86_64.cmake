# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads
# flavour). MinGW's long double is the x87 80-bit type, as on Linux.
#
# Without the window, linked statically so that the programs need no DLLs of
# the compiler:
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
#         -DINTERP_BUILD_UI=OFF -DINTERP_GTEST_SOURCE=/usr/src/googletest
# The whole program, against Qt for MinGW-w64 (scripts/qt-mingw.sh prints its
# folder), without Qt Svg; linked with the compiler's DLLs, as Qt's are:
#   cmake ... -DINTERP_QT_MINGW=$(scripts/qt-mingw.sh) -DINTERP_PLOT_SVG=OFF
#
# Where Wine is installed, CTest runs the test programs with it
# (scripts/wine-run.sh).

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

if(INTERP_QT_MINGW)
  list(APPEND CMAKE_FIND_ROOT_PATH ${INTERP_QT_MINGW})
  # Qt's code generators are Debian's own, of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
else()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

find_program(INTERP_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT INTERP_WINE)
  find_program(INTERP_WINE NAMES wine64 wine)
endif()
if(INTERP_WINE)
  # Through a script that passes the toolkit's QT_* variables on.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ${INTERP_WINE})
endif()
