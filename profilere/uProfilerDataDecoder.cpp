#include "uProfilerDataDecoder.h"

#include "uRegex.h"

TZvCustomDataDecoder::TZvCustomDataDecoder() = default;
TZvCustomDataDecoder::~TZvCustomDataDecoder() = default;

TZvRegEx& TZvCustomDataDecoder::GetRegex() {
  if (!fRegex) {
    fRegex = std::make_unique<TZvRegEx>();
    InitRegex();
  }
  return *fRegex;
}

bool TZvCustomDataDecoder::Decode(const UnicodeString& AMethod) {
  TZvRegEx& r = GetRegex();
  r.SetSubject(AMethod);
  return r.Match();
}

UnicodeString TZvCustomDataDecoder::Group(int AIndex) {
  TZvRegEx& r = GetRegex();
  if (!r.FoundMatch() || AIndex > r.SubExpressionCount() || r.GetSubExpressionOffsets(AIndex) == 0) return {};
  return r.GetSubExpressions(AIndex);
}

int32_t TZvCustomDataDecoder::GroupInteger(int AIndex) {
  UnicodeString digits = Group(AIndex);
  if (digits.empty()) return -1;
  int64_t v = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
    if (v > INT32_MAX) return -1;
  }
  return static_cast<int32_t>(v);
}

void TZvPSAMethodDecoder::InitRegex() {
  TZvCustomDataDecoder::InitRegex();
  GetRegex().SetRegEx(u"(?s)(.*)\\?(O|C)(\\d+)(.*)$");
}

void TZvSRVMethodDecoder::InitRegex() {
  TZvCustomDataDecoder::InitRegex();
  GetRegex().SetRegEx(u"(?s)(.*)\\?(O|C)(\\d+)(.*)|(.*)$");
}

UnicodeString TZvSRVMethodDecoder::GetMethodName() {
  UnicodeString name = Group(1);
  return name.empty() ? Group(5) : name;
}

void TZvTCPMethodDecoder::InitRegex() {
  TZvCustomDataDecoder::InitRegex();
  GetRegex().SetRegEx(u"(.*)\\?(.*)\\?(\\d+)\\?(.*)");
}

UnicodeString TZvTCPMethodDecoder::CommandName(int32_t ACode) {
  static const char16_t* const names[] = {u"CreateObject", u"DropObject", u"CallMethod", u"CastObject",
                                          u"Ping",         u"Result",     u"Check"};
  return ACode >= 1 && ACode <= 7 ? names[ACode - 1] : u"Unknown";
}

UnicodeString TZvTCPMethodDecoder::GetCommandName() { return CommandName(GetCommandCode()); }
