// The definable panel's data, construction and colours, and its definition
// text: the writer and the reader.
#include "uMovablePanels2.h"
#include "uCoreFunc.h"

#include <algorithm>

#include "Contnrs.h"
#include "Forms.h"
#include "StringList.h"
#include "Themes.h"
#include "iAntiFlicker.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "uDatasetJoin.h"
#include "uHelperTWinControl.h"
#include "uLogs.h"
#include "uMovablePanels.h"
#include "uObjectDataSet.h"
#include "uParams.h"
#include "fSite.h"
#include "iZRLGuids.h"
#include "uZCLHookRegistry.h"
#include "uZvImage.h"
#include "uZvPopupMenu.h"

namespace {

// Looks the log up by name at each call, so no pointer to it is kept between calls.
TZvCustomLog* PanelLog() { return ZvLogByName(u"DefinablePanel"); }

// The stored form of a flag. ReadBool takes exactly "A" as true, so the two must change together
// or saved definitions read back wrong.
UnicodeString Bool(bool AValue) { return AValue ? u"A" : u"N"; }

// The legacy heading backgrounds: definitions from before the flags meant
// the theme's heading colours with them.
bool IsLegacyHeadingBackground(const UnicodeString& AText) {
  // Matched as stored text, without case, and not by colour value: the same colour written in
  // another form does not count as a legacy one.
  static const char16_t* const kNames[] = {u"clGradientInactiveCaption", u"clGradientActiveCaption",
                                           u"clInactiveBorder", u"16776176", u"clMoneyGreen"};
  for (const char16_t* n : kNames)
    if (SameText(AText, n)) return true;
  return false;
}

// A stored value is outside input: what does not read leaves its setting,
// with a debug line naming it.
bool ReadInt(TZvParameters* AParams, const char16_t* AName, int& AValue) {
  // AValue is written only once the number has parsed, so a caller's starting value holds when the
  // parameter is missing or unreadable. ApplyHeaderLine relies on this for its version 0.
  TZvParameter* p = AParams->ParamByName(AName);
  if (!p) return false;
  int32_t v = 0;
  if (!TryStrToInt(p->GetAsString(), v)) {
    CFxLog::Log(PanelLog(), llDebug, u"Definice panelu: hodnota %s \"%s\" není číslo.", {AName, p->GetAsString()});
    return false;
  }
  AValue = v;
  return true;
}

// A stored number of an item's line within its range: one out of it (a
// width below 1, a place the scaling would overflow, a colour source the
// panel does not know) is skipped with one log line, the rest of the line
// applied.
bool ReadIntIn(TZvParameters* AParams, const char16_t* AName, int ALo, int AHi, int& AValue) {
  TZvParameter* p = AParams->ParamByName(AName);
  if (!p) return false;
  int64_t v = 0;
  if (!ZvStoredIntInRange(u"Definice panelu", AName, p->GetAsString(), ALo, AHi, v)) return false;
  // Fits an int, because the check before it held the 64-bit value between two int bounds.
  AValue = static_cast<int>(v);
  return true;
}
constexpr int kMaxStoredPlace = kZvDefPanelMaxStoredPlace;

// Returns false for a missing name and for text that is no colour. The conversion throws before
// the assignment, so AValue keeps what it had, and callers must use it only after a true result.
bool ReadColor(TZvParameters* AParams, const char16_t* AName, TColor& AValue) {
  TZvParameter* p = AParams->ParamByName(AName);
  if (!p) return false;
  try {
    AValue = ZvStringToColor(p->GetAsString());
    return true;
  } catch (const Exception&) {
    CFxLog::Log(PanelLog(), llDebug, u"Definice panelu: hodnota %s \"%s\" není barva.", {AName, p->GetAsString()});
    return false;
  }
}

// The result says whether the parameter is there, not what it holds; the flag itself comes back in
// AValue. "A" gives true, while "N", an empty value or any other text gives false with no log
// line. Callers that want "present and set" test both, as in ReadBool(...) && flag.
bool ReadBool(TZvParameters* AParams, const char16_t* AName, bool& AValue) {
  TZvParameter* p = AParams->ParamByName(AName);
  if (!p) return false;
  AValue = p->GetAsString() == u"A";
  return true;
}

// A user field's item or a user's section heading that the shown
// definition does not name: one an earlier definition made, kept hidden
// (or hidden by the design's arrangement). Written, it would come back
// shown with the next load.
bool IsLeftOver(TZvComponentsBackGroundPanel* AItem, TStrings* AUserFieldNames, TStrings* ASectionHeadings) {
  // Only two kinds of item can be left over: those bound to a user field and labels marked
  // IsUserDefined. Every other item returns false here, so BuildDefinitionText always writes the
  // design's own items, hidden or not.
  const UnicodeString field = AItem->GetUserFieldName();
  auto* label = dynamic_cast<TZvLabelMovablePanel*>(AItem);
  const bool heading = label && label->IsUserDefined;
  if (ZvIsBlank(field) && !heading) return false;
  bool named = false;
  if (!ZvIsBlank(field)) named = AUserFieldNames->IndexOf(field) >= 0;
  // The loop runs for headings only and stops at the first match. An entry is cut at its first
  // semicolon, or taken whole if it has none, and passed through ZvSectionHeadingName, since the
  // label carries that derived name and not the stored one.
  for (int i = 0; heading && i < ASectionHeadings->Count() && !named; ++i) {
    const UnicodeString entry = ASectionHeadings->Strings(i);
    named = SameText(ZvSectionHeadingName(entry.substr(0, entry.find(u';'))), AItem->Name());
  }
  // A named item still counts as left over when it is invisible though neither the user nor the
  // program hid it. One hidden by the user is kept, because its HiddenByUser flag must go into the
  // text for the next load.
  return !named || (!AItem->Visible() && !AItem->GetHiddenByUser() && !AItem->GetHiddenByProgram());
}

// name=value; as the parameters' text form writes it.
void Put(UnicodeString& ALine, const char16_t* AName, const UnicodeString& AValue) {
  // Nothing is escaped, and a semicolon ends a value for the reader. A value that may hold one
  // needs its own treatment: JoinContinuationLines puts captions together again, and the combo
  // properties are written with "$" in its place.
  ALine += AName;
  ALine += u'=';
  ALine += AValue;
  ALine += u';';
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TZvDefinablePanel::TZvDefinablePanel(TComponent* AOwner) : TZvScrollBox(AOwner) {
  fNameExtension.clear();
  fIsInitialized = false;
  fDefaultLeftDistance = 100;
  // The factory default always returns to the mode before any was given.
  fOriginalDynamicDisplay = fDynamicDisplay;
  fDynamicDisplay = ddDynamicOnEdit;
  // The list does not own its entries: deleting it in the destructor frees the list alone, not the
  // panels in it.
  fMovablePanels = new TComponentList(false);
  fUserFieldNames = new TStringList();
  fSectionHeadings = new TStringList();
  SetCaption(u"");
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetParentBackground(false);
  fPanelDefinitionKind = dkDefaultFromDfm;
  fPopupNonEdit = new TZvPopupMenu(this);
  fPopupEdit = new TZvPopupMenu(this);
  fArrangingInProcess = false;

  fDefPanelImage = new TZvImage(this);
  fDefPanelImage->SetBounds(0, 1, 16, 16);
  fDefPanelImage->SetStretch(false);
  fDefPanelImage->SetTransparent(true);
  fDefPanelImage->SetAnchors(TAnchors{akTop, akRight});
  fDefPanelImage->SetVisible(true);
  try {
    fDefPanelImage->SetImageListName(u"ToolbarImages");
    fDefPanelImage->SetImageIndex(27);
  } catch (const Exception& e) {
    // Without the application's image lists the icon stays empty; the
    // menus still hang on it.
    CFxLog::Log(PanelLog(), llDebug, u"Ikona panelu: %s", {e.Message()});
  }
  fDefPanelImage->SetShowHint(true);
  fDefPanelImage->SetParent(this);
  UpdateIconHint();
  PlaceIcon();

  // Together these mean that no editing state has been remembered yet. While the tab order is -1,
  // ApplyItemLine does not touch a new item's read-only state or ask for focus, and the read-only
  // state of true keeps ApplyDefinition from moving the focus.
  fLastReadOnlyState = true;
  fLastTabOrder = -1;
  fHeadingForColor = clWindowText;
  fHeadingBckColor = Color();
  fHeadingBckClrUseDefault = true;
  fHeadingPanelUnderline = true;
  fComponentForColor = clWindowText;
  fComponentBckColor = Color();
  fComponentBckClrUseDefault = true;
  OnContextPopup = [this](TObject* S, TPoint P, bool& H) { DoContextPopup(S, P, H); };
  fDatasetJoin = IRef<IZvDatasetJoin>(MakeObj<TZvDatasetJoin>());
  fReadOnly = true;
}

TZvDefinablePanel::~TZvDefinablePanel() {
  if (fOwnDataSet) ReleaseEventedDataSet();
  // A data source that outlives the panel must not call it any more.
  if (fHookedDataSource) {
    // The saved handler goes back to the source first, then the free notification is withdrawn, so
    // neither a data change nor the source's own destruction reaches the freed panel.
    fHookedDataSource->OnDataChange = fOriginalOnDataChange;
    fHookedDataSource->RemoveFreeNotification(this);
    fHookedDataSource = nullptr;
  }
  fDatasetJoin = nullptr;
  delete fMovablePanels;
  fMovablePanels = nullptr;
  delete fUserFieldNames;
  fUserFieldNames = nullptr;
  delete fSectionHeadings;
  fSectionHeadings = nullptr;
  fLayouts.clear();
  fActualLayout = nullptr;
}

HRESULT TZvDefinablePanel::QueryInterface(const TGUID& iid, void** obj) {
  // The panel's own interfaces are tried first; only an id that is none of them goes on to the
  // base class.
  if (ZvQueryOwnInterfaces<IZvDefinablePanel, IZvDefPanelColorSet, IZCLControlOverrideAlign>(this, iid, obj) == S_OK)
    return S_OK;
  return TZvScrollBox::QueryInterface(iid, obj);
}

void TZvDefinablePanel::SetName(const UnicodeString& AValue) {
  // The base must take the name first, because the hint is built from Name().
  TZvScrollBox::SetName(AValue);
  UpdateIconHint();
}

void TZvDefinablePanel::SetNameExtension(const UnicodeString& AValue) {
  fNameExtension = AValue;
  UpdateIconHint();
}

void TZvDefinablePanel::UpdateIconHint() {
  // The null test lets the hint be refreshed while there is no icon. The hint joins the name and
  // the extension with nothing between them.
  if (fDefPanelImage) fDefPanelImage->SetHint(Format(SZvDefPanelIconHint, {Name() + fNameExtension}));
}

void TZvDefinablePanel::PlaceIcon() {
  // Keeps the icon 6 pixels from the right edge: in a client width of 300 an icon 16 wide gets
  // Left 278.
  if (fDefPanelImage) fDefPanelImage->SetLeft(ClientWidth() - fDefPanelImage->Width() - 6);
}

// Collects the direct children that are item panels, leaving out the icon and other controls. The
// result is a copy of the pointers, valid only as long as no item is freed.
std::vector<TZvComponentsBackGroundPanel*> TZvDefinablePanel::ItemPanels() const {
  std::vector<TZvComponentsBackGroundPanel*> r;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i))) r.push_back(p);
  return r;
}

// ---------------------------------------------------------------------------
// Colours

int32_t TZvDefinablePanel::GetHeadingForColor() {
  // At design time the colour getters give fixed colours, the same ones registered as property
  // defaults at the end of the unit, whatever the fields hold.
  if (ComponentState().Contains(csDesigning)) return clWindowText;
  if (fHeadingBckClrUseDefault) return ZCLStyleColor(u"acl_MovablePanelHeadingForColor");
  return fHeadingForColor;
}

int32_t TZvDefinablePanel::GetHeadingBckColor() {
  if (ComponentState().Contains(csDesigning)) return clBtnFace;
  // One flag governs both heading colours and the underline: while it is set, the stored colour is
  // kept in its field but not returned.
  if (fHeadingBckClrUseDefault) return ZCLStyleColor(u"acl_MovablePanelHeadingBackColor");
  return fHeadingBckColor;
}

int32_t TZvDefinablePanel::GetComponentForColor() {
  if (ComponentState().Contains(csDesigning)) return clWindowText;
  if (fComponentBckClrUseDefault) return clWindowText;
  return fComponentForColor;
}

int32_t TZvDefinablePanel::GetComponentBckColor() {
  if (ComponentState().Contains(csDesigning)) return clBtnFace;
  // The default is the panel's present Color(), asked for at each call, so items follow a later
  // change of it. The field holds the colour only as it was when assigned.
  if (fComponentBckClrUseDefault) return Color();
  return fComponentBckColor;
}

bool TZvDefinablePanel::GetHeadingPanelUnderline() {
  // With the theme's colours on, headings are always underlined. The field keeps the user's choice
  // meanwhile, and BuildDefinitionText writes the field, not this result, so the choice survives
  // saving.
  if (fHeadingBckClrUseDefault) return true;
  return fHeadingPanelUnderline;
}

// The setters pass 1 after a change of text colour, 2 after one of background and 0 after a change
// of a flag. The value goes to each item unchanged.
void TZvDefinablePanel::RedrawItemColors(int AWhich) {
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) item->RedrawColors(AWhich);
}

void TZvDefinablePanel::SetHeadingForColor(int32_t AValue) {
  // Stored even while the default flag is set. The getter goes on giving the theme's colour until
  // the flag is cleared, and then this value shows.
  fHeadingForColor = AValue;
  RedrawItemColors(1);
}

void TZvDefinablePanel::SetHeadingBckColor(int32_t AValue) {
  fHeadingBckColor = AValue;
  RedrawItemColors(2);
}

void TZvDefinablePanel::SetHeadingBckClrUseDefault(bool AValue) {
  fHeadingBckClrUseDefault = AValue;
  RedrawItemColors(0);
}

void TZvDefinablePanel::SetComponentForColor(int32_t AValue) {
  fComponentForColor = AValue;
  RedrawItemColors(1);
}

void TZvDefinablePanel::SetComponentBckColor(int32_t AValue) {
  fComponentBckColor = AValue;
  RedrawItemColors(2);
}

void TZvDefinablePanel::SetHeadingPanelUnderline(bool AValue) {
  fHeadingPanelUnderline = AValue;
  RedrawItemColors(0);
}

void TZvDefinablePanel::SetFormerColorOfItems(int32_t AColor) {
  // Only items whose colour source is 1 are touched; those with source 0 or with their own colours
  // (2) keep what they have.
  for (TZvComponentsBackGroundPanel* item : ItemPanels())
    if (item->GetColorSourceType() == 1) item->SetFormerColor(AColor);
}

// ---------------------------------------------------------------------------
// The definition text: the writer

UnicodeString TZvDefinablePanel::BuildDefinitionText() {
  UnicodeString header;
  Put(header, u"Name", u"__DEFPANEL");
  Put(header, u"Version", u"1");
  // The getters are used, so the text records the colours in force, the theme's included, while
  // the flags below say whether they came from the theme.
  Put(header, u"HeadingForColor", ColorToString(GetHeadingForColor()));
  Put(header, u"HeadingBckColor", ColorToString(GetHeadingBckColor()));
  Put(header, u"ComponentForColor", ColorToString(GetComponentForColor()));
  Put(header, u"ComponentBckColor", ColorToString(GetComponentBckColor()));
  Put(header, u"HBckClrUseDefault", Bool(fHeadingBckClrUseDefault));
  Put(header, u"CBckClrUseDefault", Bool(fComponentBckClrUseDefault));
  Put(header, u"HeadingPanelUnderline", Bool(fHeadingPanelUnderline));

  // The items in tab order, through keys padded to six digits.
  std::vector<std::pair<UnicodeString, TZvComponentsBackGroundPanel*>> sorted;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i));
    if (!item || IsLeftOver(item, fUserFieldNames, fSectionHeadings)) continue;
    UnicodeString key = IntToStr(item->TabOrder());
    // Keys compare as text, so without the padding "12" would come before "7"; as "000007" and
    // "000012" they sort as numbers. Equal keys keep their control order through the stable sort.
    if (key.size() < 6) key = UnicodeString(6 - key.size(), u'0') + key;
    sorted.emplace_back(key, item);
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  UnicodeString text = header + u"\r\n";
  for (auto& [key, item] : sorted) {
    UnicodeString line;
    Put(line, u"Name", item->Name());
    if (!ZvIsBlank(item->GetUserFieldName())) Put(line, u"UserFieldName", item->GetUserFieldName());
    Put(line, u"HiddenByUser", Bool(item->GetHiddenByUser()));
    Put(line, u"TabOrder", IntToStr(item->TabOrder()));
    Put(line, u"UserTabOrder", IntToStr(item->GetUserTabOrder()));
    Put(line, u"Left", IntToStr(item->Left_Corrected()));
    Put(line, u"UserLeft", IntToStr(item->GetUserLeft()));
    Put(line, u"Top", IntToStr(item->Top_Corrected()));
    Put(line, u"UserTop", IntToStr(item->GetUserTop()));
    // Left out when it equals the design's width. The reader leaves the width alone when the
    // parameter is missing, so a later change of the design still shows in items nobody resized.
    // The height follows the same rule where it may change at all.
    if (item->Width() != item->GetOriginalWidth()) Put(line, u"Width", IntToStr(item->Width()));
    if (item->GetAllowHeightChange() && item->Height() != item->GetOriginalHeight())
      Put(line, u"Height", IntToStr(item->Height()));
    Put(line, u"ColumnNr", IntToStr(item->ColumnNr));
    Put(line, u"PosNr", IntToStr(item->PosNr));
    if (item->GetReEvaluateLayoutConditionsOnChange()) Put(line, u"ReEvaluateLayoutConditionsOnChange", u"A");
    const UnicodeString captions = item->GetInLabelCaptions();
    // Captions equal to the original ones are not written; ApplyItemLine answers their absence by
    // setting the original captions again.
    if (!ZvIsBlank(captions) && captions != item->GetOriginalCaptions()) Put(line, u"InLabelCaptions", captions);
    Put(line, u"ColorSourceType", IntToStr(item->GetColorSourceType()));
    // Own colours matter for source 2 only, so other items carry none in the text.
    if (item->GetColorSourceType() == 2) {
      Put(line, u"OwnForColor", IntToStr(item->OwnForColor()));
      Put(line, u"OwnBckColor", IntToStr(item->OwnBckColor()));
    }
    auto* label = dynamic_cast<TZvLabelMovablePanel*>(item);
    if (label) Put(line, u"PanelUnderline", Bool(label->GetPanelUnderLine()));
    Put(line, u"FReadOnly", Bool(item->ForcedReadOnlyByDefinition()));
    if (auto* combo = dynamic_cast<TZvCustomComboMovablePanel*>(item))
      Put(line, u"ComboExtraPars", StringReplace(combo->InDBCombo_GetPackedExtraProperties(), u";", u"$", rfReplaceAll));
    if (label && label->IsUserDefined) Put(line, u"IsUserDefined", u"A");
    text += line + u"\r\n";
  }
  return text;
}

// ---------------------------------------------------------------------------
// The definition text: the reader

namespace {
// The names a definition's lines are written with. After the captions a
// piece holding "=" is a caption still unless it names one of them: a
// caption may hold "=" ("Sazba = 21 %"), and read as a parameter of its
// own it was lost on every load, with the captions after it.
bool IsDefinitionParameter(const UnicodeString& ALine) {
  // Must hold every name BuildDefinitionText writes. A name missing here would, when it follows
  // the captions on a line, be swallowed into the last caption and its setting lost.
  static const char16_t* const kNames[] = {
      u"Name", u"Version", u"HeadingForColor", u"HeadingBckColor", u"ComponentForColor", u"ComponentBckColor",
      u"HBckClrUseDefault", u"CBckClrUseDefault", u"HeadingPanelUnderline", u"UserFieldName", u"HiddenByUser",
      u"TabOrder", u"UserTabOrder", u"Left", u"UserLeft", u"Top", u"UserTop", u"Width", u"Height", u"ColumnNr",
      u"PosNr", u"ReEvaluateLayoutConditionsOnChange", u"InLabelCaptions", u"ColorSourceType", u"OwnForColor",
      u"OwnBckColor", u"PanelUnderline", u"FReadOnly", u"ComboExtraPars", u"IsUserDefined"};
  // The whole text before the first "=" must match. "Sazba = 21 %" gives "Sazba " and stays a
  // caption, "ColorSourceType=0" ends the captions, and a piece without "=" is never a parameter.
  const size_t eq = ALine.find(u'=');
  if (eq == UnicodeString::npos) return false;
  const UnicodeString name = ALine.substr(0, eq);
  for (const char16_t* n : kNames)
    if (SameText(name, n)) return true;
  return false;
}
}  // namespace

// Undoes the split at semicolons for the captions. "InLabelCaptions=Od", "Do", "Sazba = 21 %",
// "ColorSourceType=0" becomes "InLabelCaptions=Od;Do;Sazba = 21 %" followed by
// "ColorSourceType=0". Without an InLabelCaptions piece the list stays as it is.
void TZvDefinablePanel::TZvParamsReader::JoinContinuationLines(TStringList* ALines) {
  int at = -1;
  for (int i = 0; i < ALines->Count(); ++i)
    if (SameText(ALines->Strings(i).substr(0, 16), u"InLabelCaptions=")) {
      at = i;
      break;
    }
  if (at < 0) return;
  UnicodeString value = ALines->Strings(at);
  int i = at + 1;
  // The index stays put, because each deletion moves the next piece into its place. An empty piece
  // is no parameter either, so an empty caption between two others keeps its position.
  while (i < ALines->Count() && !IsDefinitionParameter(ALines->Strings(i))) {
    value += u";" + ALines->Strings(i);
    ALines->Delete(i);
  }
  ALines->SetStrings(at, value);
}

void TZvDefinablePanel::TZvParamsReader::Read(const UnicodeString& ALine, TZvParameters* AParams) {
  TStringList lines;
  // Every semicolon becomes a line break, so the pieces of captions come apart here and must be
  // joined before the list is turned into parameters.
  lines.SetText(StringReplace(ALine, u";", u"\r\n", rfReplaceAll));
  JoinContinuationLines(&lines);
  ZvStringsToParameters(&lines, AParams);
}

// Applied to places and sizes after ReadIntIn has tested them, so the stored limits hold for the
// unscaled numbers.
int TZvDefinablePanel::ScaleLoadedValue(int AValue) {
  if (CFxDPIScaling::ScaleUI(GetAppContext())) return CFxDPIScaling::ScaleByFontHeight(AValue);
  return AValue;
}

void TZvDefinablePanel::ApplyDefinition(const UnicodeString& AText) {
  // Blank text changes nothing at all: the two name lists and the items stay as the last
  // definition left them.
  if (ZvIsBlank(AText)) return;
  fSectionHeadings->Clear();
  fUserFieldNames->Clear();
  TDataSource* user = UserDataSource();
  TDataSet* userData = user ? user->DataSet() : nullptr;
  // Noted before the lines run, because creating a control for a user field closes the data set.
  // It is opened again below only if it was open here.
  const bool wasOpen = userData && userData->Active();
  TStringList lines;
  lines.SetText(AText);
  bool focusOn = false;
  CFxAntiFlicker::Run(this, [&] {
    ApplyDefinitionLines(&lines, focusOn);
    // Must follow the lines: they fill the lists of names in use, which were emptied above. Run
    // earlier, these steps would find no name in use.
    DeleteUserFieldComponentsNotUsedInDefinition(false);
    HideSectionHeadingsNotUsedInDefinition();
  });
  if (wasOpen && !userData->Active() && !userData->ComponentState().Contains(csDestroying)) userData->Open();
  // Left until the end, when all lines have set their tab orders and the data set is open again.
  if (focusOn && !fLastReadOnlyState) FocusAfterLastTabOrder();
}

// Tries one tab order after another, starting just past the remembered one, and focuses the first
// visible item panel. With 3 remembered, a hidden item at 4 is passed over and a visible one at 5
// gets the focus.
void TZvDefinablePanel::FocusAfterLastTabOrder() {
  for (int order = fLastTabOrder + 1;; ++order) {
    bool any = false;
    TWinControl* found = nullptr;
    for (int i = 0; i < ControlCount() && !found; ++i) {
      auto* w = dynamic_cast<TWinControl*>(Controls(i));
      if (!w || w->TabOrder() != order) continue;
      any = true;
      if (dynamic_cast<TZvComponentsBackGroundPanel*>(w) && w->Visible()) found = w;
    }
    if (found) {
      if (TWinControlHelper::ActivateParentPages(found)) TWinControlHelper::TrySetFocus(found);
      return;
    }
    // A tab order that no child window has ends the search; without this the outer loop, which has
    // no bound of its own, would never stop.
    if (!any) return;
  }
}

void TZvDefinablePanel::ApplyDefinitionLines(TStringList* ALines, bool& AFocusOn) {
  for (int i = 0; i < ALines->Count(); ++i) {
    // Fresh for each line, so a setting missing on one line cannot be taken from the line before.
    TZvParameters params;
    TZvParamsReader::Read(ALines->Strings(i), &params);
    TZvParameter* name = params.ParamByName(u"Name");
    // A line without a name says nothing of anything.
    if (!name) continue;
    // Each line stands alone: an exception drops the rest of that line, keeps what it had already
    // set, and the next line is still applied.
    try {
      if (name->GetAsString() == u"__DEFPANEL")
        ApplyHeaderLine(&params);
      else
        ApplyItemLine(&params, AFocusOn);
    } catch (const Exception& e) {
      CFxLog::Log(PanelLog(), llDebug, u"Definice panelu: řádek %s nepoužit: %s", {name->GetAsString(), e.Message()});
    }
  }
}

void TZvDefinablePanel::ApplyHeaderLine(TZvParameters* AParams) {
  TColor c;
  if (ReadColor(AParams, u"HeadingForColor", c)) SetHeadingForColor(c);
  if (ReadColor(AParams, u"HeadingBckColor", c)) SetHeadingBckColor(c);
  if (ReadColor(AParams, u"ComponentForColor", c)) SetComponentForColor(c);
  if (ReadColor(AParams, u"ComponentBckColor", c)) SetComponentBckColor(c);
  int version = 0;
  // Stays 0 when the text has no version or an unreadable one, which leads to the legacy branch.
  // BuildDefinitionText writes 1, and then the flags are taken just as stored.
  ReadInt(AParams, u"Version", version);
  bool flag = false;
  if (version != 0) {
    if (ReadBool(AParams, u"HBckClrUseDefault", flag)) SetHeadingBckClrUseDefault(flag);
    if (ReadBool(AParams, u"CBckClrUseDefault", flag)) SetComponentBckClrUseDefault(flag);
  } else {
    if (GetHeadingForColor() == 0 &&
        IsLegacyHeadingBackground(AParams->ParamAsString(u"HeadingBckColor", UnicodeString())))
      SetHeadingBckClrUseDefault(true);
    else if (ReadBool(AParams, u"HBckClrUseDefault", flag))
      SetHeadingBckClrUseDefault(flag);
    if (ReadBool(AParams, u"CBckClrUseDefault", flag)) SetComponentBckClrUseDefault(flag);
  }
  if (ReadBool(AParams, u"HeadingPanelUnderline", flag)) SetHeadingPanelUnderline(flag);
}

// Finds the item by name or creates it for a user field or section heading, then applies the
// stored settings. The order matters: the item must exist before the common part, and the
// underline depends on the colour source set before it.
void TZvDefinablePanel::ApplyItemLine(TZvParameters* AParams, bool& AFocusOn) {
  const UnicodeString userField = AParams->ParamAsString(u"UserFieldName", UnicodeString());
  bool userDefined = false;
  const bool heading = ReadBool(AParams, u"IsUserDefined", userDefined) && userDefined;
  // A heading goes by the name its label gets, so a second apply finds it.
  const UnicodeString stored = AParams->ParamAsString(u"Name", UnicodeString());
  const UnicodeString name = heading ? ZvSectionHeadingName(stored) : stored;
  TZvComponentsBackGroundPanel* item = nullptr;
  for (int i = 0; i < ControlCount() && !item; ++i)
    if (SameText(Controls(i)->Name(), name)) item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i));
  // An item that an earlier definition left hidden comes back, since this one names it. The flags
  // are the ones from before this line; HiddenByUser is read near the end.
  if (item) item->SetVisible(!item->GetHiddenByUser() && !item->GetHiddenByProgram());
  TDataSource* user = UserDataSource();
  if (!item && !ZvIsBlank(userField) && user) {
    // Fields cannot be added to an open data set. ApplyDefinition recorded that it was open and
    // opens it again after all lines.
    if (user->DataSet() && user->DataSet()->Active()) user->DataSet()->Close();
    item = CreateNewControlForUserField(userField, fEditMode);
    if (item) {
      // Shown as a found item would be: the definition names it.
      item->SetVisible(!item->GetHiddenByUser() && !item->GetHiddenByProgram());
      if (auto* combo = dynamic_cast<TZvCustomComboMovablePanel*>(item))
        if (TZvParameter* extra = AParams->ParamByName(u"ComboExtraPars"))
          combo->InDBCombo_SetPackedExtraProperties(StringReplace(extra->GetAsString(), u"$", u";", rfReplaceAll));
      // A remembered tab order of 0 or more means there is an editing state for the new control to
      // join. If it lies behind that order, the caller is asked to move the focus.
      if (fLastTabOrder >= 0) {
        item->SetInEditReadOnly(fLastReadOnlyState);
        if (item->TabOrder() > fLastTabOrder) AFocusOn = true;
      }
    }
  }
  if (heading) {
    const UnicodeString captions = AParams->ParamAsString(u"InLabelCaptions", UnicodeString());
    TZvLabelMovablePanel* label = ApplySectionHeading(name, captions);
    // An item already found by its name is kept; the label stands in only when the search gave
    // nothing.
    if (!item) item = label;
  }
  // An item the definition names but the form lacks: nothing to apply.
  if (!item) return;

  int v = 0;
  // Each setting is independent: one missing or out of range leaves the item's present value, and
  // the rest still apply. For example, Width 0 is below the limit of 1 and is skipped.
  if (ReadIntIn(AParams, u"TabOrder", -1, 100000, v)) item->SetTabOrder(v);
  if (ReadIntIn(AParams, u"UserTabOrder", -1, 100000, v)) item->SetUserTabOrder(v);
  if (ReadIntIn(AParams, u"Left", -kMaxStoredPlace, kMaxStoredPlace, v)) item->SetLeft_Corrected(ScaleLoadedValue(v));
  if (ReadIntIn(AParams, u"UserLeft", -kMaxStoredPlace, kMaxStoredPlace, v)) item->SetUserLeft(ScaleLoadedValue(v));
  if (ReadIntIn(AParams, u"Top", -kMaxStoredPlace, kMaxStoredPlace, v)) item->SetTop_Corrected(ScaleLoadedValue(v));
  if (ReadIntIn(AParams, u"UserTop", -kMaxStoredPlace, kMaxStoredPlace, v)) item->SetUserTop(ScaleLoadedValue(v));
  if (ReadIntIn(AParams, u"Width", 1, kMaxStoredPlace, v)) item->SetWidth(ScaleLoadedValue(v));
  if (ReadIntIn(AParams, u"Height", 1, kMaxStoredPlace, v)) item->SetHeight(ScaleLoadedValue(v));
  if (ReadIntIn(AParams, u"ColumnNr", -1, 100000, v)) item->ColumnNr = v;
  if (ReadIntIn(AParams, u"PosNr", -1, 100000, v)) item->PosNr = v;
  bool flag = false;
  // A missing flag means false here, because the writer puts it down only when set. Without this
  // reset, a value from an earlier definition would stay on.
  item->SetReEvaluateLayoutConditionsOnChange(ReadBool(AParams, u"ReEvaluateLayoutConditionsOnChange", flag) && flag);
  item->SetUserFieldName(userField);
  if (TZvParameter* captions = AParams->ParamByName(u"InLabelCaptions"))
    item->SetInLabelCaptions(captions->GetAsString());
  else
    item->SetInLabelCaptions(item->GetOriginalCaptions());
  item->DefaultLeftDistanceChanged();
  item->SetForcedReadOnlyByDefinition(ReadBool(AParams, u"FReadOnly", flag) && flag);
  if (ReadIntIn(AParams, u"ColorSourceType", 0, 2, v)) {
    item->SetColorSourceType(v);
    TColor c;
    if (ReadColor(AParams, u"OwnForColor", c)) item->SetOwnForColor(c);
    if (ReadColor(AParams, u"OwnBckColor", c)) item->SetOwnBckColor(c);
    item->RedrawColors(0);
  }
  if (auto* label = dynamic_cast<TZvLabelMovablePanel*>(item)) {
    // Without a stored underline the colour source decides: 0 gives none, 1 or 2 gives one. It has
    // to come after SetColorSourceType above.
    if (ReadBool(AParams, u"PanelUnderline", flag))
      label->SetPanelUnderLine(flag);
    else
      label->SetPanelUnderLine(label->GetColorSourceType() > 0);
  }
  if (ReadBool(AParams, u"HiddenByUser", flag)) item->SetHiddenByUser(flag);
  // Reached only when the item exists and nothing above threw. IsLeftOver looks the field up here
  // to decide whether the item is written again.
  if (!ZvIsBlank(userField)) fUserFieldNames->Add(userField);
}

// ---------------------------------------------------------------------------
// The unit

namespace {
// Counts starts not yet matched by a finalization; the registrations are made on the first and
// withdrawn on the last.
int gMovablePanels2Starts = 0;
constexpr const char16_t* kDefPanelHook = u"TZCLScrollBoxStyleHook";

// Walks the whole tree of windowed controls below AControl. A panel is initialized before its own
// children are visited, so panels nested in it are reached too; AControl itself is not tested.
void InitPanelsOf(TWinControl* AControl, const IRef<IZvContext>& AContext, const UnicodeString& ASiteClassID) {
  for (int i = 0; i < AControl->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(AControl->Controls(i));
    if (!w) continue;
    if (auto* panel = dynamic_cast<TZvDefinablePanel*>(w)) panel->Init(AContext, ASiteClassID);
    InitPanelsOf(w, AContext, ASiteClassID);
  }
}
}  // namespace

void uMovablePanels2Initialization() {
  if (gMovablePanels2Starts++ > 0) return;
  // Static because the class builder is given its address, which must stay valid after this
  // function returns.
  static const TZvEnumInfo kDisplay{u"TZvPanelDynamicDisplay", {u"ddFixed", u"ddDynamicOnEdit", u"ddDynamicAlways"}};
  using D = TZvDefinablePanel;
  TZvClassBuilder<D>(u"TZvDefinablePanel", ZvClassInfo<TZvScrollBox>())
      .Owned()
      .EnumProp(u"DynamicDisplay", &kDisplay, &D::GetDynamicDisplay, &D::SetDynamicDisplay)
      .Default(static_cast<int>(ddDynamicOnEdit))
      // Declared 90 while the constructor gives 100: a designed 90 is not
      // written and comes back as 100.
      .Prop(u"DefaultLeftDistance", &D::GetDefaultLeftDistance, &D::SetDefaultLeftDistance)
      .Default(90)
      .ObjectProp<TDataSource>(u"DataSource", &D::GetDataSource, &D::SetDataSource)
      .Prop(u"AlignLabelsToRight", &D::GetAlignLabelsToRight, &D::SetAlignLabelsToRight)
      .Default(false)
      .Prop(u"HeadingForColor", &D::GetHeadingForColor, &D::SetHeadingForColor)
      .Default(clWindowText)
      .Prop(u"HeadingBckColor", &D::GetHeadingBckColor, &D::SetHeadingBckColor)
      .Default(clBtnFace)
      .Prop(u"HeadingBckClrUseDefault", &D::GetHeadingBckClrUseDefault, &D::SetHeadingBckClrUseDefault)
      .Default(true)
      .Prop(u"HeadingPanelUnderline", &D::GetHeadingPanelUnderline, &D::SetHeadingPanelUnderline)
      .Default(true)
      .Prop(u"ComponentForColor", &D::GetComponentForColor, &D::SetComponentForColor)
      .Default(clWindowText)
      .Prop(u"ComponentBckColor", &D::GetComponentBckColor, &D::SetComponentBckColor)
      .Default(clBtnFace)
      .Prop(u"ComponentBckClrUseDefault", &D::GetComponentBckClrUseDefault, &D::SetComponentBckClrUseDefault)
      .Default(true)
      .Prop(u"BckImagePath", &D::BckImagePath, &D::SetBckImagePath);
  ZvRegisterControlHook(u"TZvDefinablePanel", kDefPanelHook);
  // The form code reaches the panels through this function pointer, so it need not know their
  // class. The site's id is packed into text once and passed down to every panel.
  ZvSiteFormSeams().InitDefinablePanels = [](TSiteForm* AForm) {
    InitPanelsOf(AForm, AForm->GetSiteContext(), ZRLGuid::Pack(AForm->GetSiteCLSID()));
  };
}

void uMovablePanels2Finalization() {
  // After two starts, the first call only lowers the count to 1 and the second undoes the
  // registration. A call without a start returns at once, so the count never falls below zero.
  if (gMovablePanels2Starts == 0 || --gMovablePanels2Starts > 0) return;
  ZvSiteFormSeams().InitDefinablePanels = nullptr;
  ZvUnregisterControlHook(u"TZvDefinablePanel", kDefPanelHook);
}
