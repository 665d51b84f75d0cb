// The framework's file stream: a stream over an operating-system handle
// that it opens (or creates) itself and closes when destroyed.
#pragma once

#include "Classes.h"

class TZvFileStream : public TStream {
 public:
  // Rights are the permission bits of a created file (0: 0666 less umask).
  TZvFileStream(const UnicodeString& FileName, Word Mode);
  TZvFileStream(const UnicodeString& FileName, Word Mode, Cardinal Rights);
  ~TZvFileStream() override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;
  NativeInt Handle() const { return FHandle; }
  const UnicodeString& FileName() const { return FFileName; }

 private:
  UnicodeString FFileName;
  NativeInt FHandle = -1;
};
