// Runs a test's step in a child process: a step that would end the process
// (a crash, std::terminate) ends the child, and the test reads how.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// The wait status of the child that ran AStep; it exits 0 when AStep
// answered true, 1 when false.
inline int ZvRunInChildProcess(const std::function<bool()>& AStep) {
  const pid_t pid = fork();
  if (pid == 0) _exit(AStep() ? 0 : 1);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

inline bool ZvChildSucceeded(int AStatus) { return AStatus >= 0 && WIFEXITED(AStatus) && WEXITSTATUS(AStatus) == 0; }

// How the child ended, for a failing test's message.
inline std::string ZvChildEnd(int AStatus) {
  if (AStatus < 0) return "no child process";
  if (WIFSIGNALED(AStatus)) return "ended by signal " + std::to_string(WTERMSIG(AStatus));
  return "exited with " + std::to_string(WEXITSTATUS(AStatus));
}
