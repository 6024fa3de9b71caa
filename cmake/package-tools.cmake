# Read by cpack before each package: the .deb's dependencies are worked out by dpkg-shlibdeps,
# which CPack runs only when it finds it (else the package silently declares none) and which
# needs `file` to tell the programs from the other files.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(missing "")
  find_program(FONTPACK_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT FONTPACK_DPKG_SHLIBDEPS)
    list(APPEND missing dpkg-dev)
  endif()
  find_program(FONTPACK_FILE file)
  if(NOT FONTPACK_FILE)
    list(APPEND missing file)
  endif()
  if(missing)
    list(JOIN missing " " packages)
    message(FATAL_ERROR "The .deb needs dpkg-shlibdeps (from dpkg-dev) and file to work out "
                        "its dependencies: apt-get install ${packages}")
  endif()
endif()
