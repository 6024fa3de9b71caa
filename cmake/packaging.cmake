# Installs the programs (those made with fontpack_program) and their manual pages, and packs
# the installed tree: TGZ and DEB on Linux, ZIP on Windows.
include(GNUInstallDirs)

get_property(programs GLOBAL PROPERTY FONTPACK_PROGRAMS)
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Windows has no manual reader, so the README, which says the same, goes beside the programs.
if(WIN32)
  install(FILES README.md DESTINATION .)
else()
  # Debian ships manual pages gzipped; man reads them either way, so without gzip they
  # go in plain.
  find_program(FONTPACK_GZIP gzip)
  set(pages "")
  foreach(name ${programs})
    set(page ${PROJECT_SOURCE_DIR}/man/${name}.1)
    if(FONTPACK_GZIP)
      set(copy ${PROJECT_BINARY_DIR}/man/${name}.1)
      # -n keeps the name and time out of the header, so that packages are reproducible.
      add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${page} ${copy}
        COMMAND ${FONTPACK_GZIP} -9 -n -f ${copy}
        DEPENDS ${page} VERBATIM)
      set(page ${copy}.gz)
    endif()
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME fontpack)
set(CPACK_PACKAGE_VENDOR "fontpack maintainers")
set(CPACK_PACKAGE_CONTACT "fontpack maintainers <maintainers@fontpack.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert an 8 x 12 bitmap font between text and binary form")
set(CPACK_PACKAGE_DESCRIPTION "fontpack compiles font.txt, a font drawn with X marks in a text
file, into the binary table font.dat; fontunpack turns font.dat back into font.txt.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Asks dpkg-shlibdeps (dpkg-dev, file) for the libc6 and libstdc++6 versions the build needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
