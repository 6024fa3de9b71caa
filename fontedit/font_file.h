// The edited file in both forms: read whole and looked at (a text through the checker, data
// as its records), and written whole in the writers' form through a file replacement.
#ifndef FONTEDIT_FONT_FILE_H
#define FONTEDIT_FONT_FILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/glyph_format.h"

namespace fontpack {

enum class FontForm { text, data };

// As names_data says.
FontForm form_of_name(const std::string& name);

// More records than a save's body may carry: such a file is not opened.
constexpr std::size_t max_records = 65536;
constexpr std::size_t max_save_body = max_records * record_size;

struct FontWarning {
    // The glyph it is about, from 0 in the file's order; none for the file as a whole.
    std::optional<std::size_t> record;
    int row = 0;      // the glyph's pixel line, from 1; 0 for its header or the whole glyph
    std::string text; // "LINE:COLUMN: warning: message" for a text, "warning: message" for data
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
    // A text that plainly is something else (a PNG chart, a BDF font): the one error, which
    // names what converts it.
    bool not_font_text = false;
};

FontContent inspect_font(const std::string& bytes, FontForm form, const std::string& name);

// The file in the form that fontunpack (text) or fontpack (data) writes.
std::string font_bytes(const std::vector<GlyphRecord>& records, FontForm form);

// The bytes after the last whole record of data whose length is no multiple of record_size:
// the record that the file cuts short, which a load gives with its missing bytes clear. Empty
// for a text and for whole records.
std::string cut_record(const std::string& bytes, FontForm form);

// font_bytes, except that records ending in cut as a load gives it, unchanged, end in the
// bytes of cut as they were: an unedited save gives such a file back byte for byte.
std::string font_bytes(const std::vector<GlyphRecord>& records, FontForm form,
                       const std::string& cut);

// Larger files are not read: more than max_records glyphs, even with every line end doubled.
constexpr std::size_t max_file_size = 2 * max_records * block_size;

// Reads the whole file; false with the system's reason, or when it is past max_file_size.
bool read_file(const std::string& name, std::string& bytes, std::string& reason);

enum class WriteOutcome {
    written,
    write_protected, // the user may not write the file, which is as it was
    not_written,     // the file is as it was
    cut_short,       // a rewrite in place failed part way and may have left the file short
};

// Gives the file the bytes whole, as FileReplacement does; a file that the user may not
// write is refused unless overwrite_protected. reason says why on any outcome but written.
WriteOutcome write_file(const std::string& name, const std::string& bytes,
                        bool overwrite_protected, std::string& reason);

} // namespace fontpack

#endif
