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
# "/", the pictures in /pictures), with the page's own files and icons beside them in page-stage/;
# tools/web/finish_site.py makes site/ of them (names by content, precompressed copies).
function(tarvelin_web_page target)
  set(stage ${CMAKE_BINARY_DIR}/page-stage)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(pictures ${CMAKE_BINARY_DIR}/page-pictures)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${stage})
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
    "SHELL:--preload-file ${pictures}@/pictures")
  # The pictures travel as PNG (tools/web/pictures_as_png.py), made again when a BMP changes.
  file(GLOB picture_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/*.bmp)
  add_custom_command(OUTPUT ${pictures}.made
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/pictures_as_png.py ${PROJECT_SOURCE_DIR}/assets/pictures ${pictures}
    COMMAND ${CMAKE_COMMAND} -E touch ${pictures}.made
    DEPENDS ${picture_files} ${PROJECT_SOURCE_DIR}/tools/web/pictures_as_png.py
    COMMENT "The pictures as PNG for the page's data package"
    VERBATIM)
  add_custom_target(${target}_pictures DEPENDS ${pictures}.made)
  add_dependencies(${target} ${target}_pictures)
  file(GLOB data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files} ${pictures}.made)
  # The page's own files (index.html, its script, its manifest and service worker) and the emblem
  # as its icons.
  file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/page/*)
  set(icon_copies)
  foreach(size 48 64 128 192 256 512)
    list(APPEND icon_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
      ${PROJECT_SOURCE_DIR}/assets/icons/${size}.png ${stage}/icon-${size}.png)
  endforeach()
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/assets/icons/64.png ${stage}/emblem.png
    ${icon_copies}
    VERBATIM)
  add_custom_target(${target}_site ALL
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/finish_site.py ${stage} ${site}
    DEPENDS ${target} ${target}_page ${PROJECT_SOURCE_DIR}/tools/web/finish_site.py
    VERBATIM)
endfunction()
