#include <windows.h>

#include <utility>

#include "text/file_system.h"
#include "text/run_failure.h"

// Windows file names already ignore case, folders are separated by '\' or '/', and a drive
// ("C:") may lead. Names are bytes of the system's code page, as the program's arguments are.

namespace gagwit {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// A file name as Windows stores it: without the dots and spaces that end it.
std::string storedLeaf(std::string leaf) {
  while (!leaf.empty() && (leaf.back() == '.' || leaf.back() == ' ')) leaf.pop_back();
  return leaf;
}

std::string upperCased(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

class HandleSource : public ByteSource {
 public:
  HandleSource(HANDLE handle, std::string name, std::size_t size)
      : handle_(handle), name_(std::move(name)), size_(size) {}
  ~HandleSource() override { ::CloseHandle(handle_); }
  HandleSource(const HandleSource&) = delete;
  HandleSource& operator=(const HandleSource&) = delete;

  std::size_t read(char* buffer, std::size_t size) override {
    DWORD count = 0;
    DWORD most = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (::ReadFile(handle_, buffer, most, &count, nullptr)) return count;
    if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF) return 0;
    throw RunFailure{RunFailure::Kind::kReadFailed, name_};
  }

  std::size_t sizeHint() const override { return size_; }

 private:
  HANDLE handle_;
  std::string name_;
  std::size_t size_;
};

// Opens `name` for its attributes only; folders too.
HANDLE openForQuery(const std::string& name) {
  return ::CreateFileA(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool isFolder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  return ::GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string resolveName(std::string_view name) { return std::string(name); }

std::unique_ptr<ByteSource> openInput(const std::string& name, InputKind kind) {
  auto fail = [&] { return RunFailure{RunFailure::Kind::kOpenFailed, name}; };
  if (name.empty() || name.find('\0') != std::string::npos) throw fail();
  HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw fail();  // a folder does not open this way
  bool regular = ::GetFileType(handle) == FILE_TYPE_DISK && !isFolder(handle);
  LARGE_INTEGER size{};
  if (!regular || !::GetFileSizeEx(handle, &size)) size.QuadPart = 0;
  auto source =
      std::make_unique<HandleSource>(handle, name, static_cast<std::size_t>(size.QuadPart));
  if (kind == InputKind::kRegularFile && !regular) throw fail();
  return source;
}

FileIdentity identifyFile(const std::string& name) {
  auto identify = [](const std::string& path, FileIdentity& identity) {
    HANDLE handle = openForQuery(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(handle, &info)) {
      identity.device = info.dwVolumeSerialNumber;
      identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    } else {
      identity.leaf = upperCased(path);  // a device such as NUL: known by its name
    }
    ::CloseHandle(handle);
    return true;
  };
  FileIdentity identity;
  if (name.find('\0') == std::string::npos && identify(name, identity)) {
    identity.exists = true;
    return identity;
  }
  identity = {};
  std::string folder = folderOf(name);
  identity.leaf = upperCased(storedLeaf(name.substr(folder.size())));
  if (!identify(folder.empty() ? "." : folder, identity)) identity.leaf = upperCased(name);
  return identity;
}

std::string folderOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !isSeparator(path[end - 1])) --end;
  if (end == 0 && path.size() >= 2 && path[1] == ':') end = 2;  // "C:name"
  return path.substr(0, end);
}

// Symbolic links are rare on Windows and need rights to make; the name is replaced as written.
std::string followLinks(std::string path) { return path; }

FileKind fileKind(const std::string& path) {
  HANDLE handle = openForQuery(path);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return missing ? FileKind::kMissing : FileKind::kRegular;
  }
  bool regular = ::GetFileType(handle) == FILE_TYPE_DISK && !isFolder(handle);
  ::CloseHandle(handle);
  return regular ? FileKind::kRegular : FileKind::kOther;
}

// A new file takes the permissions of its folder; there are no mode bits to carry over.
void keepAttributes(int, const std::string&) {}

std::uint64_t processId() { return ::GetCurrentProcessId(); }

}  // namespace gagwit
