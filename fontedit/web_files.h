// The page's files, embedded in the program by CMake (embed_web.cmake) from fontedit/web/.
#ifndef FONTEDIT_WEB_FILES_H
#define FONTEDIT_WEB_FILES_H

#include <cstddef>

namespace fontpack {

struct WebFile {
    const char* path; // as requested: "/index.html"
    const char* type; // its Content-Type
    const unsigned char* bytes;
    std::size_t size;
};

extern const WebFile web_files[];
extern const std::size_t web_file_count;

} // namespace fontpack

#endif
