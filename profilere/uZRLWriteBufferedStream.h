// A stream that only writes, through a buffer, to another stream. Bytes
// reach the target when the buffer is full, on Flush, GetStream, SetStream,
// SetBufferSize, Clear and destruction; a write larger than the buffer goes
// straight to the target after a flush. A target that does not take a
// write whole raises EWriteError "Stream write error". Reading, seeking
// (so also asking for the position or size) and resizing raise.
#pragma once

#include <memory>

#include "Classes.h"

ZRL_DECLARE_EXCEPTION(ZvWriteBufferedStreamError, Exception);
ZRL_DECLARE_EXCEPTION(ZvWriteBufferedStreamReadError, ZvWriteBufferedStreamError);
ZRL_DECLARE_EXCEPTION(ZvWriteBufferedStreamSeekError, ZvWriteBufferedStreamError);
ZRL_DECLARE_EXCEPTION(ZvWriteBufferedStreamSetSizeError, ZvWriteBufferedStreamError);

inline constexpr const char16_t* SZvWriteBufferedStreamNotSupported = u"Function not supported";

class TZRLWriteBufferedStream : public TStream {
 public:
  // Owns AStream.
  TZRLWriteBufferedStream(int32_t ABufferSize, TStream* AStream);
  explicit TZRLWriteBufferedStream(TStream* AStream) : TZRLWriteBufferedStream(10240, AStream) {}
  // 4096 bytes, no target: what is written is discarded.
  TZRLWriteBufferedStream() : TZRLWriteBufferedStream(4096, nullptr) {}
  // Flushes, then frees the buffer and an owned target; a failure of one
  // step does not stop the next.
  ~TZRLWriteBufferedStream() override;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  void Flush();
  // Flushes, then the target.
  TStream* GetStream();
  // Flushes, frees an owned old target and takes AValue (ownership unchanged).
  void SetStream(TStream* AValue);
  int32_t GetBufferSize() const { return fBufferSize; }
  void SetBufferSize(int32_t AValue);
  // Flushes, then empties the target (size and position 0).
  void Clear();
  int64_t Buffered() const { return fCount; }

 private:
  int32_t fBufferSize;
  std::unique_ptr<uint8_t[]> fMemory;
  int64_t fCount = 0;
  TStream* fStream;
  bool fIAmStreamOwner = true;
};
