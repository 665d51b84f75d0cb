/*
 * Lets the user write, test and name an SQL condition in a modal dialog, and puts the accepted
 * text into the value bag of the condition link. ZvUserSQLEditor drives it and must set the
 * context and the link before loading, because the storage comes from the one and the storage key
 * from the other. Saving and deleting read the stored list afresh, change it, write it back and
 * then bring the names box and its parallel list of texts into line. A test prepares a separate
 * statement built from the link's own one. Saving under a name and closing with OK pass the same
 * refusal check.
 */
#include "fUserSQLEditor.h"

#include <algorithm>

#include "Clipbrd.h"
#include "TypInfo.h"
#include "fNameEdit.h"
#include "iDisposable.h"
#include "iDynamicSQL.h"
#include "iObjectSpaces.h"
#include "iPersistActions.h"
#include "iTCPComm.h"
#include "iZCLFunc.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uCtlFunc.h"
#include "uDynamicSQL.h"
#include "uFunc.h"
#include "uParams.h"
#include "uRawDataSetFactory.h"
#include "uRowBuffer.h"
#include "uZCLClipboard.h"
#include "uZvButton.h"
#include "uZvComboBox.h"
#include "uZvLabel.h"
#include "uZvSynEdit.h"

namespace {
// These strings are the layout of the stored data: a root list holds one entry list per
// expression, each with a name and a text. Changing one of them would leave expressions already
// saved under it unfound.
constexpr const char16_t* kUserSqlHistoryKey = u"DynSQLConditionHistory";
constexpr const char16_t* kUserSqlRoot = u"DynUserRoot";
constexpr const char16_t* kUserSqlEntry = u"DynUserValues";
constexpr const char16_t* kUserSqlText = u"DynUserSQL";
constexpr const char16_t* kUserSqlName = u"DynUserName";
constexpr const char16_t* kUserSqlSizeKey = u"UserSQLDlg\\FormSize\\";
constexpr const char16_t* kUserSqlInfo = u"Informační sdělení";

// The entry of the stored list with exactly that name (case-sensitive);
// -1 for none.
int FindEntry(TZvParameter* ARoot, const UnicodeString& AName) {
  // A null root counts as an empty list, so callers can pass the result of a failed lookup
  // directly. If a name occurs twice, the first entry is taken.
  if (!ARoot) return -1;
  for (int i = 0; i < ARoot->Count(); ++i) {
    TZvParameter* e = ARoot->GetParam(i);
    if (e && e->ParamAsString(kUserSqlName, u"") == AName) return i;
  }
  return -1;
}

// The row of the names box with exactly that name: names are told apart by
// case as in the stored list, where the box's own search ignores it.
int NameRow(TStrings* AItems, const UnicodeString& AName) {
  for (int i = 0; i < AItems->Count(); ++i)
    if (AItems->Get(i) == AName) return i;
  return -1;
}

// Creates the parameter or overwrites the one already there, which is why it serves new entries,
// replaced texts and the link's value bag alike.
void SetStringParam(TZvParameter* AOwner, const UnicodeString& AName, const UnicodeString& AValue) {
  AOwner->GetOrCreateParam(dtString, AName)->SetAsString(AValue);
}
}  // namespace

// fSQLList holds the expression texts row for row with the names in cbNames. Whatever adds or
// removes a row in one has to do the same in the other.
TZvUserSQLEditorForm::TZvUserSQLEditorForm(TComponent* AOwner)
    : TForm(AOwner), fSQLList(std::make_unique<TStringList>()) {
  SetName(u"ZvUserSQLEditorForm");
  SetCaption(u"Editor SQL výrazu:");
  SetBorderIcons(TBorderIcons{biSystemMenu});
  // Set before the controls are placed, since their right and bottom anchors keep the distances to
  // this size. At a width of 574 the editor spans 8 to 460 and the buttons 468 to 566, which
  // leaves 8 pixels between them and at the right edge.
  SetClientSize(574, 467);
  Constraints().MinWidth = 390;
  Constraints().MinHeight = 280;

  wmZvSQLSyn = new TZvSynSQLSyn(this);
  wmZvSQLSyn->SetName(u"wmZvSQLSyn");
  wmZvSQLSyn->SetSQLDialect(sqlInterbase6);
  wmZvSQLSyn->CommentAttri()->SetForeground(clTeal);
  wmZvSQLSyn->KeyAttri()->SetForeground(clBlue);
  wmZvSQLSyn->KeyAttri()->SetStyle(TFontStyles{});
  wmZvSQLSyn->NumberAttri()->SetForeground(clFuchsia);
  wmZvSQLSyn->StringAttri()->SetBackground(clSilver);

  mwedUserSQL = new TZvSynEdit(this);
  mwedUserSQL->SetName(u"mwedUserSQL");
  mwedUserSQL->SetParent(this);
  mwedUserSQL->SetBounds(8, 32, 452, 427);
  mwedUserSQL->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  mwedUserSQL->Font().SetName(u"Courier New");
  mwedUserSQL->Font().SetSize(9, 96);
  mwedUserSQL->Gutter().SetWidth(16);
  mwedUserSQL->Gutter().Font().SetName(u"Terminal");
  mwedUserSQL->SetMaxUndo(30);
  mwedUserSQL->SetRightEdgeColor(clRed);
  mwedUserSQL->SetHighlighter(wmZvSQLSyn);
  // F1 belongs to the editor's own keys here; the form's help is Ctrl+F1.
  mwedUserSQL->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
    if (Key != VK_F1) return;
    // The mask keeps the three lowest bits of the set, Shift, Alt and Ctrl, so mouse-button bits
    // do not disturb the test; 4 is Ctrl alone. Plain F1 and Ctrl+F1 are swallowed by clearing
    // Key, other combinations such as Shift+F1 pass on.
    if ((Shift & 7) == 4) Application()->HelpCommand(HELP_CONTEXT, fHelpContext);
    if ((Shift & 7) == 0 || (Shift & 7) == 4) Key = 0;
  };

  lblName = new TZvLabel(this);
  lblName->SetName(u"lblName");
  lblName->SetParent(this);
  lblName->SetCaption(u"&Vybraný výraz:");
  lblName->SetBounds(mwedUserSQL->Left(), 11, 76, 13);
  cbNames = new TZvComboBox(this);
  static_cast<TComponent*>(cbNames)->SetName(u"cbNames");
  cbNames->SetParent(this);
  cbNames->SetStyle(csDropDownList);
  // From 4 pixels right of the label to the editor's right edge.
  const int namesLeft = lblName->Left() + lblName->Width() + 4;
  // With the label at 8 and 76 wide the box starts at 88 and is 8 + 452 - 88 = 372 wide, ending at
  // 460 like the editor.
  cbNames->SetBounds(namesLeft, 7, mwedUserSQL->Left() + mwedUserSQL->Width() - namesLeft, 21);
  cbNames->SetAnchors(TAnchors{akLeft, akTop, akRight});
  cbNames->OnChange = [this](TObject* s) { cbNamesChange(s); };
  lblName->SetFocusControl(cbNames);

  // Buttons share one column and are anchored to the top right; the ones meant for the bottom are
  // re-anchored after the call.
  auto button = [this](TZvButton*& AButton, const char16_t* AName, const UnicodeString& ACaption,
                       const UnicodeString& AHint, int ATop, int AHeight) {
    AButton = new TZvButton(this);
    AButton->SetName(AName);
    AButton->SetParent(this);
    AButton->SetBounds(468, ATop, 98, AHeight);
    AButton->SetAnchors(TAnchors{akTop, akRight});
    AButton->SetCaption(ACaption);
    AButton->SetHint(AHint);
    if (!AHint.empty()) AButton->SetShowHint(true);
  };
  button(btnSave, u"btnSave", u"Uložit jako", u"Uloží výraz pod zadaným názvem", 32, 25);
  button(btnTest, u"btnTest", u"Test", u"Otestuje vybraný výraz", 64, 25);
  button(btnDelete, u"btnDelete", u"Odstranit", u"Vymaže vybraný výraz", 96, 25);
  button(btnTestToClip, u"btnTestToClip", u"Test (chybné SQL do clipboardu)",
         u"Otestuje vybraný výraz, a pokud je SQL chybné, výraz uloží do clipboardu", 128, 63);
  btnTestToClip->SetWordWrap(true);
  button(btnOk, u"btnOk", u"&OK", u"", 402, 25);
  // Keeps OK with the bottom edge when the form grows. Storno, treated the same way, ends at 434 +
  // 25 = 459, level with the editor's lower edge.
  btnOk->SetAnchors(TAnchors{akRight, akBottom});
  btnOk->SetDefault(true);
  btnOk->SetModalResult(mrOk);
  button(btnCancel, u"btnCancel", u"Storno", u"", 434, 25);
  btnCancel->SetAnchors(TAnchors{akRight, akBottom});
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  btnDelete->OnClick = [this](TObject* s) { btnDeleteClick(s); };
  btnTest->OnClick = [this](TObject* s) { btnTestClick(s); };
  // Both test buttons share one handler, which tells them apart by its sender.
  btnTestToClip->OnClick = [this](TObject* s) { btnTestClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
}

// The size is saved whichever way the dialog was closed, so the context must still be held at this
// point. Without a company cache nothing is saved.
TZvUserSQLEditorForm::~TZvUserSQLEditorForm() {
  IRef<IZvContext> context = Supports<IZvContext>(fModalDialogContext);
  IRef<IZvCompanyCache> cache = context ? context->GetCompanyCache() : nullptr;
  if (!cache) return;
  try {
    int top = 0, left = 0, width = 0, height = 0, state = 0;
    ZvGetForm(this, top, left, width, height, state);
    TZvParameters params;
    // Only height and width are kept; position and window state are read but dropped, and FormShow
    // restores just these two.
    params.GetOrCreateParam(dtInteger, u"FH")->SetAsInteger(height);
    params.GetOrCreateParam(dtInteger, u"FW")->SetAsInteger(width);
    cache->SaveProperties(kUserSqlSizeKey, &params);
  } catch (const ETCPError&) {
    // Communication errors go to the caller as they are; a destructor
    // cannot pass them on, so they end here.
  } catch (const Exception&) {
    ZvMessageBox(u"Chyba", u"Nepodařilo se uložit parametry nastavení.", mdError);
  }
}

void TZvUserSQLEditorForm::SetModalDialogContext(const IRef<IZvContext>& AContext) { fModalDialogContext = AContext; }
void TZvUserSQLEditorForm::SetLink(const IRef<IZvConditionLink>& ALink) { fLink = ALink; }

// The packed id of the link's statement is appended, so each definition has its own list of
// expressions. Without a statement the key is the bare prefix.
UnicodeString TZvUserSQLEditorForm::HistoryKey() {
  IRef<IZvConditionLink> link = Supports<IZvConditionLink>(fLink);
  IRef<IZvDynamicSQLKeeper> keeper = Supports<IZvDynamicSQLKeeper>(link);
  IRef<IZvDynamicSQL> dynSql = keeper ? keeper->GetDynamicSQL() : nullptr;
  return UnicodeString(kUserSqlHistoryKey) + (dynSql ? ZRLGuid::Pack(dynSql->GetID()) : UnicodeString());
}

// The result is never null: without a context or central cache it is an empty list, so callers
// only have to test for the root entry.
std::unique_ptr<TZvParameters> TZvUserSQLEditorForm::ReadHistory() {
  auto params = std::make_unique<TZvParameters>();
  IRef<IZvContext> context = Supports<IZvContext>(fModalDialogContext);
  if (IRef<IZvCentralCache> central = context ? context->GetCentralCache() : nullptr)
    central->LoadProperties(HistoryKey(), params.get());
  return params;
}

void TZvUserSQLEditorForm::WriteHistory(TZvParameters* AParams) {
  IRef<IZvContext> context = Supports<IZvContext>(fModalDialogContext);
  if (IRef<IZvCentralCache> central = context ? context->GetCentralCache() : nullptr)
    central->SaveProperties(HistoryKey(), AParams);
}

void TZvUserSQLEditorForm::LoadExpressions(const UnicodeString& ASQL) {
  std::unique_ptr<TZvParameters> history = ReadHistory();
  cbNames->Items()->Clear();
  fSQLList->Clear();
  if (TZvParameter* root = history->ParamByName(kUserSqlRoot)) {
    for (int i = 0; i < root->Count(); ++i) {
      TZvParameter* e = root->GetParam(i);
      // A missing entry is skipped for both lists at once, which keeps their rows paired.
      if (!e) continue;
      cbNames->Items()->Add(e->ParamAsString(kUserSqlName, u""));
      fSQLList->Add(e->ParamAsString(kUserSqlText, u""));
    }
  }
  // With no expression to show, only the lists are filled; the editor and the selection are left
  // alone.
  if (ASQL.empty()) return;
  mwedUserSQL->SetText(ASQL);
  // Read back from the editor instead of taken from ASQL, because the later comparison is made
  // with the editor's text too.
  fOldSQL = mwedUserSQL->Text();
  for (int i = 0; i < fSQLList->Count(); ++i)
    if (fSQLList->Get(i) == ASQL) {
      // The name is recovered by exact comparison of the texts; if two names share one text, the
      // first is selected.
      cbNames->SetItemIndex(i);
      break;
    }
}

void TZvUserSQLEditorForm::cbNamesChange(TObject*) {
  const int i = cbNames->ItemIndex();
  // No selection, or a row without a text, leaves the editor as it is.
  if (i < 0 || i >= fSQLList->Count()) return;
  mwedUserSQL->SetText(fSQLList->Get(i));
  // The picked text becomes the reference, so an unedited pick keeps its name when the dialog is
  // accepted.
  fOldSQL = mwedUserSQL->Text();
}

// An empty refusal means the text is accepted. Otherwise the user has already seen the reason when
// false comes back.
bool TZvUserSQLEditorForm::MayStore(const UnicodeString& AText) {
  const UnicodeString refusal = ZvDynSqlUserSQLRefusalAtSave(Supports<IZvConditionLink>(fLink), AText);
  if (refusal.empty()) return true;
  ShowTestFailure(refusal, false);
  return false;
}

void TZvUserSQLEditorForm::FormCloseQuery(TObject*, bool& CanClose) {
  // Only OK is checked: Storno closes with any text, while a refused one keeps the dialog open for
  // correction.
  if (ModalResult() == mrOk && !MayStore(mwedUserSQL->Text())) CanClose = false;
}

void TZvUserSQLEditorForm::btnSaveClick(TObject*) {
  // A text the preparation could never take is not stored under a name.
  if (!MayStore(mwedUserSQL->Text())) return;
  // The selected name is offered first, so confirming it unchanged replaces that expression.
  UnicodeString name = cbNames->Text();
  if (!ZvInputQuery(this, u"Uložení výrazu", u"Uložit výraz pod názvem:", name)) return;
  // A name of blanks would stand in the box and the frame as no name.
  if (ZRLString::IsBlank(name)) {
    ZvMessageBox(u"Upozornění", u"Název výrazu pro uložení musí být vyplněn.\r\nVýraz nebyl uložen.", mdWarning);
    return;
  }
  const UnicodeString text = mwedUserSQL->Text();
  // Read again instead of rebuilt from the box, so expressions stored elsewhere since the dialog
  // opened are kept when the list is written back.
  std::unique_ptr<TZvParameters> history = ReadHistory();
  TZvParameter* root = history->ParamByName(kUserSqlRoot);
  if (!root) root = history->NewFromDataType(dtList, kUserSqlRoot);
  const int found = FindEntry(root, name);
  if (found >= 0) {
    // A known name gets only a new text, so no second entry arises under it.
    SetStringParam(root->GetParam(found), kUserSqlText, text);
  } else {
    TZvParameter* entry = root->NewFromDataType(dtList, kUserSqlEntry);
    SetStringParam(entry, kUserSqlText, text);
    SetStringParam(entry, kUserSqlName, name);
  }
  WriteHistory(history.get());
  // The editor now matches what is stored under the name, so OK right after saving returns that
  // name.
  fOldSQL = text;
  const int index = NameRow(cbNames->Items(), name);
  // The box row is reused only if the name was both stored and shown. A name stored elsewhere
  // after the dialog opened has no row yet and is appended.
  if (found >= 0 && index >= 0) {
    cbNames->SetItemIndex(index);
    if (index < fSQLList->Count()) fSQLList->Put(index, text);
  } else {
    cbNames->Items()->Add(name);
    fSQLList->Add(text);
    cbNames->SetItemIndex(cbNames->Items()->Count() - 1);
  }
}

void TZvUserSQLEditorForm::btnDeleteClick(TObject*) {
  const UnicodeString name = cbNames->Text();
  if (name.empty()) {
    ZvMessageBox(u"Upozornění", u"Není vybrán výraz pro odstranění.", mdWarning);
    return;
  }
  if (ZvMessageBox(u"Otázka", u"Opravdu chcete výraz smazat?", mdConfirm, mdbYesNo) != mrYes) return;
  std::unique_ptr<TZvParameters> history = ReadHistory();
  TZvParameter* root = history->ParamByName(kUserSqlRoot);
  const int found = FindEntry(root, name);
  if (found < 0) return;
  root->Delete(found);
  WriteHistory(history.get());
  const int index = NameRow(cbNames->Items(), name);
  if (index >= 0) {
    cbNames->Items()->Delete(index);
    // The text goes with its name: deleting row 1 of three moves row 2 to row 1 in both lists.
    if (index < fSQLList->Count()) fSQLList->Delete(index);
  }
  cbNames->SetItemIndex(-1);
  mwedUserSQL->SetText(u"");
}

void TZvUserSQLEditorForm::ShowTestFailure(const UnicodeString& AMessage, bool AToClipboard) {
  // Only the error message reaches the clipboard, never the expression.
  if (AToClipboard) ZCLUtils::DoClipboard([&] { Clipboard()->SetAsText(AMessage); });
  ZvMessageBoxFmt(u"Chyba", u"Testovaný výraz je chybný: %s.", {AMessage}, mdError);
}

// Once the link, statement and context are there, a false result follows a message already shown,
// so the caller reports only success.
bool TZvUserSQLEditorForm::TestExpression(bool AToClipboard) {
  IRef<IZvConditionLink> link = Supports<IZvConditionLink>(fLink);
  IRef<IZvDynamicSQLKeeper> keeper = Supports<IZvDynamicSQLKeeper>(link);
  IRef<IZvDynamicSQL> own = keeper ? keeper->GetDynamicSQL() : nullptr;
  IRef<IZvContext> context = Supports<IZvContext>(fModalDialogContext);
  if (!link || !own || !context) return false;
  IRef<IZvObjectSpace> space = Supports<IZvObjectSpace>(context->GetObjectSpace());
  IRef<IZvDynamicSQL> fresh = TZvDynamicSQL::New(own->GetID(), space, TZvRawDataSetFactory::Class(), false);
  // The fresh statement holds itself through its links: it is disposed
  // however the test ends.
  struct TDisposeFresh {
    // Holds a reference and is declared after the statement, so its destructor runs while fresh
    // still exists, on each return and on an exception.
    IRef<IZvDynamicSQL>& Statement;
    ~TDisposeFresh() { Dispose<IZvDynamicSQL>::Now(Statement); }
  } disposeFresh{fresh};
  const int dataSet = link->GetDataset();
  TZvDynamicSQLDescriptor* descriptor = own->GetDescriptor();
  const UnicodeString dataSetName = descriptor && descriptor->DataSets(dataSet) ? descriptor->DataSets(dataSet)->Name : u"";
  // The new statement may not have the user condition yet. It is then created for the same data
  // set and looked up again by the same id.
  IRef<IZvConditionLink> target = fresh->LinkByID(link->GetID());
  if (!target) {
    fresh->CreateUserDynSQLConditionLinkForDataset(dataSetName);
    target = fresh->LinkByID(link->GetID());
    if (!target) throw Exception(u"Podmínka " + link->GetID() + u" v nové definici chybí.");
  }
  try {
    fresh->Assign(own, false, false);
  } catch (const Exception& E) {
    // The expression cannot be judged without the definition's other
    // conditions: the test stops at this first failure.
    ShowTestFailure(E.Message(), AToClipboard);
    return false;
  }
  // Set after Assign, so the value taken over from the link's own statement cannot replace the
  // editor's text that is to be tested.
  if (TZvParameter* bag = target->GetValueBag()) SetStringParam(bag, ZvUserSQLParam, mwedUserSQL->Text());
  TZvParameters params;
  SetStringParam(&params, dataSetName, u"'something'");
  TStringList errors;
  try {
    // A refused condition is the test's failure like SQLite's own message.
    fresh->Prepare(&params, &errors);
    IRef<IZvPersistAction> action = fresh->GetSQLAction(dataSet);
    TZvRowBufferStructure structure(nullptr);
    // Preparing the statement alone is not the whole test: the action of this data set is prepared
    // too, and a failure of either ends in the handler below.
    if (action) action->Prepare(&structure);
  } catch (const Exception& E) {
    ShowTestFailure(E.Message(), AToClipboard);
    return false;
  }
  return true;
}

void TZvUserSQLEditorForm::btnTestClick(TObject* Sender) {
  if (ZRLString::IsBlank(mwedUserSQL->Text())) {
    ZvMessageBox(kUserSqlInfo, u"Není zadán žádný výraz pro testování.", mdInformation);
    return;
  }
  if (TestExpression(Sender == btnTestToClip))
    ZvMessageBox(kUserSqlInfo, u"Test výrazu proveden bez chyb.", mdInformation);
}

void TZvUserSQLEditorForm::FormShow(TObject*) {
  if (fPropertyLoaded) return;
  // Set before loading, so showing the form again does not undo a size the user has chosen
  // meanwhile.
  fPropertyLoaded = true;
  IRef<IZvContext> context = Supports<IZvContext>(fModalDialogContext);
  IRef<IZvCompanyCache> cache = context ? context->GetCompanyCache() : nullptr;
  if (!cache) return;
  TZvParameters params;
  try {
    cache->LoadProperties(kUserSqlSizeKey, &params);
  } catch (const ETCPError&) {
    throw;
  } catch (const Exception&) {
    return;  // nothing stored to read: the design size stays
  }
  try {
    // Sizes of another screen (or none) are not taken over.
    const int h = params.ParamAsInteger(u"FH", 0), w = params.ParamAsInteger(u"FW", 0);
    // Each dimension is judged by itself and must be smaller than the screen. On a 1920 by 1080
    // screen a stored height of 600 with a width of 3000 changes the height only.
    if (h > 0 && h < Screen()->Height()) SetHeight(h);
    if (w > 0 && w < Screen()->Width()) SetWidth(w);
  } catch (const ETCPError&) {
    throw;
  } catch (const Exception&) {
    ZvMessageBox(u"Chyba", u"Nepodařilo se načíst parametry nastavení.", mdError);
  }
}

// Returns true only after OK. The name is cleared first, so it is empty whenever the dialog is
// cancelled; ALink must not be null, as it is used at once.
bool ZvUserSQLEditor(TForm* AParentForm, const IRef<IZvConditionLink>& ALink, const TRect& APosition,
                     const UnicodeString& ASQL, UnicodeString& AName) {
  AName.clear();
  auto form = std::make_unique<TZvUserSQLEditorForm>(nullptr);
  form->SetModalDialogContext(ZvCloneContextForModalForm(ALink->GetContext()));
  form->SetLink(ALink);
  // An all-zero rectangle means that no position was asked for. The width and height used here are
  // still the design size, since FormShow applies the stored one later.
  if (APosition != TRect{}) {
    const TPoint p = ZCLRect::GetHappyPosition(APosition, form->Width(), form->Height(), false);
    form->SetPosition(poDesigned);
    form->SetBounds(p.X, p.Y, form->Width(), form->Height());
  }
  form->LoadExpressions(ASQL);
  if (ZvShowModal(form.get(), AParentForm) != mrOk) return false;
  TZvParameter* bag = ALink->GetValueBag();
  const UnicodeString text = form->mwedUserSQL->Text();
  // The name is returned only while the text still matches the one loaded, picked or saved, blanks
  // at the ends aside. If "x = 1" was picked as A, adding a trailing blank keeps A, but changing
  // it to "x = 2" returns an empty name.
  if (Trim(form->OldSQL()) == Trim(text)) AName = form->cbNames->Text();
  // Text and name are written together, so an edited expression also overwrites an older name with
  // the empty one. Without a value bag nothing is written, yet the result is still true.
  if (bag) {
    SetStringParam(bag, ZvUserSQLParam, text);
    SetStringParam(bag, ZvUserSQLNameParam, AName);
  }
  return true;
}

void fUserSQLEditorInitialization() {
  TZvClassBuilder<TZvUserSQLEditorForm>(u"TZvUserSQLEditorForm", ZvClassInfo<TForm>()).Owned();
}
void fUserSQLEditorFinalization() {}
