// Checks gagwit-import's reading of any text: the collection it makes is the same however the
// text is handed out, it is one that a run reads as the jokes written (a *** line first and after
// each joke, CR LF line ends, no line of *** inside a joke, no control byte but tab and ESC, and
// the Ctrl-A, Ctrl-C and Ctrl-O of codes where codes are kept), and
// with codes broken none of the check's lists finds a code in it. The first input byte chooses the
// options and how many bytes each read hands out; the rest is the text.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "jokes/joke_import.h"
#include "testing/string_io.h"
#include "text/acting_codes.h"

namespace {

struct Quiet : gagwit::ImportListener {
  void leftOut(const gagwit::JokeEntry&, gagwit::LeftOut) override {}
};

std::string imported(const std::string& text, const gagwit::ImportOptions& options,
                     std::size_t chunk) {
  std::string out;
  gagwit::testing::StringSink sink(out);
  Quiet quiet;
  gagwit::JokeImport import(options, sink, quiet);
  gagwit::testing::StringSource source(text, chunk);
  gagwit::TextSummary summary;
  if (import.addText("fuzz", source, summary)) return "<refused>";
  import.finish();
  return out;
}

// Whether `collection` is as the import promises.
bool wellMade(std::string_view collection, bool codesBroken) {
  if (collection.empty()) return true;
  if (!collection.starts_with("***\r\n") || !collection.ends_with("***\r\n")) return false;
  std::size_t jokes = 0;
  std::size_t lines = 0;
  for (std::size_t start = 0; start < collection.size();) {
    std::size_t end = collection.find("\r\n", start);
    if (end == std::string_view::npos) return false;
    std::string_view line = collection.substr(start, end - start);
    for (char c : line) {
      auto byte = static_cast<unsigned char>(c);
      bool code = c == '\x01' || c == '\x03' || c == '\x0f';
      bool kept = c == '\t' || c == '\x1b' || (code && !codesBroken);
      if ((byte < 0x20 && !kept) || byte == 0x7f) return false;
    }
    if (line == "***") {
      if (start > 0 && lines == 0) return false;  // an empty joke
      ++jokes;
      lines = 0;
    } else {
      ++lines;
      if (codesBroken && !gagwit::actingCodesIn(line, gagwit::kEveryFamily).empty()) return false;
    }
    start = end + 2;
  }
  return jokes >= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t choice = data[0];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  gagwit::ImportOptions options;
  static const std::optional<gagwit::CharacterSet> kSets[] = {
      std::nullopt, gagwit::CharacterSet::kUtf8, gagwit::CharacterSet::kWindows1252,
      gagwit::CharacterSet::kCp437};
  options.from = kSets[choice % 4];
  if (choice & 4) options.split = gagwit::EntryKind::kBlank;
  options.unique = (choice & 8) != 0;
  options.maxLines = (choice & 16) != 0 ? 3 : 0;
  options.rot13 = (choice & 32) != 0;
  if (choice & 64) {
    options.defuseCodes = 0;
    options.keepControlCodes = true;
  }
  std::string whole = imported(text, options, 1 << 16);
  std::size_t chunk = 1 + choice % 7;
  if (imported(text, options, chunk) != whole) std::abort();
  if (!wellMade(whole, options.defuseCodes != 0)) std::abort();
  return 0;
}
