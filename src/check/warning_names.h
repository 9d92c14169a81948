#ifndef GAGWIT_CHECK_WARNING_NAMES_H_
#define GAGWIT_CHECK_WARNING_NAMES_H_

// What each warning of gagwit-check is of: a short stable name, shown at the end of its line as
// compilers show theirs ("[repeated-joke]"), which --ignore takes, and what it means.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gagwit {

enum class WarningKind {
  kByteOrderMark,
  kLfLineEnd,
  kLfSeparator,
  kUtf8,
  kWindowsQuotes,
  kWideTitle,
  kColourName,
  kSpacesInName,
  kSwappedFiles,
  kDescriptorName,
  kCtrlZ,
  kTextAfterJokes,
  kSeparatorLookalike,
  kPercentSeparator,
  kLongLine,
  kControlBytes,
  kEscapeCodes,
  kRepeatedJoke,
  kTallJoke,
  kWideJoke,
  kActingCode,
  kRunInProgress,
  kHardLinks,
  kLeftoverFiles,
  kMixedPair,
  kRotationDamaged,
};

struct WarningName {
  WarningKind kind;
  std::string_view name;
  std::string_view meaning;  // for gagwit-check(1) and --help
};

// Every kind of warning, in the order of the manual.
std::span<const WarningName> warningNames();

// The name of `kind`: "repeated-joke".
std::string_view warningName(WarningKind kind);

// The kind that `name` names, exactly; none where it names none.
std::optional<WarningKind> warningNamed(std::string_view name);

// One warning: its kind and its text, which says what is wrong and how to mend it.
struct Warning {
  WarningKind kind;
  std::string text;
};

}  // namespace gagwit

#endif  // GAGWIT_CHECK_WARNING_NAMES_H_
