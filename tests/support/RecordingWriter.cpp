/*
 * Turns the primitives given to the recorder into short text items, so that a test can compare a
 * whole wire form as one string.
 */
#include "RecordingWriter.h"

#include <cstdio>

#include "GuidUtils.h"

namespace {
std::string HexBytes(const uint8_t* p, size_t n) {
  std::string s;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", p[i]);
    if (i) s += ' ';
    s += buf;
  }
  return s;
}
}  // namespace

void TRecordingWriter::WriteFloat(double AValue) {
  char buf[64];
  // %g keeps six significant digits: 1.5 gives F1.5, but 1234567.0 gives F1.23457e+06.
  std::snprintf(buf, sizeof buf, "F%g", AValue);
  Add(buf);
}

void TRecordingWriter::WriteBinary(const void* AData, int32_t ADataSize) {
  const uint8_t* p = static_cast<const uint8_t*>(AData);
  // Replaces the bytes of the Raw before, so LastRaw knows one write.
  fLastRaw.assign(p, p + ADataSize);
  Add("R[" + HexBytes(p, static_cast<size_t>(ADataSize)) + "]");
}

void TRecordingWriter::WriteGuid(const TGUID& AValue) { Add("G" + U8(GUIDToString(AValue))); }

void TRecordingWriter::WriteOleVariant(const Variant& AValue) {
  Add("V" + std::to_string(AValue.VarType()) + ":" + (AValue.IsArray() ? "[]" : U8(VarToStr(AValue))));
}

void TRecordingWriter::WriteBytes(const TBytes& AValue) { Add("Y[" + HexBytes(AValue.data(), AValue.size()) + "]"); }

std::string TRecordingWriter::Text() const {
  std::string s;
  for (auto& i : fItems) {
    // Blanks also occur inside items, as in R[0A FF].
    if (!s.empty()) s += ' ';
    s += i;
  }
  return s;
}
