// The backend channel: commands, messages and row buffers cross it as an
// ordered sequence of typed primitives, one frame per BeginWrite ... Send.
// The byte form of the primitives is fixed in uTCPFrames (see
// docs/AREAS.md); both ends of a connection use it.
#pragma once

#include "Interfaces.h"
#include "Variants.h"

class TZvParameters;

// A failure of the channel (short frame, malformed value, broken socket).
ZRL_DECLARE_EXCEPTION(ETCPError, Exception);
// The peer went away; callers that swallow other failures let it pass.
ZRL_DECLARE_EXCEPTION(ETCPDisconnected, ETCPError);

// The channel's reports reach the user inside the connection's own message
// ("Nepodařilo se otevřít spojení." and the like), so they are Czech too.
inline constexpr const char16_t* STCPFrameShort = u"Zpráva spojení se serverem skončila předčasně.";
inline constexpr const char16_t* STCPFrameMalformed = u"Zpráva spojení se serverem je poškozená: %s.";
inline constexpr const char16_t* STCPFrameTooLong = u"Zpráva spojení se serverem je příliš dlouhá.";
inline constexpr const char16_t* STCPTextTooLong = u"Text je pro spojení se serverem příliš dlouhý.";
inline constexpr const char16_t* STCPBytesTooLong = u"Pole bajtů je pro spojení se serverem příliš dlouhé.";
inline constexpr const char16_t* STCPNegativeBinary = u"Binární data nemohou mít zápornou délku.";
inline constexpr const char16_t* STCPVariantTooDeep = u"Varianta je pro spojení se serverem vnořená příliš hluboko.";
inline constexpr const char16_t* STCPVariantType = u"Varianta typu %s nemůže projít spojením se serverem.";
inline constexpr const char16_t* STCPClosed = u"Spojení se serverem je uzavřené.";
inline constexpr const char16_t* STCPClosedInFrame = u"Spojení se serverem se uzavřelo uprostřed zprávy.";
inline constexpr const char16_t* STCPSendFailed = u"Odeslání dat na server se nezdařilo (chyba systému %d).";
inline constexpr const char16_t* STCPReceiveFailed = u"Příjem dat ze serveru se nezdařil (chyba systému %d).";
inline constexpr const char16_t* STCPReceiveTimeout = u"Server neodpověděl do %d ms.";
inline constexpr const char16_t* STCPSendTimeout = u"Server nepřevzal data do %d ms.";

struct IZvTCPWriter : public virtual IInterface {
  virtual void BeginWrite() = 0;
  virtual void EndWrite() = 0;
  virtual void Send() = 0;
  virtual void WriteInteger(int32_t AValue) = 0;
  virtual void WriteString(const UnicodeString& AValue) = 0;
  virtual void WriteFloat(double AValue) = 0;
  virtual void WriteBinary(const void* AData, int32_t ADataSize) = 0;
  virtual void WriteBoolean(bool AValue) = 0;
  virtual void WriteParameters(TZvParameters* AParams) = 0;
  virtual void WriteGuid(const TGUID& AValue) = 0;
  virtual void WriteOleVariant(const Variant& AValue) = 0;
  virtual void WriteInt64(int64_t AValue) = 0;
  virtual void WriteBytes(const TBytes& AValue) = 0;
  // Replaces the frame being written by a report of the exception.
  virtual void HandleException(const std::exception& E) = 0;
  virtual int32_t GetBytesSent() = 0;
};

struct IZvTCPReader : public virtual IInterface {
  static constexpr TGUID IID{0x48C734C0, 0x97EF, 0x453B, {0xB3, 0x6B, 0x78, 0x46, 0xAA, 0xD2, 0xBE, 0xC7}};
  virtual void BeginRead() = 0;
  virtual void EndRead() = 0;
  // Reads a report written by HandleException and raises it.
  [[noreturn]] virtual void ReadException() = 0;
  virtual int32_t ReadInteger() = 0;
  virtual UnicodeString ReadString() = 0;
  virtual double ReadFloat() = 0;
  virtual void ReadBinary(void* AData, int32_t ADataSize) = 0;
  virtual bool ReadBoolean() = 0;
  virtual void ReadParameters(TZvParameters* AParams) = 0;
  virtual TGUID ReadGuid() = 0;
  virtual Variant ReadOleVariant() = 0;
  virtual int64_t ReadInt64() = 0;
  virtual void ReadEndTag() = 0;
  virtual TBytes ReadBytes() = 0;
  virtual int32_t GetBytesRecv() = 0;
  virtual bool CanRead(int32_t ATimeout) = 0;
  // Bytes not yet read of the current frame: counts read from the wire are
  // checked against it before anything is allocated.
  virtual int64_t GetBytesLeft() = 0;
};

struct IZvTCPSerialization : public virtual IInterface {
  virtual void Serialize(const IRef<IZvTCPWriter>& AWriter) = 0;
  virtual void Deserialize(const IRef<IZvTCPReader>& AReader) = 0;
};

// Raises ETCPError unless ACount items of at least AItemSize bytes each can
// still be in the reader's frame (a negative count fails too).
void ZvCheckWireCount(IZvTCPReader& AReader, int64_t ACount, int64_t AItemSize);
