# Makes each manual page for the prefix being installed to, its folders named as that install has
# them, and compresses it as Debian wants (gzip -9, no time stamp); run by cmake --install and
# CPack. The list and the folders come from the install code before it (packaging/CMakeLists.txt).
foreach(dir DATADIR DOCDIR LOCALEDIR MANDIR)
  set(CMAKE_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${relative_${dir}}")
endforeach()
foreach(entry IN LISTS manual_pages)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 template)
  list(GET entry 1 folder)
  set(page "${CMAKE_INSTALL_FULL_MANDIR}/${folder}/tarvelin.1")
  message(STATUS "Installing: $ENV{DESTDIR}${page}.gz")
  configure_file("${template}" "$ENV{DESTDIR}${page}" @ONLY)
  execute_process(COMMAND gzip -9nf "$ENV{DESTDIR}${page}" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${page}.gz")
endforeach()
