// The framework's memory streams. Sizes, positions and the capacity stay in
// the 32-bit range (at most 2,147,483,647 bytes); the owning stream grows
// in steps of 8 KiB.
#pragma once

#include "Classes.h"

inline constexpr const char16_t* SMemoryStreamError = u"Out of memory while expanding memory stream";
inline constexpr const char16_t* SMemoryStreamRange = u"Memory stream size or position out of range";

// A stream over memory it does not own.
class TZRLCustomMemoryStream : public TStream {
 public:
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void*, int32_t) override { return 0; }
  // Positions before 0 are allowed (reads and writes there do nothing);
  // beyond the 32-bit range raise EStreamError.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return FSize; }

  void SaveToStream(TStream& stream);
  // Replaces the file as a whole: written beside it and renamed into place,
  // so a failure leaves an existing file untouched.
  void SaveToFile(const UnicodeString& fileName);
  const uint8_t* Memory() const { return FMemory; }
  uint8_t* Memory() { return FMemory; }

 protected:
  void SetPointer(uint8_t* memory, int64_t size) {
    FMemory = memory;
    FSize = size;
  }

  uint8_t* FMemory = nullptr;
  int64_t FSize = 0;
  int64_t FPosition = 0;
};

class TZRLMemoryStream : public TZRLCustomMemoryStream {
 public:
  TZRLMemoryStream() = default;
  explicit TZRLMemoryStream(const TBytes& bytes);
  ~TZRLMemoryStream() override;
  TZRLMemoryStream(const TZRLMemoryStream&) = delete;
  TZRLMemoryStream& operator=(const TZRLMemoryStream&) = delete;

  int32_t Write(const void* buffer, int32_t count) override;
  // Bytes exposed by growing are zero; a size outside 0..2^31-1 raises
  // EStreamError.
  void SetSize(int64_t newSize) override;

  void Clear();
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const UnicodeString& fileName);
  TBytes ToBytes();
  int32_t Capacity() const { return FCapacity; }

  static TBytes LoadFileToBytes(const UnicodeString& fileName);
  static void SaveBytesToFile(const UnicodeString& fileName, const TBytes& bytes);

 protected:
  // The block for a requested capacity, which it may round up in place.
  virtual uint8_t* Realloc(int32_t& newCapacity);
  void SetCapacity(int32_t newCapacity);

 private:
  int32_t FCapacity = 0;
};
