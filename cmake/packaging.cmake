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

# Windows has no manual reader, and its Notepad shows a file of LF line ends as one line: the
# package has the pages as HTML (made by mandoc), a README of its own, the licence and the
# documents, every text in CR LF and ended by one.
if(WIN32)
  # The text of source with CR LF line ends, written to output through a copy that changes
  # only with its content.
  function(fontpack_windows_text text output)
    string(REPLACE "\r\n" "\n" text "${text}")
    if(NOT text MATCHES "\n$")
      string(APPEND text "\n")
    endif()
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${output}.new "${text}")
    configure_file(${output}.new ${output} COPYONLY)
  endfunction()

  set(windows_dir ${PROJECT_BINARY_DIR}/windows)
  find_program(FONTPACK_MANDOC mandoc)
  if(NOT FONTPACK_MANDOC)
    message(WARNING "mandoc not found (apt-get install mandoc): the Windows package gets the "
                    "manual pages' source instead of their HTML")
  endif()
  set(page_files "")
  foreach(page ${pages})
    get_filename_component(file_name ${page} NAME)
    if(FONTPACK_MANDOC)
      # A page's mention of another links to its .html beside it.
      execute_process(COMMAND ${FONTPACK_MANDOC} -T html -O man=%N.%S.html ${page}
                      OUTPUT_VARIABLE text RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "mandoc cannot make man/${file_name} into HTML")
      endif()
      set(file_name ${file_name}.html)
    else()
      file(READ ${page} text)
      set(file_name ${file_name}.txt)
    endif()
    fontpack_windows_text("${text}" ${windows_dir}/man/${file_name})
    list(APPEND page_files ${windows_dir}/man/${file_name})
  endforeach()
  install(FILES ${page_files} DESTINATION man)

  set(readme_source ${PROJECT_SOURCE_DIR}/cmake/windows/README.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme_source}
               ${PROJECT_SOURCE_DIR}/LICENSE)
  file(READ ${readme_source} text)
  string(CONFIGURE "${text}" text @ONLY)
  fontpack_windows_text("${text}" ${windows_dir}/README.txt)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE text)
  fontpack_windows_text("${text}" ${windows_dir}/LICENSE.txt)
  install(FILES ${windows_dir}/README.txt ${windows_dir}/LICENSE.txt DESTINATION .)

  file(GLOB documents CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
  file(GLOB pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
  set(document_files "")
  foreach(document ${documents})
    get_filename_component(file_name ${document} NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${document})
    file(READ ${document} text)
    fontpack_windows_text("${text}" ${windows_dir}/docs/${file_name})
    list(APPEND document_files ${windows_dir}/docs/${file_name})
  endforeach()
  install(FILES ${document_files} ${pictures} DESTINATION docs)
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
  # The installer, where NSIS is at hand (Debian's nsis makes it on Linux too).
  find_program(FONTPACK_MAKENSIS makensis)
  if(FONTPACK_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
  endif()
  include(${PROJECT_SOURCE_DIR}/cmake/windows/installer.cmake)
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
