// The editor's server: the page's files, the font's state as JSON and its records as their
// bytes both ways, and the gate in front of them (the Host, the token, the Origin, the size
// of a body). It edits one file, named when it starts; the one name a request gives is the first save's of a font
// of another form, a plain name beside it (below).
//
//   GET  /, /index.html and the page's other files (web_files)   without the token
//   GET  /api/font    the file as it is on disk now, all but its records: {"file", "form",
//                     "version", "warnings": [{"record", "row", "text"}] (the glyph from 0,
//                     null for the file as a whole, and the row from 1, 0 for the whole
//                     glyph), "notes": [text] of the file as a whole, "exports": the forms of
//                     /api/export, "reference": the --reference file's name, or null}; and
//                     "saveAs" (below)
//   GET  /api/records the records of the version in X-Font-Version, 13 bytes each, as in
//                     font.dat, the same encoding as a save's body; 409 once the font is at
//                     another version
//   GET  /api/reference  the records of the reference font given with --reference, read
//                     when the program started and never written, as /api/records gives
//                     them; 404 when none was given
//   PUT  /api/font    a save: the body is the records, 13 bytes each, as in font.dat; the
//                     X-Font-Version header is the version the page loaded or last saved,
//                     and "X-Font-Overwrite: yes" saves over a file changed on disk;
//                     a file that the user may not write is refused with 423 and
//                     {"protected": true}, and "X-Font-Overwrite-Protected: yes" replaces
//                     it all the same
//   POST /api/export  ?form=EXT (an ending as fontconv's --to takes it, or "sample" with
//                     &sample=TEXT; &layout=pages for "h"): the body is the records, as a
//                     save's; the answer is that form of them as fontconv writes it, a
//                     download named for the edited file; nothing is written
//   POST /api/quit    ends the program
//
// A font opened from another form (a PNG chart, BDF, PCF, PSF, ...) has no file to save to
// until the first save names one: its load says "saveAs", the name offered, and that save
// carries X-Font-Save-As, a plain .txt or .dat name in the opened file's folder, checked
// strictly (save_name.h); an existing file of that name is a conflict until overwritten.
// From then on it is that file's editor, as if it had been opened.
//
// Every request but the page's files carries the token in X-Fontedit-Token.
#ifndef FONTEDIT_EDITOR_H
#define FONTEDIT_EDITOR_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "font_file.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace fontpack {

constexpr char token_header[] = "X-Fontedit-Token";
constexpr char version_header[] = "X-Font-Version";
constexpr char overwrite_header[] = "X-Font-Overwrite";
constexpr char overwrite_protected_header[] = "X-Font-Overwrite-Protected";
constexpr char save_as_header[] = "X-Font-Save-As";

// What the gate makes of a request before its body is read.
enum class Admission { admitted, wrong_host, wrong_token, foreign_origin };
Admission admit(const std::string& method, const std::string& path, const std::string& host,
                const std::string* origin, const std::string* token,
                const std::string& expected_token, int port);

// The records of a save's body; false when its length is not whole records.
bool records_from_body(const std::string& body, std::vector<GlyphRecord>& records);

// A version as the page sends it back: decimal digits, no leading zero.
bool parse_version(const std::string& text, std::uint64_t& version);

class Editor {
public:
    // bytes is the file as read, which has no error; charset is the --charset given (empty
    // for none), which an export keeps.
    Editor(std::string file, std::string bytes, std::string charset, std::string token);
    // A font read from `opened`, a file of another form, which no save overwrites.
    Editor(std::string opened, std::vector<GlyphRecord> records, std::string charset,
           std::string token);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The font that /api/reference gives, from `file`; before serve.
    void set_reference(std::string file, std::vector<GlyphRecord> records);

    // The routes and the gate, for a server that listens on port.
    void serve(httplib::Server& server, int port);

    // Waits up to timeout for the page's Quit; true once it came.
    bool wait_for_quit(std::chrono::milliseconds timeout);

    // Why the last save failed, when no save succeeded after it; else empty.
    std::string failed_save() const;

private:
    void get_font(httplib::Response& response);
    void get_records(const httplib::Request& request, httplib::Response& response);
    void put_font(const httplib::Request& request, const std::string& body,
                  httplib::Response& response);
    // A save's records written to FILE, under lock_; naming: FILE was named by this save.
    void save_records(const std::vector<GlyphRecord>& records, bool naming, bool overwrite,
                      bool overwrite_protected, std::uint64_t version,
                      httplib::Response& response);
    void export_records(const httplib::Request& request, httplib::Response& response);
    void quit(httplib::Response& response);
    // The first save of an imported font: FILE named by the page, or a refusal; false then.
    bool take_save_name(const httplib::Request& request, bool overwrite,
                        httplib::Response& response);
    // 0 when FILE still holds what this program last read or wrote, under lock_; else the
    // status to refuse a save with: 409 when it changed or is gone, 500 when it cannot be read.
    int change_on_disk(std::string& why) const;

    // The file saved to; empty, until the first save names one, for an imported font.
    std::string file_;
    FontForm form_;
    const std::string opened_;   // the file given on the command line
    const std::string charset_;  // the --charset it was read with
    const std::string token_;
    int port_ = 0;

    mutable std::mutex lock_;
    std::condition_variable quit_signal_;
    bool quit_ = false;
    std::string known_bytes_;
    std::string reference_file_;  // empty: no reference font
    std::vector<GlyphRecord> reference_;
    std::uint64_t version_ = 1;
    // The records of records_version_: the last loaded or saved, or an imported font's.
    std::vector<GlyphRecord> records_;
    std::uint64_t records_version_ = 0;
    std::string failed_save_;
    // Set while FILE may be cut short by a failed rewrite in place: it is not taken for a
    // version of the font until a save writes it whole again.
    std::string cut_short_;
};

} // namespace fontpack

#endif
