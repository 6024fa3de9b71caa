# Read by cpack before each package: the .deb's dependencies are worked out by dpkg-shlibdeps,
# which CPack runs only when it finds it (else the package silently declares none) and which
# needs `file` to tell the programs from the other files.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(FONTPACK_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(FONTPACK_FILE file)
  if(NOT FONTPACK_DPKG_SHLIBDEPS OR NOT FONTPACK_FILE)
    message(FATAL_ERROR "The .deb needs dpkg-shlibdeps and file to find its dependencies: "
                        "apt-get install dpkg-dev file")
  endif()
endif()
