/*
 * Applies the visual style and answers colour names for it. A manager loads the style file, makes
 * the style active, then reads the default and the style's own colour lists, reloads the image
 * lists and tells every control. The order matters, because colour values may refer to the active
 * style. The colour tables are shared between threads under one lock; edit-button colours wait in
 * them undrawn until somebody asks. The style class overrides some drawing of the engine, and a
 * small wrapper over the engine is created through a service container, which the unit's
 * initialization must fill before a manager starts.
 */
#include "uKvorStylesACe.h"

#include "Registry.h"
#include "StringList.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "iZRLFileUtils.h"
#include "iZRLZelvoEnv.h"
#include "iZelvoEnvACe.h"
#include "iZvImageListACe.h"
#include "uCoreFunc.h"
#include "uFunc.h"
#include "uLogs.h"
#include "iZRLObjects.h"
#include "uSimpleIOC.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The key under which the initialization registers the engine wrapper and DoInit asks for it.
constexpr const char16_t* kKvorStyleManagerKey = u"{E3ED78D3-4D4A-49CB-A86B-B17D7CCEC3CA}";
constexpr const char16_t* kKvorStyleName = u"KVOR_Brix";

// Allocated once and never deleted, so that code running late in the program's exit still finds a
// live object; finalization only empties the reference.
IRef<IZvSimpleIOC>& StylesUnitServices() {
  static IRef<IZvSimpleIOC>* s = new IRef<IZvSimpleIOC>();
  return *s;
}

UnicodeString& StylesFolderOverride() {
  static UnicodeString* s = new UnicodeString();
  return *s;
}


}  // namespace

// ---------------------------------------------------------------------------
// The framework's style class

void TZvKvorStyle::LoadFromFile(const UnicodeString& AFileName) {
  // Without a source the call does nothing and raises nothing. The file is opened so that others
  // may read or write it meanwhile.
  TZvStyleSource* source = GetSource();
  if (!source) return;
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyNone);
  source->LoadFromStream(stream);
}

TThemedElementDetails TZvKvorStyle::GetElementDetails(TThemedButton ADetail) {
  // A defaulted push button looks like a hot one.
  if (ADetail == tbPushButtonDefaulted) return {teButton, 1, 2};
  return TZvFriendlyCustomStyle::GetElementDetails(ADetail);
}

TThemedElementDetails TZvKvorStyle::GetElementDetails(TThemedExplorerBar) { return {teButton, 1, 0}; }

TThemedElementDetails TZvKvorStyle::GetElementDetails(TThemedStartPanel) { return {tePanel, 0, 0}; }

bool TZvKvorStyle::DoGetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                                           TRect& ContentRect) {
  bool result = TZvFriendlyCustomStyle::DoGetElementContentRect(DC, Details, BoundingRect, ContentRect);
  // Replaced only when both the width and the height are zero; a rectangle flat in one direction
  // alone is left as the engine gave it.
  if (ContentRect.Right == ContentRect.Left && ContentRect.Bottom == ContentRect.Top) {
    ContentRect = BoundingRect;
    return true;
  }
  return result;
}

bool TZvKvorStyle::DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect,
                                 int DPI) {
  if (Details.Element == teHeader && Details.Part == 16) {
    // The sort arrow, drawn here in the header text's colour.
    if (!DC) throw EInvalidOperation(u"No device context to draw on");
    TColor color = GetStyleFontColor(sfHeaderSectionTextNormal);
    TColor pen = DC->PenColor(), brush = DC->BrushColor();
    TZvFont font = DC->Font();
    DC->SetPenColor(color);
    DC->SetBrushColor(color);
    const int L = R.Left, T = R.Top;
    // State 0 points up and state 1 points down. With the rectangle's corner at (100, 0), state 0
    // joins (104, 11), (112, 11) and (108, 7). Other states draw nothing but still count as
    // handled.
    if (Details.State == 0) {
      DC->Polyline({{L + 4, T + 11}, {L + 12, T + 11}, {L + 8, T + 7}, {L + 4, T + 11}});
      // The fill starts inside the outline and stops at its colour, so the outline must be closed
      // and drawn first in that same colour.
      DC->FloodFill(L + 8, T + 9, color, fsBorder);
    } else if (Details.State == 1) {
      DC->Polyline({{L + 4, T + 7}, {L + 12, T + 7}, {L + 8, T + 11}, {L + 4, T + 7}});
      DC->FloodFill(L + 8, T + 8, color, fsBorder);
    }
    // The device context belongs to the caller, so its pen, brush and font are put back.
    DC->SetPenColor(pen);
    DC->SetBrushColor(brush);
    DC->SetFont(font);
    return true;
  }
  try {
    return TZvFriendlyCustomStyle::DoDrawElement(DC, Details, R, ClipRect, DPI);
  } catch (...) {
    // A window element that fails to draw is reported as not drawn; failures of other elements go
    // on to the caller.
    if (Details.Element == teWindow) return false;
    throw;
  }
}

// Index 1, top row and middle column, becomes 3, and index 5, middle row and right column, becomes
// 7. Anything outside 0 to 8 falls back to 0, the top left.
int TZvKvorStyle::ButtonTextPosition(int AAlignment) {
  // Row-by-row (the text object) to column-by-column (the drawing).
  static const int kPositions[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
  return AAlignment >= 0 && AAlignment < 9 ? kPositions[AAlignment] : 0;
}

bool TZvKvorStyle::DrawButtonTextFromSource(HDC DC, StringView S, const TRect& R, TTextFormat Flags, TColor AColor) {
  TZvStyleSource* source = GetSource();
  if (!source || source->ObjectCount() == 0) return false;
  int column = (Flags & tfCenter) ? 1 : (Flags & tfRight) ? 2 : 0;
  int row = (Flags & tfVerticalCenter) ? 1 : (Flags & tfBottom) ? 2 : 0;
  // Positions run down the columns: 0 to 2 left, 3 to 5 centre, 6 to 8 right. Centred both ways
  // gives 1 * 3 + 1 = 4. This holds only if the style has no "Button" text object; its alignment
  // otherwise replaces the flags.
  int position = column * 3 + row;
  bool vertical = false;
  if (const TZvStyleTextObject* text = source->FindTextObject(u"Button")) {
    position = ButtonTextPosition(text->Alignment);
    vertical = text->Vertical;
  }
  // Right-to-left reading moves the left column to the right one, 1 to 7 for example; centred and
  // right positions stay.
  if ((Flags & tfRtlReading) && position < 3) position += 6;
  TZvFont saved = DC->Font(), font = saved;
  font.Color = AColor;
  DC->SetFont(font);
  source->DrawButtonText(*DC, S, R, position, vertical);
  DC->SetFont(saved);
  return true;
}

bool TZvKvorStyle::DrawMenuTextFromSource(HDC DC, StringView S, const TRect& R, TColor AColor) {
  TZvStyleSource* source = GetSource();
  // A style that has no loaded objects has nothing to draw the text with.
  if (!source || source->ObjectCount() == 0) return false;
  if (R.Left <= 0 && R.Top <= 0) return false;
  TZvFont saved = DC->Font(), font = saved;
  font.Color = AColor;
  DC->SetFont(font);
  source->DrawMenuItemText(*DC, S, R);
  DC->SetFont(saved);
  return false;
}

bool TZvKvorStyle::DrawCaptionFromSource(HDC DC, const TThemedElementDetails& Details, StringView S, const TRect& R,
                                         TTextFormat, TColor AColor, int DPI) {
  TZvStyleSource* source = GetSource();
  if (!source || source->ObjectCount() == 0) return false;
  constexpr int kDefaultPixelsPerInch = 96;
  bool small = Details.Part == 78;
  TRect text = source->CaptionTextRect(R, small, Details.State == 1);
  // Scaled only above 96 dots per inch: a bottom of 20 at 120 becomes 25. DoDrawText passes 0,
  // which leaves the rectangle unscaled.
  if (kDefaultPixelsPerInch < DPI) text.Bottom = text.Bottom * DPI / kDefaultPixelsPerInch;
  // An ordinary caption always starts at the left edge of the given rectangle; a small one keeps
  // the style's own offset unless that lies further left.
  if (!small || text.Left < R.Left) text.Left = R.Left;
  text.Right = R.Right;
  // A rectangle starting above the surface has its text moved down by the hidden part: a top of -8
  // adds 8.
  if (R.Top < 0) text.Top -= R.Top;
  TZvFont saved = DC->Font(), font = saved;
  font.Color = AColor;
  DC->SetFont(font);
  source->DrawCaptionText(*DC, S, text);
  DC->SetFont(saved);
  return true;
}

bool TZvKvorStyle::DoDrawText(HDC DC, const TThemedElementDetails& D, StringView S, TRect& R, TTextFormat Flags,
                              const TStyleTextOptions& Options, int) {
  // The special cases are tried in turn and the engine's own drawing is the last resort. A label
  // with any colour but clWindowText is drawn directly in that colour.
  if (D.Element == teTextLabel && D.Part == 0 && Options.TextColor != clWindowText) {
    DC->SetTextColor(ColorToRGB(Options.TextColor));
    DC->DrawText(S, R, TextFormatFlags(Flags));
    return true;
  }
  // Only centred, word-wrapped button texts take this way. Measuring is left to the engine,
  // because the source's drawing does not return a rectangle.
  if (D.Element == teButton && D.Part == 1 && !S.empty() && (Flags & tfCenter) && (Flags & tfWordBreak) &&
      !(Flags & tfCalcRect))
    return DrawButtonTextFromSource(DC, S, R, Flags, Options.TextColor);
  if (D.Element == teMenu && D.Part == 0 && (D.State == 28 || D.State == 29) && !S.empty()) {
    if (Flags & tfCalcRect) return TZvFriendlyCustomStyle::DoDrawText(DC, D, S, R, Flags, Options, 0);
    return DrawMenuTextFromSource(DC, S, R, Options.TextColor);
  }
  if (D.Element == teWindow) return DrawCaptionFromSource(DC, D, S, R, Flags, Options.TextColor, 0);
  if (D.Element == teToolBar && D.Part == 0 && D.State == 2 && S.find(u'&') != StringView::npos) {
    // Dark under the item: the normal text colour, else the selected one.
    TColor under = DC->GetPixel(R.Left, R.Top);
    // The plain average of the three channels decides: (120, 130, 140) gives 130, below 140, so
    // the normal colour is used. The pixel is read before the text is drawn, while it still shows
    // the background.
    int mean = (GetRValue(under) + GetGValue(under) + GetBValue(under)) / 3;
    TStyleTextOptions options = Options;
    options.Flags |= stfTextColor;
    options.TextColor = GetStyleFontColor(mean < 140 ? sfToolItemTextNormal : sfToolItemTextSelected);
    return TZvFriendlyCustomStyle::DoDrawText(DC, D, S, R, Flags, options, 0);
  }
  return TZvFriendlyCustomStyle::DoDrawText(DC, D, S, R, Flags, Options, 0);
}

// ---------------------------------------------------------------------------
// The wrapper over the style engine

class TZvKvorStyleManagerACe::TZvStyleManager : public TZRLInterfacedObject, public virtual IZvStyleManager {
 public:
  void SetStyle(TCustomStyleServices* AStyle) override {
    TStyleManager::SetStyle(AStyle);
    // System hooks are switched off after each change of style made through here.
    TStyleManager::SetSystemHooks(0);
  }
  void UnRegisterStyle(TCustomStyleServices* AStyle) override {
    // Does nothing while the system style is active. DoDispose therefore also calls the engine
    // directly, so that its style is removed in that case too.
    if (!TStyleManager::ActiveStyle()->IsSystemStyle()) TStyleManager::UnRegisterStyle(AStyle);
  }
  TStyleEngineClass GetEngineClass() override { return TStyleManager::EngineClass(); }
  void SetEngineClass(TStyleEngineClass AValue) override { TStyleManager::SetEngineClass(AValue); }
  TCustomStyleServices* GetSystemStyle() override { return TStyleManager::SystemStyle(); }
  void CallInitStyleAPI() override { TZvFriendlyCustomStyle::CallInitStyleAPI(); }
  void CallFinalizeStyleAPI() override { TZvFriendlyCustomStyle::CallFinalizeStyleAPI(); }
  void RegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) override {
    TStyleEngine::RegisterStyleHook(AControlClass, AStyleHookClass);
  }
  void UnRegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) override {
    TStyleEngine::UnRegisterStyleHook(AControlClass, AStyleHookClass);
  }
};

// ---------------------------------------------------------------------------
// The style manager

TZvKvorStyleManagerACe::TZvKvorStyleManagerACe() {
  Expose<IZvKvorStyleManagerACe>();
  Expose<IZvKvorStyleManagerACeInternals>();
}

UnicodeString TZvKvorStyleManagerACe::StylesFolder() {
  if (!StylesFolderOverride().empty()) return StylesFolderOverride();
  return ZRLZelvoEnv::ZRLPackagePath() + u"Styles" + PathDelim;
}

void TZvKvorStyleManagerACe::SetStylesFolder(const UnicodeString& AFolder) {
  // The folder is kept with a closing delimiter, because file names are simply appended to it:
  // "/opt/look" becomes "/opt/look/" where the delimiter is a slash. An empty folder brings back
  // the package's Styles folder.
  StylesFolderOverride() = AFolder.empty() || AFolder.back() == PathDelim ? AFolder : AFolder + PathDelim;
}

TZvCustomLog* TZvKvorStyleManagerACe::GetLog() { return ZvLogByName(u"Styles"); }

UnicodeString TZvKvorStyleManagerACe::GetDefaultACLFileName() { return StylesFolder() + u"default" + u".acl"; }

namespace {
// DoInit and DoDispose both walk this one table, so what is registered is also what is
// unregistered.
const std::pair<const char16_t*, const char16_t*> kFrameworkHooks[] = {
    {u"TCustomForm", u"TZCLFormStyleHook"},
    {u"TForm", u"TZCLFormStyleHook"},
    {u"TRadioButton", u"TZCLCustRadioButtonStyleHook"}};
}  // namespace

void TZvKvorStyleManagerACe::DoInit() {
  TZvACeWithLogSupport::DoInit();
  fStyleManager = Supports<IZvStyleManager>(StylesUnitServices()->New(kKvorStyleManagerKey));
  if (!fStyleManager) throw EInvalidCast(u"Interface not supported");
  // The engine class and the style interface are set up before the style object is created.
  // DoDispose goes the other way: style, interface, engine class.
  fStyleManager->SetEngineClass(kStyleEngineClass);
  fStyleManager->CallInitStyleAPI();
  fKvorStyle = std::make_unique<TZvKvorStyle>();
  ClearColors();
  fSelectedStyle = ssKvor;
  // While this is false, an unknown colour is answered with white instead of an exception.
  fStyleLoaded = false;
  for (const auto& [control, hook] : kFrameworkHooks) fStyleManager->RegisterStyleHook(control, hook);
}

void TZvKvorStyleManagerACe::DoDispose() {
  // Either member may be missing if DoInit failed part way, hence the separate checks.
  if (fKvorStyle) {
    if (fStyleManager) fStyleManager->UnRegisterStyle(fKvorStyle.get());
    // Never leave a freed style active.
    if (TStyleManager::ActiveStyle() == fKvorStyle.get()) TStyleManager::SetStyle(nullptr);
    TStyleManager::UnRegisterStyle(fKvorStyle.get());
    fKvorStyle.reset();
    if (fStyleManager) {
      fStyleManager->CallFinalizeStyleAPI();
      fStyleManager->SetEngineClass(nullptr);
    }
  }
  // The registrations go with the manager, so a later one registers anew.
  if (fStyleManager)
    for (const auto& [control, hook] : kFrameworkHooks) fStyleManager->UnRegisterStyleHook(control, hook);
  // Clears fSampleStyle as well, which may still hold the address of the style freed above.
  ClearColors();
  fStyleManager = nullptr;
  TZvACeWithLogSupport::DoDispose();
}

void TZvKvorStyleManagerACe::SetKvorStyle() {
  Log(llDebug, u"Setting the KVOR style.");
  fSelectedStyle = ssKvor;
  LogFmt(llDebug, u"Setting the %s style.", {UnicodeString(kKvorStyleName)});
  ApplyKvorLook();
  fStyleLoaded = true;
  BroadcastStyleChanged();
}

// Reads the three files that decide the look, byte for byte, together with the colour number, so
// that two looks can be compared. False means the look cannot be compared, for instance when a
// file is missing, irregular or too large; AFiles may then be partly filled and must not be used.
bool TZvKvorStyleManagerACe::ReadLookFiles(const UnicodeString& AStyleFile, const UnicodeString& AColorFile,
                                           const UnicodeString& ADefaultFile, int32_t AColorForACL,
                                           TLookFiles& AFiles) {
  // Style files are a few kilobytes; a larger one is simply read as usual.
  constexpr off_t kAtMost = off_t(1) << 20;
  const UnicodeString* names[] = {&AStyleFile, &AColorFile, &ADefaultFile};
  for (size_t i = 0; i < std::size(names); ++i) {
    const int fd = ::open(StringToUTF8(*names[i]).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kAtMost;
    std::string& bytes = AFiles.Bytes[i];
    if (read) {
      bytes.resize(size_t(st.st_size) + 1);
      size_t have = 0;
      for (ssize_t n; have < bytes.size(); have += size_t(n)) {
        n = ::read(fd, bytes.data() + have, bytes.size() - have);
        // An interrupted read counts as zero bytes and is tried again; the end of the file or
        // another error ends the loop, and the length check below then decides.
        if (n < 0 && errno == EINTR) n = 0;
        else if (n <= 0) break;
      }
      // One byte more than its size asked for: a file that grew meanwhile
      // is read as usual.
      read = have == size_t(st.st_size);
      bytes.resize(have);
    }
    ::close(fd);
    if (!read) return false;
    AFiles.Names[i] = *names[i];
  }
  AFiles.ColorForACL = AColorForACL;
  return true;
}

// Compares the look on disk with the one last applied and skips parsing the style and colours when
// nothing changed. The images are reloaded and the style is activated on either way.
void TZvKvorStyleManagerACe::ApplyKvorLook() {
  const UnicodeString styleFile = StylesFolder() + kKvorStyleName + u".vsf";
  const UnicodeString colorFile = StylesFolder() + kKvorStyleName + u".acl";
  TLookFiles files;
  const bool known = ReadLookFiles(styleFile, colorFile, GetDefaultACLFileName(), fColorForACL, files);
  bool same;
  uint64_t earlyBefore;
  {
    TZvLock guard(fColorsLock);
    // All must hold: readable files equal to those last applied, edit-button samples tied to this
    // style, and this style still the active one. Clearing the colours forgets the remembered
    // look, so SetSystemStyle always takes the long way.
    same = known && fLookApplied && *fLookApplied == files && fSampleStyle == fKvorStyle.get() &&
           TStyleManager::ActiveStyle() == fKvorStyle.get();
    // Remembered to see later whether a colour was answered with the white stand-by while the
    // lists were loading.
    earlyBefore = fEarlyAnswers;
  }
  if (same) {
    // The style file is read as it was, and says so in the log as a read does.
    LogFmt(llDebug, u"Loading the file %s.", {styleFile});
    ActivateStyle();
    ReloadImages();
    return;
  }
  LoadStyleFile(styleFile);
  // The style must be active before the colours are read: "stylecolor:" values and the edit-button
  // samples are taken from the current style services.
  ActivateStyle();
  ReloadColors(colorFile, 0);
  // Files changed while they were read, or colours that answered as before
  // any style, are read again next time.
  TLookFiles after;
  // The files are read a second time after loading. Only if both readings agree may the bytes be
  // taken as those the tables were built from.
  if (known && ReadLookFiles(styleFile, colorFile, GetDefaultACLFileName(), fColorForACL, after) && after == files) {
    TZvLock guard(fColorsLock);
    if (fEarlyAnswers == earlyBefore) fLookApplied = std::move(files);
  }
  ReloadImages();
}

void TZvKvorStyleManagerACe::ReloadImages() {
  if (auto images = ZvQueryExtension<IZvImageListACeBase>(GetAppContext())) images->ReLoadComponentImages();
}

void TZvKvorStyleManagerACe::SetSystemStyle(bool AForcedKvor) {
  LogFmt(llDebug, u"Setting System Style, Forcing Kvor style: %s.", {ZvBoolToString(AForcedKvor)});
  bool systemEnabled = fStyleManager->GetSystemStyle()->Enabled();
  // The system look is used only if it is neither overridden by the caller nor switched off in the
  // system.
  if (AForcedKvor)
    fSelectedStyle = ssSystemForcedKvor;
  else
    fSelectedStyle = systemEnabled ? ssSystem : ssSystemForcedKvor;
  // Needed for the system look, since AddDefaultColors only adds and would leave colours of the
  // previous style behind.
  ClearColors();
  LogFmt(llDebug, u"Styles are enabled: %s.", {ZvBoolToString(systemEnabled)});
  if (fSelectedStyle != ssSystem) {
    Log(llDebug, u"Setting style Kvor.");
    ApplyKvorLook();
  } else {
    Log(llDebug, u"Setting style using graphics from API Windows.");
    fStyleManager->SetStyle(fStyleManager->GetSystemStyle());
    // The system look has the default colour list alone; the KVOR list is not read for it.
    AddDefaultColors(0);
    ReloadImages();
  }
  fStyleLoaded = true;
  BroadcastStyleChanged();
}

void TZvKvorStyleManagerACe::SetSelectedStyle(TSelectedStyle ASelectedStyle, TSelectedStyle ADefaultStyle) {
  switch (ASelectedStyle) {
    case ssSystem:
      SetSystemStyle(false);
      break;
    case ssSystemForcedKvor: {
      auto env = ZvQueryExtension<IZvZelvoEnvACe>(GetAppContext());
      // A developer's environment forces the KVOR look. Otherwise, or without that extension, the
      // system setting decides as for ssSystem.
      SetSystemStyle(env && env->GetIsDeveloper());
      break;
    }
    case ssKvor:
      SetKvorStyle();
      break;
    default:
      // An unknown value falls back to the given default, and an unknown default to ssKvor, so the
      // recursion ends after two steps at most.
      SetSelectedStyle(ADefaultStyle, ssKvor);
  }
}

void TZvKvorStyleManagerACe::SaveStyleToRegistry(TSelectedStyle ASelectedStyle) {
  TRegistry reg;
  if (!reg.OpenKey(u"Software\\Kvor Software\\Zelvo\\SelectedStyle", true))
    throw ERegistryException(u"Failed to create key Software\\Kvor Software\\Zelvo\\SelectedStyle");
  reg.WriteString(u"SelectedStyleIndex", IntToStr(static_cast<int>(ASelectedStyle)));
}

void TZvKvorStyleManagerACe::SetStyleFromRegistry(TSelectedStyle) { SetSelectedStyle(ssKvor, ssKvor); }

void TZvKvorStyleManagerACe::ReloadColorAndBitmapsForKvorStyle(int32_t AColorForACL) {
  // Works only under the KVOR style chosen directly, not the one forced over the system's. An
  // unchanged number returns without a reload or a message to the controls.
  if (fSelectedStyle != ssKvor || AColorForACL == fColorForACL) return;
  Log(llDebug, u"Reloading colors and bitmaps for current KVOR style.");
  // Set before the colours are reloaded, because LoadColorList picks its lines by this number.
  fColorForACL = AColorForACL;
  ReloadColors(StylesFolder() + kKvorStyleName + u".acl", 0);
  if (auto images = ZvQueryExtension<IZvImageListACeBase>(GetAppContext())) {
    images->SetColorForACL(AColorForACL);
    images->ReLoadComponentImages();
  }
  BroadcastStyleChanged();
}

void TZvKvorStyleManagerACe::ReloadColorForKvorStyle(int32_t AColorForACL) {
  if (fSelectedStyle != ssKvor || AColorForACL == fColorForACL) return;
  Log(llDebug, u"Reloading colors for current KVOR style.");
  fColorForACL = AColorForACL;
  // The image registry only takes note of the number. Pictures keep their old colour until
  // ReLoadComponentImages runs, which is what separates this method from the one above.
  if (auto images = ZvQueryExtension<IZvImageListACeBase>(GetAppContext())) images->SetColorForACL(AColorForACL);
  ReloadColors(StylesFolder() + kKvorStyleName + u".acl", 1);
  BroadcastStyleChanged();
}

void TZvKvorStyleManagerACe::BroadcastStyleChanged() { ZvSendToEveryControl(WM_ZV_STYLECHANGED); }

void TZvKvorStyleManagerACe::LoadStyleFile(const UnicodeString& AFileName) {
  // A missing file raises an exception that names it. A file that exists but fails to load is
  // reported in a message box, and EAbort then stops the operation.
  if (!ZRLFile::Exists(AFileName)) throw ECannotLoadVSF(Format(SZvCannotLoadVSF, {AFileName}));
  LogFmt(llDebug, u"Loading the file %s.", {AFileName});
  try {
    fKvorStyle->LoadFromFile(AFileName);
  } catch (const std::exception& e) {
    ZvShowSimpleMessage(Format(u"Při načítání stylu %s došlo k chybě.", {AFileName}) + u"\r\n" + ExceptionMessage(e));
    throw EAbort(u"Operation aborted");
  }
}

void TZvKvorStyleManagerACe::ActivateStyle() {
  try {
    fStyleManager->SetStyle(fKvorStyle.get());
  } catch (const std::exception& e) {
    ZvShowSimpleMessage(UnicodeString(u"Při nastavování vizuálního stylu došlo k chybě.") + u"\r\n" +
                        ExceptionMessage(e));
    throw EAbort(u"Operation aborted");
  }
}

void TZvKvorStyleManagerACe::ReloadColors(const UnicodeString& AFileName, int32_t AFlag) {
  ClearColors();
  // The default list goes first and the style's own second: a later entry replaces an earlier one
  // of the same name.
  AddDefaultColors(AFlag);
  LoadColorList(AFileName, AFlag);
}

void TZvKvorStyleManagerACe::AddDefaultColors(int32_t AFlag) {
  // The samples must be waiting before the list is read, or a line referring to one of them would
  // not be recognised.
  AddSampledEditButtonColors();
  LoadColorList(GetDefaultACLFileName(), AFlag);
}

namespace {
// The names are in lower case because they are compared with names already lowered.
const std::pair<TThemedComboBox, const char16_t*> kEditButtonSamples[] = {
    {tcDropDownButtonNormal, u"acl_editbuttonnormal"},
    {tcDropDownButtonDisabled, u"acl_editbuttondisabled"},
    {tcDropDownButtonHot, u"acl_editbuttonhot"}};
}  // namespace

// The edit buttons' colours are sampled by drawing the style's drop-down
// button, which needs the painting library: a module that is loaded only
// to send and receive never asks for them, so they are drawn when first
// asked for, with the style that stood when the colours were loaded. A
// colour list naming them wins, as it did when they were drawn first, and
// a list's colour that refers to one still waiting ("@acl_EditButtonNormal")
// waits with it and is then that drawn colour.
void TZvKvorStyleManagerACe::AddSampledEditButtonColors() {
  TCustomStyleServices* style = StyleServices();
  TZvLock guard(fColorsLock);
  fSampleStyle = style;
}

bool TZvKvorStyleManagerACe::WaitingSample(const UnicodeString& ALowerName) const {
  // A sample stops waiting as soon as its name has a colour, drawn or taken from a list. Callers
  // hold fColorsLock.
  if (!fSampleStyle || fColorNames.count(ALowerName)) return false;
  for (const auto& sample : kEditButtonSamples)
    if (ALowerName == sample.second) return true;
  return false;
}

TColor TZvKvorStyleManagerACe::DrawSample(const UnicodeString& ALowerName) {
  for (const auto& [detail, name] : kEditButtonSamples) {
    if (ALowerName != name) continue;
    // The button is drawn 20 by 20 but only its top left 2 by 2 pixels are kept, which is enough
    // to read pixel (1, 1). Callers hold the lock and come here only while fSampleStyle is set.
    TZvCanvas bitmap(2, 2);
    fSampleStyle->DrawElement(&bitmap, fSampleStyle->GetElementDetails(detail), Rect(0, 0, 20, 20));
    return bitmap.GetPixel(1, 1);
  }
  return 0;
}

// The tables, the waiting references and the style they would be drawn with go together: a
// reference left without its style could not be drawn. The remembered look no longer describes the
// tables and goes too.
void TZvKvorStyleManagerACe::ClearColors() {
  TZvLock guard(fColorsLock);
  fLookApplied.reset();
  fColorNames.clear();
  fSampleRefs.clear();
  fSampleStyle = nullptr;
}

// Drops every "@" and cuts at the first blank: "@acl_EditButtonHot dark" gives
// "acl_EditButtonHot".
UnicodeString TZvKvorStyleManagerACe::ReferredName(const UnicodeString& AValue) {
  UnicodeString name;
  for (char16_t c : AValue)
    if (c != u'@') name += c;
  size_t blank = name.find(u' ');
  if (blank != UnicodeString::npos) name.erase(blank);
  return name;
}

namespace {
// What Trim leaves, as a view of the same text.
StringView TrimmedView(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}
}  // namespace

TColor TZvKvorStyleManagerACe::ColorValue(const UnicodeString& AValue) {
  // Called from LoadColorList this takes fColorsLock a second time on the same thread, so the lock
  // has to be re-entrant. The referred name must stand earlier in the lists; otherwise the lookup
  // raises an exception or, before the first style is loaded, gives white.
  if (!AValue.empty() && AValue[0] == u'@') return GetKVORColor(ReferredName(AValue));
  // The prefixes are matched in lower case, which LoadColorList has already made of the value; 12
  // and 11 are their lengths.
  if (size_t p = AValue.find(u"systemcolor:"); p != UnicodeString::npos)
    return StyleServices()->GetSystemColor(StringToColor(Trim(StringView(AValue).substr(p + 12))));
  if (size_t p = AValue.find(u"stylecolor:"); p != UnicodeString::npos)
    return StyleServices()->GetStyleColor(CFxColor::StringToStyleColor(Trim(StringView(AValue).substr(p + 11))));
  if (!AValue.empty() && AValue[0] == u'#') {
    if (AValue.size() < 7) return 0;
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
      // The leading "$" makes the number parser read the two digits as hexadecimal.
      const char16_t hex[3] = {u'$', AValue[1 + 2 * i], AValue[2 + 2 * i]};
      if (!TryStrToInt(StringView(hex, 3), bytes[i])) return 0;
    }
    // Red ends up in the lowest byte, the order of a TColor: "#ff8000" gives 255 + 128 * 256 + 0 =
    // 33023, the same as "255,128,0" below.
    return bytes[0] + bytes[1] * 256 + bytes[2] * 65536;
  }
  // Up to three decimal numbers: red, green, blue.
  TColor color = 0;
  int shift = 0;
  size_t pos = 0;
  while (shift < 24 && pos <= AValue.size()) {
    size_t end = AValue.find(u',', pos);
    if (end == UnicodeString::npos) end = AValue.size();
    const StringView part = TrimmedView(StringView(AValue).substr(pos, end - pos));
    pos = end + 1;
    // An empty part ends the value, so "255" and "255," both give red alone.
    if (part.empty()) break;
    int n;
    // With "10,x,20" the 20 therefore lands in the green byte: 10 + 20 * 256 = 5130.
    if (!TryStrToInt(part, n)) continue;  // skipped, the byte stays
    color += n << shift;
    shift += 8;
  }
  return color;
}

void TZvKvorStyleManagerACe::LoadColorList(const UnicodeString& AFileName, int32_t) {
  if (!ZRLFile::Exists(AFileName)) throw ECannotLoadACL(Format(SZvCannotLoadACL, {AFileName}));
  TStringList lines;
  lines.LoadFromFile(AFileName);
  // With number 2, a line "2|name=1,2,3" is read and "1|name=4,5,6" is passed over. Lines without
  // a bar hold for every number.
  const UnicodeString selector = IntToStr(fColorForACL) + u"|";
  bool inColors = false;
  // The tables change under the lock: lookups on other threads wait for the whole list.
  TZvLock guard(fColorsLock);
  for (int i = 0; i < lines.Count(); ++i) {
    // The line is cut as views; only the name and the value are made as
    // texts (the start reads both lists, and each text was a new one).
    // Lowering the case moves neither the blanks nor "=".
    const UnicodeString whole = lines[i];
    StringView line = whole;
    // The comment is cut off first, so a "//" inside a value ends that value.
    if (size_t c = line.find(u"//"); c != StringView::npos) line = line.substr(0, c);
    line = TrimmedView(line);
    if (line.empty()) continue;
    if (size_t bar = line.find(u'|'); bar != StringView::npos) {
      if (!SameText(line.substr(0, bar + 1), selector)) continue;
      line = TrimmedView(line.substr(bar + 1));
      if (line.empty()) continue;
    }
    if (!inColors) {
      // Lines before "[colors]" are ignored. Nothing ends the section again; a later heading has
      // no "=" and is skipped below.
      inColors = SameText(line, u"[colors]");
      continue;
    }
    size_t eq = line.find(u'=');
    if (eq == StringView::npos || eq == 0) continue;
    const StringView nameView = TrimmedView(line.substr(0, eq));
    if (nameView.empty()) continue;
    UnicodeString name = AnsiLowerCase(nameView);
    const UnicodeString value = AnsiLowerCase(TrimmedView(line.substr(eq + 1)));
    // Only a direct reference to an undrawn sample is put off. A reference to a name that itself
    // waits in fSampleRefs goes to ColorValue, which has the sample drawn at once.
    if (!value.empty() && value[0] == u'@') {
      UnicodeString referred = AnsiLowerCase(ReferredName(value));
      if (WaitingSample(referred)) {
        // A name stands in one table only, since the lookup tries fColorNames first and a stale
        // colour there would hide the newer reference. The erase further down keeps the same rule
        // the other way round.
        fColorNames.erase(name);
        fSampleRefs[name] = std::move(referred);
        continue;
      }
    }
    fSampleRefs.erase(name);
    fColorNames[name] = ColorValue(value);
  }
}

// Looks among the finished colours first, then the references waiting for a sample, then the
// samples themselves. A drawn sample is stored as a finished colour, so the drawing happens once.
// Letter case does not matter.
TColor TZvKvorStyleManagerACe::GetKVORColor(const UnicodeString& AColorName) {
  const UnicodeString name = AnsiLowerCase(AColorName);
  TZvLock guard(fColorsLock);
  auto it = fColorNames.find(name);
  if (it != fColorNames.end()) return it->second;
  // A colour drawn now stands until the colours are loaded again: a look
  // applied again loads them.
  if (auto ref = fSampleRefs.find(name); ref != fSampleRefs.end()) {
    // Drawn before the entry is erased, because the sample's name lives in that entry.
    const TColor drawn = DrawSample(ref->second);
    fSampleRefs.erase(ref);
    fLookApplied.reset();
    return fColorNames[name] = drawn;
  }
  if (WaitingSample(name)) {
    fLookApplied.reset();
    return fColorNames[name] = DrawSample(name);
  }
  if (!fStyleLoaded) {
    // Counted so that ApplyKvorLook does not remember a look whose colours may have been built
    // from this answer.
    ++fEarlyAnswers;
    // White: all three colour bytes at 255.
    return 16777215;
  }
  throw EZvKVORColorNotDefined(Format(SZvKVORColorNotDefined, {AColorName}));
}

void uKvorStylesACeInitialization() {
  StylesUnitServices() = MakeObj<TZvSimpleIOC>();
  // Registers a factory, not an object: the function makes a new wrapper when the container calls
  // it. A manager's DoInit depends on this registration.
  StylesUnitServices()->RegisterType(kKvorStyleManagerKey, [] {
    return IRef<IInterface>(MakeObj<TZvKvorStyleManagerACe::TZvStyleManager>());
  });
}

void uKvorStylesACeFinalization() {
  StylesUnitServices() = nullptr;
  ZvReleaseCanvasFonts();
}
