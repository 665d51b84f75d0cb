// Resources of a module: named byte blocks of a type ("#2" for bitmaps,
// or a type name such as "PNG"), registered by the module that carries
// them. Names and types are matched ignoring case, as the platform does.
// A bitmap resource may hold BMP or PNG bytes; loading tells them apart by
// their signature.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SysUtils.h"

using HINSTANCE = uintptr_t;
using HRSRC = const struct TZvResource*;

struct TZvResource {
  const char16_t* Type;
  const char16_t* Name;
  const uint8_t* Data;
  size_t Size;
};

inline constexpr const char16_t* RT_BITMAP = u"#2";
inline constexpr const char16_t* RT_RCDATA = u"#10";

// The handle of the module the framework is built into (never 0).
HINSTANCE HInstance();
// Adds a table to a module's resources (the table must outlive the
// registration); a later table's entry of the same type and name wins.
void ZvRegisterResources(HINSTANCE AModule, const TZvResource* ATable, size_t ACount);
void ZvUnregisterResources(HINSTANCE AModule, const TZvResource* ATable);
// Module 0 means the framework's own module.
HRSRC FindResourceW(HINSTANCE AModule, const UnicodeString& AName, const UnicodeString& AType);

ZRL_DECLARE_EXCEPTION(EResNotFound, Exception);
// The resource's bytes; EResNotFound ("Resource %s not found") when absent.
TBytes ZvLoadResource(HINSTANCE AModule, const UnicodeString& AName, const UnicodeString& AType);
