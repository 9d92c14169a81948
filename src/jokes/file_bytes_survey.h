#ifndef GAGWIT_JOKES_FILE_BYTES_SURVEY_H_
#define GAGWIT_JOKES_FILE_BYTES_SURVEY_H_

// What the bytes of a joke data file show that its lines, as a run reads them, hide: lines that
// end in LF only, as an editor of another system saves them, and text after a Ctrl-Z, as two
// files joined with an old copy command hold it. Lines are numbered as an editor numbers them,
// one to each LF.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/byte_io.h"
#include "jokes/byte_tally.h"
#include "jokes/collection_survey.h"

namespace gagwit {

class FileBytesSurvey {
 public:
  // Takes the next bytes of the file.
  void add(std::string_view bytes);
  // Ends the file.
  void finish();
  // Takes what `part`, a survey of the bytes right after those this one has taken, found, as if
  // this survey had taken them.
  // REQUIRES: the bytes this survey took end with an LF and hold no Ctrl-Z; neither finished.
  void append(const FileBytesSurvey& part);
  // Whether the bytes taken so far hold a Ctrl-Z.
  bool metCtrlZ() const { return afterCtrlZ_; }

  // Lines "***" that end in an LF with no CR before it, by line number: a run counts none.
  const Sample& lfSeparators() const { return lfSeparators_; }
  // Lines "%", the separators of another program's collections, by line number.
  const Sample& percentLines() const { return percentLines_; }
  // Whether text (not blank) follows the first Ctrl-Z, where a run stops reading.
  bool textAfterCtrlZ() const { return textAfterCtrlZ_; }
  // The separator lines after the first Ctrl-Z.
  std::uint64_t separatorsAfterCtrlZ() const { return separatorsAfterCtrlZ_; }

 private:
  void addBeforeCtrlZ(std::string_view bytes);
  // Takes `bytes`, which hold neither NUL nor Ctrl-Z and tally to `tally`.
  void addPlain(std::string_view bytes, const ByteTally& tally);
  void lookAtShortLines(std::string_view bytes, char firstByte, std::uint64_t linesBefore);
  // Takes `bytes` up to and with the next LF into the line being read and ends it there, leaving
  // what follows in `bytes`; false, having taken them all, when the bytes end first.
  bool takeLine(std::string_view& bytes);
  void addAfterCtrlZ(std::string_view bytes);
  void takeByte(char byte);
  void endLine(bool byLf);
  // Whether `line`, ended by an LF or not, is one the survey notes; note notes it as line
  // `number`.
  bool notable(std::string_view line, bool byLf) const;
  void note(std::string_view line, std::uint64_t number);

  static constexpr std::size_t kKept = 5;  // enough of a line to tell "***\r" and "%\r"

  bool afterCtrlZ_ = false;
  std::uint64_t lines_ = 0;  // the lines ended so far
  std::string start_;        // the first bytes of the current line, NUL bytes left out
  bool longer_ = false;      // whether the current line holds more than those
  Sample lfSeparators_;
  Sample percentLines_;
  bool textAfterCtrlZ_ = false;
  std::uint64_t separatorsAfterCtrlZ_ = 0;
};

// A source that hands every byte it reads to a survey as well, and reads on to the end of the file
// for the survey alone once its reader stopped at a Ctrl-Z.
class SurveyedSource : public ByteSource {
 public:
  SurveyedSource(std::unique_ptr<ByteSource> source, FileBytesSurvey& survey)
      : source_(std::move(source)), survey_(survey) {}

  std::size_t read(char* buffer, std::size_t size) override;
  std::size_t sizeHint() const override { return source_->sizeHint(); }
  std::optional<std::size_t> view(const char*& bytes) override;
  void finish() override { source_->finish(); }
  std::optional<std::string_view> viewWhole() override { return source_->viewWhole(); }
  void giveBack(std::size_t from, std::size_t size) override { source_->giveBack(from, size); }

  // Reads the rest of the source, for the survey only, and ends the survey.
  void readToEnd();

 private:
  std::unique_ptr<ByteSource> source_;
  FileBytesSurvey& survey_;
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_FILE_BYTES_SURVEY_H_
