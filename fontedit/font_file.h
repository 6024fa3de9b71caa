// The edited file in both forms: read whole and looked at (a text through the checker, data
// as its records), and written whole in the writers' form through a file replacement.
#ifndef FONTEDIT_FONT_FILE_H
#define FONTEDIT_FONT_FILE_H

#include <cstddef>
#include <string>
#include <vector>

#include "glyph_format.h"

namespace fontpack {

enum class FontForm { text, data };

// As names_data says.
FontForm form_of_name(const std::string& name);

// More records than a save's body may carry: such a file is not opened.
constexpr std::size_t max_records = 65536;
constexpr std::size_t max_save_body = max_records * record_size;

struct FontWarning {
    std::size_t record; // the glyph it is about, from 0 in the file's order
    std::string text;   // "LINE:COLUMN: warning: message" for a text, "warning: message" for data
};

// What a file's bytes hold. records is meaningful only while errors is empty; errors and
// warnings are whole diagnostic lines, "FILE:LINE:COLUMN: error: ...".
struct FontContent {
    std::vector<GlyphRecord> records;
    std::vector<FontWarning> warnings;
    std::vector<std::string> diagnostics; // every message, for standard error
    std::size_t errors = 0;
    // More than max_records glyphs: the one error, which no repair mends.
    bool too_many_glyphs = false;
};

FontContent inspect_font(const std::string& bytes, FontForm form, const std::string& name);

// The file in the form that fontunpack (text) or fontpack (data) writes.
std::string font_bytes(const std::vector<GlyphRecord>& records, FontForm form);

// Larger files are not read: more than max_records glyphs, even with every line end doubled.
constexpr std::size_t max_file_size = 2 * max_records * block_size;

// Reads the whole file; false with the system's reason, or when it is past max_file_size.
bool read_file(const std::string& name, std::string& bytes, std::string& reason);

// Gives the file the bytes whole, as FileReplacement does; false with the reason, and with
// cut_short set when a rewrite in place failed part way and may have left the file short.
bool write_file(const std::string& name, const std::string& bytes, std::string& reason,
                bool& cut_short);

} // namespace fontpack

#endif
