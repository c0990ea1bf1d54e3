#pragma once
// Test support: runs a piece of a test in a forked child process, so that a
// hang or a crash fails that piece instead of the whole test binary, and
// process-wide settings (limits, user ids) stay in the child; and runs a
// shell command (a built executable) for its output and exit status.

#include <functional>
#include <string>

namespace engine::testing {

struct ChildRun {
  std::string output;   // what the body returned
  std::string failure;  // empty, or "hung" / "crashed (...)"
};

// The body runs in the child; its returned text comes back through a pipe.
// A child still running after `timeoutSeconds` is killed.
ChildRun RunInChild(const std::function<std::string()>& body, int timeoutSeconds = 30);

struct CommandRun {
  int exitCode = -1;  // -1 when it could not start or did not exit normally
  std::string out;    // what it wrote to its standard output
};

// `command` runs through the shell; redirect stderr in it to keep or drop it.
CommandRun RunCommand(const std::string& command);

}  // namespace engine::testing
