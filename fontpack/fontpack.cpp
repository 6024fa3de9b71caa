// fontpack: compiles the font text file "font.txt" in the current folder into the font data
// file "font.dat", one 13-byte record per 123-byte glyph block. For each block it prints a
// line such as "0x41 : A : 17" (the header character's value, the character, its code) and,
// for every line feed it meets among a row's marks, "\nerror invalid CR encountered".
// Arguments are ignored. Exit status 0, or -1 when a file cannot be opened, read or written,
// or standard output cannot be written ("Error writing standard output." on standard error).
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/byte_stream.h"
#include "common/glyph_codec.h"
#include "common/glyph_format.h"
#include "common/program_run.h"

using namespace fontpack;

static ByteReader input;
static ByteWriter output;
static ByteWriter console(console_buffer_size);

// The line depends on the character alone; each is formatted once and then copied.
static void print_glyph_line(unsigned char character)
{
    static char lines[256][24];
    static std::size_t line_sizes[256];
    std::size_t& size = line_sizes[character];
    if (size == 0)
        size = static_cast<std::size_t>(std::snprintf(lines[character], sizeof lines[0],
                                                      "0x%x : %c : %d\n", character,
                                                      character, character - code_offset));
    console.write(lines[character], size);
}

static void convert_block(const unsigned char* block)
{
    unsigned char character = block[0];
    print_glyph_line(character);

    // The record is filled in place in the output's buffer, byte by byte.
    unsigned char* record = output.claim(sizeof(GlyphRecord));
    record[offsetof(GlyphRecord, code)] = code_from_character(character);
    unsigned char* rows = record + offsetof(GlyphRecord, rows);
    int line_feeds = 0;
    for (int row = 0; row < rows_per_glyph; ++row) {
        const unsigned char* marks = block + header_line_size + row * pixel_line_size;
        rows[row] = pack_row(marks);
        line_feeds += count_line_feeds(marks);
    }
    // No row prints anything else, so the warnings of a block may follow its line together.
    for (; line_feeds > 0; --line_feeds)
        console.write("\nerror invalid CR encountered");
}

static int finish(int status)
{
    return end_run(input, text_file_name, output, data_file_name, console, status);
}

static int fail(const char* action, const char* name)
{
    report_error(console, action, name);
    return finish(-1);
}

static int fail_to_open(const char* name)
{
    report_error(console, "opening", name);
    console.write("make sure it is present!");
    return finish(-1);
}

int main()
{
    if (!start_run(console))
        return -1;
    if (!input.open(text_file_name))
        return fail_to_open(text_file_name);
    // Measured before the output is opened, so that an input without a length leaves the
    // output as it was.
    std::int64_t length = 0;
    if (!input.measure_length(length))
        return fail("reading", text_file_name);
    if (same_file(text_file_name, data_file_name) || !output.open(data_file_name))
        return fail_to_open(data_file_name);

    for (std::int64_t consumed = 0; consumed < length - ignored_trailing_bytes;
         consumed += block_size) {
        const unsigned char* block = input.take(block_size);
        if (input.failed())
            return fail("reading", text_file_name);
        convert_block(block);
        if (output.failed())
            return fail("writing", data_file_name);
    }
    return finish(0);
}
