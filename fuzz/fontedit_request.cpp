// libFuzzer target for what fontedit's server makes of a request: the gate's verdict on its
// path, Host, Origin and token, and a save's version and body. An input is up to five lines,
// method and path, Host, Origin ("-" for none), token ("-" for none), version, and then the
// body. Besides not crashing, it holds the server to its promises: nothing but the page's
// files passes without the token and a Host of its own, and every body taken as records is
// written in a form that reads back as exactly those records, with no error. Each line is a
// first save's name too, which is taken only as a plain .txt or .dat beside the opened file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fontedit/editor.h"
#include "fontedit/font_file.h"
#include "fontedit/save_name.h"
#include "fontedit/web_files.h"

namespace {

constexpr int port = 8080;
const std::string expected_token = "0123456789abcdef0123456789abcdef";

std::string next_line(const std::string& input, std::size_t& at)
{
    const std::size_t end = input.find('\n', at);
    const std::string line = input.substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? input.size() : end + 1;
    return line;
}

void check_gate(const std::string& request, const std::string& host, const std::string& origin,
                const std::string& token)
{
    const std::size_t space = request.find(' ');
    const std::string method = request.substr(0, space);
    const std::string path = space == std::string::npos ? "/" : request.substr(space + 1);
    const fontpack::Admission admission =
        fontpack::admit(method, path, host, origin == "-" ? nullptr : &origin,
                        token == "-" ? nullptr : &token, expected_token, port);
    if (admission != fontpack::Admission::admitted)
        return;
    std::string lower = host;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (host != "127.0.0.1:8080" && lower != "localhost:8080")
        std::abort();
    bool page_file = path == "/";
    for (std::size_t i = 0; i < fontpack::web_file_count; ++i)
        page_file = page_file || path == fontpack::web_files[i].path;
    const bool page = (method == "GET" || method == "HEAD") && page_file;
    if (!page && (token == "-" || token != expected_token))
        std::abort();
}

void check_body(const std::string& body)
{
    std::vector<fontpack::GlyphRecord> records;
    const bool whole = body.size() % fontpack::record_size == 0 &&
                       body.size() <= fontpack::max_save_body;
    if (fontpack::records_from_body(body, records) != whole)
        std::abort();
    if (!whole)
        return;
    if (fontpack::font_bytes(records, fontpack::FontForm::data) != body)
        std::abort();
    const std::string text = fontpack::font_bytes(records, fontpack::FontForm::text);
    const fontpack::FontContent content =
        fontpack::inspect_font(text, fontpack::FontForm::text, "font.txt");
    if (content.errors != 0 ||
        fontpack::font_bytes(content.records, fontpack::FontForm::data) != body)
        std::abort();
}

void check_save_name(const std::string& name)
{
    if (!fontpack::save_name_fault(name).empty())
        return;
    std::string ending = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    for (char& c : ending)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        name.find("..") != std::string::npos || name[0] == '.' || name[0] == '-' ||
        (ending != ".txt" && ending != ".dat") || name.size() < 5)
        std::abort();
    if (fontpack::beside("fonts/font.pcf", name) != "fonts/" + name)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    const std::string request = next_line(input, at);
    const std::string host = next_line(input, at);
    const std::string origin = next_line(input, at);
    const std::string token = next_line(input, at);
    const std::string version_text = next_line(input, at);
    check_gate(request, host, origin, token);
    for (const std::string* line : {&request, &host, &origin, &token, &version_text})
        check_save_name(*line);
    std::uint64_t version = 0;
    if (fontpack::parse_version(version_text, version) &&
        version_text != std::to_string(version))
        std::abort();
    check_body(input.substr(at));
    return 0;
}
