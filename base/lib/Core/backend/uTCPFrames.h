// Our byte form of the backend channel and its two transports: memory (a
// writer and a reader over one shared byte queue) and a connected socket.
//
// Integer: 4 bytes, Int64: 8 bytes, both little-endian; Float: an IEEE
// double, little-endian; Boolean: one byte (0 or 1); String: a 4-byte count
// of UTF-16 code units, then UTF-16LE; Guid: the 16 bytes of TGUID (D1, D2,
// D3 little-endian, then D4); Raw: the bytes as they are; Bytes: a 4-byte
// count, then the bytes; OleVariant: a 2-byte type code, then the value
// (integer types as Int64, Boolean as one byte, float and date types as a
// double, currency as its scaled Int64, texts as String; an array: Integer
// low bound, Integer count, then its bytes for a byte array or each element
// as an OleVariant). A frame on the transport is a 4-byte length, then that
// many bytes; HandleException's frame is the marker 0xFFFFFFFF (as Integer
// -1), then the class name, the message and the error code.
#pragma once

#include <deque>

#include "iTCPComm.h"
#include "ThreadSafety.h"

// Writer of frames; the transport is the descendant's Transmit.
class TZvFrameWriter : public TInterfacedObject, public virtual IZvTCPWriter {
 public:
  void BeginWrite() override;
  void EndWrite() override {}
  void Send() override;
  void WriteInteger(int32_t AValue) override;
  void WriteString(const UnicodeString& AValue) override;
  void WriteFloat(double AValue) override;
  void WriteBinary(const void* AData, int32_t ADataSize) override;
  void WriteBoolean(bool AValue) override;
  void WriteParameters(TZvParameters* AParams) override;
  void WriteGuid(const TGUID& AValue) override;
  void WriteOleVariant(const Variant& AValue) override;
  void WriteInt64(int64_t AValue) override;
  void WriteBytes(const TBytes& AValue) override;
  void HandleException(const std::exception& E) override;
  int32_t GetBytesSent() override { return static_cast<int32_t>(fBytesSent); }

 protected:
  // Sends one whole frame (length and payload).
  virtual void Transmit(const TBytes& AFrame) = 0;

 private:
  void Put(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    fFrame.insert(fFrame.end(), b, b + n);
  }
  void WriteVariant(const Variant& AValue, int ADepth);
  TBytes fFrame{0, 0, 0, 0};
  int64_t fBytesSent = 0;
};

// Reader of frames; the transport is the descendant's Receive.
class TZvFrameReader : public TInterfacedObject, public virtual IZvTCPReader {
 public:
  void BeginRead() override;
  void EndRead() override {}
  [[noreturn]] void ReadException() override;
  int32_t ReadInteger() override;
  UnicodeString ReadString() override;
  double ReadFloat() override;
  void ReadBinary(void* AData, int32_t ADataSize) override;
  bool ReadBoolean() override;
  void ReadParameters(TZvParameters* AParams) override;
  TGUID ReadGuid() override;
  Variant ReadOleVariant() override;
  int64_t ReadInt64() override;
  void ReadEndTag() override {}
  TBytes ReadBytes() override;
  int32_t GetBytesRecv() override { return static_cast<int32_t>(fBytesRecv); }
  int64_t GetBytesLeft() override { return static_cast<int64_t>(fFrame.size() - fPos); }

  // True when the frame begun last is an exception report (its marker is
  // consumed); ReadException then reads and raises it.
  bool IsExceptionFrame();

 protected:
  // The next whole frame's payload; ETCPDisconnected when there is none.
  virtual TBytes Receive() = 0;

 private:
  void Take(void* p, size_t n);
  Variant ReadVariant(int ADepth);
  TBytes fFrame;
  size_t fPos = 0;
  int64_t fBytesRecv = 0;
};

// The exception a peer reported; ClassName is the peer's class name.
class ETCPRemoteError : public Exception {
 public:
  ETCPRemoteError(UnicodeString AClassName, UnicodeString AMessage, int32_t ACode)
      : Exception(std::move(AMessage)), fRemoteClass(std::move(AClassName)), fCode(ACode) {}
  const UnicodeString& RemoteClassName() const { return fRemoteClass; }
  int32_t Code() const { return fCode; }

 private:
  UnicodeString fRemoteClass;
  int32_t fCode;
};

// The frames in flight between a memory writer and reader.
class TZvMemoryWire : public TInterfacedObject {
 public:
  void Push(TBytes AFrame);
  bool Pop(TBytes& AFrame);
  bool Empty();
  // Every frame still queued, each with its length (what a socket carries).
  TBytes Bytes();

 private:
  // Guards fFrames: the writer's thread pushes while the reader's thread pops.
  TZvMutex fLock;
  std::deque<TBytes> fFrames ZV_GUARDED_BY(fLock);
};

class TZvMemoryTCPWriter : public TZvFrameWriter {
 public:
  explicit TZvMemoryTCPWriter(IRef<TZvMemoryWire> AWire) : fWire(std::move(AWire)) {}

 protected:
  void Transmit(const TBytes& AFrame) override { fWire->Push(AFrame); }

 private:
  IRef<TZvMemoryWire> fWire;
};

class TZvMemoryTCPReader : public TZvFrameReader {
 public:
  explicit TZvMemoryTCPReader(IRef<TZvMemoryWire> AWire) : fWire(std::move(AWire)) {}
  // A reader over bytes as a transport carries them (length, payload, ...):
  // a length beyond the bytes given fails on BeginRead.
  static IRef<TZvMemoryTCPReader> FromBytes(const uint8_t* AData, size_t ASize);
  bool CanRead(int32_t) override { return !fWire->Empty(); }

 protected:
  TBytes Receive() override;

 private:
  IRef<TZvMemoryWire> fWire;
};

struct TZvMemoryPipe {
  IRef<TZvMemoryWire> Wire;
  IRef<IZvTCPWriter> Writer;
  IRef<IZvTCPReader> Reader;
  static TZvMemoryPipe New();
};

// The longest frame a socket reader takes (a limit of its own for tests).
inline constexpr uint32_t ZvMaxSocketFrameSize = 256u << 20;

// How long a socket reader waits for the peer's next bytes, and a writer
// for room to send them, in ms (the server's own "RecvTimeout").
inline constexpr int32_t ZvDefaultSocketRecvTimeout = 60000;

// Frames over a connected socket (the descriptor is not closed here). A
// frame longer than the peer's reader takes is refused before any byte of
// it leaves, so the connection stays in step. A peer that takes nothing
// for ASendTimeout ms (0 or below: the default) fails the send; the frame
// is then cut, so the writer sends nothing more on that connection.
class TZvSocketTCPWriter : public TZvFrameWriter {
 public:
  explicit TZvSocketTCPWriter(int AHandle, uint32_t AMaxFrameSize = ZvMaxSocketFrameSize,
                              int32_t ASendTimeout = ZvDefaultSocketRecvTimeout)
      : fHandle(AHandle),
        fMaxFrameSize(AMaxFrameSize),
        fSendTimeout(ASendTimeout > 0 ? ASendTimeout : ZvDefaultSocketRecvTimeout) {}

 protected:
  void Transmit(const TBytes& AFrame) override;

 private:
  int fHandle;
  uint32_t fMaxFrameSize;
  int32_t fSendTimeout;
  bool fOutOfStep = false;
};

class TZvSocketTCPReader : public TZvFrameReader {
 public:
  // Frames longer than this are refused before anything is allocated; their
  // bytes are read past, so that the next frame is read from its start.
  static constexpr uint32_t MaxFrameSize = ZvMaxSocketFrameSize;
  // A peer silent for ARecvTimeout ms fails the read (a value of 0 or below
  // is the default wait: a silent peer must never hold the reader for
  // ever). Silence inside a frame leaves the rest of it unread, so the
  // reader takes nothing more from the connection afterwards.
  explicit TZvSocketTCPReader(int AHandle, uint32_t AMaxFrameSize = MaxFrameSize,
                              int32_t ARecvTimeout = ZvDefaultSocketRecvTimeout)
      : fHandle(AHandle),
        fMaxFrameSize(AMaxFrameSize),
        fRecvTimeout(ARecvTimeout > 0 ? ARecvTimeout : ZvDefaultSocketRecvTimeout) {}
  bool CanRead(int32_t ATimeout) override;

 protected:
  TBytes Receive() override;

 private:
  void ReadAll(uint8_t* p, size_t n, bool atStart, bool& AGotAny);
  int fHandle;
  uint32_t fMaxFrameSize;
  int32_t fRecvTimeout;
  bool fOutOfStep = false;
};
