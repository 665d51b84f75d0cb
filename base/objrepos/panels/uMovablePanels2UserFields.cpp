// The definable panel's user fields and section headings: for every user
// field the user places on the panel a column of the user data set and an
// item panel of the kind its definition asks for; headings are label items
// made at run time. Both are named in the definition text and made again
// whenever a definition is applied.
#include <algorithm>

#include "Forms.h"
#include "StringList.h"
#include "iBOExtensions.h"
#include "iDPIScaling.h"
#include "iDefinablePanelFieldsDialogs.h"
#include "iObjectSpaces.h"
#include "iSiteHostServices.h"
#include "iZRLGuids.h"
#include "uBusObj.h"
#include "uCoreFunc.h"
#include "uCustomObjectDataSet.h"
#include "uDataset.h"
#include "uLogs.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "uObjectDataSet.h"
#include "uZCLCheckBox.h"
#include "uZvComboBox.h"

namespace {

// The log is asked for by name at each use; no pointer to it is kept here.
TZvCustomLog* UserFieldsLog() { return ZvLogByName(u"DefinablePanel"); }

// Keeps the name of an item apart from the name of its field: the field Price gets the item
// mpn_Price. CreateOrUpdateUserFields builds the same name by itself from a list entry, so a
// change to the prefix or to the replacing of characters has to reach both places.
constexpr const char16_t* kItemPrefix = u"mpn_";
// A number meant to lie past the other items. The tab order is read back after it is set, so the
// user and original orders hold what the control really took.
constexpr int kLastTabOrder = 1000;

// For these types the column is defined with size 0. Any other type, such as a string or a memo,
// takes the size its definition gives.
bool IsSizeLessType(TZvDataType AType) {
  switch (AType) {
    case dtUnknown:
    case dtSmallint:
    case dtInteger:
    case dtWord:
    case dtBoolean:
    case dtFloat:
    case dtCurrency:
    case dtBCD:
    case dtDate:
    case dtTime:
    case dtDateTime:
    case dtAutoInc:
    case dtInt64:
      return true;
    default:
      return false;
  }
}

// The lines of an enumeration text.
std::vector<UnicodeString> EnumerationLines(const UnicodeString& AText) {
  TStringList lines;
  lines.SetText(AText);
  std::vector<UnicodeString> result;
  // Nothing is trimmed or skipped, because the combo and the radio group derive the stored value
  // from the position of a line.
  for (int i = 0; i < lines.Count(); ++i) result.push_back(lines.Strings(i));
  return result;
}

// The length as int, so that it can be mixed with int in std::max and in the width sums without
// casts.
int Len(const UnicodeString& AText) { return static_cast<int>(AText.length()); }

// Null for a missing source, a source without a data set and a data set of another kind alike; the
// caller has one case to handle.
TZvCustomObjectDataSet* ObjectDataSetOf(TDataSource* ASource) {
  return ASource ? dynamic_cast<TZvCustomObjectDataSet*>(ASource->DataSet()) : nullptr;
}

// A missing source or data set counts as not having the field, so callers need no checks of their
// own.
bool HasField(TDataSource* ASource, const UnicodeString& AFieldName) {
  return ASource && ASource->DataSet() && ASource->DataSet()->FindField(AFieldName);
}

}  // namespace

// Puts one underscore for each character other than an ASCII letter, a digit or an underscore, so
// the length stays the same: "Net-weight %" becomes "Net_weight__". The step can't be undone,
// which is why items also keep the unchanged field name. A leading digit is left in place, so the
// result need not be a valid identifier.
UnicodeString ZvCorrentUnauthorizedChar(const UnicodeString& AText) {
  UnicodeString result = AText;
  for (char16_t& c : result) {
    const bool fits = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    if (!fits) c = u'_';
  }
  return result;
}

// One field has three spellings. With prefix "X_", name "Net weight" and no suffix, (false, false)
// gives "X_Net weight" for data binding, (false, true) gives "X_Net_weight" for the column
// definition, and (true, true) gives "mpn_X_Net_weight" for the item component.
UnicodeString ZvGetFullUserFieldName(const IRef<IZvUserFieldDef2>& AUserField, bool AWithPrefix, bool AReplace) {
  UnicodeString name = AUserField->GetFieldPrefix() + AUserField->GetFieldName() + AUserField->GetFieldSuffix();
  if (AReplace) name = ZvCorrentUnauthorizedChar(name);
  return AWithPrefix ? kItemPrefix + name : name;
}

// ---------------------------------------------------------------------------
// Binding

TDataSource* TZvDefinablePanel::FindDataSourceForField(const UnicodeString& AFieldName) {
  // The main data set goes first: a field it already has is edited there, and the user data set is
  // the fallback. Null means that neither has the field.
  if (HasField(fDataSource, AFieldName)) return fDataSource;
  TDataSource* user = UserDataSource();
  if (HasField(user, AFieldName)) return user;
  return nullptr;
}

// The column must exist before this runs, or the item gets a null data source;
// CreateNewControlForUserField adds it first. The unchanged spelling is used throughout, since the
// stored user field name is later compared with the entries of fUserFieldNames.
void TZvDefinablePanel::BindItemToUserField(TZvComponentsBackGroundPanel* AItem,
                                            const IRef<IZvUserFieldDef2>& AUserField) {
  const UnicodeString name = ZvGetFullUserFieldName(AUserField, false, false);
  AItem->SetInEdit_DataSource(FindDataSourceForField(name));
  AItem->SetInEdit_DataField(name);
  AItem->SetUserFieldName(name);
}

// The minus turns the negative font height into a positive numerator: a height of -22 scales the
// control by 22/11, to twice its size. The scaling works on the current size, so it must run once
// for a control.
void TZvDefinablePanel::ScaleCreatedControl(TControl* AControl) {
  // The fonts' height at this screen against the designed -11.
  if (IsUIScaled()) AControl->ScaleBy(-CFxDPIScaling::GetScaledFontHeight(), 11);
}

// Looks the field up in a business object created for the class of the data set. A data set of
// another kind, a missing object space or an unknown field gives null, which callers take as "no
// such user field".
IRef<IZvUserFieldDef2> TZvDefinablePanel::FindUserFieldDef(TDataSet* ADataSet, const UnicodeString& AFieldName) {
  auto* data = dynamic_cast<TZvCustomObjectDataSet*>(ADataSet);
  if (!data) return nullptr;
  IRef<IZvObjectSpace> space = data->ObjectSpace();
  if (!space) return nullptr;
  IRef<IZvBusinessData> described = Supports<IZvBusinessData>(space->CreateObject(data->GetBusinessObjectCLSID()));
  if (!described) return nullptr;
  PZvBusinessFieldDescRecord desc = nullptr;
  if (!described->FindFieldDesc(AFieldName, desc) || !desc) return nullptr;
  IRef<IZvUserFieldDef2> def = Supports<IZvUserFieldDef2>(desc->UserFieldDef2);
  // Reached only when the field has a description, so an unknown name returns quietly above while
  // a described field without a user definition is reported.
  ZRL_ASSERT_MSG(def, u"uMovablePanels2: the user field " + AFieldName + u" has no definition");
  return def;
}

// ---------------------------------------------------------------------------
// The user data set

void TZvDefinablePanel::AddFieldToUserDataSet(const IRef<IZvUserFieldDef2>& AUserField) {
  // Without a user data set there is nowhere to add a column, and the call does nothing.
  TDataSource* user = UserDataSource();
  TDataSet* data = user ? user->DataSet() : nullptr;
  if (!data) return;
  const UnicodeString plain = ZvGetFullUserFieldName(AUserField, false, false);
  const UnicodeString corrected = ZvGetFullUserFieldName(AUserField, false, true);
  TField* inMain = fDataSource && fDataSource->DataSet() ? fDataSource->DataSet()->FindField(plain) : nullptr;
  TField* inUser = data->FindField(plain);
  // A field present in either data set needs no new column. It is only marked as a user field, in
  // both places if both have it, and the data set isn't closed for it.
  if (inMain || inUser) {
    if (inMain) inMain->SetTag(kZvUserFieldTag);
    if (inUser) inUser->SetTag(kZvUserFieldTag);
    return;
  }
  const TZvDataType type = AUserField->GetFieldDataType();
  // Identifiers have their own field; a type no field holds gets no column.
  const TFieldType fieldType = type == dtGuid ? ftGuid : ZvFieldTypeFromDataType(type);
  // Leaves before the data set is closed, so a type without a column doesn't disturb an open one.
  if (fieldType == ftUnknown) {
    CFxLog::Log(UserFieldsLog(), llDebug, u"Uživatelská položka %s: typ bez sloupce.", {plain});
    return;
  }
  // Fields can't be added to an open data set, so it is closed for the change and its former state
  // is kept for the end.
  const bool wasOpen = data->Active();
  data->Close();
  int size = IsSizeLessType(type) ? 0 : AUserField->GetFieldSize();
  // The text form of an identifier: 32 digits, 4 hyphens and 2 braces.
  if (fieldType == ftGuid) size = 38;
  // The definition carries the corrected name, but the field made from it gets the plain one, so
  // FindField and the binding of items work with the unchanged spelling.
  TFieldDef* def = data->FieldDefs().Add(corrected, fieldType, size);
  TField* field = def->CreateField(data, nullptr, plain);
  field->SetDisplayWidth(AUserField->GetFieldDisplayWidth());
  // A component name must be a valid identifier and free within its owner. A field such as "2nd"
  // stays unnamed here and is still found by its field name.
  if (IsValidIdent(corrected) && !data->FindComponent(corrected)) field->SetName(corrected);
  field->SetTag(kZvUserFieldTag);
  field->SetReadOnly(AUserField->GetIsReadOnly());
  // A data set that was closed stays closed. One that was open is opened again here only if the
  // panel is activated and the main data set is open.
  if (!wasOpen) return;
  TDataSet* main = fDataSource ? fDataSource->DataSet() : nullptr;
  if (!fActivated || !main || !main->Active()) return;
  // Opening the user data set moves the main one's record events; the
  // panel hears them again however the opening ends.
  TDataChangeEvent handler = fDataSource->OnDataChange;
  fDataSource->OnDataChange = nullptr;
  try {
    data->Open();
  } catch (...) {
    fDataSource->OnDataChange = handler;
    throw;
  }
  fDataSource->OnDataChange = handler;
}

// ---------------------------------------------------------------------------
// Items for user fields

TZvComponentsBackGroundPanel* TZvDefinablePanel::NewUserFieldItem(const IRef<IZvUserFieldDef2>& AUserField) {
  // The data type picks the branch and the edit method picks the kind of item within it. The
  // result is bound and sized but has no name, and the caller has to finish it.
  const TZvDataType type = AUserField->GetFieldDataType();
  const int method = AUserField->GetEditMethod();
  const int w = AUserField->GetFieldDisplayWidth();
  const UnicodeString caption = AUserField->GetFieldDisplayLabel();
  const bool history = AUserField->GetHasHistory();
  // Every item starts owned by the panel, hidden, on it and bound.
  auto start = [&](auto* AItem) {
    AItem->SetVisible(false);
    AItem->SetParent(this);
    return AItem;
  };
  // For items with a separate label beside the input. The memo, the radio group and the check box
  // are bound and captioned in their own branches.
  auto edit = [&](auto* AItem) {
    BindItemToUserField(AItem, AUserField);
    AItem->SetInLabel_Caption(caption);
    AItem->ChangeLabelAlignment(fAlignLabelsToRight);
  };

  // Only dtDateTime gets the date item; dtDate and dtTime match no branch and end at the null
  // return below.
  if (type == dtDateTime) {
    auto* item = start(new TZvDateEditMovablePanel(this));
    edit(item);
    item->SetInEdit_Kind(AUserField->GetShowTime() ? dtekDateTime : dtekDate);
    item->SetInEdit_WithHistory(history);
    return item;
  }
  // A memo edited through a roll is let past this branch and handled together with strings.
  if (type == dtMemo && method != emRoll) {
    auto* item = start(new TZvMemoMovablePanel(this));
    BindItemToUserField(item, AUserField);
    item->SetInLabel_Caption(caption);
    // About 7 pixels for a character, up to 800 in all. With the text at 150, a width of 60
    // characters gives 150 + 420 + 10 = 580, while 120 characters would give 1000 and are cut to
    // 800.
    item->SetWidth(std::min(item->InTextEdit_Left() + 7 * w + 10, 800));
    item->SetHeight(100);
    return item;
  }
  if (type == dtFloat) {
    auto* item = start(new TZvNumEditMovablePanel(this));
    edit(item);
    item->SetInNumEdit_DecimalPlaces(AUserField->GetFieldPrecision());
    const double lo = AUserField->GetMinValueFloat(), hi = AUserField->GetMaxValueFloat();
    // The limits are set as a pair and only when both differ from 0; with 0 and 100 neither is
    // set.
    if (lo != 0 && hi != 0) {
      item->SetInNumEdit_MinValue(lo);
      item->SetInNumEdit_MaxValue(hi);
    }
    // The last call decides: this item ends with its button on, the integer one below with it off.
    item->SetInNumEdit_HasButton(false);
    item->SetInNumEdit_HasButton(true);
    item->SetInEdit_WithHistory(history);
    // For a float the horizontal method has nothing to do with layout: it asks for the currency
    // display, which takes 30 pixels more. With w = 10 the item reaches 90 pixels past the left
    // edge of the edit, or 120 with currency.
    const bool currency = method == emHorizontal;
    item->SetInCurrencyDisplayType(currency ? 1 : 0);
    item->SetWidth(item->InNumEdit_Left() + 7 * w + 20 + (currency ? 30 : 0));
    return item;
  }
  if (type == dtString || type == dtMemo) {
    if (method == emRoll) {
      auto* item = start(new TZvGeneralRollMovablePanel(this));
      item->SetInDBCombo_TextField(AUserField->GetTextField());
      // The roll class tells which of its fields shows beside the edit.
      if (IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(GetAppContext())) {
        // A blank identifier is not unpacked, and the item then gets no connected field.
        const UnicodeString roll = AUserField->GetFieldRollCLSID();
        if (!ZvIsBlank(roll))
          if (IRef<IZvRollClass> rollClass = Supports<IZvRollClass>(factory->CreateObject(ZRLGuid::Unpack(roll))))
            item->SetInDBCombo_ConnectedControlField(rollClass->GetConnectedControlField());
      }
      edit(item);
      item->SetInEdit_WithHistory(history);
      // With this method the enumeration text holds the parameters of the roll, not a list of
      // choices.
      item->InDBCombo_Parameters()->SetText(AUserField->GetEnumeration());
      item->SetWidth(item->InDBCombo_Left() + 7 * w + item->InBevel_Width() + 25);
      return item;
    }
    if (method == emDirectory) {
      auto* item = start(new TZvDirectoryPathMovablePanel(this));
      edit(item);
      item->SetWidth(item->InEdit_Left() + 8 * w + 5);
      return item;
    }
    if (method == emCheckListBox) {
      auto* item = start(new TZvCheckListBoxMovablePanel(this));
      // Key lines (name=value) choose which keys show; plain lines are the
      // choices themselves, each at its own position of the stored text.
      TStringList lines;
      lines.SetText(AUserField->GetEnumeration());
      bool keyed = false;
      // One line with "=" makes the whole text keyed: "A=Red" and "B=Blue" go in as key items,
      // "Red" and "Blue" as plain ones.
      for (int i = 0; i < lines.Count() && !keyed; ++i) keyed = lines.Get(i).find(u'=') != UnicodeString::npos;
      if (keyed) item->SetInCheckListBox_KeyItems(&lines);
      else item->SetInCheckListBox_Items(&lines);
      edit(item);
      item->SetInEdit_WithHistory(history);
      return item;
    }
    // The plain text edit serves every edit method not handled above.
    auto* item = start(new TZvTextEditMovablePanel(this));
    edit(item);
    item->SetInEdit_WithHistory(history);
    item->SetWidth(item->InEdit_Left() + 7 * w + 10);
    return item;
  }
  if (type == dtInteger) {
    const std::vector<UnicodeString> lines = EnumerationLines(AUserField->GetEnumeration());
    int widest = 0;
    // The longest line sets the width of the combo when the definition gives none, and the width
    // of a vertical radio group.
    for (const UnicodeString& l : lines) widest = std::max(widest, Len(l));
    if (method == emCombo) {
      auto* item = start(new TZvEnumerationComboMovablePanel(this));
      edit(item);
      TStringList items, values;
      for (size_t i = 0; i < lines.size(); ++i) {
        items.Add(lines[i]);
        // Values count up from the first value of the definition: with 5, the lines "Low" and
        // "High" are stored as 5 and 6.
        values.Add(IntToStr(AUserField->GetFirstValue() + static_cast<int>(i)));
      }
      item->SetInCombo_Items(&items);
      item->SetInCombo_Values(&values);
      item->SetWidth(item->InCombo()->Left() + (w != 0 ? 7 * w : widest * 7) + 10);
      return item;
    }
    if (method == emVertical || method == emHorizontal) {
      auto* item = start(new TZvRadioGroupMovablePanel(this));
      BindItemToUserField(item, AUserField);
      item->SetInRadioGroup_Caption(caption);
      TStringList items, values;
      for (size_t i = 0; i < lines.size(); ++i) {
        items.Add(lines[i]);
        // Here the value is the position counted from 0, so "Low" and "High" are stored as 0 and
        // 1.
        values.Add(IntToStr(static_cast<int>(i)));
      }
      item->SetInRadioGroup_Items(&items);
      item->SetInRadioGroup_Values(&values);
      const int n = static_cast<int>(lines.size());
      if (method == emVertical) {
        item->SetInRadioGroup_Columns(1);
        // The wider of caption and longest choice decides: 10 and 15 characters give max(120, 155)
        // = 155. Three choices make a height of 78; a single one gives 36, less than the minimum
        // of 40 the radio item sets for itself.
        item->SetWidth(std::max(Len(caption) * 7 + 50, widest * 7 + 50));
        item->SetHeight(21 * n + 15);
      } else {
        // An empty enumeration still gets one column. The choices stand side by side, so their
        // widths add up: a caption of 10 characters and choices of 3 and 5 give 120 + 41 + 55 =
        // 216.
        item->SetInRadioGroup_Columns(std::max(n, 1));
        int width = Len(caption) * 7 + 50;
        for (const UnicodeString& l : lines) width += Len(l) * 7 + 20;
        item->SetWidth(width);
        item->SetHeight(40);
      }
      return item;
    }
    // Any other edit method for an integer gives a number edit without decimals.
    auto* item = start(new TZvNumEditMovablePanel(this));
    edit(item);
    item->SetInNumEdit_DecimalPlaces(0);
    const int lo = AUserField->GetMinValueInteger(), hi = AUserField->GetMaxValueInteger();
    if (lo != 0 && hi != 0) {
      item->SetInNumEdit_MinValue(lo);
      item->SetInNumEdit_MaxValue(hi);
    }
    item->SetInNumEdit_HasButton(true);
    item->SetInNumEdit_HasButton(false);
    item->SetInEdit_WithHistory(history);
    item->SetWidth(item->InNumEdit_Left() + 7 * w + 10);
    return item;
  }
  if (type == dtBoolean) {
    auto* item = start(new TZvCheckBoxMovablePanel(this));
    BindItemToUserField(item, AUserField);
    // Binding the check box sets its caption from the data field, so the caption of the definition
    // has to come after it.
    item->SetInCheckBox_Caption(caption);
    // Must precede the width, which reads the left edge of the box: this call moves it to 5, and a
    // caption of 20 characters then gives 140 + 5 + 25 = 170.
    item->SetNoLeftDistance(true);
    item->SetWidth(Len(caption) * 7 + item->InCheckBox_Left() + 25);
    return item;
  }
  // Other types get their column but no item.
  return nullptr;
}

TZvComponentsBackGroundPanel* TZvDefinablePanel::CreateNewControlForUserField(const IRef<IZvUserFieldDef2>& AUserField,
                                                                             bool AInEdit) {
  // The column comes first, because the binding finds a data source only for a field that exists.
  // It is added even when the type turns out to have no item.
  AddFieldToUserDataSet(AUserField);
  const UnicodeString name = ZvGetFullUserFieldName(AUserField, true, true);
  // An item of that name is left as it is, and the caller gets null, the same answer as for a type
  // without an item.
  if (FindComponent(name)) {
    CFxLog::Log(UserFieldsLog(), llDebug, u"Uživatelská položka %s už na formuláři je.", {name});
    return nullptr;
  }
  TZvComponentsBackGroundPanel* item = NewUserFieldItem(AUserField);
  if (!item) return nullptr;
  item->SetName(name);
  item->SetTabOrder(kLastTabOrder);
  item->SetUserTabOrder(item->TabOrder());
  item->SetEnabled(true);
  item->SetInEditReadOnly(fReadOnly);
  if (AInEdit) {
    item->SetButtonsVisible(true, true);
    item->SetInShiftMode(fDynamicDisplay == ddFixed);
  }
  // The hint ends with the data field in brackets, as in "Weight in kg (Net weight)".
  item->SetHint(AUserField->GetFieldDisplayHint() + u" (" + item->GetInEdit_DataField() + u")");
  item->SetShowHint(true);
  // Scaled before the original bounds are taken, so these are sizes for this screen and not the
  // designed ones.
  ScaleCreatedControl(item);
  item->SetOriginalLeft(item->Left());
  item->SetOriginalTop(item->Top());
  item->SetOriginalTabOrder(item->TabOrder());
  item->SetOriginalCaptions(item->GetInLabelCaptions());
  item->SetOriginalWidth(item->Width());
  item->SetOriginalHeight(item->Height());
  // Default colours for the case that the item doesn't fill them in. They are read before the
  // panel colour is switched to custom below.
  TColor fore = clWindowText, back = clBtnFace;
  int which = 0;
  item->GetColors(fore, back, which);
  item->SetOriginalForColor(fore);
  item->SetOriginalBackColor(back);
  item->SetPanelColor(TZCLCustPanel::pcCustom);
  // Kept apart from the read-only state of the panel set above, so the definition's own ban on
  // editing is recorded separately.
  item->SetForcedReadOnlyByUserField(AUserField->GetIsReadOnly());
  return item;
}

TZvComponentsBackGroundPanel* TZvDefinablePanel::CreateNewControlForUserField(const UnicodeString& AFieldName,
                                                                             bool AInEdit) {
  // The definition is sought through the main data set, while CreateOrUpdateUserFields seeks it
  // through the user one.
  IRef<IZvUserFieldDef2> def = FindUserFieldDef(fDataSource ? fDataSource->DataSet() : nullptr, AFieldName);
  return def ? CreateNewControlForUserField(def, AInEdit) : nullptr;
}

void TZvDefinablePanel::CreateOrUpdateUserFields(bool AInEdit) {
  TDataSource* user = UserDataSource();
  if (!fDataSource || !user) return;
  for (int i = 0; i < fUserFieldNames->Count(); ++i) {
    const UnicodeString field = fUserFieldNames->Strings(i);
    // A list entry is the full field name with prefix and suffix, so this gives the same name that
    // CreateNewControlForUserField gives to the item.
    const UnicodeString itemName = kItemPrefix + ZvCorrentUnauthorizedChar(field);
    auto* existing = dynamic_cast<TZvComponentsBackGroundPanel*>(FindComponent(itemName));
    IRef<IZvUserFieldDef2> def = FindUserFieldDef(user->DataSet(), field);
    if (!def) {
      // The field is still listed but no longer defined. Its item is hidden and not deleted, and
      // the clean-up below leaves it too, since the name is in the list.
      if (existing) existing->SetVisible(false);
      continue;
    }
    if (existing) {
      // Being listed doesn't override a choice made by the user or the program to hide the item.
      existing->SetVisible(!existing->GetHiddenByUser() && !existing->GetHiddenByProgram());
      continue;
    }
    if (TZvComponentsBackGroundPanel* item = CreateNewControlForUserField(def, AInEdit)) {
      item->MakeSelfVisible();
      // Taken after the item has shown itself, so the user position is the place it has by then.
      item->SetUserLeft(item->Left());
      item->SetUserTop(item->Top());
    }
  }
  // Goes after the loop and before the arranging, so items dropped from the list take no part in
  // the layout.
  DeleteUserFieldComponentsNotUsedInDefinition(true);
  ReArrangePanels();
}

void TZvDefinablePanel::DeleteUserFieldComponentsNotUsedInDefinition(bool AReleaseUserFields) {
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    const UnicodeString field = item->GetUserFieldName();
    // An item without a user field name belongs to the panel itself and is left alone.
    if (ZvIsBlank(field) || fUserFieldNames->IndexOf(field) >= 0) continue;
    if (AReleaseUserFields) {
      item->SetParent(nullptr);
      delete item;
    } else {
      // A hidden item keeps its name, so CreateOrUpdateUserFields can find it and show it again
      // when a later definition lists the field.
      item->SetVisible(false);
    }
  }
}

// ---------------------------------------------------------------------------
// Section headings

UnicodeString ZvSectionHeadingName(const UnicodeString& AName) {
  UnicodeString name = ZvCorrentUnauthorizedChar(AName);
  // A name can't be empty or start with a digit: "" becomes "_" and "2nd part" becomes
  // "_2nd_part".
  if (name.empty() || (name[0] >= u'0' && name[0] <= u'9')) name.insert(0, u"_");
  return name;
}

namespace {
// An entry is "name;caption", split at the first semicolon: "Part 1;Price; total" has the name
// "Part_1" and the caption "Price; total". Without a semicolon the whole entry is the name and the
// caption is empty.
UnicodeString HeadingName(const UnicodeString& AEntry) {
  const size_t at = AEntry.find(u';');
  return ZvSectionHeadingName(at == UnicodeString::npos ? AEntry : AEntry.substr(0, at));
}
UnicodeString HeadingCaption(const UnicodeString& AEntry) {
  const size_t at = AEntry.find(u';');
  return at == UnicodeString::npos ? UnicodeString() : AEntry.substr(at + 1);
}
}  // namespace

TZvLabelMovablePanel* TZvDefinablePanel::CreateOrUpdateUserSectionHeadings(TStrings* AOldSectionHeadings,
                                                                          TStrings* ANewSectionHeadings,
                                                                          bool AButtonsVisible) {
  // Looks among the controls on the panel and ignores letter case. A control of the same name that
  // isn't a label is passed over.
  auto findLabel = [this](const UnicodeString& AName) -> TZvLabelMovablePanel* {
    for (int i = 0; i < ControlCount(); ++i)
      if (SameText(Controls(i)->Name(), AName))
        if (auto* label = dynamic_cast<TZvLabelMovablePanel*>(Controls(i))) return label;
    return nullptr;
  };
  // The copies: the caller may hand the panel's own list as either.
  std::vector<UnicodeString> olds, news;
  for (int i = 0; AOldSectionHeadings && i < AOldSectionHeadings->Count(); ++i)
    olds.push_back(AOldSectionHeadings->Strings(i));
  for (int i = 0; ANewSectionHeadings && i < ANewSectionHeadings->Count(); ++i)
    news.push_back(ANewSectionHeadings->Strings(i));
  // Headings missing from the new list are deleted first; kept ones stay as they are, with their
  // place on the panel. A null old list deletes nothing.
  for (const UnicodeString& old : olds) {
    const UnicodeString name = HeadingName(old);
    const bool kept =
        std::any_of(news.begin(), news.end(), [&](const UnicodeString& e) { return SameText(HeadingName(e), name); });
    if (kept) continue;
    if (TZvLabelMovablePanel* label = findLabel(name)) {
      label->SetParent(nullptr);
      delete label;
    }
  }
  TZvLabelMovablePanel* result = nullptr;
  for (const UnicodeString& entry : news) {
    const UnicodeString name = HeadingName(entry);
    TZvLabelMovablePanel* label = findLabel(name);
    if (!label) {
      label = new TZvLabelMovablePanel(this);
      label->SetParent(this);
      // A name that another component of the panel already has would raise an error, so it is
      // checked first.
      if (IsValidIdent(name) && !FindComponent(name)) label->SetName(name);
      // HideSectionHeadingsNotUsedInDefinition goes by this mark and leaves unmarked labels alone.
      label->IsUserDefined = true;
      label->SetWidth(400);
      label->SetTabOrder(kLastTabOrder);
      label->SetUserTabOrder(label->TabOrder());
      label->SetOriginalTabOrder(label->TabOrder());
      label->SetInLabel_Size(10);
      label->SetInLabel_Bold(true);
      label->SetColorSourceType(2);
      label->SetColorSourceType(0);
      label->SetButtonsVisible(AButtonsVisible, true);
      label->SetInShiftMode(AButtonsVisible && fDynamicDisplay == ddFixed);
      label->SetVisible(true);
      label->SetUserLeft(label->Left());
      label->SetUserTop(label->Top());
      label->SetHeight(ScaleLoadedValue(label->Height()));
    } else {
      // Named again, a heading another definition left hidden shows.
      label->SetVisible(!label->GetHiddenByUser() && !label->GetHiddenByProgram());
    }
    // Set for new and existing headings alike, so a changed caption reaches a label that was kept.
    label->SetInLabel_Caption(HeadingCaption(entry));
    // The caller gets the label of the last entry, or null for an empty list. ApplySectionHeading
    // passes one entry and so gets its own label back.
    result = label;
  }
  return result;
}

TZvLabelMovablePanel* TZvDefinablePanel::ApplySectionHeading(const UnicodeString& AName, const UnicodeString& ACaptions) {
  const UnicodeString name = ZvSectionHeadingName(AName);
  const UnicodeString entry = name + u";" + ACaptions;
  int at = -1;
  // Both sides are compared in corrected form, so a stored "Part 1;Price" is found for "Part_1"
  // and replaced, not added twice.
  for (int i = 0; i < fSectionHeadings->Count() && at < 0; ++i)
    if (SameText(HeadingName(fSectionHeadings->Strings(i)), name)) at = i;
  if (at >= 0)
    fSectionHeadings->SetStrings(at, entry);
  else
    fSectionHeadings->Add(entry);
  TStringList one;
  one.Add(entry);
  // With no old list the other headings stay untouched.
  return CreateOrUpdateUserSectionHeadings(nullptr, &one, false);
}

void TZvDefinablePanel::HideSectionHeadingsNotUsedInDefinition() {
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    auto* label = dynamic_cast<TZvLabelMovablePanel*>(item);
    // Labels that weren't made as headings at run time are none of this method's business.
    if (!label || !label->IsUserDefined) continue;
    bool named = false;
    for (int i = 0; i < fSectionHeadings->Count() && !named; ++i)
      named = SameText(HeadingName(fSectionHeadings->Strings(i)), label->Name());
    // This method only hides. A heading is shown again by CreateOrUpdateUserSectionHeadings once a
    // definition names it.
    if (!named) label->SetVisible(false);
  }
}

// ---------------------------------------------------------------------------
// The dialog

void TZvDefinablePanel::UserFieldsClick() {
  TDataSource* user = UserDataSource();
  if (!user) return;
  IRef<IZvNewFieldsDialog> dialog = CFxDefinablePanelFieldsDialogs::CreateNewFieldsDialog();
  if (!dialog) return;
  // The dialog works on copies, so any result other than 1 leaves the lists of the panel as they
  // were.
  dialog->UserFields()->Assign(*fUserFieldNames);
  dialog->SectionHeadings()->Assign(*fSectionHeadings);
  TZvCustomObjectDataSet* data = ObjectDataSetOf(user);
  dialog->Prepare(fContext, data ? data->BusinessObjectCLSID() : UnicodeString());
  if (dialog->ShowModal(ParentFormOf()) != 1) return;
  fUserFieldNames->Assign(*dialog->UserFields());
  CreateOrUpdateUserFields(true);
  // Needs the old list still in fSectionHeadings. If the list were assigned first, old and new
  // would be the same and dropped headings would stay on the panel.
  CreateOrUpdateUserSectionHeadings(fSectionHeadings, dialog->SectionHeadings(), true);
  fSectionHeadings->Assign(*dialog->SectionHeadings());
  // The fields were arranged before the headings were made or removed, so the layout is done once
  // more.
  ReArrangePanels();
}
