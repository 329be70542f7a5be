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

# The files that come later on the page (tarvelin-later.data): the music and every picture but
# the splash's and the menu's, needed only after the splash, which shows while they arrive. A
# screen that asks for one of them sooner waits for it.
set(TARVELIN_WEB_LATER_DATA BGM.mp3)
set(TARVELIN_WEB_FIRST_PICTURES 105 106 107 108 109 111 112 113 114 115 116 117)

# The page: tarvelin.js, tarvelin.wasm and two data packages (the data files in the working folder
# "/", the pictures in /pictures): tarvelin.data with what the program needs up to its menu, and
# tarvelin-later.data (tools/web/later_package.py) with the rest. The page's own files and icons
# go beside them in page-stage/; tools/web/finish_site.py makes site/ of them (names by content,
# precompressed copies).
function(tarvelin_web_page target)
  set(stage ${CMAKE_BINARY_DIR}/page-stage)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(pictures ${CMAKE_BINARY_DIR}/page-pictures)
  file(GLOB data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/data/*)
  file(GLOB picture_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/*.bmp)
  set(first_files)
  set(later_files)
  set(later_sources)
  foreach(file ${data_files})
    get_filename_component(name ${file} NAME)
    if(name IN_LIST TARVELIN_WEB_LATER_DATA)
      list(APPEND later_files ${file}@/${name})
      list(APPEND later_sources ${file})
    else()
      list(APPEND first_files "SHELL:--preload-file ${file}@/${name}")
    endif()
  endforeach()
  foreach(file ${picture_files})
    get_filename_component(id ${file} NAME_WE)
    if(id IN_LIST TARVELIN_WEB_FIRST_PICTURES)
      list(APPEND first_files "SHELL:--preload-file ${pictures}/${id}.png@/pictures/${id}.png")
    else()
      list(APPEND later_files ${pictures}/${id}.png@/pictures/${id}.png)
    endif()
  endforeach()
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
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/tools/web/library_functions.txt
    ${first_files})
  # The pictures travel as PNG (tools/web/pictures_as_png.py), made again when a BMP changes.
  add_custom_command(OUTPUT ${pictures}.made
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/pictures_as_png.py ${PROJECT_SOURCE_DIR}/assets/pictures ${pictures}
    COMMAND ${CMAKE_COMMAND} -E touch ${pictures}.made
    DEPENDS ${picture_files} ${PROJECT_SOURCE_DIR}/tools/web/pictures_as_png.py
    COMMENT "The pictures as PNG for the page's data package"
    VERBATIM)
  add_custom_target(${target}_pictures DEPENDS ${pictures}.made)
  add_dependencies(${target} ${target}_pictures)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files} ${pictures}.made)
  add_custom_command(OUTPUT ${stage}/tarvelin-later.data
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/later_package.py ${stage}/tarvelin-later.data ${later_files}
    DEPENDS ${later_sources} ${pictures}.made ${PROJECT_SOURCE_DIR}/tools/web/later_package.py
    COMMENT "The page's later data package"
    VERBATIM)
  add_custom_target(${target}_later DEPENDS ${stage}/tarvelin-later.data)
  add_dependencies(${target}_later ${target}_pictures)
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
    DEPENDS ${target} ${target}_page ${target}_later ${PROJECT_SOURCE_DIR}/tools/web/finish_site.py
    VERBATIM)
endfunction()
