// The framework's copy of the platform's speed button: press tracking,
// groups of exclusive buttons, flat hot tracking, a glyph strip of one to
// four images (up, disabled, down, exclusive) cut into state images kept in
// shared glyph lists, and the layout of glyph and caption. The copy adds a
// transparent one-pixel border under styles, extra caption flags, a
// hyperlink look, a hovered look drawn as pressed, and a hook that narrows
// the rectangle glyph and caption are laid out in.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "UITypes.h"
#include "Controls.h"
#include "Themes.h"
#include "VclGraphics.h"

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using TNumGlyphs = int;  // 1 .. 4

// One size of state images, shared by every button; freed slots are marked
// unused, and the list leaves the cache when none is used.
class TVCLGlyphList : public TImageList {
 public:
  TVCLGlyphList(int AWidth, int AHeight);
  int AddMasked(TBitmap& AImage, TColor AMaskColor);
  void Delete(int AIndex);
  // Used slots.
  int Count() const { return FCount; }

 private:
  std::vector<bool> Used;
  int FCount = 0;
};

class TVCLGlyphCache {
 public:
  TVCLGlyphList* GetList(int AWidth, int AHeight);
  void ReturnList(TVCLGlyphList* AList);
  bool Empty() const { return GlyphLists.empty(); }

 private:
  std::vector<std::unique_ptr<TVCLGlyphList>> GlyphLists;
};

// The glyph and caption painter of one button.
class TVCLButtonGlyph {
 public:
  TVCLButtonGlyph();
  ~TVCLButtonGlyph();
  TVCLButtonGlyph(const TVCLButtonGlyph&) = delete;
  TVCLButtonGlyph& operator=(const TVCLButtonGlyph&) = delete;

  TBitmap* Glyph() { return FOriginal.get(); }
  void SetGlyph(TBitmap* AValue);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs AValue);
  // Frees the built state images (a glyph or system-colour change).
  void Invalidate();
  // The state's image index in the shared glyph list, built when first
  // asked; -1 without a glyph.
  int CreateButtonGlyph(TButtonState AState);
  // Lays out, draws glyph and caption; the caption's rectangle.
  TRect Draw(TZvCanvas* ACanvas, const TRect& AClient, TPoint AOffset, const UnicodeString& ACaption,
             TButtonLayout ALayout, int AMargin, int ASpacing, TButtonState AState, bool ATransparent,
             uint32_t ABiDiFlags);
  // Positions of glyph and caption inside AClient (exposed for tests).
  void CalcButtonLayout(TZvCanvas* ACanvas, const TRect& AClient, TPoint AOffset, const UnicodeString& ACaption,
                        TButtonLayout ALayout, int AMargin, int ASpacing, TPoint& AGlyphPos, TRect& ATextBounds,
                        uint32_t ABiDiFlags);
  TVCLGlyphList* GlyphList() const { return FGlyphList; }

  TZvNotifyEvent FOnChange;
  TControl* FControl = nullptr;
  bool FThemesEnabled = false;
  TThemedElementDetails FThemeDetails;
  TImageList* FImages = nullptr;
  int FImageIndex = -1, FDisabledImageIndex = -1, FHotImageIndex = -1, FPressedImageIndex = -1,
      FSelectedImageIndex = -1;
  bool fDrawAsLink = false;
  TColor fDrawAsLinkEnabledColor = 0, fDrawAsLinkDisabledColor = 0;

 private:
  void GlyphChanged(TObject* Sender);
  void DrawButtonGlyph(TZvCanvas* ACanvas, TPoint AGlyphPos, TButtonState AState, bool ATransparent);
  void DrawButtonText(TZvCanvas* ACanvas, const UnicodeString& ACaption, TRect ATextBounds, TButtonState AState,
                      uint32_t ABiDiFlags);
  TSize GlyphSize();
  std::unique_ptr<TBitmap> FOriginal;
  TVCLGlyphList* FGlyphList = nullptr;
  std::array<int, 4> FIndexs{-1, -1, -1, -1};
  TColor FTransparentColor = clOlive;
  TNumGlyphs FNumGlyphs = 1;
};

class TVCLCustomSpeedButton;

// The action's checked state and group index reach the button.
class TVCLSpeedButtonActionLink : public TControlActionLink {
 public:
  explicit TVCLSpeedButtonActionLink(TVCLCustomSpeedButton* AClient);
  bool IsCheckedLinked() override;
  bool IsGroupIndexLinked() override;
  void SetChecked(bool AValue) override;
  void SetGroupIndex(int AValue) override;

 private:
  TVCLCustomSpeedButton* fButton;
};

class TVCLCustomSpeedButton : public TGraphicControl {
 public:
  explicit TVCLCustomSpeedButton(TComponent* AOwner);
  ~TVCLCustomSpeedButton() override;

  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int AValue);
  bool Down() const { return FDown; }
  void SetDown(bool AValue);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValue);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout AValue);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int AValue);
  int Margin() const { return FMargin; }
  void SetMargin(int AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  bool Flat() const { return FFlat; }
  void SetFlat(bool AValue);
  TNumGlyphs NumGlyphs() const { return FGlyph->NumGlyphs(); }
  // Over 4 is 4.
  void SetNumGlyphs(TNumGlyphs AValue);
  TBitmap* Glyph() { return FGlyph->Glyph(); }
  void SetGlyph(TBitmap* AValue);
  TImageList* Images() const { return FGlyph->FImages; }
  void SetImages(TImageList* AValue);
  void SetImageIndexes(int AImage, int ADisabled = -1, int AHot = -1, int APressed = -1, int ASelected = -1);
  // The image list's indexes one by one (for streams).
  int ListImageIndex() const { return FGlyph->FImageIndex; }
  void SetListImageIndex(int AValue);
  int DisabledImageIndex() const { return FGlyph->FDisabledImageIndex; }
  void SetDisabledImageIndex(int AValue);
  int HotImageIndex() const { return FGlyph->FHotImageIndex; }
  void SetHotImageIndex(int AValue);
  int PressedImageIndex() const { return FGlyph->FPressedImageIndex; }
  void SetPressedImageIndex(int AValue);
  int SelectedImageIndex() const { return FGlyph->FSelectedImageIndex; }
  void SetSelectedImageIndex(int AValue);
  // Names of an image collection's images: kept and streamed, not drawn.
  UnicodeString ImageName, DisabledImageName, HotImageName, PressedImageName, SelectedImageName;

  int DrawTextFlags() const { return FDrawTextFlags; }
  void SetDrawTextFlags(int AValue) { FDrawTextFlags = AValue; }
  bool DrawTransparentBorder() const { return fDrawTransparentBorder; }
  void SetDrawTransparentBorder(bool AValue);
  bool DrawAsLink() const { return fDrawAsLink; }
  void SetDrawAsLink(bool AValue);
  TColor DrawAsLinkEnabledColor() const { return fDrawAsLinkEnabledColor; }
  void SetDrawAsLinkEnabledColor(TColor AValue);
  TColor DrawAsLinkDisabledColor() const { return fDrawAsLinkDisabledColor; }
  void SetDrawAsLinkDisabledColor(TColor AValue);
  bool DrawHotAsExclusive() const { return fDrawHotAsExclusive; }
  void SetDrawHotAsExclusive(bool AValue) { fDrawHotAsExclusive = AValue; }

  // The parent's direction while ParentBiDiMode is on (a right-to-left
  // parent gives bdRightToLeft); setting a mode turns it off.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode AValue);
  bool ParentBiDiMode() const { return fParentBiDiMode; }
  void SetParentBiDiMode(bool AValue);
  bool UseRightToLeftAlignment() const { return BiDiMode() == bdRightToLeft; }
  bool UseRightToLeftReading() const { return BiDiMode() != bdLeftToRight; }
  // Right-to-left alignment swaps left and right (centre stays); reading
  // order adds DT_RTLREADING.
  uint32_t DrawTextBiDiModeFlags(uint32_t AFlags) const;

  TButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  TVCLButtonGlyph* GlyphPainter() const { return FGlyph.get(); }

  void Click() override;
  void Paint() override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  // Speed buttons alive in the process.
  static int ButtonCount();

 protected:
  // The rectangle glyph and caption are laid out in.
  virtual TRect AdjustContentRect(const TRect& ARect) { return ARect; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TControlActionLink* CreateActionLink() override;
  void UpdateExclusive();
  void UpdateTracking();
  TButtonState FState = bsUp;

 private:
  void GlyphChanged(TObject* Sender);
  int FGroupIndex = 0;
  std::unique_ptr<TVCLButtonGlyph> FGlyph;
  bool FDown = false;
  bool FDragging = false;
  bool FAllowAllUp = false;
  TButtonLayout FLayout = blGlyphLeft;
  int FSpacing = 4;
  bool FTransparent = true;
  int FMargin = -1;
  bool FFlat = false;
  bool FMouseInControl = false;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  int FDrawTextFlags = 0;
  bool fDrawTransparentBorder = true;
  bool fDrawAsLink = false;
  TColor fDrawAsLinkEnabledColor = 0;
  TColor fDrawAsLinkDisabledColor = 0;
  bool fDrawHotAsExclusive = false;
  TBiDiMode fBiDiMode = bdLeftToRight;
  bool fParentBiDiMode = true;
};

class TVCLSpeedButton : public TVCLCustomSpeedButton {
 public:
  using TVCLCustomSpeedButton::TVCLCustomSpeedButton;
};

// Class information of the copy's buttons for component streams.
void uVCLSpeedButtonInitialization();
void uVCLSpeedButtonFinalization();
