// The two programs that rewrite a font.txt in place, fontcheck --fix and fontconv, for the
// suites that run every write through both: their names in test names and the words that make
// a file the sample font.
#ifndef TESTS_SUPPORT_WRITERS_H
#define TESTS_SUPPORT_WRITERS_H

#include <ostream>
#include <string>
#include <vector>

enum class Writer { fontcheck, fontconv };

inline std::ostream& operator<<(std::ostream& os, Writer writer)
{
    return os << (writer == Writer::fontcheck ? "fontcheck" : "fontconv");
}

// The writer as a part of a test's name.
inline std::string writer_name(Writer writer)
{
    return writer == Writer::fontcheck ? "Fontcheck" : "Fontconv";
}

// The words that make target the sample font: fontcheck repairs the target itself, fontconv
// converts source, which holds the sample font, over it. Empty where fontconv is not built.
inline std::vector<std::string> sample_writing_words(Writer writer, const std::string& target,
                                                     const std::string& source)
{
    if (writer == Writer::fontcheck)
        return {FONTCHECK, "--fix", target};
#ifdef FONTCONV
    return {FONTCONV, "--to=txt", source, target};
#else
    (void)source;
    return {};
#endif
}

#endif
