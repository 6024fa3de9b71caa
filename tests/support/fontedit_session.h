// What the fontedit suites share: FILE in a fresh folder with fontedit serving it, driven by
// cpp-httplib's client as the page drives it, and the fonts and records the cases compare.
#ifndef TESTS_SUPPORT_FONTEDIT_SESSION_H
#define TESTS_SUPPORT_FONTEDIT_SESSION_H

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "fixtures.h"
#include "scratch.h"
#include "server_process.h"

using nlohmann::json;

inline constexpr char token_header[] = "X-Fontedit-Token";

// A 256-glyph font in both forms, made by the real fontunpack.
struct FullFont {
    std::string data;
    std::string text;
};

inline const FullFont& full_font()
{
    static const FullFont font = [] {
        Scratch scratch;
        FullFont made{every_code_and_row(256), {}};
        scratch.write("font.dat", made.data);
        scratch.run(FONTUNPACK);
        made.text = scratch.read("font.txt");
        return made;
    }();
    return font;
}

// FILE in a fresh folder and fontedit serving it; launcher, if given, is a program and its
// words that start fontedit (setpriv, for another user than root); options go before FILE.
class Session {
public:
    Session(const std::string& name, const std::string& bytes,
            const std::vector<std::string>& environment = {},
            std::vector<std::string> launcher = {}, std::vector<std::string> options = {})
        : name_(name), launcher_(std::move(launcher)), options_(std::move(options))
    {
        scratch_.write(name, bytes);
        start(environment);
    }

    void start(const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> words = {"--no-browser"};
        words.insert(words.end(), options_.begin(), options_.end());
        words.push_back(name_);
        std::string program = FONTEDIT;
        if (!launcher_.empty()) {
            words.insert(words.begin(), program);
            words.insert(words.begin(), launcher_.begin() + 1, launcher_.end());
            program = launcher_.front();
        }
        server_ = std::make_unique<ServerProcess>(program, words, scratch_.path(""),
                                                  environment);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        client_->set_read_timeout(20, 0);
    }

    ServerProcess& server() { return *server_; }
    httplib::Client& client() { return *client_; }
    const Scratch& scratch() const { return scratch_; }
    std::string file() const { return scratch_.read(name_); }
    std::string file(const std::string& name) const { return scratch_.read(name); }
    httplib::Headers with_token() const { return {{token_header, server_->token()}}; }

    // A load as the page makes it: the state, then the records of its version, which the
    // state gains as "records", their bytes (records_of); null if either is refused.
    json load()
    {
        const httplib::Result result = client_->Get("/api/font", with_token());
        if (!result || result->status != 200)
            return json();
        json font = json::parse(result->body);
        httplib::Headers headers = with_token();
        headers.emplace("X-Font-Version", std::to_string(font.at("version").get<std::uint64_t>()));
        const httplib::Result records = client_->Get("/api/records", headers);
        if (!records || records->status != 200)
            return json();
        font["records"] = json::binary(std::vector<std::uint8_t>(records->body.begin(),
                                                                 records->body.end()));
        return font;
    }

    httplib::Result save(const std::string& records, std::uint64_t version,
                         httplib::Headers headers = {})
    {
        headers.emplace(token_header, server_->token());
        headers.emplace("X-Font-Version", std::to_string(version));
        return client_->Put("/api/font", headers, records, "application/octet-stream");
    }

    int quit()
    {
        client_->Post("/api/quit", with_token(), "", "text/plain");
        return server_->wait(20);
    }

private:
    Scratch scratch_;
    std::string name_;
    std::vector<std::string> launcher_;
    std::vector<std::string> options_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<httplib::Client> client_;
};

// The records of a load as the bytes of font.dat.
inline std::string records_of(const json& font)
{
    const json::binary_t& bytes = font.at("records").get_binary();
    return std::string(bytes.begin(), bytes.end());
}

inline std::string glyph_of_code(int code, int fill)
{
    std::string r = record(code);
    for (int row = 1; row <= 12; ++row)
        r[row] = static_cast<char>(fill + row);
    return r;
}

// What fontunpack makes of records: the text a save of them must write.
inline std::string unpacked(const std::string& data)
{
    Scratch scratch;
    scratch.write("font.dat", data);
    scratch.run(FONTUNPACK);
    return scratch.read("font.txt");
}
inline std::string sample_font() { return read_whole(SAMPLE_FONT); }
inline std::string full_text() { return full_font().text; }
inline std::string full_data() { return full_font().data; }
// Code 'A' three times, and a record that repeats a code of another.
inline std::string repeated_codes()
{
    return sample_font() + block('A', {"XXXXXXXX"}) + block('5', {"X      X"}) +
           block('A', {" X X X X"});
}


// fontconv's words as fontedit says them: the program's name before a message and in the
// hint after a wrong command line.
inline std::string as_fontedit(std::string err)
{
    const std::pair<std::string, std::string> words[] = {
        {"fontconv: ", "fontedit: "}, {"'fontconv --help'", "'fontedit --help'"}};
    for (const auto& [from, to] : words)
        for (std::size_t at = err.find(from); at != std::string::npos;
             at = err.find(from, at + to.size()))
            err.replace(at, from.size(), to);
    return err;
}

inline const std::string one_glyph = record('A' - 48, {0xFF});

#endif
