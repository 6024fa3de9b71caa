// make_font: writes a random font of N glyphs for the benchmark, either as font.txt text or
// as font.dat data.
//
//     make_font text N OUT [SEED]
//     make_font data N OUT [SEED]
//     make_font text-in-order N OUT [SEED]
//     make_font data-in-order N OUT [SEED]
//
// Every glyph is 13 random bytes from a splitmix64 stream: the code, then the 12 rows. The
// data form writes them as they are. The text form writes the same glyph as a block in the
// writers' form: the code's character (so every byte value, NUL, CR and LF included, shows
// up as a header), CR LF, then 12 lines of 8 marks, 'X' for a set bit and a space for a clear
// one, each pixel set with probability 1/2. So for the same N and SEED, fontpack turns the
// text into exactly the data and fontunpack turns the data into exactly the text.
// In order, glyph i takes the code i mod 256 instead of a random one, so that 256 glyphs hold
// every code once, as the forms that refuse a code held twice (TrueType, OpenType) need.
// SEED defaults to a fixed value; it may be decimal or 0x hexadecimal.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint64_t default_seed = 0x666f6e7470616b31;
constexpr std::size_t record_size = 13;
constexpr std::size_t block_size = 123;
constexpr std::size_t glyphs_per_chunk = 8192;

struct SplitMix64
{
    std::uint64_t state;

    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
};

// The glyph's 13 bytes, from two draws, low byte first, the same on every platform.
void draw_glyph(SplitMix64& rng, unsigned char* glyph)
{
    const std::uint64_t a = rng.next();
    const std::uint64_t b = rng.next();
    for (int i = 0; i < 8; ++i)
        glyph[i] = static_cast<unsigned char>(a >> (8 * i));
    for (int i = 0; i < 5; ++i)
        glyph[8 + i] = static_cast<unsigned char>(b >> (8 * i));
}

// For every row value its line: 8 marks, bit 7 leftmost, then CR LF.
struct LineTable
{
    unsigned char line[256][10];

    LineTable()
    {
        for (int value = 0; value < 256; ++value) {
            for (int pixel = 0; pixel < 8; ++pixel)
                line[value][pixel] = (value >> (7 - pixel)) & 1 ? 'X' : ' ';
            line[value][8] = '\r';
            line[value][9] = '\n';
        }
    }
};

unsigned char* put_block(const LineTable& table, const unsigned char* glyph, unsigned char* out)
{
    *out++ = static_cast<unsigned char>(glyph[0] + 48);
    *out++ = '\r';
    *out++ = '\n';
    for (std::size_t row = 1; row < record_size; ++row) {
        std::memcpy(out, table.line[glyph[row]], 10);
        out += 10;
    }
    return out;
}

bool parse_number(const char* text, int base, std::uint64_t& value)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, base);
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

struct Mode {
    const char* name;
    bool text;
    bool in_order;
};

constexpr Mode modes[] = {{"text", true, false}, {"data", false, false},
                          {"text-in-order", true, true}, {"data-in-order", false, true}};

int usage()
{
    std::fputs("usage: make_font text|data|text-in-order|data-in-order N OUT [SEED]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return usage();
    const Mode* mode = nullptr;
    for (const Mode& m : modes)
        if (std::strcmp(argv[1], m.name) == 0)
            mode = &m;
    if (mode == nullptr)
        return usage();
    const bool text = mode->text;
    std::uint64_t glyphs = 0;
    std::uint64_t seed = default_seed;
    if (!parse_number(argv[2], 10, glyphs) || (argc == 5 && !parse_number(argv[4], 0, seed)))
        return usage();

    std::FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_font: cannot create %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }

    SplitMix64 rng{seed};
    const LineTable table;
    std::vector<unsigned char> chunk(glyphs_per_chunk * (text ? block_size : record_size));
    unsigned char glyph[record_size];
    bool ok = true;
    for (std::uint64_t done = 0; ok && done < glyphs;) {
        const std::uint64_t left = glyphs - done;
        const std::size_t count =
            left < glyphs_per_chunk ? static_cast<std::size_t>(left) : glyphs_per_chunk;
        unsigned char* out = chunk.data();
        for (std::size_t i = 0; i < count; ++i) {
            draw_glyph(rng, glyph);
            if (mode->in_order)
                glyph[0] = static_cast<unsigned char>(done + i);
            if (text) {
                out = put_block(table, glyph, out);
            } else {
                std::memcpy(out, glyph, record_size);
                out += record_size;
            }
        }
        const std::size_t size = static_cast<std::size_t>(out - chunk.data());
        ok = std::fwrite(chunk.data(), 1, size, file) == size;
        done += count;
    }
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        std::fprintf(stderr, "make_font: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
