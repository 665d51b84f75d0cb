/*
 * Hashes a profiled scope at one of three levels of detail and stores it as a versioned record.
 * GetHash leaves out the parts a grouping ignores, so scopes that differ only in those share a
 * hash; the thread stays in every key.
 */
#include "uProfilerMathodCallData.h"

#include "iJclCrc32.h"
#include "uHelperTStream.h"

uint32_t TZvProfilerMathodCallData::KeyHash(uint32_t AThreadID, StringView AArea, StringView AClass,
                                            StringView AMethod) {
  // The parts are joined without separators: on thread 7, area "AB" with class "C" and area "A"
  // with class "BC" both start "7ABC". An equal hash therefore does not prove equal scopes.
  UnicodeString key = UIntToStr(AThreadID);
  key.reserve(key.size() + AArea.size() + AClass.size() + AMethod.size());
  key += AArea;
  key += AClass;
  key += AMethod;
  // UTF-16LE bytes of the key, whatever the machine's byte order.
  std::string bytes(key.size() * 2, '\0');
  for (size_t i = 0; i < key.size(); ++i) {
    bytes[2 * i] = static_cast<char>(key[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(key[i] >> 8);
  }
  return Crc32_P(bytes.data(), bytes.size(), 0);
}

uint32_t TZvProfilerMathodCallData::GetHash(TZvOutputGroupBy AGroupBy) {
  switch (AGroupBy) {
    case ogbAreaClassMethod:
      return KeyHash(fThreadID, fArea, fClass, fMethod);
    case ogbAreaMethod:
      return KeyHash(fThreadID, fArea, u"", fMethod);
    case ogbArea:
      return KeyHash(fThreadID, fArea, u"", u"");
  }
  ZRL_ASSERT_MSG(false, IntToStr(static_cast<int>(AGroupBy)));
  return 0;
}

void TZvProfilerMathodCallData::SaveToStream(TStream& AStream) {
  TStreamHelper::WriteU8(AStream, kZvCallDataVersion);
  TStreamHelper::WriteUTF8String(AStream, fArea);
  TStreamHelper::WriteUTF8String(AStream, fClass);
  TStreamHelper::WriteUTF8String(AStream, fMethod);
  TStreamHelper::WriteU32(AStream, fThreadID);
}

void TZvProfilerMathodCallData::LoadFromStream(TStream& AStream) {
  TZvProfilerDataVersion v = TStreamHelper::ReadU8(AStream);
  CFxProfilerFunc::CheckDataVersion(v, kZvCallDataVersion);
  // Read into locals first, so a read that throws halfway leaves the object's old scope complete.
  UnicodeString area = TStreamHelper::ReadUTF8String(AStream);
  UnicodeString cls = TStreamHelper::ReadUTF8String(AStream);
  UnicodeString method = TStreamHelper::ReadUTF8String(AStream);
  uint32_t thread = v >= 2 ? TStreamHelper::ReadU32(AStream) : 0;
  fArea = std::move(area);
  fClass = std::move(cls);
  fMethod = std::move(method);
  fThreadID = thread;
}
