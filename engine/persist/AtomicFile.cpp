#include "engine/persist/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kTemporaryMarker = ".tmp-";

// Set before the writer's thread reads it, and rarely: relaxed is enough.
std::atomic<AtomicFile::SyncFunction> syncFunction{&::fsync};

int Sync(int fd) {
  return syncFunction.load(std::memory_order_relaxed)(fd);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Closes now so that a failing close (delayed write errors) is seen.
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

Failure SystemFailure(const std::string& what, const std::filesystem::path& path) {
  int code = errno;
  return Failure{what + " '" + path.string() + "': " + std::strerror(code), code};
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

// The rename is only durable once the folder entry itself is on disk.
void SyncFolder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || Sync(dir.Get()) != 0) {
    // Some file systems refuse to sync folders; the file itself is complete.
    if (errno != EINVAL) {
      Log::Warning("atomic file: cannot sync folder '" + folder.string() +
                   "': " + std::strerror(errno));
    }
  }
}

// The name of a temporary file for `target`: hidden, and recognisable by
// SweepTemporaries. mkostemp replaces the six X of the suffix.
std::string TemporaryName(const std::string& target, std::string_view suffix) {
  return "." + target + kTemporaryMarker + std::string(suffix);
}

bool IsTemporaryName(const std::string& name) {
  // ".<target>.tmp-" followed by the six characters mkostemp chose.
  constexpr size_t kSuffix = 6;
  size_t marker = name.rfind(kTemporaryMarker);
  return name.size() > 1 && name[0] == '.' && marker != std::string::npos && marker > 1 &&
         name.size() == marker + std::string_view(kTemporaryMarker).size() + kSuffix;
}

}  // namespace

void AtomicFile::SetSyncFunction(SyncFunction sync) {
  syncFunction.store(sync ? sync : &::fsync, std::memory_order_relaxed);
}

int AtomicFile::SweepTemporaries(const std::filesystem::path& folder) {
  std::error_code ec;
  int removed = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeError;
    if (!IsTemporaryName(it->path().filename().string()) || !it->is_regular_file(typeError)) {
      continue;
    }
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

Result<void> AtomicFile::WriteAtomically(const std::filesystem::path& path,
                                         std::span<const uint8_t> bytes) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // Same folder as the target: rename is only atomic within one file system.
  std::string temp = (folder / TemporaryName(path.filename().string(), "XXXXXX")).string();
  Fd file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.Get() < 0) return SystemFailure("cannot create temporary file for", path);

  auto fail = [&](const char* what) {
    Failure failure = SystemFailure(what, temp);
    ::unlink(temp.c_str());
    return failure;
  };
  if (::fchmod(file.Get(), 0644) != 0) return fail("cannot set mode of");
  if (!WriteAll(file.Get(), bytes)) return fail("cannot write");
  if (Sync(file.Get()) != 0) return fail("cannot sync");
  if (file.Close() != 0) return fail("cannot close");
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Failure failure = SystemFailure("cannot replace", path);
    ::unlink(temp.c_str());
    return failure;
  }
  SyncFolder(folder);
  return {};
}

Result<std::vector<uint8_t>> AtomicFile::ReadFile(const std::filesystem::path& path,
                                                  size_t maxBytes) {
  using R = Result<std::vector<uint8_t>>;
  // Non-blocking, so that a FIFO put where a file belongs is refused at once
  // instead of waiting for a writer that never comes; the flag does nothing
  // to the reads of a regular file.
  Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) return SystemFailure("cannot open", path);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return SystemFailure("cannot stat", path);
  if (!S_ISREG(info.st_mode)) return R::Fail("not a regular file '" + path.string() + "'", EISDIR);
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    return R::Fail("file too large '" + path.string() + "' (" + std::to_string(info.st_size) +
                       " bytes, at most " + std::to_string(maxBytes) + ")",
                   EFBIG);
  }
  // Read until end of file rather than trusting the size: the file may change.
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (bytes.size() >= maxBytes) {
        uint8_t probe;
        ssize_t n = ::read(file.Get(), &probe, 1);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemFailure("cannot read", path);
        return R::Fail("file too large '" + path.string() + "'", EFBIG);
      }
      bytes.resize(std::min(maxBytes, std::max<size_t>(bytes.size() * 2, 4096)));
    }
    ssize_t n = ::read(file.Get(), bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemFailure("cannot read", path);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace engine
