/*
 * Forks a child that executes the file behind /proc/self/exe, and takes exit status 0 as proof
 * that a restart works. If the attempt cannot be made or its result read, the answer is true, so
 * the tests still run.
 */
#include "support/self_execution.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

namespace tintwell {
namespace testing {
namespace {

bool TryExecutingItself() {
  char path[PATH_MAX];
  // readlink adds no terminator, so one byte is kept for it.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return true;  // no way to tell: let the test find out
  path[length] = '\0';
  const pid_t child = fork();
  if (child < 0) return true;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    char list[] = "--gtest_list_tests";
    char none[] = "--gtest_filter=-*";
    char* argv[] = {path, list, none, nullptr};
    execv(path, argv);
    // Reached only when execv fails. _exit skips the exit handlers and unflushed output copied
    // from the parent.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return true;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool CanExecuteItself() {
  static const bool can = TryExecutingItself();
  return can;
}

}  // namespace testing
}  // namespace tintwell
#endif  // !defined(_WIN32)
