#ifndef GAGWIT_TEXT_FOREIGN_LINES_H_
#define GAGWIT_TEXT_FOREIGN_LINES_H_

// Lines of text from anywhere: as Unix, Windows and the old Macintosh end them, with or without
// the byte-order mark and the Ctrl-Z that some editors add.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_io.h"

namespace gagwit {

// Reads lines that end at CR LF, at LF or at a CR alone, which are not part of them; the last
// line may end at the end of the text. A UTF-8 byte-order mark at the start is left out, and the
// text ends at its first Ctrl-Z, unless told that a Ctrl-Z ends nothing. A line holds at most
// kLongestForeignLine bytes: the rest of a longer one is dropped.
class ForeignLineReader {
 public:
  // Far more than any line that a run reads takes in any character set.
  static constexpr std::size_t kLongestForeignLine = 1 << 17;

  // Reads `source`, which must outlive the reader, from where it stands.
  explicit ForeignLineReader(ByteSource& source);

  // Sets `line` to the next line, valid until the next call; false at the end of the text.
  // Throws the source's RunFailure (kReadFailed).
  bool nextLine(std::string_view& line);
  // Whether a Ctrl-Z read from now on ends the text (as it ends a file of DOS, and a collection
  // of gagwit's), or is a control byte of its line (as in a fortune file, Unix text): the first,
  // unless told.
  void ctrlZEnds(bool ends) { ctrlZEnds_ = ends; }
  // Whether the line handed out last was longer than kLongestForeignLine.
  bool lineCut() const { return cut_; }
  // Whether the line handed out last may hold bytes of 0x80 or more, and control bytes (those
  // below 0x20 but tab and ESC, and DEL, and a Ctrl-Z that ends nothing); where it says no, the
  // line holds none.
  bool lineHasHighBytes() const { return high_; }
  bool lineHasControlBytes() const { return control_; }
  // Whether the line handed out last may hold a code of BBS software: it holds "@", "|" or "%",
  // or starts with "!" or "$".
  bool lineMayHoldCodes() const { return codes_; }
  // The number of the line handed out last, from 1.
  std::uint64_t lineNumber() const { return lineNumber_; }
  // Whether the text started with a byte-order mark.
  bool startedWithMark() const { return mark_; }
  // Once the end is reached: the line on which a Ctrl-Z ended the text before bytes that were
  // left unread, or 0 where no Ctrl-Z did.
  std::uint64_t ctrlZLine() const { return ctrlZLine_; }

 private:
  bool fill();
  void endAtCtrlZ(std::uint64_t line);
  void take(const char* bytes, std::size_t count);
  std::size_t findEnd();
  std::size_t findEndFrom(std::size_t at);

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::string line_;
  bool ended_ = false;
  bool cut_ = false;
  bool high_ = false;
  bool control_ = false;
  bool codes_ = false;
  bool mark_ = false;
  bool afterCr_ = false;  // the last line ended at a CR: an LF right after it is its end too
  bool ctrlZEnds_ = true;
  std::uint64_t lineNumber_ = 0;
  std::uint64_t ctrlZLine_ = 0;
};

}  // namespace gagwit

#endif  // GAGWIT_TEXT_FOREIGN_LINES_H_
