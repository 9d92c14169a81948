// Every family of vector code, through each of its units: the answers the family must give for a
// few inputs, and the same answers as a model's, byte by byte, for many random ones. A unit this
// build or this processor lacks is skipped, saying which; every other test names the unit it ran
// and first checks that the family took it.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "jokes/byte_tally.h"
#include "jokes/chunk_lines.h"
#include "jokes/joke_hash.h"
#include "testing/vector_units.h"
#include "text/line_scan.h"
#include "text/plain_lines.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

using namespace std::literals;

// One input of a family: its bytes and what else the family is asked with it.
struct Input {
  std::string bytes;
  std::size_t from = 0;    // where the family starts in the bytes
  std::size_t end = 0;     // where it ends
  std::uint64_t most = 0;  // the line scan's most lines, the chunk marking's chunks a call
  std::string text = {};   // the text the line scan looks for
  bool longLine = false;   // whether a line near the longest one is among the bytes
};

// An input and the answer the family must give for it.
struct KnownAnswer {
  const char* what;
  Input input;
  std::string answer;
};

// A family of vector code as the test sees it.
struct Family {
  const char* name;
  std::function<std::span<const VectorUnit>()> units;
  // The unit the family takes now, as its dispatch decides.
  std::function<VectorUnit()> unitTaken;
  std::function<std::vector<KnownAnswer>()> known;
  // The random input of a round.
  std::function<Input(std::mt19937_64&, int round)> input;
  int rounds;
  // The family's answer, through its entry point, and the model's, as text.
  std::function<std::string(const Input&)> answer;
  std::function<std::string(const Input&)> model;
  // Whether an answer agrees with the model's; by default, where they are the same.
  std::function<bool(const Input&, const std::string& answer, const std::string& model)> agrees =
      {};
};

std::string number(std::uint64_t value) { return std::to_string(value); }

// ---- The byte tally: LFs, NUL and Ctrl-Z bytes, an asterisk before an LF, a % that starts a
// line.

std::string tallyText(const ByteTally& tally) {
  return number(tally.lineFeeds) + " LF" + (tally.stopper ? ", a stopper" : "") +
         (tally.starBeforeLf ? ", *LF" : "") + (tally.percentFirst ? ", % first" : "");
}

ByteTally modelTally(const std::string& bytes) {
  ByteTally tally;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char byte = bytes[i];
    tally.lineFeeds += byte == '\n';
    tally.stopper = tally.stopper || byte == '\0' || byte == kCtrlZ;
    tally.starBeforeLf = tally.starBeforeLf || (byte == '\n' && i > 0 && bytes[i - 1] == '*');
    tally.percentFirst = tally.percentFirst || (byte == '%' && (i == 0 || bytes[i - 1] == '\n'));
  }
  return tally;
}

Family byteTally() {
  return {"ByteTally",
          tallyUnits,
          tallyUnit,
          [] {
            return std::vector<KnownAnswer>{
                {"nothing", {""}, "0 LF"},
                {"a fortune file's start", {"%\nA joke.\n%\n"}, "3 LF, % first"},
                {"a separator's asterisk before LF, past a chunk",
                 {std::string(70, 'x') + "\n***\n"},
                 "2 LF, *LF"},
                {"a NUL in the second chunk", {std::string(100, 'y') + "\0"s}, "0 LF, a stopper"},
                {"a percent sign inside a line", {"50%\n"}, "1 LF"},
            };
          },
          [](std::mt19937_64& generator, int) {
            // Pieces of lengths around the chunk, of the bytes the tally looks for, each now and
            // then at any place, across the chunks' edges too.
            std::string bytes(generator() % 300, 'x');
            for (char& c : bytes) {
              if (generator() % 8 == 0) c = "\n\n\r*%\0\x1a"[generator() % 7];
            }
            return Input{bytes};
          },
          4000,
          [](const Input& in) { return tallyText(tallyBytes(in.bytes)); },
          [](const Input& in) { return tallyText(modelTally(in.bytes)); }};
}

// ---- The chunk marking of the check's survey: the chunks of a block that hold lines to look at.

std::string marksText(const std::vector<ChunkLines>& marks, const ChunkLines& rest) {
  std::string text;
  for (const ChunkLines& mark : marks) {
    text += "at " + number(mark.at) + ": ends " + number(mark.lineEnds) + ", look " +
            number(mark.lookAt) + ", starts " + number(mark.lineStarts) + " from " +
            number(mark.lineStart) + ", " + number(mark.linesBefore) + " lines before (" +
            number(mark.emptyBefore) + " empty" + (mark.wideBefore ? ", wide" : "") + ")\n";
  }
  return text + "then " + number(rest.linesBefore) + " lines (" + number(rest.emptyBefore) +
         " empty" + (rest.wideBefore ? ", wide" : "") + ")";
}

// The chunks of `bytes` (whole chunks) marked `perCall` chunks at a time; what the calls left
// counted after the last chunk marked is added to the next one's counts, and to `rest` after the
// last one.
std::string markedText(const std::string& bytes, std::size_t perCall) {
  std::size_t chunks = bytes.size() / kChunkBytes;
  std::vector<ChunkLines> marks;
  std::vector<ChunkLines> marked(perCall);
  ChunkCarry carry{79};
  ChunkLines rest{};
  for (std::size_t first = 0; first < chunks; first += perCall) {
    std::size_t count = std::min(perCall, chunks - first);
    std::size_t found = markChunks(bytes.data() + first * kChunkBytes, first * kChunkBytes, count,
                                   carry, marked.data());
    for (std::size_t i = 0; i < found; ++i) {
      marks.push_back(marked[i]);
      marks.back().linesBefore += std::exchange(rest.linesBefore, 0);
      marks.back().emptyBefore += std::exchange(rest.emptyBefore, 0);
      marks.back().wideBefore = std::exchange(rest.wideBefore, false) || marks.back().wideBefore;
    }
    rest.linesBefore += std::exchange(carry.lines, 0);
    rest.emptyBefore += std::exchange(carry.empty, 0);
    rest.wideBefore = std::exchange(carry.wide, false) || rest.wideBefore;
  }
  return marksText(marks, rest);
}

// The chunks marked, byte by byte, from where the lines of a block start and end: a chunk is
// marked where a line starts in it with a space, a tab, an asterisk, "!" or "$", or where it holds
// a byte other than printable ASCII and the line ends, or an "@", "|" or "%".
std::string modelMarks(const std::string& block) {
  std::vector<ChunkLines> expected;
  ChunkLines counts{};  // since the last chunk marked
  std::size_t lineStart = 0;
  for (std::size_t at = 0; at + kChunkBytes <= block.size(); at += kChunkBytes) {
    ChunkLines chunk{at, 0, 0, 0, lineStart, 0, 0, false};
    std::uint64_t lines = 0;
    std::uint64_t empty = 0;
    bool firstEnd = true;
    for (std::size_t i = at; i < at + kChunkBytes; ++i) {
      std::uint64_t bit = std::uint64_t{1} << (i - at);
      auto byte = static_cast<unsigned char>(block[i]);
      bool start = i == lineStart;
      if (start) chunk.lineStarts |= bit;
      bool lead = start && std::string_view(" \t*!$").find(static_cast<char>(byte)) !=
                               std::string_view::npos;
      bool odd = byte != '\r' && byte != '\n' && (byte < 0x20 || byte > 0x7e);
      bool code = byte == '@' || byte == '|' || byte == '%';
      if (lead || odd || code) chunk.lookAt |= bit;
      if (byte != '\r') continue;
      chunk.lineEnds |= bit;
      ++lines;
      empty += start;
      if (firstEnd) {
        counts.wideBefore = counts.wideBefore || i - lineStart > 79;
        firstEnd = false;
      }
      lineStart = i + 2;
    }
    if (chunk.lookAt != 0) {
      chunk.linesBefore = counts.linesBefore;
      chunk.emptyBefore = counts.emptyBefore;
      chunk.wideBefore = counts.wideBefore;
      expected.push_back(chunk);
      counts = {};
    } else {
      counts.linesBefore += lines;
      counts.emptyBefore += empty;
    }
  }
  return marksText(expected, counts);
}

Family chunkLines() {
  return {"ChunkLines",
          markUnits,
          markUnit,
          [] {
            std::string plain;
            while (plain.size() < 128) plain += "abc\r\n";
            plain.resize(128);
            std::string tab = "a\r\n\tb\r\n" + std::string(57, 'x');  // 64 bytes
            return std::vector<KnownAnswer>{
                {"plain lines", {plain, 0, 0, 1}, "then 25 lines (0 empty)"},
                {"a line that starts with a tab",
                 {tab, 0, 0, 1},
                 "at 0: ends 34, look 8, starts 137 from 0, 0 lines before (0 empty)\nthen 0 lines "
                 "(0 empty)"},
            };
          },
          [](std::mt19937_64& generator, int) {
            // Lines of a block: each followed by CR LF, of lengths around the chunk and the widest
            // line, starting with the bytes that are looked at, some holding bytes other than
            // printable ASCII and the bytes that start codes.
            const std::string starts[] = {"",  " ", "\t",   "*",    "!",        "$",
                                          "a", "~", "\x7f", "\x1f", "\xc3\xa9", "\x80"};
            const char inside[] = {'\x01', '@', '|', '%', '!', '$', '*'};
            std::string block;
            while (block.size() < 64 * 40) {
              std::size_t length = generator() % 3 == 0 ? 70 + generator() % 20 : generator() % 70;
              std::string line = starts[generator() % std::size(starts)];
              while (line.size() < length) {
                line += generator() % 50 == 0 ? inside[generator() % std::size(inside)] : 'w';
              }
              if (generator() % 4 == 0) line = "";
              block += line + "\r\n";
            }
            block.resize(block.size() / kChunkBytes * kChunkBytes);
            // In calls of any size.
            return Input{block, 0, 0, 1 + generator() % 70};
          },
          400,
          [](const Input& in) { return markedText(in.bytes, in.most); },
          [](const Input& in) { return modelMarks(in.bytes); }};
}

// ---- The plain lines of a run's reader: where the whole lines that need no careful reading end.

std::size_t modelPlainEnd(const std::string& bytes, std::size_t from, std::size_t end,
                          std::size_t longest) {
  std::size_t start = from;
  for (;;) {
    std::size_t at = start;
    while (at < end && bytes[at] != '\r' && bytes[at] != '\n' && bytes[at] != '\0' &&
           bytes[at] != kCtrlZ) {
      ++at;
    }
    if (at + 1 >= end || bytes[at] != '\r' || bytes[at + 1] != '\n' || at - start > longest) {
      return start;
    }
    start = at + 2;
  }
}

constexpr std::size_t kLongestPlain = 100;

Family plainLines() {
  return {"PlainLines",
          plainUnits,
          plainUnit,
          [] {
            std::string lines = "one\r\ntwo\r\n";
            std::string lone = std::string(70, 'a') + "\r\n" + "b\nc\r\n";
            return std::vector<KnownAnswer>{
                {"whole lines", {lines, 0, lines.size()}, "10"},
                {"a line cut by the end", {lines, 0, lines.size() - 1}, "5"},
                {"an LF that no CR precedes, past a chunk", {lone, 0, lone.size()}, "72"},
                {"a line too long", {std::string(101, 'w') + "\r\n", 0, 103}, "0"},
            };
          },
          [](std::mt19937_64& generator, int) {
            // Whole lines with now and then a byte that ends them, anywhere in and around the
            // chunks, and lines about as long as the longest allowed.
            const std::string pieces[] = {"\r", "\n", "\r\r\n", "\n\r", "\0"s, "\x1a"};
            std::string bytes;
            std::size_t size = 1 + generator() % 700;
            while (bytes.size() < size) {
              if (generator() % 40 == 0) bytes += pieces[generator() % std::size(pieces)];
              bytes += std::string(generator() % 3 == 0 ? 90 + generator() % 20 : generator() % 40,
                                   'w') +
                       "\r\n";
            }
            std::size_t from = generator() % 3 == 0 ? 0 : generator() % bytes.size();
            std::size_t end = from + generator() % (bytes.size() - from + 1);
            return Input{bytes, from, end};
          },
          5000,
          [](const Input& in) {
            return number(plainLinesEnd(in.bytes.data(), in.from, in.end, kLongestPlain));
          },
          [](const Input& in) {
            return number(modelPlainEnd(in.bytes, in.from, in.end, kLongestPlain));
          }};
}

// ---- The line scan of a run's counting pass: lines equal to a text, counted without copying.

std::string scanText(std::size_t resume, std::uint64_t found) {
  return "resume " + number(resume) + ", found " + number(found);
}

// The scan, a line at a time: a line starts right after a CR, and the LF after that CR is the
// line's own. The scan stops at the start of a line that holds a NUL, a Ctrl-Z or another LF, that
// is not ended by a CR before the end, that is longer than the reader holds, or that starts with
// the text's first byte too near the end to tell; after the most-th line equal to the text, it
// stops right after that line's CR.
LineScan modelScan(const Input& in) {
  const std::string& bytes = in.bytes;
  const std::string& text = in.text;
  std::uint64_t found = 0;
  for (std::size_t line = in.from;;) {
    std::size_t first = line > in.from && line < in.end && bytes[line] == '\n' ? line + 1 : line;
    std::size_t stop = first;
    while (stop < in.end &&
           std::string_view("\r\n\0\x1a"sv).find(bytes[stop]) == std::string_view::npos) {
      ++stop;
    }
    bool undecided =
        first < in.end && bytes[first] == text.front() && first + text.size() >= in.end;
    if (stop - line >= kLongestLine || undecided || stop == in.end || bytes[stop] != '\r') {
      return {line, found};
    }
    if (bytes.compare(first, stop - first, text) == 0 && ++found == in.most) {
      return {stop + 1, found};
    }
    line = stop + 1;
  }
}

Family lineScan() {
  return {
      "LineScan",
      scanUnits,
      scanUnit,
      [] {
        std::string jokes = "***\r\nA joke.\r\n***\r\nAnother.\r\n***\r\n";
        return std::vector<KnownAnswer>{
            {"every separator", {jokes, 0, jokes.size(), UINT64_MAX, "***"}, "resume 33, found 3"},
            {"the second only", {jokes, 0, jokes.size(), 2, "***"}, "resume 18, found 2"},
            {"the last line cut by the end",
             {jokes, 0, jokes.size() - 2, UINT64_MAX, "***"},
             "resume 28, found 2"},
            {"a NUL in the second line",
             {"***\r\nA\0\r\n***\r\n"s, 0, 14, UINT64_MAX, "***"},
             "resume 4, found 1"},
            {"a text that holds a CR is never scanned for",
             {jokes, 0, jokes.size(), UINT64_MAX, "*\r"},
             "resume 0, found 0"},
        };
      },
      [](std::mt19937_64& generator, int round) {
        static const std::string kTexts[] = {"***", "*", "%%", "-----"};
        const std::string& text = kTexts[round % 4];
        const std::string plain[] = {
            text + "\r\n",           text + "\r",         "A line\r\n",  "\r\n",
            text.substr(1) + "\r\n", "x" + text + "\r\n", text + "x\r\n"};
        const std::string odd[] = {"\n", "\0"s, "\x1a", "\r\n" + text};
        // Mostly plain lines, so that the vector units get long stretches to scan: short files
        // with many odd bytes, and files of many blocks with a few, where a scan may stop in any
        // block.
        bool big = round % 5 == 0;
        std::size_t mostPieces = big ? 12000 : 200;
        unsigned oddOneIn = big ? 3000 : 16;
        Input in;
        in.text = text;
        std::size_t count = generator() % mostPieces;
        for (std::size_t i = 0; i < count; ++i) {
          in.bytes += generator() % oddOneIn != 0 ? plain[generator() % std::size(plain)]
                                                  : odd[generator() % std::size(odd)];
        }
        in.longLine = round % 7 == 3;
        if (in.longLine) {
          in.bytes.insert(generator() % (in.bytes.size() + 1),
                          std::string(kLongestLine - 70 + generator() % 140, 'L') + "\r\n");
        }
        in.from = std::min<std::size_t>(generator() % 3, in.bytes.size());
        // The bytes after the end are no part of the scan, though they may look like it.
        in.end =
            in.bytes.size() - std::min<std::size_t>(in.bytes.size() - in.from,
                                                    generator() % 3 == 0 ? generator() % 6 : 0);
        in.most = generator() % 4 == 0 ? 1 + generator() % (big ? 4000 : 5) : UINT64_MAX;
        return in;
      },
      3000,
      [](const Input& in) {
        LineScan scan = scanLines(in.bytes.data(), in.from, in.end, in.text, in.most);
        return scanText(scan.resume, scan.found);
      },
      [](const Input& in) {
        LineScan scan = modelScan(in);
        return scanText(scan.resume, scan.found);
      },
      [](const Input& in, const std::string& answer, const std::string& model) {
        if (answer == model || !in.longLine) return answer == model;
        // Near a long line a unit may stop sooner, at a line start, and leave more to the line
        // reader.
        LineScan scan = scanLines(in.bytes.data(), in.from, in.end, in.text, in.most);
        LineScan expected = modelScan(in);
        return scan.resume <= expected.resume && scan.found <= expected.found;
      }};
}

// ---- The joke hash: a stream's bytes, in pieces of any size, hashed as the whole stream.

std::string hashOf(const Input& in) {
  JokeHash hash;
  std::string_view bytes = in.bytes;
  std::size_t at = 0;
  for (std::size_t piece = in.from; piece > 0 && at + piece < in.end; at += piece) {
    hash.add(bytes.substr(at, piece));
  }
  // Taking the last bytes, then finishing, is finishing with them.
  if (in.most == 1) {
    hash.add(bytes.substr(at));
    return number(hash.finish());
  }
  return number(hash.finishWith(bytes.substr(at)));
}

Family jokeHash() {
  return {"JokeHash",
          hashUnits,
          [] { return JokeHash().unit(); },
          [] {
            std::string round(512, 'r');
            return std::vector<KnownAnswer>{
                {"nothing", {""}, "13253649700968596585"},
                {"a joke", {"A joke.\r\n", 0, 9}, "17447492560632193057"},
                {"a round of stripes and one byte, in pieces",
                 {round + "!", 7, 513},
                 "8453700392455156235"},
            };
          },
          [](std::mt19937_64& generator, int) {
            // Lengths past a round of stripes, where the sums are scrambled, in pieces of any
            // size or none.
            Input in;
            in.bytes.resize(generator() % 1500);
            for (char& c : in.bytes) c = static_cast<char>(generator());
            in.end = in.bytes.size();
            in.from = generator() % 3 == 0 ? 0 : 1 + generator() % 100;
            in.most = generator() % 2;
            return in;
          },
          2000,
          hashOf,
          [](const Input& in) {
            // The portable code, on the whole stream at once.
            limitVectorUnits(VectorUnit::kPortable);
            std::string whole = hashOf({in.bytes, 0, in.bytes.size()});
            limitVectorUnits(std::nullopt);
            return whole;
          }};
}

const Family kFamilies[] = {byteTally(), chunkLines(), plainLines(), lineScan(), jokeHash()};

using FamilyAndUnit = std::tuple<std::size_t, VectorUnit>;

class VectorFamilyTest : public ::testing::TestWithParam<FamilyAndUnit> {
 protected:
  const Family& family() const { return kFamilies[std::get<0>(GetParam())]; }
  VectorUnit unit() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    std::string missing = testing::unitMissing(unit(), family().units());
    if (!missing.empty()) GTEST_SKIP() << missing;
    limitVectorUnits(unit());
    RecordProperty("unit", std::string(unitName(unit())));
  }
  void TearDown() override { limitVectorUnits(std::nullopt); }

  // Limits the units again, as a model may have changed the limit.
  void limitAgain() const { limitVectorUnits(unit()); }
};

TEST_P(VectorFamilyTest, TakesItsUnitAndGivesTheKnownAnswers) {
  ASSERT_EQ(unitName(family().unitTaken()), unitName(unit()));
  for (const KnownAnswer& known : family().known()) {
    SCOPED_TRACE(known.what);
    EXPECT_EQ(family().answer(known.input), known.answer);
  }
}

TEST_P(VectorFamilyTest, AnswersAsTheModelDoes) {
  std::mt19937_64 generator(41);
  for (int round = 0; round < family().rounds; ++round) {
    Input in = family().input(generator, round);
    std::string answer = family().answer(in);
    std::string model = family().model(in);
    limitAgain();
    bool agrees = family().agrees ? family().agrees(in, answer, model) : answer == model;
    ASSERT_TRUE(agrees) << "round " << round << ": " << answer << "\nthe model: " << model;
  }
}

INSTANTIATE_TEST_SUITE_P(Units, VectorFamilyTest,
                         ::testing::Combine(::testing::Range(std::size_t{0}, std::size(kFamilies)),
                                            ::testing::ValuesIn(kVectorUnits)),
                         [](const ::testing::TestParamInfo<FamilyAndUnit>& info) {
                           return std::string(kFamilies[std::get<0>(info.param)].name) + "_" +
                                  std::string(unitName(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace gagwit
