// What fontconv and fontedit say of an input and of the options that its reader takes, before
// the reader reads it: the same words in both programs, which add their own name and the
// file's.
#ifndef FONT_FORMATS_INPUT_WORDS_H
#define FONT_FORMATS_INPUT_WORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "font.h"
#include "formats.h"

namespace fontpack {

// "a PSF font", "a TrueType font or an OpenType bitmap font".
std::string seen_words(const std::vector<const Format*>& seen);
// "--from=psf", "--from=bdf.gz, --from=pcf.gz or --from=psf.gz".
std::string from_words(const std::vector<const Format*>& seen);

// An input past the format's largest input: "it is 70000000 bytes long, and fontconv reads
// ..."; a length of 0 for one that could not be measured before (a pipe): "more than 64 MiB".
std::string too_long_words(const Format& format, std::uint64_t length);

// An input whose ending names `format` and whose first n bytes show another: the words of the
// refusal, or of a note where the format takes any bytes (refused false); empty where the
// reader of its ending reads what the bytes show too, or they show no form.
std::string signature_words(const unsigned char* start, std::size_t n, const Format& format,
                            bool& refused);

// What --charset=list prints: a name a line, those this system can convert.
std::string charset_list();

// "unknown charset 'x'; fontconv --charset=list names the charsets".
std::string unknown_charset_words(const std::string& name);

// An option that neither the input's reader nor the output's writer takes, named without its
// dashes: "--scale applies to .png, not .dat". Empty where one of them takes it.
std::string option_not_taken_words(const char* option, OptionSet applies, const Format& input,
                                   const Format& output);

// Options given together that exclude each other, named with their dashes: "--fit, --clip and
// --skip exclude each other".
std::string exclusive_words(const std::vector<std::string>& options);

// The fitting options' refusal when two are given: exclusive_words of fitting_options.
std::string fitting_exclusive_words();

// "--size wants a whole number from 1 to 96, not 'x'".
std::string whole_number_words(const std::string& option, const std::string& text,
                               int largest);

} // namespace fontpack

#endif
