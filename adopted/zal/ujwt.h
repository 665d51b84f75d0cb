// Results of token verification (the verification itself is elsewhere).
#pragma once

#include "SysUtils.h"

enum TZALJWTAlgorithmId : uint8_t { HS256, HS384, HS512, RS256, RS384, RS512, ES256, ES256K, ES384, ES512 };
// Texts in a token: "", "at", "rt".
enum TZALJWTAPIPurpose : uint8_t { prpUnknown, prpAccess, prpRefresh };
UnicodeString ZALJWTPurposeText(TZALJWTAPIPurpose APurpose);

struct TZALVerification {
  bool fIsVerified = false;
  UnicodeString fIssuer;
  UnicodeString fLogin;
  TZALJWTAPIPurpose fPurpose = prpUnknown;
  TDateTime fIssuedAt = 0;
  UnicodeString fError;
  TDateTime fExpiration = 0;

  // Not verified, everything empty.
  static TZALVerification New() { return TZALVerification(); }
  static TZALVerification New(bool AIsVerified, const UnicodeString& AIssuer, const UnicodeString& ALogin,
                              TZALJWTAPIPurpose APurpose, TDateTime AIssuedAt, TDateTime AExpiration) {
    TZALVerification v;
    v.fIsVerified = AIsVerified;
    v.fIssuer = AIssuer;
    v.fLogin = ALogin;
    v.fPurpose = APurpose;
    v.fIssuedAt = AIssuedAt;
    v.fExpiration = AExpiration;
    return v;
  }
  // Not verified; the error names the exception's class and message.
  static TZALVerification New(const std::exception& AException) {
    TZALVerification v;
    v.fError = Format(u"%0:s %1:s", {ExceptionClassName(AException), ExceptionMessage(AException)});
    return v;
  }
};

inline UnicodeString ZALJWTPurposeText(TZALJWTAPIPurpose APurpose) {
  switch (APurpose) {
    case prpAccess: return u"at";
    case prpRefresh: return u"rt";
    default: return UnicodeString();
  }
}
