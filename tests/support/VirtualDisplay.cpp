/*
 * Starts a private Xvfb server for tests and points the process at it through DISPLAY, until the
 * destructor stops the server and puts the environment back. Control runs through child processes:
 * Program spawns a command with optional piped input and output, and Xdotool and WindowsNamed
 * build on it. Properties are read over a separate X connection, while pixels come from the frame
 * buffer file the server keeps in a temporary folder. ActWhenShown runs input on a second thread,
 * which Join must collect before another starts or the server goes away.
 */
#include "VirtualDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// An unset variable gives nullopt, not an empty string, so Restore can tell "remove it again" from
// "set it to empty".
std::optional<std::string> Env(const char* AName) {
  const char* v = std::getenv(AName);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void Restore(const char* AName, const std::optional<std::string>& AValue) {
  if (AValue)
    setenv(AName, AValue->c_str(), 1);
  else
    unsetenv(AName);
}

bool OnPath(const std::string& AProgram) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  // With "a:b" the parts start at 0 and 2, and the next start, 4, exceeds the size 3 and ends the
  // loop. Empty parts are skipped.
  while (at <= p.size()) {
    size_t end = p.find(':', at);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(at, end - at);
    if (!dir.empty() && ::access((dir + "/" + AProgram).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

uint32_t Big32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

TZvVirtualDisplay::TZvVirtualDisplay(int AWidth, int AHeight) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) {
    fWhy = "Xvfb or xdotool is not installed (scripts/install-deps.sh installs both)";
    return;
  }
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char dir[] = "/tmp/olvar-xvfb-XXXXXX";
  if (!::mkdtemp(dir)) {
    fWhy = "no folder for the frame buffer";
    return;
  }
  fDir = dir;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    fWhy = "no pipe";
    return;
  }
  // The server picks a free display itself and names it on the pipe: the
  // tests of several workers never race for a number.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::string screen = std::to_string(AWidth) + "x" + std::to_string(AHeight) + "x24";
  // Descriptor 3 is the pipe's write end duplicated above. -noreset keeps the server's state when
  // its last client disconnects, which happens between short xdotool runs. -fbdir makes the server
  // keep the file that Screenshot reads.
  std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-fbdir", fDir,
                                "-nolisten", "tcp", "-noreset", "-dpi", "96"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    fWhy = "Xvfb cannot be started";
    return;
  }
  std::string number;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fds[0], POLLIN, 0};
    // Waiting in slices of 200 ms lets the loop check the 15 second limit even when the server
    // stays silent.
    if (::poll(&p, 1, 200) <= 0) continue;
    char buf[32];
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    // Zero means the server closed the pipe or ended; this shows only because the parent has
    // already closed its own write end.
    if (n <= 0) break;
    number.append(buf, size_t(n));
    if (number.find('\n') != std::string::npos) break;
  }
  ::close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    fWhy = "Xvfb did not start";
    return;
  }
  // Set only once the display is known. The destructor takes a positive fPid as the sign that
  // there is a server to stop and an environment to restore.
  fPid = pid;
  fName = ":" + number;
  fSavedDisplay = Env("DISPLAY");
  fSavedWayland = Env("WAYLAND_DISPLAY");
  fSavedHeadless = Env("OLVAR_HEADLESS");
  setenv("DISPLAY", fName.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("OLVAR_HEADLESS");
}

TZvVirtualDisplay::~TZvVirtualDisplay() {
  // The actor thread uses this object and the display, so it has to finish while both still exist.
  Join();
  if (fPid > 0) {
    ::kill(fPid, SIGTERM);
    ::waitpid(fPid, nullptr, 0);
    Restore("DISPLAY", fSavedDisplay);
    Restore("WAYLAND_DISPLAY", fSavedWayland);
    Restore("OLVAR_HEADLESS", fSavedHeadless);
  }
  if (!fDir.empty()) {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(fDir, ec);
  }
}

int TZvVirtualDisplay::Xdotool(const std::vector<std::string>& AArgs, std::string* AOutput) const {
  std::vector<std::string> args{"xdotool"};
  args.insert(args.end(), AArgs.begin(), AArgs.end());
  return Program(args, nullptr, AOutput);
}

// Returns the exit code, or -1 when a pipe or the start fails or a signal ends the program. Output
// is appended to AOutput, and error output is discarded.
int TZvVirtualDisplay::Program(const std::vector<std::string>& AArgs, const std::string* AInput,
                               std::string* AOutput) const {
  std::vector<std::string> args = AArgs;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  // O_CLOEXEC keeps the original pipe ends out of the child. If it inherited in[1], it would hold
  // its own input open and never see the end of it.
  if (AInput && ::pipe2(in, O_CLOEXEC) != 0) return -1;
  if (AOutput && ::pipe2(out, O_CLOEXEC) != 0) {
    if (AInput) ::close(in[0]), ::close(in[1]);
    return -1;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (AInput)
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  else
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (AOutput)
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  else
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The child has its own copies now. With out[1] still open here, the read loop below would never
  // reach end of file.
  if (AInput) ::close(in[0]);
  if (AOutput) ::close(out[1]);
  if (rc == 0 && AInput) {
    // A program that stops reading early must not stop the test.
    signal(SIGPIPE, SIG_IGN);
    for (size_t done = 0; done < AInput->size();) {
      ssize_t n = ::write(in[1], AInput->data() + done, AInput->size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
  }
  // Closing the write end is what tells the child that its input is complete.
  if (AInput) ::close(in[1]);
  if (rc == 0 && AOutput) {
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      AOutput->append(buf, size_t(n));
    }
  }
  if (AOutput) ::close(out[0]);
  if (rc != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned long> TZvVirtualDisplay::WindowsNamed(const std::string& APattern) const {
  std::string out;
  // The exit code is not needed: without a match there is no output, and the list stays empty.
  Xdotool({"search", "--name", APattern}, &out);
  std::vector<unsigned long> ids;
  std::istringstream lines(out);
  for (unsigned long id; lines >> id;) ids.push_back(id);
  return ids;
}

std::optional<TZvVirtualDisplay::TProperty> TZvVirtualDisplay::Property(unsigned long AWindow,
                                                                        const std::string& AName) const {
  // The display's client library is opened here rather than linked: the
  // test programs need it for this one look alone.
  static void* const x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return std::nullopt;
  using TOpen = void* (*)(const char*);
  using TClose = int (*)(void*);
  using TAtom = unsigned long (*)(void*, const char*, int);
  using TAtomName = char* (*)(void*, unsigned long);
  using TFree = int (*)(void*);
  using TGet = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*, int*,
                       unsigned long*, unsigned long*, unsigned char**);
  auto open = reinterpret_cast<TOpen>(dlsym(x11, "XOpenDisplay"));
  auto close = reinterpret_cast<TClose>(dlsym(x11, "XCloseDisplay"));
  auto atom = reinterpret_cast<TAtom>(dlsym(x11, "XInternAtom"));
  auto atomName = reinterpret_cast<TAtomName>(dlsym(x11, "XGetAtomName"));
  auto free = reinterpret_cast<TFree>(dlsym(x11, "XFree"));
  auto get = reinterpret_cast<TGet>(dlsym(x11, "XGetWindowProperty"));
  if (!open || !close || !atom || !atomName || !free || !get) return std::nullopt;
  void* display = open(fName.c_str());
  if (!display) return std::nullopt;
  std::optional<TProperty> result;
  unsigned long type = 0, items = 0, after = 0;
  int format = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4 MiB are read. A missing property also returns 0 but
  // leaves the type at 0, hence the second test.
  if (get(display, AWindow, atom(display, AName.c_str(), 0), 0, 1 << 20, 0, 0 /* any type */, &type, &format,
          &items, &after, &data) == 0 &&
      type != 0) {
    result.emplace();
    char* name = atomName(display, type);
    result->Type = name ? name : "";
    if (name) free(name);
    result->Format = format;
    if (format == 8) result->Bytes.assign(data, data + items);
    // Xlib hands over format 32 data as C longs, even where a long has 64 bits.
    if (format == 32) result->Items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
  }
  if (data) free(data);
  close(display);
  return result;
}

// Returns W * H pixels as 0xRRGGBB, row by row, or an empty vector when the file cannot be read or
// the rectangle is not wholly on the screen.
std::vector<uint32_t> TZvVirtualDisplay::Screenshot(int X, int Y, int W, int H) const {
  std::ifstream f(fDir + "/Xvfb_screen0", std::ios::binary);
  std::vector<unsigned char> head(100);
  if (!f.read(reinterpret_cast<char*>(head.data()), 100)) return {};
  // The dump header: big-endian words.
  uint32_t headerSize = Big32(&head[0]), width = Big32(&head[16]), height = Big32(&head[20]),
           byteOrder = Big32(&head[28]), bpp = Big32(&head[44]), line = Big32(&head[48]), ncolors = Big32(&head[76]);
  if (bpp != 32 || X < 0 || Y < 0 || uint32_t(X + W) > width || uint32_t(Y + H) > height) return {};
  std::vector<uint32_t> out;
  out.reserve(size_t(W) * size_t(H));
  std::vector<unsigned char> row(size_t(W) * 4);
  for (int y = Y; y < Y + H; ++y) {
    // Pixels follow the header and 12 bytes per colour entry. With a header of 160, 256 colours
    // and lines of 3200 bytes, X = 10 and Y = 2 give 160 + 3072 + 6400 + 40 = 9672.
    f.seekg(std::streamoff(headerSize + ncolors * 12 + uint64_t(y) * line + uint64_t(X) * 4));
    if (!f.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()))) return {};
    for (int x = 0; x < W; ++x) {
      const unsigned char* p = &row[size_t(x) * 4];
      // Order 0 stores the lowest byte first: 30 20 10 00 (hex) becomes 0x102030.
      uint32_t v = byteOrder == 0 ? (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]
                                  : (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
      out.push_back(v);
    }
  }
  return out;
}

// Builds an anchored expression for the whole title. A run of non-ASCII bytes becomes a single
// ".+", and special characters are escaped: "Größe (1)" gives "^Gr.+e \(1\)$".
std::string TZvVirtualDisplay::TitlePattern(const std::string& ATitle) {
  std::string r = "^";
  bool outside = false;
  for (unsigned char c : ATitle) {
    if (c >= 0x80) {
      if (!outside) r += ".+";
      outside = true;
      continue;
    }
    outside = false;
    if (std::strchr(".^$|()*+?{}[]\\", c)) r += '\\';
    r += static_cast<char>(c);
  }
  return r + "$";
}

// Returns at once. AInput runs on the actor thread, and it also runs when the time is up without a
// visible window.
void TZvVirtualDisplay::ActWhenShown(const std::string& APattern, std::function<void()> AInput, int ATimeoutMs) {
  // Assigning to a std::thread that is still joinable would terminate the program.
  Join();
  fActor = std::thread([this, APattern, AInput = std::move(AInput), ATimeoutMs] {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      if (Xdotool({"search", "--onlyvisible", "--name", APattern}) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    AInput();
  });
}

// Does nothing without a running actor. AInput must not call it, since the thread would then join
// itself.
void TZvVirtualDisplay::Join() {
  if (fActor.joinable()) fActor.join();
}
