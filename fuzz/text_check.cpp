// libFuzzer target for the text checker: any bytes, fed in chunks whose sizes come from the
// input's first byte, with the repair on. Besides not crashing, it holds the checker to its
// promises: the same messages and repair whatever the chunks, fontpack's records whenever
// there is no error, and, whenever every error can be repaired, a repaired text that packs
// to those same glyphs: a repair changes no glyph's code or pixels, and adds or takes none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/glyph_format.h"
#include "tests/support/in_process.h"
#include "common/text_check/text_check.h"

using namespace fontpack;

namespace {

struct Collect : TextCheckListener {
    std::string messages;
    std::string records;
    std::string repair;
    void diagnostic(const Diagnostic& d) override
    {
        messages += diagnostic_line(d);
    }
    void glyph(const GlyphRecord& r) override
    {
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    void repaired(const unsigned char* bytes, std::size_t n) override
    {
        repair.append(reinterpret_cast<const char*>(bytes), n);
    }
    void changed(const Change& c) override
    {
        messages += change_line(c);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Collect whole;
    TextChecker at_once(whole, Repair::on);
    at_once.feed(data, size);
    at_once.finish();

    const std::size_t step = size == 0 ? 1 : data[0] % 17 + 1;
    Collect pieces;
    TextChecker in_chunks(pieces, Repair::on);
    for (std::size_t at = 0; at < size; at += step)
        in_chunks.feed(data + at, size - at < step ? size - at : step);
    in_chunks.finish();

    if (pieces.messages != whole.messages || pieces.records != whole.records ||
        pieces.repair != whole.repair)
        std::abort();
    if (at_once.errors() == 0 && whole.records != fontpack_in_process(data, size))
        std::abort();
    if (at_once.unfixable_errors() == 0 && at_once.fixable() > 0 &&
        fontpack_in_process(whole.repair) != whole.records)
        std::abort();
    return 0;
}
