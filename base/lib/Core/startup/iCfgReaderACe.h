// Application-context extensions whose settings come from sections of a
// configuration file, and the typed reader of one section.
#pragma once

#include "iAppContext.h"

class TStrings;

struct IZvCfgSectionACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xC00999F2, 0x5CEA, 0x4AAB, {0x86, 0x49, 0xDE, 0x64, 0x3E, 0x93, 0x46, 0xA4}};
  virtual void Reload() = 0;
  // An empty name returns to the default file.
  virtual void Reload(const UnicodeString& AConfigFileName) = 0;
  virtual void LogConfiguration() = 0;
};

struct IZvCfgSectionLog : public virtual IInterface {
  static constexpr TGUID IID{0xBCCBC6C9, 0x0753, 0x4DC3, {0x86, 0x17, 0xF6, 0x8F, 0x8B, 0x4E, 0x77, 0x1E}};
  virtual void LogString(const UnicodeString& AName, const UnicodeString& AValue) = 0;
  virtual void LogInteger(const UnicodeString& AName, int32_t AValue) = 0;
  virtual void LogBoolean(const UnicodeString& AName, bool AValue) = 0;
};

// Reads keys of one section; a missing section or key gives the default.
struct IZvSectionReader : public virtual IInterface {
  static constexpr TGUID IID{0x662A3101, 0xE875, 0x4BEC, {0xB3, 0x6E, 0x10, 0x33, 0xED, 0x7B, 0xA0, 0x77}};
  virtual UnicodeString ReadString(const UnicodeString& AName, const UnicodeString& ADefault) = 0;
  // Decimal, or hexadecimal after "0x" or "$"; a text that is no number
  // gives the default.
  virtual int32_t ReadInteger(const UnicodeString& AName, int32_t ADefault) = 0;
  // As above, then raised to AMin and lowered to AMax.
  virtual int32_t ReadInteger(const UnicodeString& AName, int32_t AMin, int32_t AMax, int32_t ADefault) = 0;
  virtual bool ReadBool(const UnicodeString& AName, bool ADefault) = 0;
  // The key names of the section.
  virtual void ReadSection(TStrings& AValues) = 0;
  virtual UnicodeString GetSection() = 0;
};

ZRL_DECLARE_EXCEPTION(ECfgReaderACe, Exception);
