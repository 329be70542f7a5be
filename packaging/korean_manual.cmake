# The manual page in Korean (tarvelin.ko.1.in), where man looks under a Korean locale:
# share/man/ko/man1/tarvelin.1.gz, compressed as the English one is.
configure_file(tarvelin.ko.1.in tarvelin.ko.1 @ONLY)
add_custom_command(OUTPUT tarvelin.ko.1.gz
  COMMAND gzip -9nc tarvelin.ko.1 > tarvelin.ko.1.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tarvelin.ko.1)
add_custom_target(korean_manual ALL DEPENDS tarvelin.ko.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarvelin.ko.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ko/man1
  RENAME tarvelin.1.gz)
