// fontedit: draws the font with the mouse in a browser page. It reads FILE (font.txt by
// default; a name ending in .dat is font data, one ending in another form that fontconv reads
// is read as fontconv reads it, any other is font text) as fontcheck would, refusing a text
// with an error, and serves the editor's page on the loopback address. It
// prints one line,
//
//     fontedit: editing font.txt at http://127.0.0.1:PORT/#TOKEN
//
// and opens the default browser on it. --reference=FILE2 reads a second font, in any form that
// fontconv reads, that the page shows under the glyph to draw against; it is never written.
// Only a request that carries the token may read or save the font, and a save writes FILE
// whole in the writers' form or not at all. It runs until the page's Quit or an interrupt.
// Exit status, as for fontcheck and fontconv: 0; 1 when FILE or FILE2 cannot be read or has
// an error, the port cannot be had, or the last save failed and was never retried; 2 for a
// wrong command line.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "access.h"
#include "common/bounded_number.h"
#include "browser.h"
#include "common/command_line.h"
#include "common/counted.h"
#include "editor.h"
#include "font_file.h"
#include "guarded_server.h"
#include "imported_font.h"
#include "common/named_file.h"

namespace {

using fontpack::complain;
using fontpack::status_done;
using fontpack::status_failed;

const char usage[] =
    "Usage: fontedit [OPTION]... [FILE]\n"
    "Draw the font in FILE (default font.txt) in a browser page. FILE is a .txt or a\n"
    ".dat, or any form that fontconv reads, which is saved to a .txt or .dat named at\n"
    "the first save.\n"
    "\n"
    "      --port=N      serve on port N of 127.0.0.1 (default: a free one)\n"
    "      --no-browser  only print the page's address; open no browser\n"
    "      --reference=FILE2  show the glyphs of FILE2, a font of any form that fontconv\n"
    "                    reads, under the glyph to draw against; FILE2 is never written\n"
    "      --charset=NAME, --fit, --clip, --skip, --size=PX\n"
    "                    read FILE, and FILE2, as fontconv reads them with them (see\n"
    "                    fontconv --help); each applies to the files whose form takes it\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "It runs until the page's Quit or Ctrl+C. Exit status: 0 done, 1 FILE or FILE2\n"
    "cannot be read or has an error, the port is taken, or the last save failed, 2 a\n"
    "wrong command line.\n";

struct Options {
    std::string file = fontpack::text_file_name;
    std::string reference; // empty: none
    int port = 0;
    bool browser = true;
    fontpack::ReadingOptions reading;
};

volatile std::sig_atomic_t interrupted = 0;

void on_interrupt(int)
{
    interrupted = 1;
}

#ifdef _WIN32
// The console's events end it as the signals do on POSIX. The C runtime's SIGINT covers
// Ctrl+C alone, and none at all where the console's Ctrl+C is ignored by a flag that the
// process inherited (a process group of its own; a shell that waits for it). The system runs
// this handler on a thread of its own. After a closed window, a log-off or a shut-down it
// ends the process as soon as the handler returns, so the handler holds on, and main's return
// ends it once a save on its way is written.
BOOL WINAPI on_console_event(DWORD event)
{
    on_interrupt(SIGINT);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    for (;;)
        Sleep(INFINITE);
}
#endif

// Why a reading option makes no sense here, in fontconv's words for the edited file, or empty.
// With a reference each option need only apply to one of the two files; it is given to the
// readers that take it.
std::string reading_fault(const Options& options)
{
    if (options.reference.empty())
        return fontpack::reading_options_fault(options.file, options.reading);
    fontpack::ReadingOptions one = options.reading;
    for (const std::string& option : options.reading.given) {
        one.given = {option};
        const std::string fault = fontpack::reading_options_fault(options.file, one);
        if (!fault.empty() && !fontpack::reading_options_fault(options.reference, one).empty())
            return fault;
    }
    return "";
}

// The status to end with, for a run that ends here: one that only answers (--help,
// --version) or a wrong command line; nothing to go on.
std::optional<int> parse_options(const std::vector<std::string>& words, Options& options)
{
    const fontpack::CommandLine line = fontpack::parse_command_line(
        words, {{"port", 0, true},
                {"no-browser", 0, false},
                {"reference", 0, true},
                {"charset", 0, true},
                {"fit", 0, false},
                {"clip", 0, false},
                {"skip", 0, false},
                {"size", 0, true}});
    int answered = status_done;
    if (fontpack::answered_help_or_version(line, "fontedit", usage, answered))
        return answered;
    for (const fontpack::GivenOption& option : line.options)
        if (option.name == "charset" && option.value == "list")
            return fontpack::print_answer("fontedit", fontpack::charset_names());
    if (!line.error.empty())
        return fontpack::command_line_error("fontedit", line.error);
    for (const fontpack::GivenOption& option : line.options) {
        std::uint64_t port = 0;
        if (option.name == "no-browser") {
            options.browser = false;
        } else if (option.name == "reference") {
            if (option.value.empty())
                return fontpack::command_line_error("fontedit", "--reference wants a file");
            options.reference = option.value;
        } else if (option.name != "port") {
            const std::string fault =
                fontpack::take_reading_option(options.reading, option.name, option.value);
            if (!fault.empty())
                return fontpack::command_line_error("fontedit", fault);
        } else if (fontpack::parse_bounded(option.value, 1, 65535, port)) {
            options.port = static_cast<int>(port);
        } else {
            return fontpack::command_line_error("fontedit",
                                                "--port takes a port number from 1 to 65535");
        }
    }
    if (line.operands.size() > 1)
        return fontpack::command_line_error("fontedit", "one FILE only");
    if (!line.operands.empty())
        options.file = line.operands.front();
    const std::string fault = reading_fault(options);
    if (!fault.empty())
        return fontpack::command_line_error("fontedit", fault);
    return std::nullopt;
}

// The port for this program alone. cpp-httplib's own choice on POSIX, SO_REUSEPORT, would let
// a second fontedit of the same user listen on the same port too, and have the system share
// the connections between the two; SO_REUSEADDR only allows a port that a connection of a
// run before is still closing. On Windows no other socket may take it at all.
void exclusive_port(socket_t sock)
{
    int yes = 1;
#ifdef _WIN32
    setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<char*>(&yes),
               sizeof yes);
#else
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
}

// Whether the socket call that just failed found the port taken by another socket.
bool port_taken()
{
#ifdef _WIN32
    return WSAGetLastError() == WSAEADDRINUSE;
#else
    return errno == EADDRINUSE;
#endif
}

// The file as it stands, when it has no error; else the reason on standard error.
int load(const std::string& file, std::string& bytes)
{
    std::string reason;
    if (!fontpack::read_file(file, bytes, reason)) {
        complain("fontedit", file, "cannot read: " + reason);
        return status_failed;
    }
    const fontpack::FontContent content =
        fontpack::inspect_font(bytes, fontpack::form_of_name(file), file);
    for (const std::string& line : content.diagnostics)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (content.not_font_text)
        return status_failed;
    if (content.too_many_glyphs) {
        complain("fontedit", file, "not opened");
        return status_failed;
    }
    if (content.errors > 0) {
        complain("fontedit", file,
                 "not opened: " + fontpack::counted(content.errors, "error") +
                     "; 'fontcheck --fix " + file +
                     "' mends what can be mended without guessing");
        return status_failed;
    }
    return status_done;
}

// A font of another form, read through the formats library as fontconv reads it.
int import(const std::string& file, const fontpack::ReadingOptions& reading,
           std::vector<fontpack::GlyphRecord>& records)
{
    std::vector<std::string> notes;
    std::string error;
    const bool read = fontpack::import_font(file, reading, records, notes, error);
    for (const std::string& note : notes)
        complain("fontedit", file, note);
    if (!read) {
        complain("fontedit", file, error);
        return status_failed;
    }
    if (records.size() > fontpack::max_records) {
        complain("fontedit", file,
                 "not opened: " + fontpack::counted(records.size(), "glyph") +
                     ", more than the " + std::to_string(fontpack::max_records) +
                     " that fontedit edits");
        return status_failed;
    }
    return status_done;
}

// The reference font's records, read as the edited file is, with the same words.
int read_reference(const Options& options, std::vector<fontpack::GlyphRecord>& records)
{
    if (fontpack::imported_form(options.reference))
        return import(options.reference, options.reading, records);
    std::string bytes;
    if (const int status = load(options.reference, bytes))
        return status;
    records = fontpack::inspect_font(bytes, fontpack::form_of_name(options.reference),
                                     options.reference)
                  .records;
    return status_done;
}

} // namespace

int main(int argc, char** argv)
{
    fontpack::print_names_as_typed();
    Options options;
    if (const std::optional<int> ended =
            parse_options(fontpack::program_arguments(argc, argv), options))
        return *ended;
    const bool imported = fontpack::imported_form(options.file);
    std::string bytes;
    std::vector<fontpack::GlyphRecord> records;
    if (const int status = imported ? import(options.file, options.reading, records)
                                    : load(options.file, bytes))
        return status;
    std::vector<fontpack::GlyphRecord> reference;
    if (!options.reference.empty())
        if (const int status = read_reference(options, reference))
            return status;
    const std::string token = fontpack::make_token();
    if (token.empty()) {
        complain("fontedit", "", "cannot read the system's random source for a token");
        return status_failed;
    }

    fontpack::GuardedServer server;
    server.set_socket_options(exclusive_port);
    const char* loopback = "127.0.0.1";
    int port = options.port;
    bool taken = false;
    if (port == 0) {
        port = server.bind_to_any_port(loopback);
    } else if (!server.bind_to_port(loopback, port)) {
        taken = port_taken();
        port = -1;
    }
    if (port <= 0) {
        complain("fontedit", "",
                 "cannot listen on " + std::string(loopback) + ":" +
                     std::to_string(options.port) + (taken ? ": the port is in use" : ""));
        return status_failed;
    }
    // An export keeps the edited file's charset, not one given for the reference alone.
    const std::string charset = fontpack::reader_takes(options.file, "charset")
                                    ? options.reading.charset
                                    : "";
    std::unique_ptr<fontpack::Editor> editor =
        imported ? std::make_unique<fontpack::Editor>(options.file, std::move(records),
                                                      charset, token)
                 : std::make_unique<fontpack::Editor>(options.file, std::move(bytes), charset,
                                                      token);
    if (!options.reference.empty())
        editor->set_reference(options.reference, std::move(reference));
    editor->serve(server, port);
    std::atomic<bool> listener_ended{false};
    std::thread listener([&server, &listener_ended] {
        server.listen_after_bind();
        listener_ended = true;
    });
    // A stop before the listener has begun would be lost, and the join below wait for ever;
    // an interrupt can come as soon as the address is out.
    while (!server.is_running() && !listener_ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

#ifdef _WIN32
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(on_console_event, TRUE);
#else
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    // A closed terminal ends it as Ctrl+C does: the last failed save said, the launch page gone.
    std::signal(SIGHUP, on_interrupt);
#endif
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/#" + token;
    std::printf("fontedit: editing %s at %s\n", options.file.c_str(), url.c_str());
    std::fflush(stdout);
    fontpack::BrowserLaunch browser;
    if (options.browser && !browser.open(url))
        complain("fontedit", "", "cannot start a browser; open the address above in one");

    while (!interrupted && !editor->wait_for_quit(std::chrono::milliseconds(100))) {
    }
    server.stop();
    listener.join();

    const std::string failed = editor->failed_save();
    if (!failed.empty()) {
        complain("fontedit", options.file,
                 "the last save failed and was not retried: " + failed);
        return status_failed;
    }
    return status_done;
}
