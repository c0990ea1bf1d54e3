#pragma once
// The one place saved data meets the disk after it is opened: jobs (store
// transactions, whole-file replacements, the store's last good copy) run in
// the order they were posted, on a thread of their own on the desktop, so a
// frame never waits for a sync. In the browser there are no threads, and
// MEMFS writes cost no disk wait (the IndexedDB sync is asynchronous
// already): jobs run at once, on the caller's thread.
//
// The frame side keeps what it wrote in memory and reads it from there;
// files queued for writing are read back from the queue (ReadFile), so a
// read after a queued write always sees it.
//
// Jobs never log: the log belongs to the frame thread. They Report lines,
// which the frame thread writes at the next Post, Drain or DeliverReports.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/persist/Result.h"

namespace engine {

class DiskWriter {
 public:
  using Job = std::function<void()>;
  // How often the writer wakes with nothing posted, for work a refusal left
  // (a write a lock refused is tried again then).
  static constexpr int kRetrySeconds = 3;

  DiskWriter();
  // Runs every posted job, then ends the thread.
  ~DiskWriter();
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  // Jobs run on the caller's thread, before Post returns: the browser's way,
  // and the synchronous baseline of the slow-disk benchmark. Set it before
  // the first Post.
  void SetInline(bool runInline);
  bool IsInline() const { return inline_; }

  void Post(Job job);
  // Jobs posted so far (run in place included).
  uint64_t Posted();
  // Returns once every job posted before it has run; their lines are logged.
  void Drain();
  // Logs the lines of finished jobs. The runtime calls it every frame.
  void DeliverReports();

  // For jobs: a line for the log.
  void Report(LogLevel level, std::string text);
  // For jobs: run on the writer's thread when it wakes with nothing posted
  // (every kRetrySeconds), until replaced; an empty one stops it.
  void SetIdleJob(Job job) { idle_ = std::move(job); }

  // Replaces `path` atomically with `bytes`, in the queue's order. A failure
  // is reported as `failureLead` followed by the reason.
  void WriteFile(const std::filesystem::path& path, std::vector<uint8_t> bytes,
                 std::string failureLead);
  // The bytes last queued for `path` when they are not on disk yet, else
  // the file as it is (see AtomicFile::ReadFile).
  Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path);

 private:
  void Run();
  void Start();

  bool inline_ = false;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::condition_variable finished_;
  std::deque<Job> queue_;
  uint64_t postedCount_ = 0;
  uint64_t doneCount_ = 0;
  bool stopping_ = false;
  std::vector<LogLine> reports_;
  // Queued file contents by path, until their job has run.
  std::map<std::filesystem::path, std::shared_ptr<const std::vector<uint8_t>>> queuedFiles_;
  Job idle_;  // the writer thread's own
  std::thread thread_;
};

}  // namespace engine
