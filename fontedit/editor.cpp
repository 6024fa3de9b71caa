#include "editor.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "access.h"
#include "common/bounded_number.h"
#include "export.h"
#include "font_formats/support/glyph_box.h"
#include "save_name.h"
#include "web_files.h"

namespace fontpack {

namespace {

using nlohmann::json;

const char json_type[] = "application/json";

// Only the page's own files, no inline script or style, no frame around it, no form sent
// anywhere, no Referer; nothing kept in a cache, least of all the font.
const httplib::Headers response_headers = {
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
     "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Cache-Control", "no-store"},
    {"Referrer-Policy", "no-referrer"},
    {"X-Frame-Options", "DENY"},
};

const WebFile* web_file(const std::string& path)
{
    const std::string name = path == "/" ? "/index.html" : path;
    for (std::size_t i = 0; i < web_file_count; ++i)
        if (name == web_files[i].path)
            return &web_files[i];
    return nullptr;
}

// A file name need not be UTF-8; JSON must be.
std::string json_text(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void reply(httplib::Response& response, int status, const json& body)
{
    response.status = status;
    response.set_content(json_text(body), json_type);
}

void refuse(httplib::Response& response, int status, const std::string& why)
{
    reply(response, status, json{{"error", why}});
}

// A warning leads to its glyph, as a record from 0, and to its row, from 1 (0 for the glyph
// as a whole); one of the file as a whole has no record.
json warnings_json(const std::vector<FontWarning>& warnings)
{
    json list = json::array();
    for (const FontWarning& warning : warnings)
        list.push_back({{"record", warning.record ? json(*warning.record) : json(nullptr)},
                        {"row", warning.row},
                        {"text", warning.text}});
    return list;
}

const char* admission_reason(Admission admission)
{
    switch (admission) {
    case Admission::wrong_host: return "this server answers to 127.0.0.1 and localhost only";
    case Admission::wrong_token: return "the token is missing or wrong";
    case Admission::foreign_origin: return "a change from another site";
    case Admission::admitted: break;
    }
    return "";
}

// What cpp-httplib would take leniently: a body length that is not one number, or a second
// Host or Content-Length after the first; the gate then judges only one of them. A body in
// chunks is refused too, unread: the page sends its length, and cpp-httplib would read any
// number of chunks, and lines of any length between them.
bool framing_ambiguous(const httplib::Request& request)
{
    if (request.get_header_value_count("Host") != 1 ||
        request.get_header_value_count("Content-Length") > 1 ||
        request.has_header("Transfer-Encoding"))
        return true;
    const std::string length = request.get_header_value("Content-Length");
    return request.has_header("Content-Length") &&
           (length.empty() || length.find_first_not_of("0123456789") != std::string::npos);
}

// A save's body, and an export's, is the records as they are; a form or any other encoding
// is not one, and cpp-httplib would take a form apart before the handler sees it. No body is
// compressed: cpp-httplib would inflate it whole, past any cap on what was sent.
bool save_without_records(const httplib::Request& request)
{
    return request.has_header("Content-Encoding") ||
           ((request.method == "PUT" || request.path == "/api/export") &&
            request.get_header_value("Content-Type") != "application/octet-stream");
}

// The body as it comes, whatever its framing, until it passes max_save_body; false then,
// or when it cannot be read whole. cpp-httplib itself refuses a Content-Length past the
// cap, with 413, before it reads the body.
bool read_capped_body(const httplib::ContentReader& reader, const httplib::Response& response,
                      std::string& body, bool& too_large)
{
    too_large = false;
    const bool whole = reader([&](const char* bytes, std::size_t size) {
        too_large = size > max_save_body - body.size();
        if (too_large)
            return false;
        body.append(bytes, size);
        return true;
    });
    too_large = too_large || response.status == 413;
    return whole;
}

} // namespace

Admission admit(const std::string& method, const std::string& path, const std::string& host,
                const std::string* origin, const std::string* token,
                const std::string& expected_token, int port)
{
    if (!host_allowed(host, port))
        return Admission::wrong_host;
    const bool reads = method == "GET" || method == "HEAD";
    if (!reads && origin != nullptr && !origin_allowed(*origin, port))
        return Admission::foreign_origin;
    if (reads && web_file(path) != nullptr)
        return Admission::admitted;
    if (token == nullptr || !same_secret(*token, expected_token))
        return Admission::wrong_token;
    return Admission::admitted;
}

bool records_from_body(const std::string& body, std::vector<GlyphRecord>& records)
{
    if (body.size() % record_size != 0 || body.size() > max_save_body)
        return false;
    records.resize(body.size() / record_size);
    if (!records.empty())
        std::memcpy(records.data(), body.data(), body.size());
    return true;
}

bool parse_version(const std::string& text, std::uint64_t& version)
{
    return parse_bounded(text, 0, std::numeric_limits<std::uint64_t>::max(), version);
}

Editor::Editor(std::string file, std::string bytes, std::string charset, std::string token)
    : file_(std::move(file)), form_(form_of_name(file_)), opened_(file_),
      charset_(std::move(charset)), token_(std::move(token)), known_bytes_(std::move(bytes))
{
}

Editor::Editor(std::string opened, std::vector<GlyphRecord> records, std::string charset,
               std::string token)
    : form_(FontForm::text), opened_(std::move(opened)), charset_(std::move(charset)),
      token_(std::move(token)), records_(std::move(records)), records_version_(version_)
{
}

void Editor::set_reference(std::string file, std::vector<GlyphRecord> records)
{
    reference_file_ = std::move(file);
    reference_ = std::move(records);
}

void Editor::serve(httplib::Server& server, int port)
{
    port_ = port;
    server.set_default_headers(response_headers);
    // A larger Content-Length is refused with 413 once cpp-httplib has read and dropped up to
    // this many bytes of its body, and no body of another framing is read past it
    // (GuardedServer).
    server.set_payload_max_length(max_save_body);
    server.set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
        const std::string host = request.get_header_value("Host");
        const std::string origin = request.get_header_value("Origin");
        const std::string token = request.get_header_value(token_header);
        const Admission admission =
            admit(request.method, request.path, host,
                  request.has_header("Origin") ? &origin : nullptr,
                  request.has_header(token_header) ? &token : nullptr, token_, port_);
        if (framing_ambiguous(request))
            refuse(response, 400,
                   "one Host, at most one Content-Length of digits only, and no "
                   "Transfer-Encoding");
        else if (admission != Admission::admitted)
            refuse(response, 403, admission_reason(admission));
        else if (save_without_records(request))
            refuse(response, 415,
                   "a save is the records as application/octet-stream, not encoded");
        else
            return httplib::Server::HandlerResponse::Unhandled;
        return httplib::Server::HandlerResponse::Handled;
    });

    server.Get("/[a-z.]*", [](const httplib::Request& request, httplib::Response& response) {
        const WebFile* page = web_file(request.path);
        if (page == nullptr)
            return refuse(response, 404, "no such file");
        response.set_content(reinterpret_cast<const char*>(page->bytes), page->size, page->type);
    });
    server.Get("/api/font", [this](const httplib::Request&, httplib::Response& response) {
        get_font(response);
    });
    server.Get("/api/records", [this](const httplib::Request& request,
                                      httplib::Response& response) {
        get_records(request, response);
    });
    // Set before the server starts and never changed: read without the lock.
    server.Get("/api/reference", [this](const httplib::Request&, httplib::Response& response) {
        if (reference_file_.empty())
            return refuse(response, 404, "no reference font was given (--reference=FILE2)");
        response.status = 200;
        response.set_content(reinterpret_cast<const char*>(reference_.data()),
                             reference_.size() * record_size, "application/octet-stream");
    });
    server.Put("/api/font", [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
        std::string body;
        bool too_large = false;
        if (!read_capped_body(reader, response, body, too_large))
            return too_large ? refuse(response, 413, "a save holds at most " +
                                                         std::to_string(max_records) + " records")
                             : refuse(response, 400, "the body did not come whole");
        put_font(request, body, response);
    });
    server.Post("/api/export", [this](const httplib::Request& request,
                                      httplib::Response& response) {
        export_records(request, response);
    });
    server.Post("/api/quit", [this](const httplib::Request&, httplib::Response& response) {
        quit(response);
    });
}

void Editor::get_font(httplib::Response& response)
{
    const json reference = reference_file_.empty() ? json(nullptr) : json(reference_file_);
    std::lock_guard<std::mutex> hold(lock_);
    if (file_.empty()) {
        reply(response, 200,
              {{"file", opened_},
               {"form", "text"},
               {"version", version_},
               {"warnings", json::array()},
               {"notes", json::array()},
               {"saveAs", default_save_name(opened_)},
               {"exports", export_forms()},
               {"ascent", ascent_rows},
               {"reference", reference}});
        return;
    }
    if (!cut_short_.empty())
        return refuse(response, 500, file_ + " was not saved: " + cut_short_ +
                                         "; save again to write it whole");
    std::string bytes, reason;
    if (!read_file(file_, bytes, reason))
        return refuse(response, 500, "cannot read " + file_ + ": " + reason);
    const FontContent content = inspect_font(bytes, form_, file_);
    if (content.errors > 0) {
        const std::string mend = content.too_many_glyphs || content.not_font_text
                                     ? ""
                                     : "; fontcheck --fix " + file_ +
                                           " mends what can be mended without guessing";
        reply(response, 422,
              {{"error", file_ + " has " + std::to_string(content.errors) +
                             (content.errors == 1 ? " error" : " errors") + " now" + mend},
               {"diagnostics", content.diagnostics}});
        return;
    }
    if (bytes != known_bytes_) {
        known_bytes_ = std::move(bytes);
        ++version_;
    }
    json notes = json::array();
    // A save writes the writers' form: say so before it turns marks into spaces unasked.
    if (form_ == FontForm::text && font_bytes(content.records, form_) != known_bytes_)
        notes.push_back("a save writes " + file_ +
                        " as fontunpack would: any mark but 'X' becomes a space, and every "
                        "line ends in CR LF");
    records_ = content.records;
    records_version_ = version_;
    reply(response, 200,
          {{"file", file_},
           {"form", form_ == FontForm::text ? "text" : "data"},
           {"version", version_},
           {"warnings", warnings_json(content.warnings)},
           {"notes", std::move(notes)},
           {"exports", export_forms()},
           {"ascent", ascent_rows},
           {"reference", reference}});
}

void Editor::get_records(const httplib::Request& request, httplib::Response& response)
{
    std::uint64_t version = 0;
    if (!parse_version(request.get_header_value(version_header), version))
        return refuse(response, 400, std::string("no version in ") + version_header);
    std::lock_guard<std::mutex> hold(lock_);
    // The records of another version would not be what the page's warnings and saves are of.
    if (version != version_ || records_version_ != version_)
        return refuse(response, 409, "the font is not at version " + std::to_string(version) +
                                         " now; load it again");
    response.status = 200;
    response.set_content(reinterpret_cast<const char*>(records_.data()),
                         records_.size() * record_size, "application/octet-stream");
}

int Editor::change_on_disk(std::string& why) const
{
    std::string bytes, reason;
    errno = 0;
    if (!read_file(file_, bytes, reason)) {
        // A file removed since it was loaded did change; one that cannot be read is a fault,
        // which Overwrite would only hide.
        if (errno == ENOENT) {
            why = file_ + " was removed since it was loaded";
            return 409;
        }
        why = "cannot read " + file_ + " to see whether it changed: " + reason;
        return 500;
    }
    if (bytes != known_bytes_) {
        why = file_ + " changed on disk since it was loaded";
        return 409;
    }
    return 0;
}

void Editor::put_font(const httplib::Request& request, const std::string& body,
                      httplib::Response& response)
{
    std::uint64_t version = 0;
    if (!parse_version(request.get_header_value(version_header), version))
        return refuse(response, 400, std::string("no version in ") + version_header);
    std::vector<GlyphRecord> records;
    if (!records_from_body(body, records))
        return refuse(response, 400, "the body is not whole records of " +
                                         std::to_string(record_size) + " bytes");
    const bool overwrite = request.get_header_value(overwrite_header) == "yes";
    const bool overwrite_protected = request.get_header_value(overwrite_protected_header) == "yes";

    std::lock_guard<std::mutex> hold(lock_);
    const bool naming = file_.empty();
    if (naming) {
        if (!take_save_name(request, overwrite, response))
            return;
    } else if (request.has_header(save_as_header)) {
        return refuse(response, 400, file_ + " is saved to as it is; no other name is taken");
    }
    save_records(records, naming, overwrite, overwrite_protected, version, response);
    // The name holds only once a save to it succeeded; until then the next save asks again.
    if (naming && response.status != 200) {
        file_.clear();
        form_ = FontForm::text;
        known_bytes_.clear();
    }
}

void Editor::save_records(const std::vector<GlyphRecord>& records, bool naming, bool overwrite,
                          bool overwrite_protected, std::uint64_t version,
                          httplib::Response& response)
{
    std::string why;
    if (!overwrite && version != version_) {
        reply(response, 409,
              {{"error", file_ + " was saved or loaded again by another page since this one "
                                 "loaded it"},
               {"conflict", true}});
        return;
    }
    // After a cut-short rewrite the disk holds neither version; the page's is the one to save.
    const int change =
        overwrite || naming || !cut_short_.empty() ? 0 : change_on_disk(why);
    if (change == 500)
        return refuse(response, 500, why);
    if (change != 0) {
        reply(response, change, {{"error", why}, {"conflict", true}});
        return;
    }
    std::string bytes = font_bytes(records, form_, cut_record(known_bytes_, form_));
    std::string reason;
    // Asked like a conflict, at the save itself: the file may have been made read-only while
    // the page was open.
    switch (write_file(file_, bytes, overwrite_protected, reason)) {
    case WriteOutcome::written: break;
    case WriteOutcome::write_protected:
        reply(response, 423,
              {{"error", file_ + " was not saved: " + reason}, {"protected", true}});
        return;
    case WriteOutcome::cut_short:
        cut_short_ = reason;
        [[fallthrough]];
    case WriteOutcome::not_written:
        failed_save_ = reason;
        return refuse(response, 500, file_ + " was not saved: " + reason);
    }
    failed_save_.clear();
    cut_short_.clear();
    known_bytes_ = std::move(bytes);
    ++version_;
    records_ = records;
    records_version_ = version_;
    const FontContent content = inspect_font(known_bytes_, form_, file_);
    reply(response, 200, {{"file", file_},
                           {"version", version_},
                           {"warnings", warnings_json(content.warnings)},
                           {"notes", json::array()}});
}

bool Editor::take_save_name(const httplib::Request& request, bool overwrite,
                            httplib::Response& response)
{
    if (!request.has_header(save_as_header)) {
        reply(response, 400, {{"error", opened_ + " is not a .txt or .dat file, which a save "
                                                  "would not overwrite; name one in " +
                                                  save_as_header},
                              {"saveAs", default_save_name(opened_)}});
        return false;
    }
    const std::string name = request.get_header_value(save_as_header);
    std::string fault = save_name_fault(name);
    const std::string path = fault.empty() ? beside(opened_, name) : "";
    if (fault.empty())
        fault = save_path_fault(path);
    if (!fault.empty()) {
        refuse(response, 400, "'" + name + "' is not taken: " + fault);
        return false;
    }
    std::string bytes, reason;
    if (!overwrite && read_file(path, bytes, reason)) {
        reply(response, 409, {{"error", path + " exists already"}, {"conflict", true}});
        return false;
    }
    // Taken for this save only; a save that fails leaves the font without a file, and the
    // next one asks again. Nothing of a file overwritten here is kept.
    file_ = path;
    form_ = form_of_name(path);
    known_bytes_.clear();
    return true;
}

void Editor::export_records(const httplib::Request& request, httplib::Response& response)
{
    std::vector<GlyphRecord> records;
    if (!records_from_body(request.body, records))
        return refuse(response, 400, "the body is not whole records of " +
                                         std::to_string(record_size) + " bytes");
    const std::string layout = request.get_param_value("layout");
    const std::string sample = request.get_param_value("sample");
    std::string edited;
    {
        std::lock_guard<std::mutex> hold(lock_);
        edited = file_.empty() ? opened_ : file_;
    }
    const Exported exported =
        export_font(records, request.get_param_value("form"),
                    request.has_param("layout") ? &layout : nullptr,
                    request.has_param("sample") ? &sample : nullptr, charset_, edited);
    if (exported.status != 200)
        return refuse(response, exported.status, exported.error);
    response.status = 200;
    response.set_header("Content-Disposition",
                        "attachment; filename=\"" + exported.file_name + "\"");
    response.set_content(exported.bytes, "application/octet-stream");
}

void Editor::quit(httplib::Response& response)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        quit_ = true;
    }
    quit_signal_.notify_all();
    reply(response, 200, json::object());
}

bool Editor::wait_for_quit(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> hold(lock_);
    return quit_signal_.wait_for(hold, timeout, [this] { return quit_; });
}

std::string Editor::failed_save() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return failed_save_;
}

} // namespace fontpack
