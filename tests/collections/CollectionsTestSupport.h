// Probes shared by the collection tests.
#pragma once

#include <vector>

#include "TestSupport.h"
#include "iGenericsCollectionsFactory.h"

// An object that records its destruction by id.
class TProbe : public TObject {
 public:
  explicit TProbe(int id, std::vector<int>* log) : FId(id), FLog(log) {}
  ~TProbe() override {
    if (FLog) FLog->push_back(FId);
  }
  int Id() const { return FId; }

 private:
  int FId;
  std::vector<int>* FLog;
};

// An interfaced object that counts its destruction.
class TCountedIntf : public TInterfacedObject {
 public:
  explicit TCountedIntf(int* destroyed) : FDestroyed(destroyed) {}
  ~TCountedIntf() override { ++*FDestroyed; }

 private:
  int* FDestroyed;
};

// Runs stmt and answers the message of the Exception it raised ("" when none).
template <class F>
UnicodeString RaisedMessage(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"";
}
