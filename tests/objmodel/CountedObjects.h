// Objects that count their live instances, to see who frees them and when.
#pragma once

#include "Interfaces.h"

class TCounted : public TObject {
 public:
  explicit TCounted(int& alive) : FAlive(alive) { ++FAlive; }
  ~TCounted() override { --FAlive; }

 private:
  int& FAlive;
};

class TCountedIntf : public TInterfacedObject {
 public:
  explicit TCountedIntf(int& alive) : FAlive(alive) { ++FAlive; }
  ~TCountedIntf() override { --FAlive; }

 private:
  int& FAlive;
};
