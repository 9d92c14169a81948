#ifndef GAGWIT_IMPORT_IMPORT_REPORT_H_
#define GAGWIT_IMPORT_IMPORT_REPORT_H_

// What gagwit-import tells the sysop, once the collection is made: what it made first, then the
// texts read, the entries left out by reason, and what it changed; every text and every entry
// left out with --verbose.

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "jokes/joke_import.h"

namespace gagwit {

class ImportReport : public ImportListener {
 public:
  // A report to `out`, or none where it is null, of an import with `options`; `verbose`, of
  // every text and every entry left out.
  ImportReport(std::ostream* out, const ImportOptions& options, bool verbose = false)
      : out_(out), options_(options), verbose_(verbose) {}

  // The text `name` is read from now on.
  void startText(const std::string& name) { text_ = name; }
  void leftOut(const JokeEntry& entry, LeftOut reason) override;
  // The text started last was read whole, as `summary` says.
  void textRead(const TextSummary& summary);
  // The collection `name` that the jokes are added to was read, as `import` took it.
  void collectionRead(const std::string& name, const JokeImport& import);
  // The import ended, writing its jokes to `output` (as shown): the report is written.
  void finished(const JokeImport& import, const std::string& output);
  // The import ended with nothing to write: the report tells of the texts read, which say why.
  void foundNothing();

 private:
  static constexpr std::size_t kExamples = 3;

  void reportTexts();
  void reportLeftOut(const JokeImport& import);

  std::ostream* out_;
  ImportOptions options_;
  bool verbose_;
  std::string text_;
  std::string collection_;    // the collection added to, as the report tells of it
  std::string texts_;         // every text, as the report tells of it
  std::string notableTexts_;  // the first texts worth a look
  std::uint64_t textCount_ = 0;
  std::uint64_t notable_ = 0;
  std::uint64_t entries_ = 0;
  std::map<std::string, std::uint64_t> kinds_;  // the texts by kind ("between lines of %")
  std::map<std::string, std::uint64_t> sets_;   // and by character set
  std::string leftOutLines_;                    // every entry left out
  std::array<std::vector<std::string>, kLeftOutReasons> leftOutExamples_;
};

// The way the report names a character: "U+201C".
std::string characterName(char32_t character);

}  // namespace gagwit

#endif  // GAGWIT_IMPORT_IMPORT_REPORT_H_
