#include "uZRLWriteBufferedStream.h"

#include <algorithm>
#include <cstring>

TZRLWriteBufferedStream::TZRLWriteBufferedStream(int32_t ABufferSize, TStream* AStream)
    : fBufferSize(ABufferSize > 0 ? ABufferSize : 1), fMemory(new uint8_t[static_cast<size_t>(fBufferSize)]),
      fStream(AStream) {}

TZRLWriteBufferedStream::~TZRLWriteBufferedStream() {
  try {
    Flush();
  } catch (...) {
  }
  fMemory.reset();
  if (fIAmStreamOwner) try {
      delete fStream;
    } catch (...) {
    }
  fStream = nullptr;
}

int32_t TZRLWriteBufferedStream::Read(void*, int32_t) {
  throw ZvWriteBufferedStreamReadError(SZvWriteBufferedStreamNotSupported);
}

int64_t TZRLWriteBufferedStream::Seek(int64_t, TSeekOrigin) {
  throw ZvWriteBufferedStreamSeekError(SZvWriteBufferedStreamNotSupported);
}

void TZRLWriteBufferedStream::SetSize(int64_t) {
  throw ZvWriteBufferedStreamSetSizeError(SZvWriteBufferedStreamNotSupported);
}

int32_t TZRLWriteBufferedStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  if (count > fBufferSize) {
    Flush();
    if (fStream) fStream->WriteBuffer(buffer, count);
    return count;
  }
  const auto* p = static_cast<const uint8_t*>(buffer);
  int64_t left = count;
  while (left > 0) {
    int64_t part = std::min<int64_t>(left, fBufferSize - fCount);
    std::memcpy(fMemory.get() + fCount, p, static_cast<size_t>(part));
    fCount += part;
    p += part;
    left -= part;
    if (left > 0) Flush();
  }
  return count;
}

void TZRLWriteBufferedStream::Flush() {
  if (fCount == 0) return;
  int64_t n = fCount;
  // The buffer is emptied also when the target refuses: those bytes are
  // lost either way and must not be written twice.
  fCount = 0;
  if (fStream) fStream->WriteBuffer(fMemory.get(), n);
}

TStream* TZRLWriteBufferedStream::GetStream() {
  Flush();
  return fStream;
}

void TZRLWriteBufferedStream::SetStream(TStream* AValue) {
  Flush();
  if (fStream && fIAmStreamOwner && fStream != AValue) delete fStream;
  fStream = AValue;
}

void TZRLWriteBufferedStream::SetBufferSize(int32_t AValue) {
  Flush();
  if (AValue <= 0 || AValue == fBufferSize) return;
  fMemory.reset(new uint8_t[static_cast<size_t>(AValue)]);
  fBufferSize = AValue;
}

void TZRLWriteBufferedStream::Clear() {
  Flush();
  if (!fStream) return;
  fStream->SetSize(0);
  fStream->SetPosition(0);
}
