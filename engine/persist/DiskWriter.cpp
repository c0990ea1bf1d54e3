/*
 * Runs posted jobs one at a time, in the order posted, on a thread that the first job starts, or
 * right in the caller when inline. A single mutex guards the queue, counters, reports and pending
 * file contents, and is released while a job runs. Jobs leave their log lines in a list that Post,
 * Drain and the destructor write out from the calling thread.
 */
#include "engine/persist/DiskWriter.h"

#include <chrono>
#include <utility>

#include "engine/persist/AtomicFile.h"

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VORN_WRITER_THREAD 0
constexpr bool kHasThreads = false;
#else
#define VORN_WRITER_THREAD 1
constexpr bool kHasThreads = true;
#endif
}  // namespace

DiskWriter::DiskWriter() : inline_(!kHasThreads) {}

DiskWriter::~DiskWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  posted_.notify_one();
  // Run returns only once the queue is empty, so the join waits for every queued job.
  if (thread_.joinable()) thread_.join();
  DeliverReports();
}

void DiskWriter::SetInline(bool runInline) {
  inline_ = runInline || !kHasThreads;
}

void DiskWriter::Start() {
  // Started by the first job, so a run that saves nothing has no thread.
#if VORN_WRITER_THREAD
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
#endif
}

void DiskWriter::Post(Job job) {
  if (inline_) {
    {
      std::lock_guard lock(mutex_);
      ++postedCount_;
      ++doneCount_;
    }
    job();
    DeliverReports();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    ++postedCount_;
    Start();
  }
  posted_.notify_one();
  DeliverReports();
}

uint64_t DiskWriter::Posted() {
  std::lock_guard lock(mutex_);
  return postedCount_;
}

void DiskWriter::Drain() {
  if (!inline_) {
    std::unique_lock lock(mutex_);
    // Waits only for jobs posted up to now; later ones from other threads do not prolong it.
    const uint64_t target = postedCount_;
    finished_.wait(lock, [&] { return doneCount_ >= target; });
  }
  DeliverReports();
}

void DiskWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool woken = posted_.wait_for(lock, std::chrono::seconds(kRetrySeconds),
                                        [&] { return stopping_ || !queue_.empty(); });
    if (!woken) {
      lock.unlock();
      if (idle_) idle_();
      lock.lock();
      continue;
    }
    if (queue_.empty()) return;  // stopping, and every job has run
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job();
    lock.lock();
    ++doneCount_;
    finished_.notify_all();
  }
}

void DiskWriter::Report(LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  reports_.push_back(LogLine{level, std::move(text)});
}

void DiskWriter::DeliverReports() {
  std::vector<LogLine> lines;
  {
    std::lock_guard lock(mutex_);
    if (reports_.empty()) return;
    // Taken out under the lock and logged after it, so slow logging does not hold up the writer.
    lines.swap(reports_);
  }
  for (const LogLine& line : lines)
    Log::Write(line.level, line.text);
}

void DiskWriter::WriteFile(const std::filesystem::path& path, std::vector<uint8_t> bytes,
                           std::string failureLead) {
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  {
    std::lock_guard lock(mutex_);
    // From here until the write ends, ReadFile answers with these bytes; a newer write to the same
    // path replaces them.
    queuedFiles_[path] = shared;
  }
  Post([this, path, shared, lead = std::move(failureLead)] {
    Result<void> written = AtomicFile::WriteAtomically(path, *shared);
    if (!written) Report(LogLevel::Error, lead + written.Error());
    std::lock_guard lock(mutex_);
    auto it = queuedFiles_.find(path);
    // Compares pointers, so if a second write to this path was queued meanwhile, finishing the
    // first leaves the newer entry for readers.
    if (it != queuedFiles_.end() && it->second == shared) queuedFiles_.erase(it);
  });
}

Result<std::vector<uint8_t>> DiskWriter::ReadFile(const std::filesystem::path& path) {
  {
    std::lock_guard lock(mutex_);
    auto it = queuedFiles_.find(path);
    if (it != queuedFiles_.end()) return std::vector<uint8_t>(*it->second);
  }
  return AtomicFile::ReadFile(path);
}

}  // namespace engine
