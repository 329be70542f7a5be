# What the web page's build (Debian's emscripten) does differently, included by the top
# CMakeLists.txt. TARVELIN_WEB_DEPS names the prefix that tools/web/build_deps.sh filled with the
# static SDL2, SDL2_mixer, libpng and zlib built for WebAssembly.
set(TARVELIN_WEB_DEPS "$ENV{TARVELIN_WEB_DEPS}" CACHE PATH "Prefix of the WebAssembly libraries")
if(NOT TARVELIN_WEB_DEPS)
  message(FATAL_ERROR "TARVELIN_WEB_DEPS names no prefix: build the page with tools/web/build.sh")
endif()
# pkg-config sees only that prefix (never the build machine's own libraries), and the library
# searches of the imported targets look inside it.
set(ENV{PKG_CONFIG_LIBDIR} ${TARVELIN_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)
list(APPEND CMAKE_FIND_ROOT_PATH ${TARVELIN_WEB_DEPS})
# emscripten's own SDL 1 headers are on its include path: SDL2's folder comes first.
include_directories(BEFORE SYSTEM ${TARVELIN_WEB_DEPS}/include/SDL2)

# The page: tarvelin.js, tarvelin.wasm and tarvelin.data (the data files in the working folder
# "/", the pictures in /pictures), with the page's own files beside them in site/.
function(tarvelin_web_page target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(${target} PRIVATE
    # The screens block while they wait for the user; every wait yields to the browser.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME -sFORCE_FILESYSTEM -lidbfs.js
    # The page calls into the program while it waits (records.js, typing.js).
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','stackSave','stackAlloc','stackRestore','stringToUTF8','lengthBytesUTF8','UTF8ToString']"
    # What the page's text field calls (platform/window/page_typing_web.cpp).
    "-sEXPORTED_FUNCTIONS=['_main','_TarvelinTextComposing','_TarvelinTextCommitted','_TarvelinKeyPressed']"
    # SDL's audio needs these JavaScript functions (names with a '$', kept out of the shell's way).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library_functions.txt
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/data@/"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/pictures@/pictures")
  file(GLOB packed_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/data/* ${PROJECT_SOURCE_DIR}/assets/pictures/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed_files})
  # The page's own files (index.html and its script) and the emblem as its icon.
  file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/page/*)
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/assets/icons/64.png ${site}/emblem.png
    VERBATIM)
endfunction()
