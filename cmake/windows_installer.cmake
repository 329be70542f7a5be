# The Windows install layout and installer, included by app/CMakeLists.txt in the Windows build:
# Tarvelin.exe and its console companion tarvelin.com, with its data files beside them (where platform/paths looks), the licenses of what
# is built in, and an NSIS installer made by `cpack` (tools/windows/package.sh runs it).
install(TARGETS tarvelin tarvelin_console RUNTIME DESTINATION .)
install(FILES ${data_files} DESTINATION .)
foreach(license SDL2:libsdl2-2.0-0 SDL2_mixer:libsdl2-mixer-2.0-0 libpng:libpng16-16 zlib:zlib1g GNU-Unifont:unifont)
  string(REPLACE ":" ";" parts ${license})
  list(GET parts 0 name)
  list(GET parts 1 package)
  install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses RENAME ${name}.txt)
endforeach()

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Tarvelin)
set(CPACK_PACKAGE_VENDOR Tarvelin)
set(CPACK_PACKAGE_FILE_NAME Tarvelin-${PROJECT_VERSION}-windows-x64-setup)
set(CPACK_NSIS_PACKAGE_NAME Tarvelin)
set(CPACK_NSIS_MUI_ICON ${icon})
set(CPACK_NSIS_MUI_UNIICON ${icon})
set(CPACK_NSIS_TARVELIN_NAMES ${PROJECT_SOURCE_DIR}/tools/windows/installer/names.nsh)
# The pages' pictures, made from the emblem by `installer_art` (built before cpack runs): the
# welcome and finish pages' side picture and the other pages' header, at the sizes the pages take.
set(installer_art "")
foreach(picture welcome:164:314:128 header:150:57:48)
  string(REPLACE ":" ";" parts ${picture})
  list(GET parts 0 name)
  list(GET parts 1 width)
  list(GET parts 2 height)
  list(GET parts 3 emblem)
  set(bitmap ${CMAKE_CURRENT_BINARY_DIR}/installer_${name}.bmp)
  add_custom_command(
    OUTPUT ${bitmap}
    COMMAND installer_bitmap ${bitmap} ${width} ${height} ${PROJECT_SOURCE_DIR}/assets/icons/${emblem}.png
    DEPENDS installer_bitmap ${TARVELIN_HOST_TOOLS} ${PROJECT_SOURCE_DIR}/assets/icons/${emblem}.png
    VERBATIM)
  list(APPEND installer_art ${bitmap})
endforeach()
add_custom_target(installer_art DEPENDS ${installer_art})
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${CMAKE_CURRENT_BINARY_DIR}/installer_welcome.bmp)
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${CMAKE_CURRENT_BINARY_DIR}/installer_welcome.bmp)
set(CPACK_NSIS_MUI_HEADERIMAGE ${CMAKE_CURRENT_BINARY_DIR}/installer_header.bmp)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_STRIP_FILES ON)
# Our own template: per-user install (CPack's asks for administrator rights).
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/tools/windows/installer)
include(CPack)
