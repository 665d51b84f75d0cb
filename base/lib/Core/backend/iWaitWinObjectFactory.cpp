/*
 * Passes progress calls through to a manager that may be absent, so callers can report progress
 * without testing for one. The pointer is tested in every forwarding call, and the time-outs of
 * Start and Stop go through TimeOut first.
 */
#include "iWaitWinObjectFactory.h"

namespace {
// A negative time-out is no delay (the manager counts milliseconds
// unsigned).
uint32_t TimeOut(int32_t ATimeOut) { return ATimeOut < 0 ? 0u : static_cast<uint32_t>(ATimeOut); }
}  // namespace

void TZvWaitWinObject::Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax,
                             int32_t ATimeOut) {
  // A time-out of -1 reaches the manager as 0; the cast alone would make it 4294967295
  // milliseconds.
  if (fWaitWinManager) fWaitWinManager->Start(ACaption, AText, AMax, TimeOut(ATimeOut));
}

void TZvWaitWinObject::Stop(int32_t ATimeOut) {
  if (fWaitWinManager) fWaitWinManager->Stop(TimeOut(ATimeOut));
}

void TZvWaitWinObject::StopAll() {
  if (fWaitWinManager) fWaitWinManager->StopAll();
}

void TZvWaitWinObject::Break() {
  if (fWaitWinManager) fWaitWinManager->Break();
}

void TZvWaitWinObject::UnBreak() {
  if (fWaitWinManager) fWaitWinManager->UnBreak();
}

void TZvWaitWinObject::SetText(const UnicodeString& AText) {
  if (fWaitWinManager) fWaitWinManager->SetText(AText);
}

void TZvWaitWinObject::SetMax(int32_t AMax) {
  if (fWaitWinManager) fWaitWinManager->SetMax(AMax);
}

void TZvWaitWinObject::Reset() {
  if (fWaitWinManager) fWaitWinManager->Reset();
}

bool TZvWaitWinObject::StepIt() { return fWaitWinManager ? fWaitWinManager->StepIt() : false; }

// The nil case is settled here: the caller gets a working object either way.
IRef<IZvWaitWinObject> CFxWaitWinObjectFactory::New(TZvWaitWinManager* AWaitWinManager) {
  return MakeObj<TZvWaitWinObject>(AWaitWinManager);
}
