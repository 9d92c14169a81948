#include "jokes/rotation.h"

#include <charconv>
#include <cstdio>

#include "jokes/joke_selection.h"

namespace gagwit {
namespace {

constexpr int kRounds = 8;
constexpr std::string_view kMagic = "gagwit-rotation ";
constexpr std::uint64_t kFormat = 1;

// The finalizer of SplitMix64: every bit of the result depends on every bit of `value`.
std::uint64_t mixed(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9;
  value ^= value >> 27;
  value *= 0x94d049bb133111eb;
  return value ^ (value >> 31);
}

// Reads the decimal number at the start of `text` into `number` and drops it from `text`.
bool readNumber(std::string_view& text, std::uint64_t& number) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  if (text.size() > 1 && text[0] == '0' && text[1] >= '0' && text[1] <= '9') return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool readWord(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

bool readField(std::string_view& text, std::string_view name, std::uint64_t& number) {
  return readWord(text, name) && readNumber(text, number);
}

// Reads 16 lower-case hex digits at the start of `text` into `number`.
bool readHex(std::string_view& text, std::uint64_t& number) {
  if (text.size() < 16) return false;
  number = 0;
  for (char c : text.substr(0, 16)) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    number = number << 4 | static_cast<std::uint64_t>(digit);
  }
  text.remove_prefix(16);
  return true;
}

// Whether `state` could have been written by a run: the numbers in range and the last joke the
// one its key puts at the last position shown.
bool consistent(const RotationState& state) {
  if (state.jokes == 0 || state.shown == 0 || state.shown > state.jokes) return false;
  return JokeOrder(state.jokes, state.key).jokeAt(state.shown) == state.last;
}

}  // namespace

JokeOrder::JokeOrder(std::uint64_t count, RotationKey key) : count_(count), key_(key) {
  while (halfBits_ < 32 && (std::uint64_t{1} << (2 * halfBits_)) < count_) ++halfBits_;
}

std::uint64_t JokeOrder::permute(std::uint64_t value) const {
  std::uint64_t mask = (std::uint64_t{1} << halfBits_) - 1;
  std::uint64_t left = (value >> halfBits_) & mask;
  std::uint64_t right = value & mask;
  for (int round = 0; round < kRounds; ++round) {
    std::uint64_t roundKey =
        mixed(key_.low + static_cast<std::uint64_t>(round) * 0x9e3779b97f4a7c15);
    std::uint64_t next = left ^ (mixed(right ^ roundKey ^ key_.high) & mask);
    left = right;
    right = next;
  }
  return left << halfBits_ | right;
}

std::uint64_t JokeOrder::jokeAt(std::uint64_t position) const {
  // A bijection of the power of four; walking it from a joke's number until it lands on a
  // number of a joke again makes one of the jokes' numbers.
  std::uint64_t value = position - 1;
  do {
    value = permute(value);
  } while (value >= count_);
  return value + 1;
}

std::string formatRotation(const RotationState& state) {
  char key[33];
  std::snprintf(key, sizeof key, "%016llx%016llx", static_cast<unsigned long long>(state.key.high),
                static_cast<unsigned long long>(state.key.low));
  return std::string(kMagic) + std::to_string(kFormat) + " jokes=" + std::to_string(state.jokes) +
         " shown=" + std::to_string(state.shown) + " key=" + key +
         " last=" + std::to_string(state.last) + "\n";
}

RotationText parseRotation(std::string_view text, RotationState& state) {
  std::uint64_t format = 0;
  if (!readWord(text, kMagic) || !readNumber(text, format)) return RotationText::kDamaged;
  if (format > kFormat) return RotationText::kNewer;
  RotationState read;
  bool whole = format == kFormat && readField(text, " jokes=", read.jokes) &&
               readField(text, " shown=", read.shown) && readWord(text, " key=") &&
               readHex(text, read.key.high) && readHex(text, read.key.low) &&
               readField(text, " last=", read.last) && text == "\n";
  if (!whole || !consistent(read)) return RotationText::kDamaged;
  state = read;
  return RotationText::kState;
}

RotationKey drawRotationKey(System& system) {
  RotationKey key;
  key.high = randomWord(system);
  key.low = randomWord(system);
  return key;
}

std::uint64_t nextInRotation(RotationState& state, bool fresh, std::uint64_t jokes,
                             const std::function<RotationKey()>& drawKey) {
  bool goesOn = fresh && state.shown < state.jokes && state.jokes <= jokes;
  if (!goesOn) {
    std::uint64_t last = fresh ? state.last : 0;
    RotationState next{jokes, 0, {}, last};
    int draws = 0;
    do {
      if (draws++ == kMostKeyDraws) return 0;
      next.key = drawKey();
    } while (jokes >= 2 && JokeOrder(jokes, next.key).jokeAt(1) == last);
    state = next;
  }
  ++state.shown;
  state.last = JokeOrder(state.jokes, state.key).jokeAt(state.shown);
  return state.last;
}

}  // namespace gagwit
