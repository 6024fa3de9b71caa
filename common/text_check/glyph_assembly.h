// The glyph that the checker is reading, put together a row at a time: the record that the
// listener gets, which is what fontpack writes, and with the repair on its block in the
// writers' form, with every mark kept and the rows it lacks drawn clear. Inline, since every
// row of a clean file passes through add_row().
#ifndef TEXT_CHECK_GLYPH_ASSEMBLY_H
#define TEXT_CHECK_GLYPH_ASSEMBLY_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/glyph_codec.h"
#include "common/glyph_format.h"
#include "text_check.h"

namespace fontpack {

class GlyphAssembly {
public:
    GlyphAssembly(TextCheckListener& listener, bool repairing)
        : listener_(listener), repairing_(repairing) {}

    // How many glyphs were begun: the number of the one being read, if any.
    std::uint64_t count() const { return count_; }
    bool open() const { return open_; }
    int rows() const { return rows_; }
    unsigned char character() const { return character_; }

    void begin(unsigned char character)
    {
        ++count_;
        open_ = true;
        rows_ = 0;
        character_ = character;
        record_ = GlyphRecord{};
        record_.code = code_from_character(character);
        if (repairing_) {
            block_[0] = character;
            std::memcpy(block_ + 1, line_end, line_end_size);
        }
    }

    // The character of a glyph begun, taken back: the header it was read from was not one.
    void set_character(unsigned char character)
    {
        character_ = character;
        record_.code = code_from_character(character);
        block_[0] = character;
    }

    // The next row: marks holds 8 bytes, of which the first n are kept. The 12th ends the
    // glyph.
    void add_row(const unsigned char* marks, std::size_t n)
    {
        record_.rows[rows_] = pack_row(marks);
        if (repairing_)
            put_row(rows_, marks, n);
        if (++rows_ == rows_per_glyph)
            end();
    }

    void end()
    {
        open_ = false;
        listener_.glyph(record_);
        if (repairing_) {
            for (int row = rows_; row < rows_per_glyph; ++row)
                put_row(row, nullptr, 0);
            listener_.repaired(block_, block_size);
        }
    }

private:
    void put_row(int row, const unsigned char* marks, std::size_t n)
    {
        unsigned char* out = block_ + header_line_size + row * pixel_line_size;
        std::memset(out, clear_mark, marks_per_row);
        if (n > 0)
            std::memcpy(out, marks, n);
        std::memcpy(out + marks_per_row, line_end, line_end_size);
    }

    TextCheckListener& listener_;
    const bool repairing_;
    std::uint64_t count_ = 0;
    bool open_ = false;
    int rows_ = 0;
    unsigned char character_ = 0;
    GlyphRecord record_{};
    unsigned char block_[block_size];
};

} // namespace fontpack

#endif
