/*
 * Checks a data file in one pass that keeps only counters, so its memory use does not grow with
 * the file. check_data opens the file and hands it to count_codes, which fills a CodeCount from
 * the static buffer; the two warn functions then read the finished counts, so they run only after
 * a complete read. Warnings leave the status at status_clean, an empty file included; a file that
 * cannot be opened or read gives status_faulty.
 */
#include "data_check.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "glyph_format.h"
#include "text_check.h"

using namespace fontpack;

namespace {

// Whole records a chunk, so that a code byte is always at a multiple of 13.
constexpr std::size_t records_chunk_size = 128 * 1024 / record_size * record_size;
// With records of 13 bytes this is 10082 whole records, 131066 bytes, a little under 128 KiB.
unsigned char buffer[records_chunk_size];

// What the data form's warnings are made of: its length, and for each code how many records
// have it and the first two of them (numbered from 1).
struct CodeCount {
    // The bytes of the chunks already counted; while a chunk is being walked it is still the
    // offset of that chunk's start.
    std::uint64_t length = 0;
    std::uint64_t count[256] = {};
    std::uint64_t first_record[256] = {};
    std::uint64_t second_record[256] = {};
};

// Reads the whole file; false with errno's reason on a read error.
bool count_codes(std::FILE* file, CodeCount& codes)
{
    // A chunk that comes back short ends the loop, and ferror then tells the end of the file from
    // a read error. A file that fills its last chunk exactly takes one more read, of 0 bytes.
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, records_chunk_size, file);
        for (std::size_t at = 0; at < n; at += record_size) {
            const unsigned char code = buffer[at];
            // Offset 26 in the first chunk gives 26 / 13 + 1, record 3. A cut-off last record is
            // counted too, since its code byte is there.
            const std::uint64_t record = (codes.length + at) / record_size + 1;
            if (++codes.count[code] == 1)
                codes.first_record[code] = record;
            else if (codes.count[code] == 2)
                codes.second_record[code] = record;
        }
        codes.length += n;
        if (n < records_chunk_size)
            return !std::ferror(file);
    }
}

void warn_partial_record(const Options& options, const std::string& name, std::uint64_t length)
{
    // A length of 30 leaves 4 bytes over, so the message names record 30 / 13 + 1 = 3 with 4 of
    // its 13 bytes.
    const std::uint64_t partial = length % record_size;
    if (partial != 0)
        say(options, name + ": warning: the length, " + std::to_string(length) +
                         " bytes, is not a multiple of " + std::to_string(record_size) +
                         ": record " + std::to_string(length / record_size + 1) + " has only " +
                         std::to_string(partial) + " of its " + std::to_string(record_size) +
                         " bytes; fontunpack will draw its missing rows clear\n");
}

void warn_repeated_codes(const Options& options, const std::string& name,
                         const CodeCount& codes)
{
    for (int code = 0; code < 256; ++code) {
        const std::uint64_t count = codes.count[code];
        if (count < 2)
            continue;
        // The warning stands at the second record, the first that repeats the code: record 3
        // starts at byte (3 - 1) * 13 = 26. Later repeats show only in the total.
        const std::uint64_t second = codes.second_record[code];
        std::string text = name + ": warning: record " + std::to_string(second) + " (byte " +
                           std::to_string((second - 1) * record_size) + ") has code " +
                           std::to_string(code) + ", the character " +
                           quoted_byte(character_from_code(code)) + ", as record " +
                           std::to_string(codes.first_record[code]) + " does";
        if (count > 2)
            text += " (" + std::to_string(count) + " records have it)";
        say(options, text + "; fontunpack will draw the glyph " +
                         (count == 2 ? std::string("twice") : std::to_string(count) + " times") +
                         "\n");
    }
}

} // namespace

int check_data(const Options& options, const std::string& name)
{
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        say(options, "fontcheck: " + name + ": cannot open: " + system_reason(errno) + "\n");
        return status_faulty;
    }
    CodeCount codes;
    const bool read_ok = count_codes(file, codes);
    // Saved before fclose, which may set errno itself.
    const int read_error = errno;
    std::fclose(file);
    if (!read_ok) {
        say(options, "fontcheck: " + name + ": cannot read: " + system_reason(read_error) + "\n");
        return status_faulty;
    }
    warn_partial_record(options, name, codes.length);
    warn_repeated_codes(options, name, codes);
    return status_clean;
}

