// Stand-in for the platform's component-streaming reader and writer, as far
// as the runtime library uses them: whole-block reads and writes on a
// stream. (The framework's object codec builds its value encoding on top.)
#pragma once

#include "Classes.h"

class TFiler : public TObject {
 public:
  explicit TFiler(TStream& stream) : FStream(stream) {}
  TStream& Stream() const { return FStream; }

 protected:
  TStream& FStream;
};

class TReader : public TFiler {
 public:
  using TFiler::TFiler;
  // Delivers all count bytes or raises EReadError "Stream read error".
  void Read(void* buffer, int64_t count) { FStream.ReadBuffer(buffer, count); }
};

class TWriter : public TFiler {
 public:
  using TFiler::TFiler;
  // Writes all count bytes or raises EWriteError "Stream write error".
  void Write(const void* buffer, int64_t count) { FStream.WriteBuffer(buffer, count); }
};
