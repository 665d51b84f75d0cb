// Tables of interface identifiers: each row names an interface and the
// identifier text it must carry, written out from the published list.
#pragma once

#include <cstddef>

#include "GuidUtils.h"
#include "TestSupport.h"

struct TIdentity {
  const char* name;
  TGUID iid;
  const char* text;
};

#define IDENTITY(I, text) {#I, I::IID, text}

inline void ExpectIdentities(const TIdentity* ARows, size_t ACount) {
  for (size_t i = 0; i < ACount; ++i) EXPECT_EQ(S8(GUIDToString(ARows[i].iid)), ARows[i].text) << ARows[i].name;
}
