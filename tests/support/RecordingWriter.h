// A channel writer that lists the primitives written, for tests of wire
// forms: I Integer, B Boolean, S String, R Raw (hex bytes), F Float,
// L Int64, G Guid, V OleVariant, Y Bytes; frame calls are not listed.
#pragma once

#include <string>
#include <vector>

#include "iTCPComm.h"

class TRecordingWriter : public TInterfacedObject, public virtual IZvTCPWriter {
 public:
  void BeginWrite() override {}
  void EndWrite() override {}
  void Send() override {}
  void WriteInteger(int32_t AValue) override { Add("I" + std::to_string(AValue)); }
  void WriteString(const UnicodeString& AValue) override { Add("S\"" + U8(AValue) + "\""); }
  void WriteFloat(double AValue) override;
  void WriteBinary(const void* AData, int32_t ADataSize) override;
  void WriteBoolean(bool AValue) override { Add(AValue ? "B1" : "B0"); }
  void WriteParameters(TZvParameters*) override { Add("P"); }
  void WriteGuid(const TGUID& AValue) override;
  void WriteOleVariant(const Variant& AValue) override;
  void WriteInt64(int64_t AValue) override { Add("L" + std::to_string(AValue)); }
  void WriteBytes(const TBytes& AValue) override;
  void HandleException(const std::exception& E) override { Add("E"); }
  int32_t GetBytesSent() override { return 0; }

  // The items joined by blanks.
  std::string Text() const;
  const std::vector<std::string>& Items() const { return fItems; }
  // The bytes of the last Raw written.
  TBytes LastRaw() const { return fLastRaw; }

 private:
  void Add(std::string AItem) { fItems.push_back(std::move(AItem)); }
  std::vector<std::string> fItems;
  TBytes fLastRaw;
};
