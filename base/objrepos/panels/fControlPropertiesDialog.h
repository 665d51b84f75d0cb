// The dialog "Vlastnosti položky" in which the user, while editing the
// layout of a definable panel, changes one item: label texts, width,
// height, input order, position, re-evaluation on change, colours and
// underline, and the read-only choice of the definition. Colours and the
// underline are previewed live on the item and the shared colour set and
// put back on Cancel; the other values reach the item on OK.
#pragma once

#include "DB.h"
#include "fModalDialog.h"
#include "iComponentsBackGroundPanel.h"
#include "iZelvo.h"

class TZvCheckBox;
class TZvColorDialog;
class TZvDBGrid;
class TZvLabel;
class TZvMemoryDataset;
class TZvNumEdit;
class TZvRadioGroup;

// The u prefix makes UTF-16 literals, and inline gives one shared constant however many files
// include this header. The accented letters come out right only when the compiler reads this file
// in the encoding it is saved in.
inline constexpr const char16_t* SZvControlPropertiesCaption = u"Vlastnosti položky";
inline constexpr const char16_t* SZvReadOnlyCaption = u"Jen ke čtení";
inline constexpr const char16_t* SZvReadOnlyByUserField = u"(dáno z definice uživ.položky)";
inline constexpr const char16_t* SZvReadOnlyByProgram = u"(vynuceno programově)";
// JoinedCaptions puts ";" between the label texts, so a text holding one would blur the border:
// the single label "A;B" would join to the same string as the two labels "A" and "B".
inline constexpr const char16_t* SZvLabelCaptionNoSemicolon = u"Text popisku nesmí obsahovat znak ;.";

class TZvControlPropertiesDialog : public TModalDialog {
 public:
  explicit TZvControlPropertiesDialog(TComponent* AOwner);

  // Unlike the private fields below, these component pointers carry no initialiser here, so
  // nothing may read one before it has been assigned.
  TZvPanel* pnTop;
  TZvCheckBox* chkReEvaluateConditions;
  TZvLabel* lblTabOrder;
  TZvNumEdit* edTabOrder;
  TZvLabel* lblControlWidth;
  TZvNumEdit* edControlWidth;
  TZvCheckBox* chkDefaultWidth;
  TZvPanel* pnHeightChange;
  TZvLabel* lblControlHeight;
  TZvNumEdit* edControlHeight;
  TZvLabel* lblPositionLeft;
  TZvNumEdit* edPositionLeft;
  TZvLabel* lblPositionTop;
  TZvNumEdit* edPositionTop;
  TZvLabel* lblLabelCaptionsHeader;
  TZvPanel* pnColors;
  TZvRadioGroup* rgColorType;
  TZvPanel* pnColorSamples;
  TZvLabel* lblForgrouundColor;
  TZvPanel* pnForegroundColorSample;
  TZvButton* btnForegroundColor;
  TZvLabel* lblBackgroundColor;
  TZvPanel* pnBackgroundColorSample;
  TZvButton* btnBackgroundColor;
  TZvCheckBox* chkStyleDefault;
  TZvCheckBox* chkPanelUnderline;
  TZvPanel* pnReadOnly;
  TZvCheckBox* chkForcedReadOnly;
  TZvDBGrid* grdLabelCaptions;
  TZvMemoryDataset* dtLabelCaptions;
  TField* dtLabelCaptionsLabelCaption;
  TDataSource* dsLabelCaptions;
  TZvColorDialog* dlgColorDialog1;
  TZvColorDialog* dlgColorDialog2;

  void Init(IZVComponentsBackGroundPanel* ACurrentPanel, IZvDefPanelColorSet* ADefPanel);
  // Belongs before the first preview: the preview changes the live item and the shared colour set,
  // so saving again afterwards would take the previewed colours for the original ones.
  void SaveOriginalValues();
  // Depends on SaveOriginalValues having run; without it the fFormer fields hold only their
  // initial values, such as clWindowText on clBtnFace.
  void RestoreOriginalValues();
  void UpdateDefaultWidthCheck();
  void UpdateColorControls();
  void UpdateReadOnlyCheck();

  // The three reasons for read-only are kept as separate flags, each with its own getter and
  // setter, so withdrawing one does not lose the others.
  bool ForcedReadOnlyByDefinition() const { return fForcedReadOnlyByDefinition; }
  void SetForcedReadOnlyByDefinition(bool AValue);
  bool ForcedReadOnlyByUserField() const { return fForcedReadOnlyByUserField; }
  void SetForcedReadOnlyByUserField(bool AValue);
  bool ReadOnlyByProgram() const { return fReadOnlyByProgram; }
  void SetReadOnlyByProgram(bool AValue);
  TColor ForegroundColor() const { return fForegroundColor; }
  void SetForegroundColor(TColor AValue);
  TColor BackgroundColor() const { return fBackgroundColor; }
  void SetBackgroundColor(TColor AValue);
  void SetEnableColorSelection(bool AValue);
  // 0 the shared colours, 1 the item's own.
  int ColorSourceType();
  void SetColorSourceType(int AValue);
  int HeaderOrComponent() const { return fHeaderOrComponent; }
  // Only stores the number; controls and preview are not touched by this call.
  void SetHeaderOrComponent(int AValue) { fHeaderOrComponent = AValue; }
  IZvDefPanelColorSet* ParentColorSet() const { return fParentColorSet; }
  // Swaps the pointer and nothing else: no colours are read from the new set or put back into the
  // earlier one here.
  void SetParentColorSet(IZvDefPanelColorSet* AValue) { fParentColorSet = AValue; }
  bool PanelUnderline();
  void SetPanelUnderline(bool AValue);
  bool WindowsDefault();
  void SetWindowsDefault(bool AValue);

  void FormCreate(TObject* Sender);
  void edControlWidthChange(TObject* Sender);
  void chkDefaultWidthClick(TObject* Sender);
  void btnForegroundColorClick(TObject* Sender);
  void btnBackgroundColorClick(TObject* Sender);
  void rgColorTypeClick(TObject* Sender);
  void chkStyleDefaultClick(TObject* Sender);
  void chkPanelUnderlineClick(TObject* Sender);
  void chkForcedReadOnlyClick(TObject* Sender);

 protected:
  bool StoresProperties() override;
  void DoCloseCancel(bool& AKeepOpen) override;
  void DoCloseOK(bool& AKeepOpen) override;

 private:
  // One routine serves both colours; the flag picks the text colour (true) or the background
  // (false).
  void ChooseColor(bool AForeground);
  // The label texts of the grid, joined by ";".
  UnicodeString JoinedCaptions();
  // Plain pointers, not IRef: they hold no reference, so the item panel and the colour set must
  // outlive their use by the dialog.
  IZVComponentsBackGroundPanel* fCurrentPanel = nullptr;
  IZvDefPanelColorSet* fParentColorSet = nullptr;
  bool fAllowHeightChange = false;
  int fOriginalControlWidth = 0;
  // Both defaults are system colours, so they follow the Windows colour scheme rather than a fixed
  // RGB value.
  TColor fForegroundColor = clWindowText, fBackgroundColor = clBtnFace;
  bool fPanelUnderLine = false;
  bool fEnableColorSelection = false;
  int fHeaderOrComponent = 1;
  bool fForcedReadOnlyByDefinition = false;
  bool fForcedReadOnlyByUserField = false;
  bool fReadOnlyByProgram = false;
  // The values to return on Cancel. Heading, component and the current item have separate fields
  // because a preview can reach the shared set as well as the item itself.
  TColor fFormerHeadingForColor = clWindowText, fFormerHeadingBckColor = clBtnFace;
  TColor fFormerComponentForColor = clWindowText, fFormerComponentBckColor = clBtnFace;
  bool fFormerHeadingBckClrUseDefault = false, fFormerComponentBckClrUseDefault = false;
  bool fFormerHeadingPanelUnderline = false;
  TColor fFormerCurPanelFwdColor = clWindowText, fFormerCurPanelBckColor = clBtnFace;
  bool fFormerPanelUnderline = false;
  // Starts at 1, the item's own colours in the numbering of ColorSourceType.
  int fFormerColorSourceType = 1;
  bool fUpdating = false;
};
