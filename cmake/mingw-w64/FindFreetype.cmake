# find_package(Freetype) for the MinGW cross-build: CMake's own module, and then, when the
# library found is a static one, zlib (and Brotli, where it was built with it) as its link
# dependencies, which CMake's module leaves out
# and without which a program linking Freetype::Freetype misses inflate() & co. The
# toolchain file puts this folder on CMAKE_MODULE_PATH.
include("${CMAKE_ROOT}/Modules/FindFreetype.cmake")

if(TARGET Freetype::Freetype AND FREETYPE_LIBRARY MATCHES "\\.a$"
   AND NOT FREETYPE_LIBRARY MATCHES "\\.dll\\.a$")
  find_package(ZLIB QUIET)
  if(TARGET ZLIB::ZLIB)
    list(APPEND FREETYPE_LIBRARIES ${ZLIB_LIBRARIES})
    # Once: a second find_package(Freetype) finds the target made by the first.
    get_target_property(_freetype_links Freetype::Freetype INTERFACE_LINK_LIBRARIES)
    list(FIND _freetype_links ZLIB::ZLIB _freetype_zlib)
    if(_freetype_zlib EQUAL -1)
      set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
    endif()
    unset(_freetype_links)
    unset(_freetype_zlib)
  endif()
  # A FreeType built with Brotli, for WOFF2 fonts, wants its static decoder too.
  find_library(FREETYPE_BROTLIDEC NAMES brotlidec-static)
  find_library(FREETYPE_BROTLICOMMON NAMES brotlicommon-static)
  if(FREETYPE_BROTLIDEC AND FREETYPE_BROTLICOMMON)
    get_target_property(_freetype_links Freetype::Freetype INTERFACE_LINK_LIBRARIES)
    list(FIND _freetype_links "${FREETYPE_BROTLIDEC}" _freetype_brotli)
    if(_freetype_brotli EQUAL -1)
      set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES
                   "${FREETYPE_BROTLIDEC}" "${FREETYPE_BROTLICOMMON}")
    endif()
    unset(_freetype_links)
    unset(_freetype_brotli)
  endif()
endif()
