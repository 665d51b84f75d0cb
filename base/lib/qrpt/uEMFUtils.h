// Walks the records of an enhanced metafile held in a stream (each record
// a 32-bit type and a 32-bit size that counts its 8-byte head) and learns
// a device's real resolution from the header of a metafile recorded
// against it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes.h"
#include "WinSpool.h"

// The device size of a metafile header: pixels, then millimetres.
struct TEMFResolutionHeader {
  int32_t szlDevice[2] = {0, 0};
  int32_t szlMillimeters[2] = {0, 0};
};

class TEMREnumerator {
 public:
  // The stream must stand at 0 and hold at least one record head.
  explicit TEMREnumerator(TStream* AStream);
  // The next record; false at the end of the stream. A head or body that
  // the stream cannot give, or a size below 8, not a multiple of 4 or
  // beyond the stream, raises.
  bool MoveNext();
  // The current record's bytes (its head included).
  const std::vector<uint8_t>& Current() const { return fCurrent; }
  uint32_t CurrentType() const;

 private:
  TStream* fStream;
  std::vector<uint8_t> fCurrent;
};

class TEMRReader {
 public:
  explicit TEMRReader(TStream* AStream) : fStream(AStream) {}
  // From the stream's start; the caller owns the enumerator.
  std::unique_ptr<TEMREnumerator> GetEnumerator();

 private:
  TStream* fStream;
};

class CFxEMFUtils {
 public:
  CFxEMFUtils() = delete;
  // The reference device's size in pixels and millimetres as a metafile
  // recorded against it says (nil: the screen); zero without a header.
  static TEMFResolutionHeader GetResolution(HDC AReferenceDevice);
};
