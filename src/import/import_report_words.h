#ifndef GAGWIT_IMPORT_IMPORT_REPORT_WORDS_H_
#define GAGWIT_IMPORT_IMPORT_REPORT_WORDS_H_

// The words of gagwit-import's report; only the report's sources include it.

#include <cstdint>
#include <string>
#include <vector>

#include "jokes/joke_import.h"

namespace gagwit {

// "a, b and c"
std::string listed(const std::vector<std::string>& items);
// "between lines of %"
std::string kindWords(EntryKind kind);
// "5 entries between lines of %"
std::string kindText(EntryKind kind, std::uint64_t entries);
// The character set a text was read in, and, where it was `found`, why: "UTF-8 (as found)",
// "read as Windows-1252: 5 curly quotes and dashes and no box drawing".
std::string setText(const TextSummary& summary, bool found);
// The set alone: "UTF-8", "ASCII".
std::string setName(const TextSummary& summary);
// "Changed 8 characters that CP437 lacks: 6 curly quotes (U+201C, ...) and ...", or nothing
// where none changed.
std::string changedCharacters(const ChangeTally& changes);
// The changes made to lines, each in words: "7 characters struck over with backspaces made one".
std::vector<std::string> changedLines(const JokeImport& import);

}  // namespace gagwit

#endif  // GAGWIT_IMPORT_IMPORT_REPORT_WORDS_H_
