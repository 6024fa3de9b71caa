// The checker of the text form, shared by fontcheck and fontconv. It reads font.txt by its
// lines, so that after a broken line it finds its footing at the next one, and reports every
// fault with its line and column (both from 1, in bytes). Fed in chunks of any size, it keeps
// a fixed amount of state whatever the file's length. While a file has no error, the glyphs
// it passes on are exactly the records that fontpack writes from it.
#ifndef TEXT_CHECK_H
#define TEXT_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "glyph_format.h"

enum class Severity { warning, error };

struct Diagnostic {
    Severity severity;
    std::uint64_t line;
    std::uint64_t column;
    // Plain words, without the file name or the severity: fontcheck and fontconv add those.
    std::string message;
    // Whether fontcheck --fix can repair it without guessing.
    bool fixable;
};

class TextCheckListener {
public:
    virtual ~TextCheckListener() = default;
    virtual void diagnostic(const Diagnostic& diagnostic) = 0;
    // Every record that fontpack would write, in the file's order.
    virtual void glyph(const GlyphRecord&) {}
};

class TextChecker {
public:
    explicit TextChecker(TextCheckListener& listener);
    void feed(const unsigned char* bytes, std::size_t n);
    // After the last byte: reports what only the end of the file shows.
    void finish();
    std::uint64_t errors() const;
    std::uint64_t warnings() const;
};

#endif
