# A cross build for 64-bit Arm with Debian's cross compiler and the arm64
# libraries of multiarch; the tests run under qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The cross toolchain's loader must load its own C library: ld.so.cache
# also lists multiarch's libc6:arm64, and when that is a newer build the
# two disagree on the loader's data, so that a forked child loops for ever.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu -E
                                  LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
# pkg-config, which FindEXPAT asks, must give this architecture's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
