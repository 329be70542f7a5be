# The manual page in Korean (tarvelin.ko.1.in), where man looks under a Korean locale:
# share/man/ko/man1/tarvelin.1.gz, made when installing as the English one is.
configure_file(tarvelin.ko.1.in tarvelin.ko.1 @ONLY)
list(APPEND manual_pages "${CMAKE_CURRENT_SOURCE_DIR}/tarvelin.ko.1.in|ko/man1")
