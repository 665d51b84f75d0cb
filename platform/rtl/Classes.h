// Stand-in for the platform's stream classes: the abstract stream, a file
// stream over POSIX descriptors and a simple growing memory stream.
#pragma once

#include "SysUtils.h"

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// Messages of the platform's stream errors.
inline constexpr const char16_t* SReadError = u"Stream read error";
inline constexpr const char16_t* SWriteError = u"Stream write error";
inline constexpr const char16_t* SInvalidPropertyValue = u"Invalid property value";
inline constexpr const char16_t* SArgumentOutOfRange = u"Argument out of range";
inline constexpr const char16_t* SListIndexError = u"List index out of bounds (%d)";
inline constexpr const char16_t* SDuplicateString = u"String list does not allow duplicates";
inline constexpr const char16_t* SSortedListError = u"Operation not allowed on sorted list";
inline constexpr const char16_t* SFCreateErrorEx = u"Cannot create file \"%s\". %s";
inline constexpr const char16_t* SFOpenErrorEx = u"Cannot open file \"%s\". %s";

class TStream : public TObject {
 public:
  ~TStream() override = default;

  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t GetSize();
  virtual void SetSize(int64_t newSize);

  int64_t Size() { return GetSize(); }
  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t p) { Seek(p, soBeginning); }

  // Whole-buffer forms: raise EReadError / EWriteError on a short transfer.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes (everything from position 0 when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);
};

enum : uint16_t {
  fmCreate = 0xFF00,
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareDenyWrite = 0x0020,
  fmShareDenyNone = 0x0040,
};

// File stream. File names are UTF-16 and go to the system as UTF-8.
// fmCreate creates or truncates; nothing is created for the open modes.
class TFileStream : public TStream {
 public:
  TFileStream(const UnicodeString& fileName, uint16_t mode);
  ~TFileStream() override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;
  const UnicodeString& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }
  // Flushes to disk (used before renaming a finished file into place).
  void Flush();

 private:
  UnicodeString FFileName;
  int FHandle = -1;
};

// The platform's memory stream over a byte vector (the framework's own
// 32-bit memory stream lives in the runtime library).
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(TBytes bytes) : FData(std::move(bytes)) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t newSize) override;
  void Clear() {
    FData.clear();
    FPos = 0;
  }
  const uint8_t* Memory() const { return FData.data(); }
  const TBytes& Bytes() const { return FData; }
  TBytes& Bytes() { return FData; }
  void LoadFromStream(TStream& s);
  void SaveToStream(TStream& s);
  void LoadFromFile(const UnicodeString& fileName);
  void SaveToFile(const UnicodeString& fileName);

 private:
  TBytes FData;
  int64_t FPos = 0;
};
using TBytesStream = TMemoryStream;

// Read-only stream over memory the caller keeps alive.
class TPointerStream : public TStream {
 public:
  TPointerStream(const void* p, size_t n) : FData(static_cast<const uint8_t*>(p)), FSize(static_cast<int64_t>(n)) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return FSize; }

 private:
  const uint8_t* FData;
  int64_t FSize;
  int64_t FPos = 0;
};
