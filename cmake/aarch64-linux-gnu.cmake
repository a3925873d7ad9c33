# Cross-compiling for 64-bit ARM (Debian's arm64) with Debian's
# crossbuild-essential-arm64, against an arm64 Debian 12 tree made by
# scripts/arm64_sysroot.sh (build/arm64/sysroot unless MFI_ARM64_SYSROOT
# names another); programs built with it run here under qemu-user.
#
# A tree of its own rather than the :arm64 packages through multiarch: an
# arm64 library must be the very version of its amd64 twin, so installing
# Qt's :arm64 development packages would also upgrade some ninety of the
# machine's own amd64 packages (libc6, systemd, perl, ...) wherever they lag
# the mirror, and a build machine shared with others must not change under
# them. The tree changes nothing outside the build folder.
#
# moc and rcc are the build machine's own (amd64 qt6-base-dev-tools).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT MFI_ARM64_SYSROOT)
  set(MFI_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/arm64/sysroot)
endif()
get_filename_component(MFI_ARM64_SYSROOT ${MFI_ARM64_SYSROOT} ABSOLUTE)
set(CMAKE_SYSROOT ${MFI_ARM64_SYSROOT})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MFI_ARM64_SYSROOT)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${MFI_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${MFI_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${MFI_ARM64_SYSROOT}/usr/share/pkgconfig)

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The package is for arm64, and its library dependencies are those of the tree's packages.
set(MFI_DEBIAN_ARCHITECTURE arm64)

# Test discovery and CTest run the programs through qemu-user, which finds
# their libraries (and fontconfig its settings and fonts) in the tree. Run
# so, Qt looks for its plugins only beside the program, not in the folder it
# was built with: that one is named.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${MFI_ARM64_SYSROOT}
    -E QT_PLUGIN_PATH=/usr/lib/aarch64-linux-gnu/qt6/plugins)
