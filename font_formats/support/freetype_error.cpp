#include "support/freetype_error.h"

namespace fontpack {

namespace {

struct FreetypeError {
    int code;
    const char* text;
};

// fterrors.h read once more, as its own comment shows, each FT_ERRORDEF a row.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FreetypeError freetype_errors[] =
#include FT_ERRORS_H

} // namespace

std::string freetype_error_text(FT_Error error)
{
    // The low byte is the error; a module's code may sit above it.
    const int base = FT_ERROR_BASE(error);
    for (const FreetypeError* entry = freetype_errors; entry->text != nullptr; ++entry)
        if (entry->code == base && base != 0)
            return entry->text;
    return "FreeType error " + std::to_string(error);
}

} // namespace fontpack
