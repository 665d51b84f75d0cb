// The calling thread bound to the first processor it may run on while the
// object lives: work it shares out then runs in one pass on that thread, as
// on a machine of one processor.
#pragma once

#include <sched.h>

class TZvOnOneProcessor {
 public:
  TZvOnOneProcessor() {
    if (sched_getaffinity(0, sizeof fWas, &fWas) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &fWas)) {
        CPU_SET(c, &one);
        break;
      }
    fBound = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~TZvOnOneProcessor() {
    if (fBound) sched_setaffinity(0, sizeof fWas, &fWas);
  }
  TZvOnOneProcessor(const TZvOnOneProcessor&) = delete;
  TZvOnOneProcessor& operator=(const TZvOnOneProcessor&) = delete;
  bool Bound() const { return fBound; }

 private:
  cpu_set_t fWas;
  bool fBound = false;
};
