// fontunpack: turns the font data file "font.dat" in the current folder back into the font
// text file "font.txt": each 13-byte record becomes a 123-byte glyph block, the code's
// character on the header line, then 12 lines of 8 marks ('X' set, space clear), every line
// ended by CR LF. Rows that a short last record lacks are drawn clear. It prints nothing when
// it succeeds. Arguments are ignored. Exit status 0, or -1 when a file cannot be opened,
// read or written, or a message cannot be written to standard output.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bit_pattern.h"
#include "common/byte_stream.h"
#include "common/glyph_codec.h"
#include "common/glyph_format.h"
#include "common/program_run.h"

using namespace fontpack;

static ByteReader input;
static ByteWriter output;
static ByteWriter console(console_buffer_size);

// A block is drawn in place in the output's buffer, which has room for exactly one block,
// each row by the bit pattern writer.
static void write_block(const GlyphRecord& record)
{
    draw_block(record, output.claim(block_size), [](std::uint8_t row, BlockDrawing& block) {
        write_bit_pattern(marks_per_row, row, block);
    });
}

static int finish(int status)
{
    return end_run(input, data_file_name, output, text_file_name, console, status);
}

static int fail(const char* action, const char* name)
{
    report_error(console, action, name);
    return finish(-1);
}

int main()
{
    if (!start_run(console))
        return -1;
    if (!input.open(data_file_name))
        return fail("opening", data_file_name);
    // Measured before the output is opened, so that an input without a length leaves the
    // output as it was.
    std::int64_t length = 0;
    if (!input.measure_length(length))
        return fail("reading", data_file_name);
    if (same_file(data_file_name, text_file_name) || !output.open(text_file_name))
        return fail("opening", text_file_name);

    GlyphRecord record;
    for (std::int64_t consumed = 0; consumed < length; consumed += record_size) {
        // A short last record reads as zero rows past the end of the file.
        std::memcpy(&record, input.take(sizeof record), sizeof record);
        if (input.failed())
            return fail("reading", data_file_name);
        write_block(record);
        if (output.failed())
            return fail("writing", text_file_name);
    }
    return finish(0);
}
