/*
 * Turns typed values into length-prefixed frames and back, and carries those frames over a shared
 * memory queue or a connected socket. A writer collects a whole message in one buffer, and Send
 * fills in its length and hands it to the subclass's Transmit. On the other side BeginRead takes
 * one whole payload from the subclass's Receive, and the typed reads then move a position through
 * it. Values must be read in the order they were written, because only variants carry a type code.
 * Counts from the wire are checked against the bytes left before memory is sized from them. The
 * socket classes also track whether the stream still stands at a frame boundary.
 */
#include "uTCPFrames.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>

#include "uError.h"
#include "uParams.h"

namespace {
// Bounds the recursion of WriteVariant and ReadVariant alike. The outermost value has depth 0, so
// depth 64 still passes and 65 is refused.
constexpr int kMaxVariantDepth = 64;
constexpr int32_t kExceptionMarker = -1;

[[noreturn]] void Short() { throw ETCPError(STCPFrameShort); }
[[noreturn]] void Malformed(const char16_t* what) { throw ETCPError(Format(STCPFrameMalformed, {UnicodeString(what)})); }

void PutLE(uint8_t* p, uint64_t v, int n) {
  // Shifting instead of copying memory makes the byte order independent of the host: 0x0102 with n
  // = 2 gives 02 01.
  for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t GetLE(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}
bool IsTextType(TVarType t) { return t == varOleStr || t == varString || t == varUString || t == varStrArg; }
bool IsIntegerType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varUInt64: return true;
    default: return false;
  }
}
}  // namespace

void ZvCheckWireCount(IZvTCPReader& AReader, int64_t ACount, int64_t AItemSize) {
  if (ACount < 0) Malformed(u"záporný počet");
  // Dividing the bytes left avoids the overflow that multiplying an untrusted count could cause.
  // With 11 bytes left and items of 2 bytes, 5 items pass and 6 throw. For items of variable
  // length, AItemSize is the smallest size one can take.
  if (AItemSize > 0 && ACount > AReader.GetBytesLeft() / AItemSize) Short();
}

// ---------------------------------------------------------------------------
// Writer

void TZvFrameWriter::BeginWrite() { fFrame.assign(4, 0); }

// The first 4 bytes of fFrame are reserved by BeginWrite, so the length can be filled in here
// without moving the payload. That length excludes its own 4 bytes: a frame holding one Integer is
// 8 bytes long and starts with 4. The sent total does include them, and grows only once Transmit
// has returned.
void TZvFrameWriter::Send() {
  if (fFrame.size() - 4 > 0xFFFFFFF0u) throw ETCPError(STCPFrameTooLong);
  PutLE(fFrame.data(), fFrame.size() - 4, 4);
  Transmit(fFrame);
  fBytesSent += static_cast<int64_t>(fFrame.size());
  // Leaves an empty frame with its length slot in place, so the payload just sent can't go out
  // again with the next one.
  fFrame.assign(4, 0);
}

void TZvFrameWriter::WriteInteger(int32_t AValue) {
  uint8_t b[4];
  PutLE(b, static_cast<uint32_t>(AValue), 4);
  Put(b, 4);
}

void TZvFrameWriter::WriteInt64(int64_t AValue) {
  uint8_t b[8];
  PutLE(b, static_cast<uint64_t>(AValue), 8);
  Put(b, 8);
}

void TZvFrameWriter::WriteFloat(double AValue) {
  uint64_t bits;
  std::memcpy(&bits, &AValue, 8);
  WriteInt64(static_cast<int64_t>(bits));
}

void TZvFrameWriter::WriteString(const UnicodeString& AValue) {
  // The limit keeps the byte length within a positive int32: 0x3FFFFFFF units take 0x7FFFFFFE
  // bytes. The check comes before the count is written, so a refused text adds nothing to the
  // frame.
  if (AValue.size() > 0x3FFFFFFFu) throw ETCPError(STCPTextTooLong);
  WriteInteger(static_cast<int32_t>(AValue.size()));
  size_t at = fFrame.size();
  fFrame.resize(at + 2 * AValue.size());
  uint8_t* p = fFrame.data() + at;
  for (Char c : AValue) {
    *p++ = static_cast<uint8_t>(c);
    *p++ = static_cast<uint8_t>(c >> 8);
  }
}

// Writes no count, so the reader has to know the size from elsewhere and pass the same one to
// ReadBinary.
void TZvFrameWriter::WriteBinary(const void* AData, int32_t ADataSize) {
  if (ADataSize < 0) throw ETCPError(STCPNegativeBinary);
  if (ADataSize) Put(AData, static_cast<size_t>(ADataSize));
}

void TZvFrameWriter::WriteBoolean(bool AValue) {
  uint8_t b = AValue ? 1 : 0;
  Put(&b, 1);
}

void TZvFrameWriter::WriteParameters(TZvParameters* AParams) {
  // A null AParams goes out as a zero count, which keeps the field present for ReadParameters.
  WriteBytes(AParams ? AParams->SaveToBytes() : TBytes());
}

void TZvFrameWriter::WriteGuid(const TGUID& AValue) {
  uint8_t b[16];
  PutLE(b, AValue.D1, 4);
  PutLE(b + 4, AValue.D2, 2);
  PutLE(b + 6, AValue.D3, 2);
  std::memcpy(b + 8, AValue.D4, 8);
  Put(b, 16);
}

void TZvFrameWriter::WriteBytes(const TBytes& AValue) {
  if (AValue.size() > 0x7FFFFFFFu) throw ETCPError(STCPBytesTooLong);
  WriteInteger(static_cast<int32_t>(AValue.size()));
  Put(AValue.data(), AValue.size());
}

void TZvFrameWriter::WriteOleVariant(const Variant& AValue) { WriteVariant(AValue, 0); }

void TZvFrameWriter::WriteVariant(const Variant& v, int ADepth) {
  if (ADepth > kMaxVariantDepth) throw ETCPError(STCPVariantTooDeep);
  TVarType t = v.VarType();
  uint8_t tag[2];
  PutLE(tag, t, 2);
  // Arrays are handled before the scalar types because their type code combines the array flag
  // with an element type. A byte array is written as one block; any other array repeats the full
  // variant form, type code included, for each element.
  if (v.IsArray()) {
    TVarType e = v.ArrayElementType();
    Put(tag, 2);
    int low = v.ArrayLowBound(), count = v.ArrayHighBound() - low + 1;
    WriteInteger(low);
    WriteInteger(count);
    if (e == varByte) {
      const TBytes* b = v.ByteArray();
      Put(b->data(), b->size());
    } else {
      for (int i = 0; i < count; ++i) WriteVariant(v.GetElement(low + i), ADepth + 1);
    }
    return;
  }
  if (t == varEmpty || t == varNull) {
    Put(tag, 2);
  } else if (t == varBoolean) {
    Put(tag, 2);
    WriteBoolean(v.AsBoolean());
  } else if (IsIntegerType(t)) {
    Put(tag, 2);
    // All integer widths share the 8-byte form; the type code written before it tells the reader
    // which width to restore.
    WriteInt64(t == varUInt64 ? static_cast<int64_t>(static_cast<uint64_t>(v.AsInt64())) : v.AsInt64());
  } else if (t == varSingle || t == varDouble) {
    Put(tag, 2);
    WriteFloat(v.AsDouble());
  } else if (t == varDate) {
    Put(tag, 2);
    WriteFloat(v.AsDate());
  } else if (t == varCurrency) {
    Put(tag, 2);
    WriteInt64(v.AsCurrency().Scaled);
  } else if (IsTextType(t)) {
    Put(tag, 2);
    WriteString(v.AsString());
  } else {
    throw ETCPError(Format(STCPVariantType, {VarTypeAsText(t)}));
  }
}

void TZvFrameWriter::HandleException(const std::exception& E) {
  // Drops whatever part of a reply was already written, so the marker becomes the first value of
  // the payload, the one place where IsExceptionFrame looks. The report still needs a Send to
  // leave.
  fFrame.assign(4, 0);
  WriteInteger(kExceptionMarker);
  WriteString(ExceptionClassName(E));
  WriteString(ExceptionMessage(E));
  auto* z = dynamic_cast<const ZvError*>(&E);
  // The code is written even when the exception has none, since ReadException always reads three
  // fields.
  WriteInteger(z ? z->ErrorCode() : 0);
}

// ---------------------------------------------------------------------------
// Reader

void TZvFrameReader::BeginRead() {
  fFrame = Receive();
  fPos = 0;
  // Receive returns the payload without its length, so 4 is added to count the same bytes as the
  // writer's total.
  fBytesRecv += static_cast<int64_t>(fFrame.size()) + 4;
}

bool TZvFrameReader::IsExceptionFrame() {
  // The marker counts only while nothing of the frame has been read. Without a match the position
  // stays at 0, and the caller can read the payload as usual.
  if (fPos == 0 && fFrame.size() >= 4 && GetLE(fFrame.data(), 4) == 0xFFFFFFFFu) {
    fPos = 4;
    return true;
  }
  return false;
}

// Call it only after IsExceptionFrame has returned true, which moves the position past the marker.
// The fields are read into locals first because the evaluation order of constructor arguments is
// not fixed.
void TZvFrameReader::ReadException() {
  UnicodeString cls = ReadString();
  UnicodeString msg = ReadString();
  int32_t code = ReadInteger();
  throw ETCPRemoteError(std::move(cls), std::move(msg), code);
}

void TZvFrameReader::Take(void* p, size_t n) {
  // fPos never passes the end of the frame, so the subtraction can't wrap, whereas fPos + n could
  // for a huge n. On failure the position stays where it was.
  if (n > fFrame.size() - fPos) Short();
  if (n) std::memcpy(p, fFrame.data() + fPos, n);
  fPos += n;
}

int32_t TZvFrameReader::ReadInteger() {
  uint8_t b[4];
  Take(b, 4);
  return static_cast<int32_t>(GetLE(b, 4));
}

int64_t TZvFrameReader::ReadInt64() {
  uint8_t b[8];
  Take(b, 8);
  return static_cast<int64_t>(GetLE(b, 8));
}

double TZvFrameReader::ReadFloat() {
  uint64_t bits = static_cast<uint64_t>(ReadInt64());
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

UnicodeString TZvFrameReader::ReadString() {
  int32_t n = ReadInteger();
  // This check also covers the loop below, which reads the frame directly instead of through Take.
  // It must stay ahead of the allocation, so that a false count can't reserve memory for text that
  // never came.
  ZvCheckWireCount(*this, n, 2);
  UnicodeString s(static_cast<size_t>(n), u'\0');
  const uint8_t* p = fFrame.data() + fPos;
  for (int32_t i = 0; i < n; ++i, p += 2) s[i] = static_cast<Char>(p[0] | (p[1] << 8));
  fPos += 2 * static_cast<size_t>(n);
  return s;
}

void TZvFrameReader::ReadBinary(void* AData, int32_t ADataSize) {
  if (ADataSize < 0) Malformed(u"záporná délka");
  Take(AData, static_cast<size_t>(ADataSize));
}

bool TZvFrameReader::ReadBoolean() {
  uint8_t b;
  Take(&b, 1);
  if (b > 1) Malformed(u"logická hodnota");
  return b != 0;
}

void TZvFrameReader::ReadParameters(TZvParameters* AParams) {
  TBytes b = ReadBytes();
  // The bytes are consumed even when AParams is null, so the next read starts at the right field.
  if (AParams) AParams->LoadFromBytes(b);
}

TGUID TZvFrameReader::ReadGuid() {
  uint8_t b[16];
  Take(b, 16);
  TGUID g;
  g.D1 = static_cast<uint32_t>(GetLE(b, 4));
  g.D2 = static_cast<uint16_t>(GetLE(b + 4, 2));
  g.D3 = static_cast<uint16_t>(GetLE(b + 6, 2));
  std::memcpy(g.D4, b + 8, 8);
  return g;
}

TBytes TZvFrameReader::ReadBytes() {
  int32_t n = ReadInteger();
  ZvCheckWireCount(*this, n, 1);
  TBytes b(static_cast<size_t>(n));
  Take(b.data(), b.size());
  return b;
}

Variant TZvFrameReader::ReadOleVariant() { return ReadVariant(0); }

Variant TZvFrameReader::ReadVariant(int ADepth) {
  if (ADepth > kMaxVariantDepth) Malformed(u"varianta vnořená příliš hluboko");
  uint8_t tb[2];
  Take(tb, 2);
  TVarType t = static_cast<TVarType>(GetLE(tb, 2));
  if (t & varArray) {
    TVarType e = t & varTypeMask;
    // Refuses codes with flag bits beyond the array flag and the element type.
    if (t != (varArray | e)) Malformed(u"typ pole variant");
    int32_t low = ReadInteger(), count = ReadInteger();
    // An element of a variant array takes at least the 2 bytes of its type code, as an empty or
    // null one does. That bounds the count before the array is created.
    ZvCheckWireCount(*this, count, e == varByte ? 1 : 2);
    // Computed in 64 bits because the sum may leave the int32 range: a low bound of 2147483647
    // with count 2 gives 2147483648 and is refused. An empty array has a high bound one below the
    // low one, so low 0 and count 0 give -1.
    int64_t high = static_cast<int64_t>(low) + count - 1;
    if (high > INT32_MAX || high < INT32_MIN) Malformed(u"meze pole variant");
    if (e == varByte) {
      Variant v = VarArrayCreate(low, static_cast<int32_t>(high), varByte);
      Take(v.ByteArray()->data(), static_cast<size_t>(count));
      return v;
    }
    if (e != varVariant) Malformed(u"typ prvků pole variant");
    Variant v = VarArrayCreate(low, static_cast<int32_t>(high), varVariant);
    for (int32_t i = 0; i < count; ++i) v.SetElement(low + i, ReadVariant(ADepth + 1));
    return v;
  }
  switch (t) {
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    case varBoolean: return Variant(ReadBoolean());
    // The integer cases all read 8 bytes and cut them back to the width named by the type code; a
    // value that came from that width loses nothing.
    case varSmallint: return Variant(static_cast<int16_t>(ReadInt64()));
    case varInteger: return Variant(static_cast<int32_t>(ReadInt64()));
    case varShortInt: return Variant(static_cast<int32_t>(static_cast<int8_t>(ReadInt64()))).AsType(varShortInt);
    case varByte: return Variant(static_cast<uint8_t>(ReadInt64()));
    case varWord: return Variant(static_cast<uint16_t>(ReadInt64()));
    case varLongWord: return Variant(static_cast<uint32_t>(ReadInt64()));
    case varInt64: return Variant(ReadInt64());
    case varUInt64: return Variant(static_cast<uint64_t>(ReadInt64()));
    case varSingle: return Variant(ReadFloat()).AsType(varSingle);
    case varDouble: return Variant(ReadFloat());
    case varDate: return Variant::FromDate(ReadFloat());
    case varCurrency: return Variant::FromCurrencyScaled(ReadInt64());
    case varOleStr: return Variant::FromOleStr(ReadString());
    case varString: return Variant::FromAnsiText(ReadString());
    // Both codes come back as the same kind of text, so varStrArg does not survive a round trip as
    // a type of its own.
    case varUString: case varStrArg: return Variant(ReadString());
    default: Malformed(u"typ varianty");
  }
}

// ---------------------------------------------------------------------------
// Memory transport

void TZvMemoryWire::Push(TBytes AFrame) {
  TZvLock g(fLock);
  fFrames.push_back(std::move(AFrame));
}

bool TZvMemoryWire::Pop(TBytes& AFrame) {
  TZvLock g(fLock);
  // AFrame is left untouched when the queue is empty. Testing and taking happen under one lock, so
  // no other reader can empty the queue in between.
  if (fFrames.empty()) return false;
  AFrame = std::move(fFrames.front());
  fFrames.pop_front();
  return true;
}

bool TZvMemoryWire::Empty() {
  TZvLock g(fLock);
  return fFrames.empty();
}

TBytes TZvMemoryWire::Bytes() {
  TZvLock g(fLock);
  TBytes all;
  for (auto& f : fFrames) all.insert(all.end(), f.begin(), f.end());
  return all;
}

TBytes TZvMemoryTCPReader::Receive() {
  TBytes frame;
  if (!fWire->Pop(frame)) throw ETCPDisconnected(STCPClosed);
  // The queue may hold an incomplete frame pushed by FromBytes, so the length is checked again
  // here. The frame has left the queue by then, and a failed one is not delivered twice.
  if (frame.size() < 4 || GetLE(frame.data(), 4) != frame.size() - 4) Short();
  return TBytes(frame.begin() + 4, frame.end());
}

IRef<TZvMemoryTCPReader> TZvMemoryTCPReader::FromBytes(const uint8_t* AData, size_t ASize) {
  auto wire = MakeObj<TZvMemoryWire>();
  size_t at = 0;
  while (at < ASize) {
    // With fewer than 4 bytes left there is no length to read, and SIZE_MAX stands in for it. The
    // second half of the next test catches that case, where the subtraction in the first half
    // would wrap. For a length of 2 followed by one byte, 2 > 5 - 4 holds and the 5 bytes are
    // queued as the broken tail.
    size_t n = ASize - at >= 4 ? static_cast<size_t>(GetLE(AData + at, 4)) : SIZE_MAX;
    if (n > ASize - at - 4 || ASize - at < 4) {
      // A broken tail stays as an incomplete frame: reading it fails.
      wire->Push(TBytes(AData + at, AData + ASize));
      break;
    }
    wire->Push(TBytes(AData + at, AData + at + 4 + n));
    at += 4 + n;
  }
  return MakeObj<TZvMemoryTCPReader>(wire);
}

TZvMemoryPipe TZvMemoryPipe::New() {
  TZvMemoryPipe p;
  // Writer and reader hold references to the same wire, so what one sends the other receives in
  // order, and the wire lives as long as either needs it.
  p.Wire = MakeObj<TZvMemoryWire>();
  p.Writer = MakeObj<TZvMemoryTCPWriter>(p.Wire);
  p.Reader = MakeObj<TZvMemoryTCPReader>(p.Wire);
  return p;
}

// ---------------------------------------------------------------------------
// Socket transport

namespace {
// Waits up to ATimeout ms until fd is ready for AEvents (or the peer is
// gone); AFailure is the text of a failed wait.
bool WaitReady(int fd, short AEvents, int32_t ATimeout, const char16_t* AFailure) {
  // A fixed deadline on the steady clock keeps repeated signals from stretching the wait: after
  // EINTR only the remaining time is polled.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeout);
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, AEvents, 0};
    // A negative timeout would make poll wait without limit, so a deadline already passed becomes
    // 0, an immediate check.
    int r = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    // Also reached for an error or hang-up on the descriptor; the send or recv that follows
    // reports what happened.
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) throw ETCPError(Format(AFailure, {errno}));
  }
}
}  // namespace

void TZvSocketTCPWriter::Transmit(const TBytes& AFrame) {
  // The peer would read the rest of a cut frame as the start of this one.
  if (fOutOfStep) throw ETCPDisconnected(STCPClosed);
  if (AFrame.size() - 4 > fMaxFrameSize) throw ETCPError(STCPFrameTooLong);
  size_t at = 0;
  while (at < AFrame.size()) {
    if (!WaitReady(fHandle, POLLOUT, fSendTimeout, STCPSendFailed)) {
      // A timeout before the first byte leaves the stream at a frame boundary, so the writer stays
      // usable. Once some bytes have gone, the flag blocks later sends.
      fOutOfStep = fOutOfStep || at > 0;
      throw ETCPError(Format(STCPSendTimeout, {fSendTimeout}));
    }
    // Never blocks past the wait: only what the socket has room for.
    ssize_t n = ::send(fHandle, AFrame.data() + at, AFrame.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      // MSG_NOSIGNAL makes a closed peer show up here as EPIPE instead of raising SIGPIPE, which
      // by default ends the process.
      if (errno == EPIPE || errno == ECONNRESET) throw ETCPDisconnected(STCPClosed);
      throw ETCPError(Format(STCPSendFailed, {errno}));
    }
    at += static_cast<size_t>(n);
  }
}

// AGotAny tells whether any byte of the frame was taken; false when the
// peer closed before the first byte of a frame.
void TZvSocketTCPReader::ReadAll(uint8_t* p, size_t n, bool atStart, bool& AGotAny) {
  size_t at = 0;
  while (at < n) {
    // The timeout applies to each wait, not to the whole frame, so a slow peer that keeps sending
    // does not fail.
    if (!WaitReady(fHandle, POLLIN, fRecvTimeout, STCPReceiveFailed)) {
      fOutOfStep = fOutOfStep || AGotAny;
      throw ETCPError(Format(STCPReceiveTimeout, {fRecvTimeout}));
    }
    ssize_t got = ::recv(fHandle, p + at, n - at, 0);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      if (errno == ECONNRESET) throw ETCPDisconnected(STCPClosed);
      throw ETCPError(Format(STCPReceiveFailed, {errno}));
    }
    if (got == 0) {
      // Returning with AGotAny still false lets Receive tell a close between frames from one
      // inside a frame, which throws below. An end after 2 of the 4 length bytes is already
      // inside.
      if (at == 0 && atStart) return;
      throw ETCPDisconnected(STCPClosedInFrame);
    }
    at += static_cast<size_t>(got);
    AGotAny = true;
  }
}

TBytes TZvSocketTCPReader::Receive() {
  // The rest of a frame the peer fell silent in would be read as frames.
  if (fOutOfStep) throw ETCPDisconnected(STCPClosed);
  uint8_t len[4];
  bool gotAny = false;
  ReadAll(len, 4, true, gotAny);
  if (!gotAny) throw ETCPDisconnected(STCPClosed);
  uint32_t n = static_cast<uint32_t>(GetLE(len, 4));
  if (n > fMaxFrameSize) {
    // Read past in small pieces: what the frame holds must not be taken for
    // the frames after it.
    uint8_t skip[4096];
    for (uint32_t left = n; left > 0;) {
      // The last piece is cut to what is left, so reading stops exactly at the next length: 5000
      // bytes go as 4096 and then 904.
      uint32_t piece = std::min<uint32_t>(left, sizeof skip);
      ReadAll(skip, piece, false, gotAny);
      left -= piece;
    }
    throw ETCPError(STCPFrameTooLong);
  }
  TBytes frame(n);
  // A length of 0 makes the loop in ReadAll do nothing, so an empty payload is returned without
  // waiting for more bytes.
  ReadAll(frame.data(), n, false, gotAny);
  return frame;
}

bool TZvSocketTCPReader::CanRead(int32_t ATimeout) {
  pollfd p{fHandle, POLLIN, 0};
  // A closed connection also counts as readable, so true doesn't promise a frame: the following
  // BeginRead may throw ETCPDisconnected. A negative ATimeout waits without limit.
  return ::poll(&p, 1, ATimeout) > 0;
}
