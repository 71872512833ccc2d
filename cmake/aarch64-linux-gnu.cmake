# Cross build for 64-bit Arm Linux; tests run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The cross C library lives under /usr/aarch64-linux-gnu; every other arm64 library is one of Debian's multiarch
# packages (scripts/install-deps.sh --arm64), under /usr/lib/aarch64-linux-gnu.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
# Header-only libraries (GLM, nlohmann-json, Boost.Stacktrace) are architecture-independent: search the host too.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# pkg-config answers for the target's libraries only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The tests run on the multiarch C library (libc6:arm64) with its own loader: the cross toolchain's loader under
# /usr/aarch64-linux-gnu is another build of glibc, and mixing the two hangs threads.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
