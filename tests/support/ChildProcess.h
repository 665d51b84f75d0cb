// Runs a test's step in a child process: a step that would end the process
// (a crash, std::terminate) ends the child, and the test reads how.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Whether every other thread of the process sleeps (none running, none in
// the kernel's uninterruptible wait), as /proc tells each thread's state.
inline bool ZvOtherThreadsAsleep() {
  const long self = syscall(SYS_gettid);
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return true;
  bool asleep = true;
  while (const dirent* e = readdir(tasks)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9' || std::atol(e->d_name) == self) continue;
    // Room for any name the directory can hold, as the compiler checks.
    char path[32 + sizeof e->d_name], stat[512];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", e->d_name);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;  // the thread has ended
    const ssize_t got = read(fd, stat, sizeof stat - 1);
    close(fd);
    if (got <= 0) continue;
    stat[got] = 0;
    // "tid (name) S ...": the name may hold spaces and parentheses.
    const char* name = std::strrchr(stat, ')');
    if (name && name[1] == ' ' && (name[2] == 'R' || name[2] == 'D')) {
      asleep = false;
      break;
    }
  }
  closedir(tasks);
  return asleep;
}

// fork, once the process's other threads sleep (at most two seconds'
// wait). The sanitizers' allocator as clang up to 16 and gcc up to 13
// build it takes none of its locks around fork: a child forked while
// another thread was inside malloc or free (the kept workers giving back
// their heaps after an idle while, say) inherits that lock taken, and its
// first allocation of that size waits for ever. The C library's allocator
// is safe; there the wait is a look at the threads.
inline pid_t ZvForkQuietly() {
  for (int i = 0; i < 2000; ++i) {
    // Asleep at two looks a moment apart, not a thread caught between two waits.
    if (ZvOtherThreadsAsleep()) {
      usleep(200);
      if (ZvOtherThreadsAsleep()) break;
    }
    usleep(1000);
  }
  return fork();
}

// The wait status of the child that ran AStep; it exits 0 when AStep
// answered true, 1 when false.
inline int ZvRunInChildProcess(const std::function<bool()>& AStep) {
  const pid_t pid = ZvForkQuietly();
  if (pid == 0) _exit(AStep() ? 0 : 1);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// The wait statuses of ACount child processes that run AStep (with their
// number) all at once: each starts when the last of them is made, and
// exits 0 when its step answered true, 1 when false.
inline std::vector<int> ZvRunAtOnceInChildProcesses(int ACount, const std::function<bool(int)>& AStep) {
  std::vector<int> statuses;
  int gate[2];
  if (pipe(gate) != 0) return statuses;
  std::vector<pid_t> children;
  for (int p = 0; p < ACount; ++p) {
    const pid_t pid = ZvForkQuietly();
    if (pid == 0) {
      close(gate[1]);
      char c;
      (void)!read(gate[0], &c, 1);  // all start together when the gate closes
      _exit(AStep(p) ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);
  for (pid_t pid : children) {
    int status = 0;
    statuses.push_back(pid < 0 || waitpid(pid, &status, 0) != pid ? -1 : status);
  }
  return statuses;
}

inline bool ZvChildSucceeded(int AStatus) { return AStatus >= 0 && WIFEXITED(AStatus) && WEXITSTATUS(AStatus) == 0; }

// How the child ended, for a failing test's message.
inline std::string ZvChildEnd(int AStatus) {
  if (AStatus < 0) return "no child process";
  if (WIFSIGNALED(AStatus)) return "ended by signal " + std::to_string(WTERMSIG(AStatus));
  return "exited with " + std::to_string(WEXITSTATUS(AStatus));
}
