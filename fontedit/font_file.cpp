/*
 * Converts a font between the bytes of its file and glyph records, and moves those bytes to and
 * from disk. inspect_font runs the text or the data checker over the bytes, and a listener of the
 * matching kind fills one FontContent with records, warnings and diagnostics; its error count
 * tells whether the font was accepted. font_bytes goes the other way. For a data file that ends in
 * part of a record, cut_record has to be taken from the loaded bytes and handed to the
 * three-argument font_bytes, or a save lengthens the file.
 */
#include "font_file.h"

#include <cstdio>
#include <cstring>

#include "common/data_check.h"
#include "common/file_kind.h"
#include "common/glyph_codec.h"
#include "common/named_file.h"
#include "common/replace_file.h"
#include "common/text_check/text_check.h"
#include "common/whole_file.h"

namespace fontpack {

namespace {

std::string without_line_feed(std::string line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// Holds references to the content and the name, so both must outlive it.
class Collector : public TextCheckListener {
public:
    Collector(FontContent& content, const std::string& name) : content_(content), name_(name) {}

    void diagnostic(const Diagnostic& d) override
    {
        content_.diagnostics.push_back(without_line_feed(diagnostic_line(d, name_)));
        if (d.severity == Severity::error)
            ++content_.errors;
        // The checker's own count of the glyph, which a line would miss after a header whose
        // character is an LF (two lines to an editor).
        std::optional<std::size_t> record;
        // Glyphs count from 1 here and records from 0, so glyph 1 becomes record 0; a glyph of 0
        // leaves record empty, which stands for the whole file.
        if (d.glyph > 0)
            record = static_cast<std::size_t>(d.glyph - 1);
        // Errors are listed here beside the warnings, so errors, not the length of this list,
        // tells whether the text was accepted.
        content_.warnings.push_back({record, d.row, without_line_feed(diagnostic_line(d))});
    }

    void glyph(const GlyphRecord& record) override { content_.records.push_back(record); }

private:
    FontContent& content_;
    const std::string& name_;
};

void inspect_text(const std::string& bytes, const std::string& name, FontContent& content)
{
    // A file that plainly is something else gets the one line that fontcheck gives it, not
    // the checker's errors for nearly every line.
    const std::string other =
        not_a_font_text(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name);
    if (!other.empty()) {
        content.not_font_text = true;
        content.errors = 1;
        content.diagnostics.push_back(without_line_feed(
            diagnostic_line(whole_file_diagnostic(other, Fault::not_font_text), name)));
        return;
    }
    Collector collector(content, name);
    TextChecker checker(collector);
    checker.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    checker.finish();
    if (content.errors > 0)
        return;
    // A warning can name a glyph that yielded no record: with 3 records, glyph 4 gives index 3,
    // which is past the end, so it is turned into a warning of the whole file. After an error this
    // step is skipped and such an index may remain.
    for (FontWarning& warning : content.warnings)
        if (warning.record && *warning.record >= content.records.size())
            warning.record.reset();
}

class DataCollector : public DataCheckListener {
public:
    DataCollector(FontContent& content, const std::string& name) : content_(content), name_(name)
    {
    }

    void warning(const DataWarning& w) override
    {
        // Relies on w.record counting from 1; a 0 would wrap to a huge index.
        const std::size_t record = static_cast<std::size_t>(w.record - 1);
        content_.warnings.push_back({record, 0, "warning: " + w.message});
        content_.diagnostics.push_back(name_ + ": warning: " + w.message);
    }

private:
    FontContent& content_;
    const std::string& name_;
};

void inspect_data(const std::string& bytes, const std::string& name, FontContent& content)
{
    // Rounds up, so that a cut last record is kept: 30 bytes make (30 + 12) / 13 = 3 records, the
    // last with 4 bytes from the file and 9 zeros. The copy below relies on a GlyphRecord being
    // exactly record_size bytes.
    const std::size_t records = (bytes.size() + record_size - 1) / record_size;
    content.records.resize(records, GlyphRecord{});
    if (!bytes.empty())
        std::memcpy(content.records.data(), bytes.data(), bytes.size());
    DataCollector collector(content, name);
    DataChecker checker(collector);
    // The checker gets the file's own bytes, not the zero-padded records, so the true length
    // reaches it.
    checker.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    checker.finish();
}

} // namespace

FontForm form_of_name(const std::string& name)
{
    return names_data(name) ? FontForm::data : FontForm::text;
}

FontContent inspect_font(const std::string& bytes, FontForm form, const std::string& name)
{
    FontContent content;
    if (form == FontForm::text)
        inspect_text(bytes, name, content);
    else
        inspect_data(bytes, name, content);
    // Exactly max_records glyphs still pass. The records stay in content, so a caller must look at
    // errors before using them.
    if (content.errors == 0 && content.records.size() > max_records) {
        // The rest would be a warning for nearly every glyph, of codes repeated past 256.
        content.warnings.clear();
        content.diagnostics.clear();
        content.too_many_glyphs = true;
        content.diagnostics.push_back(name + ": error: " +
                                      std::to_string(content.records.size()) +
                                      " glyphs, more than the " + std::to_string(max_records) +
                                      " that fontedit edits");
        ++content.errors;
    }
    return content;
}

std::string font_bytes(const std::vector<GlyphRecord>& records, FontForm form)
{
    if (form == FontForm::data)
        return std::string(reinterpret_cast<const char*>(records.data()),
                           records.size() * record_size);
    // Sized in full beforehand, so each block is drawn in place at i * block_size.
    std::string text(records.size() * block_size, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        draw_block(records[i], reinterpret_cast<unsigned char*>(&text[i * block_size]));
    return text;
}

std::string cut_record(const std::string& bytes, FontForm form)
{
    if (form != FontForm::data)
        return "";
    // 30 bytes leave 30 % 13 = 4, so the last 4 are returned; whole records leave 0 and give an
    // empty string.
    return bytes.substr(bytes.size() - bytes.size() % record_size);
}

std::string font_bytes(const std::vector<GlyphRecord>& records, FontForm form,
                       const std::string& cut)
{
    std::string bytes = font_bytes(records, form);
    if (cut.empty() || bytes.size() < record_size)
        return bytes;
    // Pads the cut piece with zeros just as inspect_data does, to recognise a last record that was
    // not edited. If it matches, the short piece goes back and 39 bytes become the original 30; if
    // it differs, the whole record is written.
    std::string loaded = cut;
    loaded.resize(record_size, '\0');
    if (bytes.compare(bytes.size() - record_size, record_size, loaded) == 0)
        bytes.replace(bytes.size() - record_size, record_size, cut);
    return bytes;
}

bool read_file(const std::string& name, std::string& bytes, std::string& reason)
{
    std::FILE* file = open_named(name, "rb", reason);
    if (file == nullptr)
        return false;
    bytes.clear();
    // The stream is closed before the result is looked at, so no outcome leaves it open.
    const WholeRead read = read_whole_stream(file, max_file_size, bytes, reason);
    std::fclose(file);
    if (read == WholeRead::too_long)
        reason = "larger than the " + std::to_string(max_file_size) + " bytes that fontedit edits";
    return read == WholeRead::done;
}

// The stream belongs to the FileReplacement, which is why it is not closed here; commit decides
// the outcome. A caller must keep cut_short apart from not_written, since the file on disk may
// then have lost its end.
WriteOutcome write_file(const std::string& name, const std::string& bytes,
                        bool overwrite_protected, std::string& reason)
{
    FileReplacement replacement;
    std::FILE* file = replacement.open(name, overwrite_protected
                                                 ? FileReplacement::Protection::overridden
                                                 : FileReplacement::Protection::respected);
    reason = replacement.reason();
    if (file == nullptr)
        return replacement.write_protected() ? WriteOutcome::write_protected
                                             : WriteOutcome::not_written;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    switch (replacement.commit()) {
    case FileReplacement::Outcome::written: return WriteOutcome::written;
    case FileReplacement::Outcome::not_written:
        reason = replacement.reason();
        // Made read-only while it was being written: asked about as if it had been already.
        if (replacement.write_protected())
            return WriteOutcome::write_protected;
        break;
    case FileReplacement::Outcome::cut_short:
        reason = "it was being written in place and may be cut short: " + replacement.reason();
        return WriteOutcome::cut_short;
    }
    return WriteOutcome::not_written;
}

} // namespace fontpack
