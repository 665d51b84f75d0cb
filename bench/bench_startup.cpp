// The module's whole start-up and shut-down in a fresh process: a child
// loads a copy of the module beside its "ZELVO.CFG" (the load runs the unit
// initializations and the project's attach), calls one export and exits
// (the exit runs the detach and the unit finalizations). Reports
// milliseconds per run and the share of the load; a second benchmark times
// the attach and detach sequence alone in this process.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "UnitInit.h"
#include "uAppContext.h"
#include "uHbdSAProject.h"

namespace {

using TClock = std::chrono::steady_clock;

std::string PrepareCopy() {
  static std::string dir;
  if (!dir.empty()) return dir;
  char tmpl[] = "/tmp/olvar-bench-startup-XXXXXX";
  dir = std::string(mkdtemp(tmpl)) + "/";
  std::filesystem::copy_file(OLVAR_BINARY_DIR "/Olvar.hbd", dir + "Olvar.hbd");
  std::ofstream(dir + "ZELVO.CFG") << "[Client]\n[Server]\n[Logs]\nEnabled=1\nLevel=9\nLogsDirectory=" << dir
                                   << "logs\nFileNameFormat=run.log\n";
  return dir;
}

void BM_ModuleStartAndStop(benchmark::State& state) {
  const std::string module = PrepareCopy() + "Olvar.hbd";
  double loadSeconds = 0, totalSeconds = 0;
  for (auto _ : state) {
    auto start = TClock::now();
    int fds[2];
    if (pipe(fds) != 0) state.SkipWithError("pipe");
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      auto t0 = TClock::now();
      void* h = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
      double load = std::chrono::duration<double>(TClock::now() - t0).count();
      auto bankInfo = h ? reinterpret_cast<int32_t (*)()>(dlsym(h, "GetBankInfo")) : nullptr;
      if (bankInfo) bankInfo();
      (void)!write(fds[1], &load, sizeof load);
      close(fds[1]);
      exit(h && bankInfo ? 0 : 1);
    }
    close(fds[1]);
    double load = 0;
    (void)!read(fds[0], &load, sizeof load);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) state.SkipWithError("the child failed");
    loadSeconds += load;
    totalSeconds += std::chrono::duration<double>(TClock::now() - start).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ms_per_run"] = totalSeconds * 1000 / runs;
  state.counters["load_ms"] = loadSeconds * 1000 / runs;
  state.counters["load_share"] = totalSeconds > 0 ? loadSeconds / totalSeconds : 0;
}
BENCHMARK(BM_ModuleStartAndStop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void ChainNothing(int) {}

void BM_AttachAndDetach(benchmark::State& state) {
  static bool initialized = (InitializeUnits(), true);
  (void)initialized;
  for (auto _ : state) {
    DisposeAppContext();
    CreateAppContext();
    ZvResetDLLProjectState();
    TDLLProc handler = &ChainNothing;
    TZvDLLProject::RunApp<TZvHbdSAProject>(handler);
    handler(0);
  }
}
BENCHMARK(BM_AttachAndDetach)->Unit(benchmark::kMicrosecond);

}  // namespace
