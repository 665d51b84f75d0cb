/*
 * Edits a condition that limits records to a set of identifiers picked from a roll. fSelected is
 * the working copy: LoadDataFromLink fills it from the link, the roll and the clipboard menu
 * change it, and SaveDataToLink writes it back as one value or as a list. fRollMaster gives the
 * roll's class, its choice and the display text, and is prepared for the link at the start of each
 * load. Menu actions that change the selection store it at once, while a choice finished in the
 * roll changes only fSelected and the shown text here. For the users' roll a check box can take
 * the place of the set.
 */
#include "rDynRollIDs.h"

#include <limits>
#include <set>
#include <unordered_map>

#include "Menus.h"
#include "StringList.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "ZvResources.h"
#include "aClasses.h"
#include "iBusinessObjectsX.h"
#include "iControls.h"
#include "iDynamicSQL.h"
#include "iZRLGuids.h"
#include "uBOExtensions.h"
#include "uCoreFunc.h"
#include "uKVORClipboard.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvLabel.h"
#include "uZvPanel.h"
#include "uZvPopupMenu.h"
#include "uZvSpeedButton.h"

namespace {

constexpr int kPopupButtonWidth = 12;

// Drops apostrophes wherever they stand, so 'A''B' becomes AB. That suits identifiers;
// FromLinkValue is the one that keeps an apostrophe belonging to the text.
UnicodeString WithoutApostrophes(const UnicodeString& AText) {
  return StringReplace(AText, u"'", u"", rfReplaceAll);
}

// A value the link keeps as an SQL literal, as it was picked: its quotes
// go and a doubled apostrophe inside is one again. Anything else only
// loses its apostrophes, as identifiers always did.
UnicodeString FromLinkValue(const UnicodeString& AText) {
  // The shortest literal is a pair of quotes, which gives an empty text. A lone apostrophe fails
  // the length test and also comes back empty.
  const size_t n = AText.size();
  if (n < 2 || AText.front() != u'\'' || AText.back() != u'\'') return WithoutApostrophes(AText);
  UnicodeString value;
  // Walks only what stands between the outer quotes: for 'O''K' it takes O, then one apostrophe
  // for the pair at 2 and 3, then K, and returns O'K.
  for (size_t i = 1; i + 1 < n; ++i) {
    if (AText[i] == u'\'') {
      // An apostrophe without a partner, or one whose partner would be the closing quote, shows
      // that the text is no proper literal. So 'A'' ends here and gives A.
      if (i + 2 >= n || AText[i + 1] != u'\'') return WithoutApostrophes(AText);
      ++i;
    }
    value += AText[i];
  }
  return value;
}

// Appends one entry. The adding action in DoPopupAction relies on it landing at the index that
// Count() gave just before the call.
void AddSelected(TZvParameters* AList, const UnicodeString& AText) {
  AList->NewFromDataType(dtString, UnicodeString())->SetAsString(AText);
}

}  // namespace

TZvDynRollIDsFrame::TZvDynRollIDsFrame(TComponent* AOwner) : TZvDynButtonFrame(AOwner) {
  // The host's roll master; without one the frame cannot be made at all.
  fRollMaster = ZvNewRollMaster();
  // The order of the captions is the numbering of the actions: the index becomes the item's Tag
  // below and the case in DoPopupAction, and LoadDataFromLink removes 1 to 4 by it. A new or moved
  // caption needs all three changed together.
  fItems = std::make_unique<TStringList>();
  for (const char16_t* caption : {SZvRollIDsOpenRoll, SZvRollIDsReplaceFromClipboard, SZvRollIDsAddFromClipboard,
                                  SZvRollIDsRemoveByClipboard, SZvRollIDsShowClipboard})
    fItems->Add(caption);

  btnButton->OnKeyUp = TKeyEvent::Bind<TZvDynRollIDsFrame, &TZvDynRollIDsFrame::btnButtonKeyUp>(this);
  btnPopup = new TZvSpeedButton(this);
  btnPopup->SetName(u"btnPopup");
  btnPopup->SetParent(pnAll);
  btnPopup->SetBounds(btnButton->Left() + btnButton->Width(), btnButton->Top(), kPopupButtonWidth,
                      btnButton->Height());
  btnPopup->SetLayout(blGlyphRight);
  btnPopup->OnClick = TZvNotifyEvent::Bind<TZvDynRollIDsFrame, &TZvDynRollIDsFrame::btnPopupClick>(this);

  lblInfo = new TZvLabel(this);
  lblInfo->SetName(u"lblInfo");
  lblInfo->SetParent(pnAll);
  lblInfo->SetAutoSize(false);
  lblInfo->SetBounds(btnPopup->Left() + btnPopup->Width() + 6, btnButton->Top() + 4, 200, 13);
  lblInfo->SetAnchors(TAnchors{akLeft, akTop, akRight});

  fComboButtonBitmap = std::make_unique<TBitmap>();
  fComboButtonBitmap->LoadFromResourceName(HInstance(), ZvComboButtonArrowGlyph);
  btnPopup->SetGlyph(fComboButtonBitmap.get());
  // Made without an owner, because the unique_ptr alone holds it.
  fPopup = std::make_unique<TZvPopupMenu>(nullptr);
  fSelected = std::make_unique<TZvParameters>();

  // The roll's validations are the dynamic SQL's to judge, as for the
  // one-record condition; a finished choice becomes the selection.
  fRollMaster->SetOnBeforeValidate([this](TObject*, bool AResult, TZvParameters* AParams, TZvValidate AType) {
    // The controller is looked up at each call, since the callbacks are set before a link is
    // loaded. Without one the validation goes unreported.
    if (IRef<IZvDynamicSQLController> c = Controller()) c->DoBeforeValidate(fLink, AResult, AParams, AType);
  });
  fRollMaster->SetOnAfterValidate([this](TObject*, bool AResult, TZvParameters* AParams, TZvValidate AType) {
    if (IRef<IZvDynamicSQLController> c = Controller()) c->DoAfterValidate(fLink, AResult, AParams, AType);
  });
  fRollMaster->SetOnValidateFinished([this](TZvParameters* AListOID, bool AResult) {
    // A choice that was not confirmed leaves the selection and its text as they were.
    if (!AResult) return;
    // The list handed back can be fSelected itself, as DoButtonClick passes it to Execute.
    // Clearing it first would then destroy the very entries to be copied, so only the text is
    // refreshed.
    if (AListOID && AListOID != fSelected.get()) {
      fSelected->ClearMembers();
      for (int i = 0; i < AListOID->Count(); ++i) AddSelected(fSelected.get(), AListOID->GetParam(i)->GetAsString());
    }
    UpdateInfoText();
  });

  // Reads the label, the roll master and fSelected, so it has to follow the making of all three.
  UpdateInfoText();
  for (int i = 0; i < fItems->Count(); ++i) {
    auto* item = new TMenuItem(fPopup.get());
    item->SetCaption(fItems->Get(i));
    item->SetTag(i);
    item->OnClick = TZvNotifyEvent::Bind<TZvDynRollIDsFrame, &TZvDynRollIDsFrame::PopupItemClick>(this);
    fPopup->Items()->Add(item);
  }
}

TZvDynRollIDsFrame::~TZvDynRollIDsFrame() {
  fPopup.reset();
  fItems.reset();
  fComboButtonBitmap.reset();
  fContextWithoutProvider = nullptr;
  // A docked choice may still answer the master after the frame is gone.
  fRollMaster->SetOnBeforeValidate(nullptr);
  fRollMaster->SetOnAfterValidate(nullptr);
  fRollMaster->SetOnValidateFinished(nullptr);
  fRollMaster = nullptr;
  // Freed after the master is let go, because Execute gave the master a plain pointer to this
  // list.
  fSelected.reset();
}

// The SQL reached through the link's resolver comes first and fDynSql is the fallback. The result
// is null without a link or when neither gives an SQL, so callers test it.
IRef<IZvDynamicSQLController> TZvDynRollIDsFrame::Controller() {
  if (!fLink) return nullptr;
  IRef<IZvDynamicSQLResolver> resolver = fLink->GetResolver();
  IRef<IZvDynamicSQL> sql = resolver ? resolver->GetDynSQL() : nullptr;
  if (!sql) sql = fDynSql;
  return sql ? sql->GetController() : nullptr;
}

// This check and the next ask the master anew each time, so their answers follow the link it was
// last prepared for.
bool TZvDynRollIDsFrame::IsUsersRoll() { return fRollMaster->GetRollClassID() == ZvUsersRollID; }

bool TZvDynRollIDsFrame::IsNonOIDRoll() { return fRollMaster->GetRollClassID() == ZvNonOIDValuesRoll; }

// ---------------------------------------------------------------------------
// The text, the menu and its actions

void TZvDynRollIDsFrame::UpdateInfoText() {
  // The box outranks the selection: while it is checked the text names the active user, even if
  // fSelected still has entries.
  if (chkUseActiveUser && chkUseActiveUser->Checked()) lblInfo->SetCaption(SZvRollIDsActiveUser);
  else lblInfo->SetCaption(fRollMaster->GetDisplayText(fSelected.get()));
}

void TZvDynRollIDsFrame::btnPopupClick(TObject*) {
  TMenuItem* items = fPopup->Items();
  if (items->Count() > 0) items->Items(0)->SetDefault(true);
  // The menu drops from the lower left corner of the "..." button, not of the arrow, and Popup
  // takes screen coordinates.
  const TPoint below = btnButton->ClientToScreen(TPoint{0, btnButton->Height()});
  fPopup->Popup(below.X, below.Y);
}

void TZvDynRollIDsFrame::btnButtonKeyUp(TObject*, uint16_t& Key, TShiftState Shift) {
  if (Key == VK_DOWN && (Shift & ssAlt)) btnPopup->Click();
}

void TZvDynRollIDsFrame::PopupItemClick(TObject* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) DoPopupAction(static_cast<int>(item->Tag()));
}

// Clipboards are found by the packed class ID of the roll's business object, so records of another
// class are not offered. The result is null without a roll, without a wrapper or when nothing is
// ready for that class.
TZvKVORClipboard* TZvDynRollIDsFrame::iGetKVORClipboard() {
  IRef<IZvRoll> roll = fRollMaster->GetRoll();
  if (!roll) return nullptr;
  const UnicodeString packed = ZRLGuid::Pack(roll->GetBusinessObjectCLSID());
  TZvKVORClipboardWrapper* wrapper = ZvKvorClipboardWrapperOf(GetContext(), fClipboardHolder);
  if (!wrapper || !wrapper->IsClipboardReady(packed)) return nullptr;
  return wrapper->FindClipboard(packed);
}

// Apostrophes are taken off so that the identifiers compare equal to those in fSelected, which
// were unquoted on loading.
bool TZvDynRollIDsFrame::ClipboardOIDs(TStringList& AOIDs) {
  TZvKVORClipboard* clipboard = iGetKVORClipboard();
  if (!clipboard) return false;
  for (int i = 0; i < clipboard->GetOIDCount(); ++i) AOIDs.Add(WithoutApostrophes(clipboard->GetOID(i)));
  return true;
}

// Writes the link right away. Without a link the change stays in fSelected and only the text is
// renewed.
void TZvDynRollIDsFrame::StoreAndRefresh() {
  if (fLink) SaveDataToLink(fLink);
  UpdateInfoText();
}

void TZvDynRollIDsFrame::DoPopupAction(int AIndex) {
  TStringList oids;
  switch (AIndex) {
    case 0: btnButton->Click(); return;
    case 1:
      // Without identifiers to put in, the selection stays as the link has
      // it: emptied, it would show no records while the link still
      // restricts to them, and storing it later would restrict to none.
      if (!ClipboardOIDs(oids)) return;
      fSelected->ClearMembers();
      for (int i = 0; i < oids.Count(); ++i) AddSelected(fSelected.get(), oids.Get(i));
      StoreAndRefresh();
      return;
    case 2: {
      if (!ClipboardOIDs(oids)) return;
      // Each record goes to the first entry that equals it or is empty, as
      // a walk from the first entry finds it, or after the last one. The
      // entries' places by text and the empty ones are kept aside: walking
      // the selection once per record held the window for most of a minute
      // at 8,000 records.
      std::unordered_map<UnicodeString, std::set<int>> places;
      // Both sets are ordered, so begin() is the first place a walk would reach. Each change of an
      // entry below has to be entered in places and in empty, or later records would land on the
      // wrong index.
      std::set<int> empty;
      for (int j = 0; j < fSelected->Count(); ++j) {
        const UnicodeString text = fSelected->GetParam(j)->GetAsString();
        places[text].insert(j);
        if (ZvIsEmptyOID(text)) empty.insert(j);
      }
      // Greater than any index, so without a gap the test below comes down to whether an equal
      // entry exists.
      constexpr int kNone = std::numeric_limits<int>::max();
      for (int i = 0; i < oids.Count(); ++i) {
        const UnicodeString& oid = oids.Get(i);
        const auto same = places.find(oid);
        const int equal = same != places.end() && !same->second.empty() ? *same->second.begin() : kNone;
        const int gap = empty.empty() ? kNone : *empty.begin();
        // With the selection A, empty, B, the record A is found at 0 before the gap at 1 and
        // skipped; C then fills the gap at 1, and D goes to the end at 3.
        if (equal != kNone && equal <= gap) continue;
        int at = gap;
        if (at != kNone) {
          TZvParameter* entry = fSelected->GetParam(at);
          // The old text has to leave places before SetAsString replaces it, as it could not be
          // looked up afterwards.
          places[entry->GetAsString()].erase(at);
          entry->SetAsString(oid);
          // An empty identifier from the clipboard leaves the entry a gap, which the next record
          // may fill.
          if (!ZvIsEmptyOID(oid)) empty.erase(at);
        } else {
          at = fSelected->Count();
          AddSelected(fSelected.get(), oid);
          if (ZvIsEmptyOID(oid)) empty.insert(at);
        }
        places[oid].insert(at);
      }
      StoreAndRefresh();
      return;
    }
    case 3: {
      if (!ClipboardOIDs(oids)) return;
      // Looked up by halves: a clipboard of thousands of records against a
      // selection of as many, searched row by row, held the window for
      // minutes. The list's own comparison decides equality as before.
      oids.SetSorted(true);
      int at = 0;
      // Runs from the end, so a deletion does not shift the entries still to be checked.
      for (int j = fSelected->Count() - 1; j >= 0; --j)
        if (oids.Find(fSelected->GetParam(j)->GetAsString(), at)) fSelected->Delete(j);
      StoreAndRefresh();
      return;
    }
    case 4: {
      auto* parent = dynamic_cast<TCustomForm*>(GetParentForm(btnButton));
      ZvKvorClipboardShowDialog(GetContext(), parent, fOnShowSite);
      return;
    }
    default: return;
  }
}

// The master works on the live selection, and the outcome comes through the validation callbacks
// set in the constructor, which may be after this method has returned.
void TZvDynRollIDsFrame::DoButtonClick() {
  auto* parent = dynamic_cast<TForm*>(GetParentForm(btnButton));
  fRollMaster->Execute(parent, fSelected.get(), btnButton, true, UnicodeString());
}

// ---------------------------------------------------------------------------
// The active user

void TZvDynRollIDsFrame::UseActiveUserClick(TObject*) {
  // LoadDataFromLink also calls this directly. The state is read from the box, so the sender does
  // not matter.
  if (!chkUseActiveUser) return;
  const bool active = chkUseActiveUser->Checked();
  btnPopup->SetEnabled(!active);
  btnButton->SetEnabled(!active);
  // Each of these options may be missing. Checking the box clears them, and unchecking it enables
  // them again without bringing back their former checks.
  for (TZvCheckBox* box : {chkQuerry, chkWithNull, chkExcludeIfEmpty}) {
    if (!box) continue;
    if (active) box->SetChecked(false);
    box->SetEnabled(!active);
  }
  UpdateInfoText();
}

void TZvDynRollIDsFrame::GetNegationPosition(int& ALeft, int& ATop) {
  if (!chkUseActiveUser) {
    TZvDynButtonFrame::GetNegationPosition(ALeft, ATop);
    return;
  }
  // The negation shares the row of the box, to the right of it.
  ALeft = fLastLeft;
  ATop = ZvDynDesignPlace(this, chkUseActiveUser).Y;
}

void TZvDynRollIDsFrame::LayoutControls() {
  if (chkUseActiveUser) {
    const TPoint button = ZvDynDesignPlace(this, btnButton);
    chkUseActiveUser->SetBounds(button.X, button.Y + btnButton->Height() + CndListMetrics().ButtonGap,
                                chkUseActiveUser->Width(), chkUseActiveUser->Height());
    RecordCoordinates(chkUseActiveUser);
    const TPoint box = ZvDynDesignPlace(this, chkUseActiveUser);
    // A box at X 5 and 150 wide sets fLastLeft to 165. This comes before the base layout, which
    // runs with the new value.
    fLastLeft = box.X + chkUseActiveUser->Width() + 10;
  }
  TZvDynButtonFrame::LayoutControls();
}

// Only ever raises the base's result: with a frame height of 22 and an option row of 20, a height
// of 22 becomes 42 and one of 45 stays.
void TZvDynRollIDsFrame::CalcFrameHeight(int& AHeight) {
  TZvDynButtonFrame::CalcFrameHeight(AHeight);
  // The box needs the option row even when no option shares it.
  if (chkUseActiveUser && AHeight < CndListMetrics().FrameHeight + CndListMetrics().OptionRowHeight)
    AHeight = CndListMetrics().FrameHeight + CndListMetrics().OptionRowHeight;
}

// ---------------------------------------------------------------------------
// Loading and storing

void TZvDynRollIDsFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  // Off a site form the roll runs in a context of its own, prepared for
  // modal forms, made once.
  auto* ownerControl = dynamic_cast<TControl*>(Owner());
  if (!Owner() || (ownerControl && IsControlOnSiteForm(ownerControl))) {
    ALink->InitRollMaster(fRollMaster, GetContext());
  } else {
    // If there is no context yet, the field stays null and the next load tries again.
    if (!fContextWithoutProvider)
      if (IRef<IZvContext> context = GetContext()) fContextWithoutProvider = ZvCloneContextForModalForm(context);
    ALink->InitRollMaster(fRollMaster, fContextWithoutProvider);
  }
  // The roll's class is known only after InitRollMaster, so the box cannot be made in the
  // constructor. Later loads use the same box.
  if (IsUsersRoll() && !chkUseActiveUser) {
    chkUseActiveUser = CreateOptionBox(u"chkUseActiveUser", SZvRollIDsUseActiveUser);
    chkUseActiveUser->SetVisible(true);
    chkUseActiveUser->OnClick =
        TZvNotifyEvent::Bind<TZvDynRollIDsFrame, &TZvDynRollIDsFrame::UseActiveUserClick>(this);
    LayoutControls();
  }
  TZvDynButtonFrame::LoadDataFromLink(ALink);
  if (chkUseActiveUser) {
    TZvParameter* bag = ALink->GetValueBag();
    TZvParameter* entry = bag ? bag->ParamByName(ZvBagUseActiveUser) : nullptr;
    chkUseActiveUser->SetChecked(entry && entry->GetAsBoolean());
    // The options the base has just made follow the box too.
    UseActiveUserClick(chkUseActiveUser);
  }
  // Clipboard actions deal in records, which this roll's values are not. Items are matched by
  // caption because a repeated load meets a menu already shortened; index 0, opening the roll,
  // stays.
  if (IsNonOIDRoll()) {
    TMenuItem* items = fPopup->Items();
    for (int i = items->Count() - 1; i >= 0; --i) {
      const int index = fItems->IndexOf(items->Items(i)->Caption());
      if (index >= 1 && index <= 4) items->Delete(i);
    }
  }
  const bool activeUser = chkUseActiveUser && chkUseActiveUser->Checked();
  fSelected->ClearMembers();
  if (ALink->GetUsedKind() == ckSingle) {
    // For the active user the fixed value is removed from the link itself while loading, since the
    // box stands for it. The list branch does the same.
    if (activeUser) ALink->SetValue(UnicodeString());
    AddSelected(fSelected.get(), FromLinkValue(ALink->GetValue()));
  } else if (ALink->GetUsedKind() == ckList) {
    TStrings* values = ALink->GetValueList();
    if (activeUser) values->Clear();
    for (int i = 0; i < values->Count(); ++i) AddSelected(fSelected.get(), FromLinkValue(values->Get(i)));
  }
  UpdateInfoText();
}

void TZvDynRollIDsFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvDynButtonFrame::SaveDataToLink(ALink);
  if (chkUseActiveUser)
    ALink->GetValueBag()->GetOrCreateParam(dtBoolean, ZvBagUseActiveUser)->SetAsBoolean(chkUseActiveUser->Checked());
  const int count = fSelected->Count();
  // No entry gives a single value, one entry a single value unless the link insists on lists, and
  // two or more a list.
  const TZvDynSQLConditionKind kind = count == 0 ? ckSingle : (ALink->AlwaysList() || count > 1) ? ckList : ckSingle;
  ALink->SetUsedKind(kind);
  if (kind == ckSingle) {
    // An empty selection is stored as the zero identifier and not as no value, so the condition
    // goes on restricting, to no records.
    ALink->SetValue(count == 0 ? ZvStrToCkSingleStr(u"0000000000") : fSelected->GetParam(0)->GetAsSQLString());
    return;
  }
  const bool anyLength = IsNonOIDRoll();
  TStrings* values = ALink->GetValueList();
  UnicodeString text;
  values->BeginUpdate();
  try {
    values->Clear();
    for (int i = 0; i < count; ++i) {
      const UnicodeString literal = fSelected->GetParam(i)->GetAsSQLString();
      const UnicodeString bare = WithoutApostrophes(literal);
      // The length is taken without quotes: '0000000001' has 12 characters as a literal and 10
      // bare. Other lengths are logged and left out, except on the roll of non-identifier values;
      // an empty one passes.
      if (!anyLength && !bare.empty() && bare.length() != 10) {
        CFxLog::Log(ZvLogByName(u"RollOperation"), llDebug, u"%s: hodnota %s není identifikátor záznamu, vynechána.",
                    {ALink->GetCaption(), literal});
        continue;
      }
      values->Add(literal);
      if (!text.empty()) text += u",";
      text += literal;
    }
  } catch (...) {
    values->EndUpdate();
    throw;
  }
  values->EndUpdate();
  // The value repeats the list as literals joined by commas without spaces, so a value left out
  // above is missing from both.
  ALink->SetValue(text);
}

const TZvResource* ZvObjReposResourceTable(size_t& ACount);

namespace {
const TZvResource* gResources = nullptr;
}  // namespace

void rDynRollIDsInitialization() {
  size_t count = 0;
  // Kept so that finalization can unregister the same table.
  gResources = ZvObjReposResourceTable(count);
  ZvRegisterResources(HInstance(), gResources, count);
  TZvClassBuilder<TZvDynRollIDsFrame>(u"TZvDynRollIDsFrame", ZvClassInfo<TZvDynButtonFrame>()).Owned();
}

void rDynRollIDsFinalization() {
  // The null test and the reset below make a second finalization, or one without initialization,
  // do nothing.
  if (gResources) ZvUnregisterResources(HInstance(), gResources);
  gResources = nullptr;
}
