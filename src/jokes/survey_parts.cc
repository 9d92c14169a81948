#include "jokes/survey_parts.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "text/text_lines.h"

namespace gagwit {
namespace {

// What a part's reader is handed at a time, and the memory it gives back as it passes.
constexpr std::size_t kStep = 4 << 20;

// The bytes of a part, handed out where they lie a step at a time, and taken by the part's survey
// of bytes as they are; each step is given back once the reader has gone on to the next.
class PartSource : public ByteSource {
 public:
  PartSource(std::string_view bytes, std::size_t offset, FileBytesSurvey& bytesSurvey,
             const std::function<void(std::size_t, std::size_t)>& passed)
      : bytes_(bytes), offset_(offset), bytesSurvey_(bytesSurvey), passed_(passed) {}
  ~PartSource() override { givePassedBack(); }

  // As view, but copied (a reader that views never reads).
  std::size_t read(char* buffer, std::size_t size) override {
    givePassedBack();
    std::size_t count = std::min(size, bytes_.size() - next_);
    std::memcpy(buffer, bytes_.data() + next_, count);
    bytesSurvey_.add({bytes_.data() + next_, count});
    next_ += count;
    return count;
  }
  std::size_t sizeHint() const override { return bytes_.size(); }
  std::optional<std::size_t> view(const char*& bytes) override {
    givePassedBack();
    std::size_t count = std::min(kStep, bytes_.size() - next_);
    bytes = bytes_.data() + next_;
    bytesSurvey_.add({bytes, count});
    handedOut_ = count;
    next_ += count;
    return count;
  }

  // Hands the bytes the reader left (after a Ctrl-Z) to the survey of bytes.
  void readToEnd() {
    const char* bytes = nullptr;
    while (*view(bytes) != 0) {
    }
  }

 private:
  void givePassedBack() {
    if (handedOut_ > 0 && passed_) passed_(offset_ + next_ - handedOut_, handedOut_);
    handedOut_ = 0;
  }

  std::string_view bytes_;
  std::size_t offset_;  // of the part in the collection
  FileBytesSurvey& bytesSurvey_;
  const std::function<void(std::size_t, std::size_t)>& passed_;
  std::size_t next_ = 0;
  std::size_t handedOut_ = 0;
};

// Runs `work` on a thread of its own; the failure it throws is kept for the caller.
class Worker {
 public:
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  template <typename Work>
  explicit Worker(Work work)
      : thread_([this, work]() mutable {
          try {
            work();
          } catch (...) {
            failure_ = std::current_exception();
          }
        }) {}
  // Waits for the work to end and throws what it threw.
  void join() {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace

std::size_t partStart(std::string_view bytes, std::size_t from) {
  static constexpr std::string_view kEdge = "\r\n***\r\n";
  for (std::size_t at = std::max<std::size_t>(from, 1); at < bytes.size();) {
    std::size_t found = bytes.find(kEdge, at);
    if (found == std::string_view::npos) break;
    char before = bytes[found - 1];
    if (before != '\n' && before != '\0') return found + kEdge.size();
    at = found + 1;
  }
  return bytes.size();
}

void surveyInParts(std::string_view bytes, const std::string& name, unsigned parts,
                   CollectionSurvey& survey, FileBytesSurvey& bytesSurvey,
                   const std::function<void(std::size_t, std::size_t)>& passed) {
  parts = std::max(parts, 1u);
  std::vector<std::size_t> starts{0};
  for (unsigned i = 1; i < parts; ++i) {
    std::size_t start = partStart(bytes, bytes.size() / parts * i);
    if (start > starts.back() && start < bytes.size()) starts.push_back(start);
  }
  starts.push_back(bytes.size());
  std::vector<CollectionSurvey> surveys;
  surveys.push_back(std::move(survey));
  for (std::size_t i = 2; i < starts.size(); ++i) {
    surveys.push_back(surveys.front().forPartAfterSeparator());
  }
  std::vector<FileBytesSurvey> bytesSurveys(surveys.size());
  std::vector<std::unique_ptr<Worker>> workers;
  // The parts start once every thread is made: a thread made while others take faults on the
  // mapping waits for them, which held back the last parts by milliseconds.
  std::latch made(static_cast<std::ptrdiff_t>(surveys.size()) + 1);
  for (std::size_t i = 0; i < surveys.size(); ++i) {
    workers.push_back(std::make_unique<Worker>([&, i] {
      made.arrive_and_wait();
      std::string_view part = bytes.substr(starts[i], starts[i + 1] - starts[i]);
      auto source = std::make_unique<PartSource>(part, starts[i], bytesSurveys[i], passed);
      PartSource& partSource = *source;
      TextLineReader reader(std::move(source), name);
      surveys[i].addLines(reader);
      partSource.readToEnd();
    }));
  }
  made.count_down();
  std::exception_ptr failure;
  for (const std::unique_ptr<Worker>& worker : workers) {
    try {
      worker->join();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  survey = std::move(surveys.front());
  bytesSurvey = std::move(bytesSurveys.front());
  for (std::size_t i = 1; i < surveys.size(); ++i) {
    if (bytesSurvey.metCtrlZ()) {
      // Nothing after a Ctrl-Z is a line, and its bytes are surveyed as text after one.
      bytesSurvey.add(bytes.substr(starts[i]));
      break;
    }
    survey.append(std::move(surveys[i]));
    bytesSurvey.append(bytesSurveys[i]);
  }
  bytesSurvey.finish();
}

}  // namespace gagwit
