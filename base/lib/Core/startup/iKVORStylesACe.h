// The style choice of the process and the style manager's interfaces.
#pragma once

#include "Graphics.h"
#include "iAppContext.h"

// The system look, the system choice with the framework's look forced, and
// the framework's own look "KVOR_Brix".
// A fixed type: a style number read from outside is checked by its setter.
enum TSelectedStyle : int { ssSystem = 0, ssSystemForcedKvor = 1, ssKvor = 2 };
inline constexpr const char16_t* SelectedStyleNames[3] = {u"System", u"SystemForcedClassic", u"Kvor"};

ZRL_DECLARE_EXCEPTION(EKvorStyles, Exception);
ZRL_DECLARE_EXCEPTION(ECannotLoadACL, EKvorStyles);
ZRL_DECLARE_EXCEPTION(ECannotLoadVSF, EKvorStyles);
ZRL_DECLARE_EXCEPTION(EZvKVORColorNotDefined, Exception);

inline constexpr const char16_t* SZvCannotLoadVSF = u"Nemohu nahrát VSF soubor %s";
inline constexpr const char16_t* SZvCannotLoadACL = u"Nemohu nahrát ACL soubor %s";
inline constexpr const char16_t* SZvKVORColorNotDefined =
    u"Nebyla nalezena žádná definice barvy %0:s ve stylovém ACL souboru ani v souboru výchozích barev "
    u"(default.acl).";

struct IZvKvorStyleManagerACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x06A727BA, 0x1E2D, 0x4BE2, {0xB9, 0x6D, 0x32, 0xBE, 0xC2, 0xE3, 0x10, 0x98}};
  virtual void SetSystemStyle(bool AForcedKvor) = 0;
  virtual void SetKvorStyle() = 0;
  virtual TColor GetKVORColor(const UnicodeString& AColorName) = 0;
  virtual TSelectedStyle GetSelectedStyle() = 0;
  virtual void SetSelectedStyle(TSelectedStyle ASelectedStyle, TSelectedStyle ADefaultStyle) = 0;
  virtual void SaveSelectedStyleToRegistry() = 0;
  virtual void SaveStyleToRegistry(TSelectedStyle ASelectedStyle) = 0;
  virtual void SetStyleFromRegistry(TSelectedStyle ADefaultStyle) = 0;
  virtual void ReloadColorForKvorStyle(int32_t AColorForACL) = 0;
  virtual void ReloadColorAndBitmapsForKvorStyle(int32_t AColorForACL) = 0;
};

struct IZvKvorStyleManagerACeInternals : public virtual IInterface {
  static constexpr TGUID IID{0x40F000A4, 0x7E35, 0x40AD, {0x81, 0xAD, 0xB2, 0x38, 0x5A, 0x11, 0x03, 0x0A}};
  // Clears the colour table, adds the default colours, then reads the list.
  virtual void ReloadColors(const UnicodeString& AFileName, int32_t AFlag) = 0;
};
