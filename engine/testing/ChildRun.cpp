/*
 * Runs pieces of a test in other processes and collects what they produce. RunInChild forks, and
 * the child sends its text through a pipe while the parent reads until end of file or the
 * deadline, then reaps the child and turns its status into a failure text. RunCommand does the
 * like through popen, with no time limit.
 */
#include "engine/testing/ChildRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>

namespace engine::testing {

ChildRun RunInChild(const std::function<std::string()>& body, int timeoutSeconds) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) {
    run.failure = "no pipe";
    return run;
  }
  pid_t child = ::fork();
  if (child < 0) {
    run.failure = "no fork";
    return run;
  }
  if (child == 0) {
    ::close(fds[0]);
    // The text is sent only once the body has returned, so a crash inside it leaves the output
    // empty.
    std::string out = body();
    const char* at = out.data();
    size_t left = out.size();
    // A write may take only part of the text.
    while (left > 0) {
      ssize_t n = ::write(fds[1], at, left);
      if (n <= 0) break;
      at += n;
      left -= static_cast<size_t>(n);
    }
    // No exit handlers: they belong to the parent's test framework.
    ::_exit(0);
  }
  ::close(fds[1]);
  // One deadline covers the whole run; each poll gets just the time that is left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      run.failure = "hung";
      ::kill(child, SIGKILL);
      break;
    }
    ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // An earlier "hung" is kept, as the kill would otherwise be reported as a crash.
  if (run.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    run.failure = WIFSIGNALED(status)
                      ? "crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                      : "crashed (exit " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  return run;
}

CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace engine::testing
