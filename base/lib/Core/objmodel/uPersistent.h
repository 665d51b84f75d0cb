// Persistent objects: objects that write themselves to a byte stream and
// read themselves back, in a compact typed value encoding (a value-type byte
// before each value, little-endian payloads). Hosts keep such streams from
// earlier runs, so the layout is binding in both directions.
//
// An object record is the class identifier (an integer under which the
// class was registered at start-up) followed by whatever the class writes.
#pragma once

#include <memory>
#include <vector>

#include "Classes.h"
#include "ValueTypes.h"
#include "Variants.h"
#include "iRtti.h"
#include "uZRLMemoryStream.h"
#include "uError.h"


inline constexpr const char16_t* SZvPersistentNotRegistered = u"Perzistentní třída není registrována";
inline constexpr const char16_t* SZvPersistentWrongClass =
    u"Nesprávný datový stream. Očekávaná třída: %s, načtená třída: %s";
inline constexpr const char16_t* SZvPersistentAssignNotImpl = u"Přiřazení perzistentního objektu není implementováno";

class TZvReader;
class TZvWriter;
class TZvPersistent;

// A class reference of the persistent family: its class information (name,
// parent, default constructor), see iRtti.h.
using TZvPersistentClass = TZvClassRef;

enum TZvPersistentStateFlag : uint8_t { Loading = 1 };
using TZvPersistentState = uint8_t;

// 80-bit extended-precision float (x87 layout) <-> double, in software.
void ZvDoubleToExtended(double value, uint8_t out[10]);
double ZvExtendedToDouble(const uint8_t in[10]);

class TZvPersistent : public TObject {
 public:
  TZvPersistent() = default;
  TZvPersistent(const TZvPersistent&) = delete;
  TZvPersistent& operator=(const TZvPersistent&) = delete;
  ~TZvPersistent() override = default;

  virtual void Clear() {}
  // The base raises ZvError 1752; classes that can copy override it.
  virtual void Assign(TZvPersistent* Source);
  virtual void ReadData(TZvReader& Reader) {}
  virtual void WriteData(TZvWriter& Writer) {}
  // Called once per object after a whole stream has been read.
  virtual void Loaded();

  TZvPersistentState State() const { return fState; }
  bool IsLoading() const { return (fState & Loading) != 0; }

  void SaveToStream(TStream& AStream);
  // Fewer than two bytes left in the stream: nothing is read.
  void LoadFromStream(TStream& AStream);
  TBytes SaveToBytes();
  void LoadFromBytes(const TBytes& ABytes);
  Variant SaveToVariant();
  void LoadFromVariant(const Variant& AValue);

 private:
  friend class TZvReader;
  TZvPersistentState fState = 0;
};

// Registry of persistent classes by identifier (first match wins; no
// duplicate check). Filled at unit initialization, read without a lock.
void ZvRegisterPersistentClass(int32_t AClassID, TZvPersistentClass AClass);
void ZvUnRegisterAllPersistentClass();
// ZvError 1750 when the identifier is not registered.
TZvPersistentClass ZvGetPersistentClass(int32_t AClassID);
// The identifier of exactly this class (not an ancestor's); 1750 otherwise.
int32_t ZvGetPersistentID(TZvPersistentClass AClass);

// The value writer. Writes at the stream's position through a buffer that
// is flushed when full and when the writer goes.
class TZvWriterBase {
 public:
  TZvWriterBase(TStream& Stream, int BufSize);
  virtual ~TZvWriterBase();
  TZvWriterBase(const TZvWriterBase&) = delete;
  TZvWriterBase& operator=(const TZvWriterBase&) = delete;

  void Write(const void* Buffer, int32_t Count);
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteInteger(int32_t Value);
  void WriteInteger(int64_t Value);
  void WriteBoolean(bool Value);
  void WriteFloat(double Value);
  void WriteString(StringView Value);
  void FlushBuffer();

 private:
  TStream& fStream;
  std::vector<uint8_t> fBuffer;
  size_t fPos = 0;
};

// The value reader: reads ahead through a buffer; when it goes it moves the
// stream back to just behind the last byte consumed.
class TZvReaderBase {
 public:
  TZvReaderBase(TStream& Stream, int BufSize);
  virtual ~TZvReaderBase();
  TZvReaderBase(const TZvReaderBase&) = delete;
  TZvReaderBase& operator=(const TZvReaderBase&) = delete;

  void Read(void* Buffer, int32_t Count);  // "Stream read error" when short
  // Bytes still to be read (buffered and in the stream); a stream that
  // cannot tell its size answers the largest count.
  int64_t BytesLeft();
  TValueType ReadValue();
  TValueType NextValue();
  bool EndOfList() { return NextValue() == vaNull; }
  // Consumes a value-type byte; a different one skips its value and raises
  // "Invalid property value".
  void CheckValue(TValueType Value);
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  double ReadFloat();
  UnicodeString ReadString();
  // Skips one value of the given type (its type byte already consumed).
  void SkipValue(TValueType Value);
  // Gives the last value-type byte back (only directly after ReadValue).
  void UnreadValue();

 protected:
  TStream& fStream;

 private:
  void Fill();
  int32_t ReadIntegerOf(TValueType t);
  std::vector<uint8_t> fBuffer;
  size_t fPos = 0, fEnd = 0;
};

class TZvWriterDcc : public TZvWriterBase {
 public:
  using TZvWriterBase::TZvWriterBase;
};
class TZvReaderDcc : public TZvReaderBase {
 public:
  using TZvReaderBase::TZvReaderBase;
};

class TZvWriter : public TZvWriterDcc {
 public:
  TZvWriter(TStream& Stream, int BufSize) : TZvWriterDcc(Stream, BufSize) {}
  void WriteObject(TZvPersistent& Obj);
};

class TZvReader : public TZvReaderDcc {
 public:
  TZvReader(TStream& Stream, int BufSize) : TZvReaderDcc(Stream, BufSize) {}
  // Reads one object and then calls Loaded on every object read, in
  // reading order. With Obj nil the object is created (the caller owns it).
  virtual TZvPersistent* ReadRootObject(TZvPersistent* Obj);
  // Reads one object record. Obj nil: a new instance of the class read.
  // Otherwise the class read must be exactly Obj's (ZvError 1751).
  virtual TZvPersistent* ReadObject(TZvPersistent* Obj);

  bool Perform64IO() const { return fPerform64IO; }
  void SetPerform64IO(bool v) { fPerform64IO = v; }

 protected:
  // Sees the class of every object record before anything is made or
  // filled from it (an identifier no class has failed already); a reader
  // of outside input refuses classes here by raising.
  virtual void AcceptClass(int32_t AClassID, TZvPersistentClass AClass) {}

 private:
  std::vector<TZvPersistent*> fLoaded;
  bool fPerform64IO = false;
};

// A byte count read as an Integer value, checked against what the stream
// still holds (EReadError otherwise): a forged count never sizes a buffer.
int32_t ZvReadByteCount(TZvReaderBase& AReader);
// A date value (vaDate and a double); the reader takes any float too.
void ZvWriteDate(TZvWriterBase& AWriter, TDateTime AValue);
TDateTime ZvReadDate(TZvReaderBase& AReader);

// A memory stream that converts to and from a variant byte array.
class TZvVariantStream : public TZRLMemoryStream {
 public:
  int32_t ReadFromVariant(const Variant& Value);
  void WriteToVariant(Variant& Value);
  TZvPersistent* ReadObject(TZvPersistent* Obj);
  void WriteObject(TZvPersistent& Obj);
  // Copies the whole of Stream (from its start) in at the current position.
  void LoadFromStream(TStream& Stream);
  // Copies the whole of this stream to Stream's position.
  void SaveToStream(TStream& Stream);
  void LoadFromFile(const UnicodeString& FileName);
  void SaveToFile(const UnicodeString& FileName);
};

void uPersistentInitialization();
void uPersistentFinalization();
