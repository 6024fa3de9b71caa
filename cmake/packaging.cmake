# Installs the programs (those made with fontpack_program), their manual pages and the licence,
# and packs the installed tree: TGZ and DEB on Linux, ZIP on Windows. The build folder's
# programs.txt lists the programs, one a line, for the scripts that check the packages.
include(GNUInstallDirs)

get_property(programs GLOBAL PROPERTY FONTPACK_PROGRAMS)
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(JOIN programs "\n" program_lines)
file(WRITE ${PROJECT_BINARY_DIR}/programs.txt "${program_lines}\n")

# The pages: one in section 1 for each program, and the file forms in section 5.
set(page_sources "")
foreach(name ${programs})
  set(source ${PROJECT_SOURCE_DIR}/man/${name}.1)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${name} has no manual page man/${name}.1")
  endif()
  list(APPEND page_sources ${source})
endforeach()
file(GLOB format_pages ${PROJECT_SOURCE_DIR}/man/*.5)
list(APPEND page_sources ${format_pages})

# The pages in man/ are read as they stand; the built ones carry the project's version in
# their footer, whatever the page says, so that it cannot go stale.
set(footer "${PROJECT_NAME} ${PROJECT_VERSION}")
set(pages "")
foreach(source ${page_sources})
  get_filename_component(file_name ${source} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  # .TH title section date source manual: the source is the fourth field.
  string(REGEX REPLACE "(^|\n)(\\.TH +[^ \n]+ +[^ \n]+ +[^ \n]+ +)(\"[^\"\n]*\"|[^ \n]+)"
         "\\1\\2\"${footer}\"" text "${text}")
  if(NOT text MATCHES "(^|\n)\\.TH [^\n]*\"${footer}\"")
    message(FATAL_ERROR "man/${file_name} has no .TH line with a date and a source field")
  endif()
  set(page ${PROJECT_BINARY_DIR}/man/${file_name})
  # Written through a copy that changes only with its content, so that a new configure
  # does not make the page again.
  file(WRITE ${page}.new "${text}")
  configure_file(${page}.new ${page} COPYONLY)
  list(APPEND pages ${page})
endforeach()

# Windows has no manual reader: the pages go beside the programs as plain text, made by
# groff where the build machine has it and as their source otherwise, with the README and
# the documents it links to.
if(WIN32)
  find_program(FONTPACK_GROFF groff)
  set(page_texts "")
  foreach(page ${pages})
    if(FONTPACK_GROFF)
      # -c -b -o -u: no escape sequences, overstrikes or underlines, so that Notepad shows it.
      add_custom_command(OUTPUT ${page}.txt
        COMMAND ${FONTPACK_GROFF} -man -Tascii -P-c -P-b -P-o -P-u ${page} > ${page}.txt
        DEPENDS ${page} VERBATIM)
      list(APPEND page_texts ${page}.txt)
    else()
      list(APPEND page_texts ${page})
    endif()
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${page_texts})
  install(FILES ${page_texts} DESTINATION man)
  install(FILES README.md LICENSE DESTINATION .)
  install(DIRECTORY docs/ DESTINATION docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
else()
  # Debian ships manual pages gzipped; man reads them either way, so without gzip they
  # go in plain.
  find_program(FONTPACK_GZIP gzip)
  set(installed_pages "")
  foreach(page ${pages})
    if(FONTPACK_GZIP)
      # -n keeps the name and time out of the header, so that packages are reproducible.
      add_custom_command(OUTPUT ${page}.gz
        COMMAND ${FONTPACK_GZIP} -9 -n -k -f ${page}
        DEPENDS ${page} VERBATIM)
      set(page ${page}.gz)
    endif()
    list(APPEND installed_pages ${page})
  endforeach()

  # Debian's files about the package: the licence as a machine-readable copyright file, made
  # from LICENSE, and the changelog in Debian's format, gzipped like the pages.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)")
    message(FATAL_ERROR "LICENSE has no copyright line followed by the terms")
  endif()
  set(holder ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  set(copyright ${PROJECT_BINARY_DIR}/doc/copyright)
  file(WRITE ${copyright}.new
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${PROJECT_NAME}\n\n"
    "Files: *\n"
    "Copyright: ${holder}\n"
    "License: Expat\n"
    " ${terms}\n")
  configure_file(${copyright}.new ${copyright} COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

  set(changelog_source ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
  file(STRINGS ${changelog_source} changelog_top LIMIT_COUNT 1)
  if(NOT changelog_top MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog has no entry for ${PROJECT_NAME} "
                        "${PROJECT_VERSION} at the top")
  endif()
  set(changelog ${PROJECT_BINARY_DIR}/doc/changelog)
  configure_file(${changelog_source} ${changelog} COPYONLY)
  set(docs ${PROJECT_SOURCE_DIR}/LICENSE ${copyright})
  if(FONTPACK_GZIP)
    add_custom_command(OUTPUT ${changelog}.gz
      COMMAND ${FONTPACK_GZIP} -9 -n -k -f ${changelog}
      DEPENDS ${changelog} VERBATIM)
    list(APPEND docs ${changelog}.gz)
  else()
    list(APPEND docs ${changelog})
  endif()

  add_custom_target(manpages ALL DEPENDS ${installed_pages} ${docs})
  foreach(page ${installed_pages})
    # name.SECTION or name.SECTION.gz goes to manSECTION.
    string(REGEX MATCH "\\.([0-9])(\\.gz)?$" suffix ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${CMAKE_MATCH_1})
  endforeach()
  install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME fontpack)
set(CPACK_PACKAGE_VENDOR "fontpack maintainers")
set(CPACK_PACKAGE_CONTACT "fontpack maintainers <maintainers@fontpack.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tools for an 8 x 12 bitmap font with one-byte codes")
# Debian shows the description as it stands, in lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "fontpack compiles font.txt, a font drawn with X marks in a text
file, into the binary table font.dat; fontunpack turns font.dat back into
font.txt. fontcheck finds the faults of a hand-edited font.txt by line and
column. fontconv converts the font to and from a PNG chart, a C header and
the bitmap-font formats BDF, PCF, PSF and Windows raster fonts. fontedit
draws the font with the mouse in a browser page, served by a local server
that only the page's own address can use.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps gives the Depends from the libraries that the programs load: libc6 alone
# for those linked with libstdc++ and libgcc statically (Release builds with GCC or Clang).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package-tools.cmake)
include(CPack)
