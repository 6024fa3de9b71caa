// The font as the page holds it, in any form that fontconv writes, made in memory by the
// formats library for a download: nothing is written to disk.
#ifndef FONTEDIT_EXPORT_H
#define FONTEDIT_EXPORT_H

#include <string>
#include <vector>

#include "common/glyph_format.h"

namespace fontpack {

struct Exported {
    int status = 200;        // 200, or 400 for a request that makes no sense, 422 for a
                             // font that the form cannot hold
    std::string bytes;       // the file, as fontconv writes it
    std::string file_name;   // the download's name: the edited file's, with the form's ending
    std::string error;       // why not, for any other status
};

// The records in the form of `form`, an ending without its dot as fontconv's --to takes it,
// or "sample" for the picture of `sample` (fontconv's --sample text) that fontconv draws;
// layout ("rows", "pages") only for "h". charset is a --charset name, or empty for the
// default, as the font was opened with it; edited is the edited file's name, whose stem
// names the download and a C header's arrays as fontconv names them by the output's.
Exported export_font(const std::vector<GlyphRecord>& records, const std::string& form,
                     const std::string* layout, const std::string* sample,
                     const std::string& charset, const std::string& edited);

// The forms, for the page: "txt", "dat", "png", "h", ..., then "sample".
std::vector<std::string> export_forms();

} // namespace fontpack

#endif
