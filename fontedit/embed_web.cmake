# Writes OUTPUT, a C++ file that defines fontpack::web_files from the files FILES (a list,
# ';' separated) of the folder WEB, each as an array of its bytes. Run with cmake -P.
set(types_html "text/html; charset=utf-8")
set(types_js "text/javascript; charset=utf-8")
set(types_css "text/css; charset=utf-8")
set(types_png "image/png")
set(types_svg "image/svg+xml")

set(arrays "")
set(entries "")
set(index 0)
foreach(name ${FILES})
  get_filename_component(extension ${name} LAST_EXT)
  string(SUBSTRING ${extension} 1 -1 extension)
  if(NOT DEFINED types_${extension})
    message(FATAL_ERROR "embed_web: no Content-Type for ${name}")
  endif()
  file(READ ${WEB}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
         "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char file_${index}[] = {\n${bytes}0};\n")
  string(APPEND entries "    {\"/${name}\", \"${types_${extension}}\", file_${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT} "// Made by embed_web.cmake from fontedit/web/; not to be edited.
#include \"web_files.h\"

namespace fontpack {

namespace {
${arrays}
} // namespace

const WebFile web_files[] = {
${entries}};
const std::size_t web_file_count = ${index};

} // namespace fontpack
")
