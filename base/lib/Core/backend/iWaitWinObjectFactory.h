// The wait-window object through which layers below the user interface
// report progress: it forwards every call to the wait-window manager it
// was made with, and does nothing (StepIt false) when it has none. The
// object does not own the manager, which must outlive it; a manager works
// with user-interface objects, so an object bound to one is used on the
// user-interface thread.
#pragma once

#include "iObjectSpaces.h"
#include "iZRLObjects.h"
#include "uZvWaitWinManager.h"

class TZvWaitWinObject : public TZRLInterfacedObject, public virtual IZvWaitWinObject {
 public:
  explicit TZvWaitWinObject(TZvWaitWinManager* AWaitWinManager) : fWaitWinManager(AWaitWinManager) {}
  void Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax, int32_t ATimeOut) override;
  void Stop(int32_t ATimeOut) override;
  void StopAll() override;
  void Break() override;
  void UnBreak() override;
  void SetText(const UnicodeString& AText) override;
  void SetMax(int32_t AMax) override;
  void Reset() override;
  bool StepIt() override;

 private:
  TZvWaitWinManager* fWaitWinManager;
};

class CFxWaitWinObjectFactory {
 public:
  CFxWaitWinObjectFactory() = delete;
  // AWaitWinManager may be nil.
  static IRef<IZvWaitWinObject> New(TZvWaitWinManager* AWaitWinManager);
};
