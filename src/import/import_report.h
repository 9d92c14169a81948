#ifndef GAGWIT_IMPORT_IMPORT_REPORT_H_
#define GAGWIT_IMPORT_IMPORT_REPORT_H_

// What gagwit-import tells the sysop: each entry it leaves out, as it leaves it out; each text,
// once read; and what the collection became.

#include <cstdint>
#include <ostream>
#include <string>

#include "jokes/joke_import.h"

namespace gagwit {

class ImportReport : public ImportListener {
 public:
  // A report to `out`, or none where it is null, of an import with `options`.
  ImportReport(std::ostream* out, const ImportOptions& options) : out_(out), options_(options) {}

  // The text `name` is read from now on.
  void startText(const std::string& name) { text_ = name; }
  void leftOut(const JokeEntry& entry, LeftOut reason) override;
  // The text started last was read whole, as `summary` says.
  void textRead(const TextSummary& summary);
  // The collection `name` that the jokes are added to was read, as `import` took it.
  void collectionRead(const std::string& name, const JokeImport& import);
  // The import ended, writing its jokes to `output` (as shown).
  void finished(const JokeImport& import, const std::string& output);

 private:
  std::ostream* out_;
  ImportOptions options_;
  std::string text_;
};

// The way the report names a character: "U+201C".
std::string characterName(char32_t character);

}  // namespace gagwit

#endif  // GAGWIT_IMPORT_IMPORT_REPORT_H_
