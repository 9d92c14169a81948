/*
 * Holds the test helpers that standard C++ can express on its own: temporary folders, file writes,
 * folder listings, polling and the splitting of the emulator command. Setup steps (TempDir's
 * constructor, writeFile, makeFolder) throw on failure, so that a test does not go on with a
 * broken setup. The listings, fileExists and TempDir's destructor take an error_code instead of
 * throwing for file system errors there.
 */
#include "testing/test_process.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace gagwit::testing {

namespace fs = std::filesystem;

bool waitUntil(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TempDir::TempDir() {
  fs::path root = fs::temp_directory_path();
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = root / ("gagwit-test-" + std::to_string(entropy()));
    std::error_code error;
    // create_directory also returns false for a name that is already taken, so a clash only leads
    // to another random number.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.generic_string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder under " + root.string());
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a late write error, which the stream's destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

void makeFolder(const std::string& path) {
  if (!fs::create_directory(path)) throw std::runtime_error("cannot make the folder " + path);
}

std::vector<std::string> listFolder(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with(".gagwit-lock")) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> lockFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".gagwit-lock")) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> emulatorCommand() {
  std::vector<std::string> parts;
  std::string command = GAGWIT_EMULATOR;
  for (std::size_t start = 0; start < command.size();) {
    // Once no separator is left, find gives npos and min turns it into the size. For "a", the
    // separator and "b", the parts are [0, 1) and, from start 2, [2, 3).
    std::size_t end = std::min(command.find('\x1f', start), command.size());
    parts.push_back(command.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool emulated() { return !emulatorCommand().empty(); }

}  // namespace gagwit::testing
