# Linux builds are made as Debian makes its packages: with the compiler and linker flags that
# dpkg-buildflags gives, every hardening feature on (fortified sources, stack protector, full RELRO
# with immediate binding), and as a position-independent executable. Not for the sanitized and
# fuzzing builds, nor for a build without optimisation (fortified sources need it).
option(TARVELIN_DISTRIBUTION_FLAGS "Build with the hardened flags of dpkg-buildflags where it is installed" ON)

# Neither for Windows nor for the web page: their C libraries are not Debian's (the page's has no
# stack protector's guard to link).
if(WIN32 OR EMSCRIPTEN)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(TARVELIN_DISTRIBUTION_FLAGS AND NOT TARVELIN_SANITIZE AND NOT TARVELIN_FUZZ
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    # Absolute paths stay in the debug information (no prefix maps), so that the compiler cache is
    # shared between checkouts and debuggers find the sources.
    set(maint_options "hardening=+all reproducible=-fixfilepath,-fixdebugpath")
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
                              ${DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags_${kind} UNIX_COMMAND "${flags}")
    endforeach()
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${flags_CPPFLAGS}>" "$<$<COMPILE_LANGUAGE:C>:${flags_CFLAGS}>"
                        "$<$<COMPILE_LANGUAGE:CXX>:${flags_CXXFLAGS}>")
    add_link_options(${flags_LDFLAGS})
    set(TARVELIN_HARDENED ON)
  else()
    message(STATUS "dpkg-buildflags not found: built without the distribution's hardening flags")
  endif()
endif()
