// The style manager extension and the framework's style class.
//
// The style manager decides the look of every window of the process: the
// system look or the framework's own look "KVOR_Brix" from the style file
// "Styles/KVOR_Brix.vsf". It owns the table of named colours the component
// layer asks for by name, filled from the colour lists ("default.acl",
// then "KVOR_Brix.acl") and from colours sampled from the active style.
// It reaches the style engine only through IZvStyleManager.
//
// This platform has no system look: the system style reports itself
// disabled, so a system choice selects the framework's look
// (ssSystemForcedKvor).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include "iKVORStylesACe.h"
#include "ThreadSafety.h"
#include "uAppContextExt.h"
#include "uVclStyles.h"

// Opens the custom style's source and the style unit's global start and end
// of its drawing interface to the style manager.
class TZvFriendlyCustomStyle : public TZVclCustomStyle {
 public:
  TZvStyleSource* GetSource() const { return Source(); }
  static void CallInitStyleAPI() { InitStyleAPI(); }
  static void CallFinalizeStyleAPI() { FinalizeStyleAPI(); }
};

// The style behind "KVOR_Brix": the custom style with six decisions of its
// own (push-button, explorer-bar and start-panel details, content
// rectangles, the header's sort arrow, and where texts are drawn).
class TZvKvorStyle : public TZvFriendlyCustomStyle {
 public:
  using TZvFriendlyCustomStyle::GetElementDetails;
  // Reads the style file into the source (EZvStyleFileError, EFOpenError).
  void LoadFromFile(const UnicodeString& AFileName);

  TThemedElementDetails GetElementDetails(TThemedButton ADetail) override;
  TThemedElementDetails GetElementDetails(TThemedExplorerBar ADetail) override;
  TThemedElementDetails GetElementDetails(TThemedStartPanel ADetail) override;
  // The button-text position (column-by-column order) of an alignment of a
  // style text object (row-by-row order).
  static int ButtonTextPosition(int AAlignment);

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect,
                     int DPI) override;
  bool DoDrawText(HDC DC, const TThemedElementDetails& Details, StringView S, TRect& R, TTextFormat Flags,
                  const TStyleTextOptions& Options, int DPI) override;
  bool DoGetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                               TRect& ContentRect) override;

 private:
  bool DrawButtonTextFromSource(HDC DC, StringView S, const TRect& R, TTextFormat Flags, TColor AColor);
  bool DrawMenuTextFromSource(HDC DC, StringView S, const TRect& R, TColor AColor);
  bool DrawCaptionFromSource(HDC DC, const TThemedElementDetails& Details, StringView S, const TRect& R,
                             TTextFormat Flags, TColor AColor, int DPI);
};

class TZvKvorStyleManagerACe : public TZvACeWithLogSupport,
                               public virtual IZvKvorStyleManagerACe,
                               public virtual IZvKvorStyleManagerACeInternals {
 public:
  // The one place where the style engine is called.
  struct IZvStyleManager : public virtual IInterface {
    static constexpr TGUID IID{0x18772B82, 0x9E20, 0x4A83, {0x94, 0x21, 0x30, 0xA6, 0xD4, 0x0C, 0xE9, 0xA8}};
    // Activates the style, then switches the manager's system hooks off.
    virtual void SetStyle(TCustomStyleServices* AStyle) = 0;
    // Only while the active style is not the system style.
    virtual void UnRegisterStyle(TCustomStyleServices* AStyle) = 0;
    virtual TStyleEngineClass GetEngineClass() = 0;
    virtual void SetEngineClass(TStyleEngineClass AValue) = 0;
    virtual TCustomStyleServices* GetSystemStyle() = 0;
    virtual void CallInitStyleAPI() = 0;
    virtual void CallFinalizeStyleAPI() = 0;
    virtual void RegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) = 0;
    virtual void UnRegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) = 0;
  };
  class TZvStyleManager;

  TZvKvorStyleManagerACe();

  void SetSystemStyle(bool AForcedKvor) override;
  void SetKvorStyle() override;
  TColor GetKVORColor(const UnicodeString& AColorName) override;
  TSelectedStyle GetSelectedStyle() override { return fSelectedStyle; }
  void SetSelectedStyle(TSelectedStyle ASelectedStyle, TSelectedStyle ADefaultStyle) override;
  void SaveSelectedStyleToRegistry() override { SaveStyleToRegistry(fSelectedStyle); }
  void SaveStyleToRegistry(TSelectedStyle ASelectedStyle) override;
  void SetStyleFromRegistry(TSelectedStyle ADefaultStyle) override;
  void ReloadColorForKvorStyle(int32_t AColorForACL) override;
  void ReloadColorAndBitmapsForKvorStyle(int32_t AColorForACL) override;
  void ReloadColors(const UnicodeString& AFileName, int32_t AFlag) override;

  // The log "Styles".
  TZvCustomLog* GetLog() override;
  virtual UnicodeString GetDefaultACLFileName();
  // The runtime package folder + "Styles/"; tests set another (empty: the
  // default).
  static UnicodeString StylesFolder();
  static void SetStylesFolder(const UnicodeString& AFolder);

  TZvKvorStyle* KvorStyle() const { return fKvorStyle.get(); }
  bool StyleLoaded() const { return fStyleLoaded; }
  int32_t ColorForACL() const { return fColorForACL; }

 protected:
  void DoInit() override;
  void DoDispose() override;

 private:
  void LoadStyleFile(const UnicodeString& AFileName);
  // Tells every form and control that the colour style changed (the
  // framework's style-changed message, sent, not posted).
  void BroadcastStyleChanged();
  void ActivateStyle();
  void AddDefaultColors(int32_t AFlag);
  void AddSampledEditButtonColors() ZV_EXCLUDES(fColorsLock);
  // Whether the edit button's colour of that name waits to be drawn.
  bool WaitingSample(const UnicodeString& ALowerName) const ZV_REQUIRES(fColorsLock);
  TColor DrawSample(const UnicodeString& ALowerName) ZV_REQUIRES(fColorsLock);
  void ClearColors() ZV_EXCLUDES(fColorsLock);
  // The colour name of a reference ("@name", up to a blank).
  static UnicodeString ReferredName(const UnicodeString& AValue);
  void LoadColorList(const UnicodeString& AFileName, int32_t AFlag);
  TColor ColorValue(const UnicodeString& AValue);
  // Steps of the framework's look after the selection: style file,
  // activation, colours, images.
  void ApplyKvorLook();
  void ReloadImages();
  // What the look last applied was made of: the three files' names and
  // bytes, and the selector of the colour lists. The same look applied
  // again from the same bytes (the project's start applies it twice) only
  // activates the style and reloads the images: the style read anew and
  // the colours loaded anew would be what stands. Anything that changes
  // the colours since forgets it.
  struct TLookFiles {
    UnicodeString Names[3];
    std::string Bytes[3];
    int32_t ColorForACL = 0;
    bool operator==(const TLookFiles&) const = default;
  };
  static bool ReadLookFiles(const UnicodeString& AStyleFile, const UnicodeString& AColorFile,
                            const UnicodeString& ADefaultFile, int32_t AColorForACL, TLookFiles& AFiles);

  std::unique_ptr<TZvKvorStyle> fKvorStyle;
  // Guards the colour tables: looking a colour up may add a sample, and any thread looks colours up while the
  // main thread loads a style.
  mutable TZvRecursiveMutex fColorsLock;
  std::unordered_map<UnicodeString, TColor> fColorNames ZV_GUARDED_BY(fColorsLock);  // lower-case names
  // The style the edit buttons' colours are drawn with at their first use
  // (null while no colours are loaded).
  TCustomStyleServices* fSampleStyle ZV_GUARDED_BY(fColorsLock) = nullptr;
  // Colours of the lists that refer to an edit button's colour still
  // waiting (lower-case names: the referred name).
  std::map<UnicodeString, UnicodeString> fSampleRefs ZV_GUARDED_BY(fColorsLock);
  TSelectedStyle fSelectedStyle = ssKvor;
  bool fStyleLoaded = false;
  IRef<IZvStyleManager> fStyleManager;
  int32_t fColorForACL = 0;
  std::optional<TLookFiles> fLookApplied ZV_GUARDED_BY(fColorsLock);
  // Colours a look's lists referred to before any style was loaded (their
  // answer then differs from a later load's).
  uint64_t fEarlyAnswers ZV_GUARDED_BY(fColorsLock) = 0;
};

void uKvorStylesACeInitialization();
void uKvorStylesACeFinalization();
