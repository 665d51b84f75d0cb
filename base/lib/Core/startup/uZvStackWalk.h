// The call stack of another thread of the process.
//
// A caller cannot read another thread's registers here, so the thread walks
// its own stack: the caller sends it a real-time signal, the handler walks
// the stack it interrupted with the unwinder and hands the return addresses
// back through one static request slot, and the caller waits a bounded time.
// A thread that does not answer in time (its signals blocked, the thread
// gone) gives no frames; nothing is ever written into the caller's memory
// after it stopped waiting. The handler is installed at unit start only
// when the signal has no handler of the host's; it stays installed (the
// module stays mapped until the process ends).
//
// Thread handles are the thread identifiers ZRLSystem::GetCurrentThreadId
// gives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(EZvStackWalkException, Exception);

inline constexpr const char16_t* SZvCannotLoadLibrary = u"Cannot load library %0:s";
inline constexpr const char16_t* SZvCannotLocateProcedure = u"Cannot locate procedure %0:s in library %1:s";

// Binds AProc once: the library (already loaded, else loaded now) and the
// procedure in it; EZvStackWalkException when either is missing, AProc then
// stays empty and the next call tries again.
void GetProcedureAddress(void*& AProc, const UnicodeString& ALibrary, const UnicodeString& AProcName);

// Stores the return addresses of the thread's stack, most recent first,
// starting with the return address into the caller of the function the
// thread was executing. AFramesToSkip shortens the walk (at most
// AFramesToCapture - AFramesToSkip addresses), it skips nothing at its
// start; nothing is stored when it is not below AFramesToCapture.
// ABackTraceHash is not used. Answers the count stored, 0 when the thread
// did not answer.
uint16_t CaptureStack(uint64_t AThread, uint32_t AFramesToSkip, uint32_t AFramesToCapture, uint64_t* ABackTrace,
                      uint32_t* ABackTraceHash = nullptr);

// How long a capture waits for the thread (milliseconds); tests shorten it.
void ZvSetStackCaptureTimeout(uint32_t AMilliseconds);
uint32_t ZvStackCaptureTimeout();

// The stack of a thread as a list: the interrupted instruction first, then
// the return addresses.
class TZvJclStackInfoList {
 public:
  TZvJclStackInfoList(uint64_t AThreadHandle, std::vector<uint64_t> AItems)
      : fThreadHandle(AThreadHandle), fItems(std::move(AItems)) {}
  // A new list, or nullptr when the thread did not answer.
  static std::unique_ptr<TZvJclStackInfoList> NewStack(uint64_t AThreadHandle);
  uint64_t ThreadHandle() const { return fThreadHandle; }
  const std::vector<uint64_t>& Items() const { return fItems; }
  // One line per frame: address, module and offset in it, procedure and
  // offset in it where the module's symbols tell it.
  UnicodeString Lines() const;

 private:
  uint64_t fThreadHandle;
  std::vector<uint64_t> fItems;
};

// One frame as a text line; AWithModule adds the module and the offsets.
UnicodeString ZvStackFrameLine(uint64_t AAddress, bool AWithModule);

// The provider ZRLSystem::GetCallstack asks (installed at unit start).
UnicodeString ZvThreadCallstackText(uint64_t AThreadHandle);

void uZvStackWalkInitialization();
void uZvStackWalkFinalization();
