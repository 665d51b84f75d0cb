// A limit of open files for a test: the way to make a file that exists
// fail to open while tests run as root.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <stdexcept>

// While it lives the process may open no further file: the limit of open
// descriptors is the lowest free one, so the next open fails with EMFILE,
// as a file without the right to read it fails for a user (tests run as
// root, whom no file refuses).
class TNoFreeDescriptor {
 public:
  TNoFreeDescriptor() {
    const int lowest = ::open("/dev/null", O_RDONLY);
    if (lowest < 0 || ::getrlimit(RLIMIT_NOFILE, &FWas) != 0) throw std::runtime_error("no descriptor limit");
    ::close(lowest);
    rlimit none = FWas;
    none.rlim_cur = static_cast<rlim_t>(lowest);
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) throw std::runtime_error("the descriptor limit stays");
  }
  ~TNoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &FWas); }
  TNoFreeDescriptor(const TNoFreeDescriptor&) = delete;
  TNoFreeDescriptor& operator=(const TNoFreeDescriptor&) = delete;

 private:
  rlimit FWas{};
};
