# Makes the manual page for the prefix being installed to, and compresses it as Debian wants
# (gzip -9, no time stamp); run by cmake --install and CPack. The variables come from the install
# code before it (packaging/CMakeLists.txt).
set(TARVELIN_INSTALLED_DATADIR "${CMAKE_INSTALL_PREFIX}/${datadir}/tarvelin")
set(TARVELIN_INSTALLED_DOCDIR "${CMAKE_INSTALL_PREFIX}/${docdir}")
set(page "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${mandir}/man1/tarvelin.1")
message(STATUS "Installing: ${page}.gz")
configure_file("${manual_page_template}" "${page}" @ONLY)
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${mandir}/man1/tarvelin.1.gz")
