#include "text/acting_codes.h"

#include <algorithm>

#include "base/ascii.h"
#include "text/acting_codes_internal.h"

namespace gagwit {
namespace {

constexpr CodeFamilies kPcboardLine = familiesOf(CodeFamily::kPcboard);
constexpr CodeFamilies kMysticCodes = familiesOf(CodeFamily::kMystic);
constexpr CodeFamilies kRenegadeCodes = familiesOf(CodeFamily::kRenegade);
constexpr CodeFamilies kEnigmaCodes = familiesOf(CodeFamily::kNone);
constexpr CodeFamilies kWwivCodes = familiesOf(CodeFamily::kWwiv);

// An @ macro of the PCBoard family: its name, whole (ending in "@") or the beginning of one
// whose rest is a value (ending in ":" or "=", or "!").
struct Macro {
  std::string_view name;
  std::string_view board;
  std::string_view effect;
};

constexpr Macro kMacros[] = {
    {"HANGUP@", "PCBoard and Synchronet", "disconnects the caller"},
    {"LOGOFF@", "Synchronet", "logs the caller off"},
    {"DELAY:", "PCBoard", "holds the caller's screen"},
    {"WAIT:", "Synchronet", "holds the caller's screen"},
    {"POFF@", "PCBoard", "turns off the caller's pauses"},
    {"QOFF@", "PCBoard", "keeps the caller from stopping the display"},
    {"BEEP@", "PCBoard", "rings the caller's bell"},
    {"ENV=", "PCBoard", "shows the value of the board's environment variable"},
    {"EXEC:", "Synchronet", "runs that module"},
    {"EXEC_XTRN:", "Synchronet", "runs that external program"},
    {"MENU:", "Synchronet", "shows that menu"},
    {"TYPE:", "Synchronet", "shows that file to every caller"},
    {"INCLUDE:", "Synchronet", "shows that file to every caller"},
    {"BPS:", "Synchronet", "slows the display down"},
    {"SETSTR:", "Synchronet", "sets a string of the caller's session"},
    {"!", "Synchronet", "changes how the caller's terminal is driven"},
    {"CLS@", "PCBoard, Synchronet and Wildcat!", "clears the caller's screen"},
    {"MORE@", "PCBoard and Synchronet", "pauses for a key"},
    {"PAUSE@", "Synchronet and Wildcat!", "pauses for a key"},
    // The caller's own data.
    {"USER@", "PCBoard and Synchronet", "prints the caller's data"},
    {"FIRST@", "PCBoard and Synchronet", "prints the caller's data"},
    {"CITY@", "PCBoard and Synchronet", "prints the caller's data"},
    {"HOMEPHONE@", "PCBoard and Synchronet", "prints the caller's data"},
    {"DATAPHONE@", "PCBoard and Synchronet", "prints the caller's data"},
    {"ALIAS@", "Synchronet", "prints the caller's data"},
    {"NAME@", "Synchronet", "prints the caller's data"},
    {"LAST@", "Synchronet", "prints the caller's data"},
    {"REAL@", "Synchronet", "prints the caller's data"},
    {"REALNAME@", "Synchronet", "prints the caller's data"},
    {"FIRSTREAL@", "Synchronet", "prints the caller's data"},
    {"LASTREAL@", "Synchronet", "prints the caller's data"},
    {"HANDLE@", "Synchronet", "prints the caller's data"},
    {"COMPANY@", "Synchronet", "prints the caller's data"},
    {"NOTE@", "Synchronet", "prints the caller's data"},
    {"MEMO1@", "Synchronet", "prints the caller's data"},
    {"MEMO2@", "Synchronet", "prints the caller's data"},
    {"PHONE@", "Synchronet", "prints the caller's data"},
    {"DATA@", "Synchronet", "prints the caller's data"},
    {"ADDR1@", "Synchronet", "prints the caller's data"},
    {"ADDR2@", "Synchronet", "prints the caller's data"},
    {"FROM@", "Synchronet", "prints the caller's data"},
    {"STATE@", "Synchronet", "prints the caller's data"},
    {"ZIP@", "Synchronet", "prints the caller's data"},
    {"BDATE@", "Synchronet", "prints the caller's data"},
    {"BIRTH@", "Synchronet", "prints the caller's data"},
    {"AGE@", "Synchronet", "prints the caller's data"},
    {"HOST@", "Synchronet", "prints the caller's data"},
    {"LASTIP@", "Synchronet", "prints the caller's data"},
    {"NETMAIL@", "Synchronet", "prints the caller's data"},
    {"EMAILADDR@", "Synchronet", "prints the caller's data"},
};

// A code of two capitals after "|" (Mystic) or "%" (Renegade).
struct Pipe {
  char lead;
  std::string_view code;
  CodeFamilies family;
  std::string_view board;
  std::string_view effect;
};

constexpr Pipe kPipes[] = {
    {'|', "DE", kMysticCodes, "Mystic", "holds the caller's screen"},
    {'|', "DF", kMysticCodes, "Mystic", "shows the file it names"},
    {'|', "DI", kMysticCodes, "Mystic", "changes how the display goes on"},
    {'|', "AO", kMysticCodes, "Mystic", "turns off the caller's pauses"},
    {'|', "PA", kMysticCodes, "Mystic", "pauses for a key"},
    {'|', "PN", kMysticCodes, "Mystic", "pauses for a key"},
    {'|', "CL", kMysticCodes, "Mystic", "clears the caller's screen"},
    {'%', "DE", kRenegadeCodes, "Renegade", "holds the caller's screen"},
    {'%', "PO", kRenegadeCodes, "Renegade", "turns off the caller's pauses"},
    {'%', "AO", kRenegadeCodes, "Renegade", "turns off the caller's pauses"},
    {'%', "CL", kRenegadeCodes, "Renegade", "clears the caller's screen"},
    {'%', "PA", kRenegadeCodes, "Renegade", "pauses for a key"},
};

// A line of a plain display file that starts with one of these, the PCBoard family of today
// takes for a command.
struct LineCommand {
  char lead;
  std::string_view effect;
};

constexpr LineCommand kLineCommands[] = {
    {'!', "runs the script the line names"},
    {'$', "shows the menu the line names"},
    {'%', "shows the file the line names"},
};

// A Synchronet Ctrl-A code that acts rather than colours: the byte after the Ctrl-A.
struct CtrlACode {
  char code;
  std::string_view effect;
};

constexpr CtrlACode kCtrlACodes[] = {
    {',', "holds the caller's screen a tenth of a second"},
    {';', "holds the caller's screen half a second"},
    {'.', "holds the caller's screen two seconds"},
    {'"', "shows the file it names"},
    {'Z', "ends the display there"},
    {'z', "ends the display there"},
};

// The line commands where a line starts: at the start of `line`, and after each of its LFs.
void findLineCommands(std::string_view line, std::vector<ActingCode>& found) {
  for (std::size_t at = 0; at < line.size();) {
    for (const LineCommand& command : kLineCommands) {
      if (line[at] == command.lead) {
        found.push_back({at, 1, at, false, "PCBoard", command.effect, at > 0});
      }
    }
    std::size_t lf = line.find('\n', at);
    if (lf == std::string_view::npos) break;
    at = lf + 1;
  }
}

void findCtrlACodes(std::string_view line, std::vector<ActingCode>& found) {
  for (std::size_t at = line.find('\x01'); at != std::string_view::npos && at + 1 < line.size();
       at = line.find('\x01', at + 2)) {
    for (const CtrlACode& code : kCtrlACodes) {
      if (line[at + 1] == code.code) {
        found.push_back({at, 2, at, true, "Synchronet", code.effect});
        break;
      }
    }
  }
}

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The @ macro that starts at `at`, ending at the "@" at `close`, if it is one.
const Macro* macroAt(std::string_view line, std::size_t at, std::size_t close) {
  std::string name = upperCaseAscii(line.substr(at + 1, close - at));
  // A macro holds no space: one with a space in it is text, as a broken macro is meant to be.
  if (name.find_first_of(" \t") != std::string::npos) return nullptr;
  for (const Macro& macro : kMacros) {
    bool whole = macro.name.ends_with('@');
    if (whole ? name == macro.name
              : name.starts_with(macro.name) && name.size() > macro.name.size()) {
      return &macro;
    }
  }
  return nullptr;
}

void findMacros(std::string_view line, std::vector<ActingCode>& found) {
  for (std::size_t at = line.find('@'); at != std::string_view::npos;) {
    std::size_t close = line.find('@', at + 1);
    if (close == std::string_view::npos) return;
    if (const Macro* macro = macroAt(line, at, close)) {
      found.push_back({at, close + 1 - at, close, false, macro->board, macro->effect});
      at = line.find('@', close + 1);
    } else {
      at = close;  // the closing "@" may open the next macro
    }
  }
}

void findPipes(std::string_view line, CodeFamilies families, std::vector<ActingCode>& found) {
  for (std::size_t at = 0; at + 2 < line.size(); ++at) {
    char lead = line[at];
    if (!startsCode(lead)) continue;
    std::string_view code = line.substr(at + 1, 2);
    if ((families & kEnigmaCodes) != 0 && lead == '%' && isCapital(code[0]) && isCapital(code[1])) {
      found.push_back(
          {at, 3, at + 1, false, "ENiGMA 1/2",
           "is replaced with the board's own text, which overwrites the text after it"});
      continue;
    }
    for (const Pipe& pipe : kPipes) {
      if ((families & pipe.family) != 0 && pipe.lead == lead && pipe.code == code) {
        found.push_back({at, 3, at + 1, false, pipe.board, pipe.effect});
        break;
      }
    }
  }
}

}  // namespace

bool mayHoldActingCode(std::string_view line) {
  // A search of the library's for each byte, many bytes at a time: most lines hold none of them.
  return startsWithCommand(line) || line.find('\n') != std::string_view::npos ||
         std::any_of(kCodeLeads.begin(), kCodeLeads.end(),
                     [&](char lead) { return line.find(lead) != std::string_view::npos; });
}

std::vector<ActingCode> actingCodesIn(std::string_view line, CodeFamilies families) {
  std::vector<ActingCode> found;
  if ((families & kPcboardLine) != 0) findLineCommands(line, found);
  if ((families & kPcboardLine) != 0) {
    findMacros(line, found);
    findCtrlACodes(line, found);
  }
  if ((families & (kMysticCodes | kRenegadeCodes | kEnigmaCodes)) != 0) {
    findPipes(line, families, found);
  }
  // WWIV takes any pipe colour, those of the others too.
  if ((families & kWwivCodes) != 0) {
    findWwivCodes(line, found);
  } else if ((families & (kPcboardLine | kMysticCodes)) != 0) {
    findPipeColours(line, found, (families & kPcboardLine) != 0 ? "Synchronet" : "Mystic");
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const ActingCode& a, const ActingCode& b) { return a.start < b.start; });
  return found;
}

std::size_t defuseActingCodes(std::string& line, CodeFamilies families) {
  std::size_t broken = 0;
  // A broken @ code leaves its closing "@", which may open a code with the text after it.
  for (std::vector<ActingCode> found; !(found = actingCodesIn(line, families)).empty();) {
    defuseActingCodes(line, found);
    broken += found.size();
  }
  return broken;
}

void defuseActingCodes(std::string& line, const std::vector<ActingCode>& found) {
  // From the end, so that each break leaves the places of those before it as they are; two
  // codes that share a place are broken once.
  std::size_t last = std::string::npos;
  for (auto code = found.rbegin(); code != found.rend(); ++code) {
    if (code->dropped) {
      line.erase(code->start, code->size);
    } else if (code->breakAt != last) {
      line.insert(code->breakAt, 1, ' ');
    }
    last = code->breakAt;
  }
}

}  // namespace gagwit
