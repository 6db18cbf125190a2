# The programs are built hardened as Debian builds its packages (dpkg-buildflags with
# hardening=+all): stack protector, fortified C library calls, format checks, a read-only
# relocation table bound at start, and position-independent executables. Every build gets
# them, the package's and a plain Release build alike. The sanitizer and fuzz builds
# instrument the code themselves, and fortified calls would hide from them what they look
# for.
#
# Included from the top CMakeLists.txt before any target is made.

if(CASSETTE_SANITIZE OR CASSETTE_FUZZ)
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The fortified calls need the optimiser, and a level that the caller's own flags choose
# (a packager's CPPFLAGS) stands.
if(NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
