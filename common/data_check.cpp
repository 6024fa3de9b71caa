/*
 * Finds a cut last record and repeated codes in a stream of 13-byte records without storing the
 * records. feed tallies each record's code byte, and finish turns the tallies into warnings for
 * the listener. Nothing resets the length or the counts, so a checker serves one input.
 */
#include "data_check.h"

#include "glyph_format.h"
#include "common/text_check/text_check.h"

namespace fontpack {

void DataChecker::feed(const unsigned char* bytes, std::size_t n)
{
    const std::size_t into_record = static_cast<std::size_t>(length_ % record_size);
    // Where the next record starts in this chunk. After 20 bytes, 7 of a record are in, so at is
    // 6, and byte 26 starts record 3. A shorter chunk skips the loop and only adds to length_.
    std::size_t at = into_record == 0 ? 0 : record_size - into_record;
    for (; at < n; at += record_size) {
        const unsigned char code = bytes[at];
        const std::uint64_t record = (length_ + at) / record_size + 1;
        if (++count_[code] == 1)
            first_record_[code] = record;
        else if (count_[code] == 2)
            second_record_[code] = record;
    }
    length_ += n;
}

void DataChecker::finish()
{
    // With 30 bytes, 4 are left after two whole records, so record 3 is cut. Its code was still
    // counted, so it can also appear in a warning below.
    const std::uint64_t partial = length_ % record_size;
    if (partial != 0) {
        const std::uint64_t record = length_ / record_size + 1;
        listener_.warning({record, "the length, " + std::to_string(length_) +
                                       " bytes, is not a multiple of " +
                                       std::to_string(record_size) + ": record " +
                                       std::to_string(record) + " has only " +
                                       std::to_string(partial) + " of its " +
                                       std::to_string(record_size) +
                                       " bytes; fontunpack will draw its missing rows clear"});
    }
    for (int code = 0; code < 256; ++code) {
        const std::uint64_t count = count_[code];
        if (count < 2)
            continue;
        // Records count from 1 and bytes from 0: record 3 is at byte 26.
        const std::uint64_t second = second_record_[code];
        std::string text = "record " + std::to_string(second) + " (byte " +
                           std::to_string((second - 1) * record_size) + ") has code " +
                           std::to_string(code) + ", the character " +
                           quoted_byte(character_from_code(code)) +
                           ", as record " + std::to_string(first_record_[code]) + " does";
        if (count > 2)
            text += " (" + std::to_string(count) + " records have it)";
        listener_.warning({second, text + "; fontunpack will draw the glyph " +
                                       (count == 2 ? std::string("twice")
                                                   : std::to_string(count) + " times")});
    }
}

} // namespace fontpack
