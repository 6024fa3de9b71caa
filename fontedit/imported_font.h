// A font of any other form that fontconv reads (a PNG chart, BDF, PCF, PSF, a Windows or
// TrueType font), read through the formats library with fontconv's reading options, refused in
// fontconv's words. fontedit edits its records and saves them to a .txt or .dat named then.
#ifndef FONTEDIT_IMPORTED_FONT_H
#define FONTEDIT_IMPORTED_FONT_H

#include <string>
#include <vector>

#include "common/glyph_format.h"

namespace fontpack {

// The options of fontconv's that a reader takes, as given.
struct ReadingOptions {
    std::string charset;                // --charset; empty: none
    std::vector<std::string> given;     // the names of those given, without dashes
    std::string fitting;                // "fit", "clip", "skip"; empty: none
    int pixel_size = 0;                 // --size; 0: none
};

// Takes one of them, named without its dashes ("charset", "fit", "clip", "skip", "size"); the
// words of a fault as fontconv gives them, or empty.
std::string take_reading_option(ReadingOptions& options, const std::string& option,
                                const std::string& value);

// Whether the file is read through the formats library: its ending names a form that
// fontconv reads, other than font.txt and font.dat.
bool imported_form(const std::string& name);

// Why the options make no sense for the file, in fontconv's words, or empty: an option given
// for a form whose reader does not take it, an unknown charset.
std::string reading_options_fault(const std::string& name, const ReadingOptions& options);

// Whether the reader of the file's form takes the option, named without its dashes.
bool reader_takes(const std::string& name, const std::string& option);

// The charsets, a name a line, as --charset=list gives them.
std::string charset_names();

// Reads the file of an imported form: its records, with the reader's notes ("note: ..."); or
// false with what is wrong in `error`, for "fontedit: FILE: error".
bool import_font(const std::string& name, const ReadingOptions& options,
                 std::vector<GlyphRecord>& records, std::vector<std::string>& notes,
                 std::string& error);

} // namespace fontpack

#endif
