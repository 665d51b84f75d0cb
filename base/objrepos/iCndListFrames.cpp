// The condition list's side of the frame protocol, its binding to the
// dynamic SQL and the value querying.
#include <algorithm>
#include <cmath>

#include "Backend.Types.h"
#include "Forms.h"
#include "StringList.h"
#include "TypInfo.h"
#include "iAntiFlicker.h"
#include "iCndList.h"
#include "iConditionValuesEnteringDialog.h"
#include "rDynBase.h"
#include "rDynDateTimes.h"
#include "uCoreFunc.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLEventDispatcher.h"
#include "uDynamicSQLFramesFactory.h"
#include "uLogs.h"
#include "uParams.h"
#include "uZvDateEdit.h"
#include "uZvPanel.h"
#include "uZvTimeEdit.h"

namespace {
// One counter for the whole process: a list showing its frame blocks frame
// showing in every other condition list until it finishes.
int gShowActiveFrameDepth = 0;

// Counts a scope in and out. The destructor lowers the counter on each way out, so the early
// returns of ShowActiveFrame cannot leave frame showing blocked.
struct TCndListCounter {
  int& Counter;
  explicit TCndListCounter(int& ACounter) : Counter(ACounter) { ++Counter; }
  ~TCndListCounter() { --Counter; }
};

// The fields of a ";"-separated text; none for the empty text.
std::vector<UnicodeString> CndListFields(const UnicodeString& AText) {
  std::vector<UnicodeString> r;
  if (AText.empty()) return r;
  size_t start = 0;
  // Each pass takes the text up to the next semicolon. Empty fields are kept, also at the end:
  // "a;;b" gives "a", "" and "b", and "a;" gives "a" and "".
  for (;;) {
    const size_t semi = AText.find(u';', start);
    if (semi == UnicodeString::npos) {
      r.push_back(AText.substr(start));
      return r;
    }
    r.push_back(AText.substr(start, semi - start));
    start = semi + 1;
  }
}

// The values of a list as the archive line holds them: SQL literals, whose
// own semicolons stand inside their apostrophes and end no field.
std::vector<UnicodeString> CndListLiteralFields(const UnicodeString& AText) {
  std::vector<UnicodeString> r;
  if (AText.empty()) return r;
  UnicodeString field;
  bool quoted = false;
  for (const Char c : AText) {
    if (c == u';' && !quoted) {
      r.push_back(field);
      field.clear();
      continue;
    }
    // A doubled apostrophe inside a literal flips the state twice and so changes nothing:
    // 'O''Hara;x';'b' gives two fields. The apostrophes stay in the field, since the links hold
    // their values as literals.
    if (c == u'\'') quoted = !quoted;
    field += c;
  }
  r.push_back(field);
  return r;
}

// Tells whether the user is to be asked for the link's value: the link is used, not hidden, and
// its bag carries the query flag. No bag or no flag means no.
bool CndListQueried(const IRef<IZvConditionLink>& ALink) {
  TZvParameter* bag = ALink->GetValueBag();
  return ALink->GetUsed() && !ALink->GetHidden() && bag && bag->ParamAsBoolean(ZvBagQuerryValues, false);
}
}  // namespace

// ---------------------------------------------------------------------------
// The item's frame

UnicodeString TZvConditionListItem::FrameClassNameFor(const IRef<IZvConditionLink>& ALink) {
  // No link leads to the ordering frame, so the lines below may use ALink unchecked.
  if (!ALink) return u"TZvDynOrderByFrame";
  const bool multi = ALink->GetIsMultiSetup();
  switch (ALink->GetDataType()) {
    case ctString:
      if (multi) return ALink->GetCaseSensitive() ? u"TZvDynTextsFrame" : u"TZvDynICTextsFrame";
      return ALink->GetCaseSensitive() ? u"TZvDynTextFrame" : u"TZvDynICTextFrame";
    case ctInteger: return multi ? u"TZvDynNumbersFrame" : u"TZvDynNumberFrame";
    case ctExtended: return multi ? u"TZvDynFloatsFrame" : u"TZvDynFloatFrame";
    case ctDateTime:
      // IncludeTime matters for a from-to date; a single date gets the same frame either way.
      if (multi) return ALink->GetBooleanParamValue(u"IncludeTime") ? u"TZvDynDateTimesFrame" : u"TZvDynDateFromToFrame";
      return u"TZvDynDateFrame";
    case ctBoolean: return u"TZvDynComboFrame";
    case ctSpecial: return multi ? u"TZvDynRollIDsFrame" : u"TZvDynRollIDFrame";
    case ctDynUserSQL: return u"TZvDynUserSQLEditFrame";
    default: return u"TZvDynDateFromToFrame";
  }
}

TZvConditionListFrameClass TZvConditionListItem::DoGetFrameClass() {
  // A special link with a subtype of its own takes its frame class from the factory, past the
  // check and the log below. Subtype 0 goes on and is served by the class name.
  if (fLink && fLink->GetDataType() == ctSpecial && fLink->GetSpecialSubtype() != 0)
    return ZvGetSpecialDynSqlFrameClass(fLink->GetAppContext(), fLink->GetSpecialSubtype());
  const UnicodeString name = FrameClassNameFor(fLink);
  TZvConditionListFrameClass c = GetClass(name);
  // CreateFrame builds a TZvConditionListFrame, so a registered class of another ancestry counts
  // as missing. The null result makes CreateFrame return null, and ShowActiveFrame then shows
  // nothing for the row.
  if (c && !c->InheritsFrom(ZvClassInfo<TZvConditionListFrame>())) c = nullptr;
  if (!c)
    CFxLog::Log(ZvLogByName(u"ConditionList"), llDebug, u"Třída rámce %s není registrována.", {name});
  return c;
}

TZvConditionListFrame* TZvCustomConditionListItem::CreateFrame() {
  // The old frame goes first, so a missing class leaves the item without a frame. The new one gets
  // its context and read-only state before DoFrameCreated passes it the dynamic SQL; the caller
  // fills it afterwards through WriteDataToFrame.
  DestroyFrame();
  TZvConditionListFrameClass frameClass = FrameClass();
  if (!frameClass) return nullptr;
  fFrame = TZvConditionListFrame::New(frameClass, fList);
  fFrame->OnGetContext = fList->OnGetContext;
  fFrame->SetReadOnly(fList->ReadOnly() || DoGetReadOnly());
  DoFrameCreated();
  return fFrame;
}

void TZvCustomConditionListItem::DestroyFrame() {
  if (!fFrame) return;
  TZvConditionListFrame* frame = fFrame;
  // The field is cleared before the release, so code running meanwhile finds no frame on the item.
  // The name is emptied because component names must be unique within an owner and the next frame
  // may come before this one is gone.
  fFrame = nullptr;
  frame->SetName(UnicodeString());
  frame->Release();
}

void TZvConditionListItem::DoFrameCreated() {
  // In a list of another class the frame gets an empty reference instead of a dynamic SQL.
  auto* list = dynamic_cast<TZvConditionList*>(fList);
  if (auto* frame = dynamic_cast<TZvBaseDynFrame*>(fFrame))
    frame->SetDynamicSql(list ? list->DynamicSQL() : IRef<IZvDynamicSQL>());
}

void TZvConditionListItem::WriteDataToFrame() {
  if (auto* frame = dynamic_cast<TZvBaseDynFrame*>(fFrame)) frame->LoadDataFromLink(fLink);
}

void TZvConditionListItem::ReadDataFromFrame() {
  auto* frame = dynamic_cast<TZvBaseDynFrame*>(fFrame);
  if (!frame || !fLink) return;
  // The link's state is recorded before and after the frame writes into it, and a change is
  // announced when the two differ. Saving an untouched frame thus notifies nobody.
  TZvParameters before, after;
  fLink->SaveToParam(&before);
  frame->SaveDataToLink(fLink);
  fLink->SaveToParam(&after);
  if (!before.IsSame(&after, ckBasic)) fList->FireLinkChanged(this);
}

// ---------------------------------------------------------------------------
// The list's active frame

void TZvCustomConditionList::ShowActiveFrame() {
  // The depth test also stops re-entry: EnsureItemIndexVisible below can scroll the list and call
  // this method again, and that inner call returns here.
  if (fSimpleViewRegime || gShowActiveFrameDepth != 0) return;
  TCndListCounter counter(gShowActiveFrameDepth);
  if (fDestroyingFrames) return;
  TZvCustomConditionListItem* target = nullptr;
  // A row that already holds a frame wins over the selected one. Whoever moves the selection must
  // therefore destroy the old frame first, as SetItemIndex does.
  for (int i = Count() - 1; i >= 0 && !target; --i)
    if (GetItems(i)->Frame()) target = GetItems(i);
  if (!target && fItemIndex >= 0 && fItemIndex < Count()) target = GetItems(fItemIndex);
  if (!target) return;
  // Without check boxes the selected row's frame shows whatever its check.
  if (fAllowChecks && !target->Checked()) return;
  const int index = IndexOf(target);
  TRect rect = GetItemRect(index);
  // An existing frame is updated and placed again but not loaded from its link, so input not yet
  // saved survives scrolling and resizing.
  if (target->Frame()) {
    target->Frame()->UpdateComponents();
  } else {
    if (!target->HasFrame()) return;
    // No listed row holds a frame at this point; the call clears frames left on items outside the
    // listing.
    DestroyActiveFrame(true);
    if (!target->CreateFrame()) return;
    target->WriteDataToFrame();
    // The new frame makes its row higher, which can scroll the list, so the rectangle taken
    // earlier may be out of date and is read again.
    EnsureItemIndexVisible();
    rect = GetItemRect(index);
  }
  TZvConditionListFrame* frame = target->Frame();
  std::vector<std::pair<UnicodeString, TWinControl*>> noted;
  for (int i = 0; i < frame->ComponentCount(); ++i) {
    if (frame->Components(i) == frame->pnAll) continue;
    if (auto* w = dynamic_cast<TWinControl*>(frame->Components(i))) {
      // The tab order becomes a key of five characters padded with blanks, so that comparing texts
      // sorts like numbers: "    9" comes before "   10". It is noted before the controls change
      // parent, because a new parent gives them new tab positions.
      UnicodeString key = IntToStr(w->TabOrder());
      while (key.size() < 5) key.insert(key.begin(), u' ');
      noted.emplace_back(key, w);
    }
  }
  SetFrameParentAndPosition(frame, rect);
  // The old positions are given back from the lowest up, so a control put in place later does not
  // push aside those already set. Equal keys keep the component order.
  std::stable_sort(noted.begin(), noted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, control] : noted) control->SetTabOrder(StrToInt(Trim(key)));
}

void TZvCustomConditionList::SetFrameParentAndPosition(TZvConditionListFrame* AFrame, const TRect& ARect) {
  CFxAntiFlicker::Run(
      this,
      [&] {
        for (int i = 0; i < AFrame->ComponentCount(); ++i) {
          if (AFrame->Components(i) == AFrame->pnAll) continue;
          auto* control = dynamic_cast<TControl*>(AFrame->Components(i));
          if (!control) continue;
          // Places are stored as "left,top" under the control's name. Working from the original
          // place, not the current one, keeps repeated calls from adding up. With "12,4", a
          // rectangle at 20,50 and a row height of 30, the control lands at 32,84, under the
          // caption.
          const UnicodeString place = AFrame->OriginalCoordinates()->Values(control->Name());
          const size_t comma = place.find(u',');
          const int left = StrToIntDef(place.substr(0, comma), 0);
          const int top = comma == UnicodeString::npos ? 0 : StrToIntDef(place.substr(comma + 1), 0);
          control->SetBounds(left + ARect.Left, ARect.Top + CndListRowHeight() + top, control->Width(),
                             control->Height());
          if (control->Parent() != this) control->SetParent(this);
        }
      },
      true, false);
}

void TZvCustomConditionList::DestroyActiveFrame(bool ASaveActiveFrame) {
  CFxAntiFlicker::Run(
      this,
      [&] {
        // While this flag stands ShowActiveFrame returns early, so notifications sent by the save
        // cannot build a new frame in the middle of the destruction.
        TZvCndListFlagScope destroying(fDestroyingFrames);
        // The input lives in the frame's controls and has to reach the link before they go.
        if (ASaveActiveFrame) SaveActiveFrame();
        // Every item, not only the listed rows: no frame outlives its row's listing.
        for (int i = 0; i < AllItemsCount(); ++i) GetAllItems(i)->DestroyFrame();
      },
      true, false);
}

void TZvCustomConditionList::SaveActiveFrame() {
  // While the dynamic SQL is clearing its conditions nothing is saved; the frame's old values
  // would otherwise return to the links.
  if (!CanSaveActiveFrame()) return;
  // The focused control has not been left yet, so its exit handler is run by hand to let it finish
  // its input before the frame is read.
  if (TCustomForm* form = GetParentForm(this, false))
    if (TWinControl* active = form->ActiveControl())
      if (active->OnExit) active->OnExit(this);
  for (int i = 0; i < Count(); ++i) {
    TZvCustomConditionListItem* item = GetItems(i);
    if (item->Frame() && item->Checked() && !item->Frame()->Releasing()) item->ReadDataFromFrame();
  }
}

void TZvCustomConditionList::RefreshActiveFrameData() {
  // The opposite direction to SaveActiveFrame: the links' values overwrite what stands in the
  // frame's controls, saved or not.
  if (!CanRefreshActiveFrame()) return;
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    TZvCustomConditionListItem* item = GetItems(i);
    if (item->Frame() && item->Checked()) {
      item->WriteDataToFrame();
      item->Frame()->SetFirstFocus();
      any = true;
    }
  }
  // A load lays the frame's controls out in the frame's coordinates: they
  // go back to their places on the list.
  if (any) ShowActiveFrame();
}

// The wheel handlers ask this before moving the selection, since a moved selection destroys the
// frame together with its open popup. Rows without a frame fail all the casts and are passed over.
bool TZvCustomConditionList::IsDatePopupOpen() {
  for (int i = 0; i < Count(); ++i) {
    TZvConditionListFrame* frame = GetItems(i)->Frame();
    if (auto* times = dynamic_cast<TZvDynDateTimesFrame*>(frame))
      if (times->edTimeFrom->DroppedDown() || times->edTimeTo->DroppedDown()) return true;
    if (auto* range = dynamic_cast<TZvDynDateFromToFrame*>(frame)) {
      if (range->edDateFrom->DroppedDown() || range->edDateTo->DroppedDown()) return true;
    } else if (auto* date = dynamic_cast<TZvDynDateFrame*>(frame)) {
      if (date->edDate->DroppedDown()) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// The binding to the dynamic SQL

bool TZvConditionList::CanRefreshActiveFrame() {
  // The state is a set of bits, tested here for the clearing bit. A list without a dynamic SQL may
  // refresh and save.
  return !(fDynamicSQL && (fDynamicSQL->GetState() & (1u << dsClearing)));
}

bool TZvConditionList::CanSaveActiveFrame() { return CanRefreshActiveFrame(); }

void TZvConditionList::SetDynamicSQL(const IRef<IZvDynamicSQL>& AValue) {
  // Setting the same object again returns here, so the list is not added to its dispatcher twice.
  if (AValue.get() == fDynamicSQL.get()) return;
  if (fDynamicSQL) {
    // Frames go unsaved, so their input does not reach the links of the SQL being left. The
    // listener is removed while fDynamicSQL still leads to the old dispatcher.
    DestroyActiveFrame(false);
    if (TZvEventDispatcher* d = fDynamicSQL->GetEventDispatcher()) d->RemoveListener(this);
  }
  fDynamicSQL = AValue;
  if (fDynamicSQL) {
    if (TZvEventDispatcher* d = fDynamicSQL->GetEventDispatcher()) d->AddListener(this);
    fDatasetIndex = -1;
  }
}

void TZvConditionList::WMCheckChanged(TMessage& Message) {
  const int index = static_cast<int>(Message.WParam);
  if (index < 0 || index >= Count()) return;
  auto* item = dynamic_cast<TZvConditionListItem*>(GetItems(index));
  // The link is taken before the inherited handler runs, because that may change the listing and
  // the index could then mean another row.
  IRef<IZvConditionLink> link = item ? item->Link() : nullptr;
  TZvCustomConditionList::WMCheckChanged(Message);
  if (fDynamicSQL)
    if (TZvEventDispatcher* d = fDynamicSQL->GetEventDispatcher()) {
      TMessage m;
      m.Msg = ZvMsgDynSqlConditionListNotify;
      m.WParam = static_cast<WPARAM>(Message.LParam);
      // The message carries a bare pointer. The local reference keeps the link alive during the
      // dispatch; a listener that stores it needs a reference of its own.
      m.LParam = reinterpret_cast<LPARAM>(link.get());
      d->DispatchEvent(m);
    }
  FireChange();
}

void TZvConditionList::LinkChanged(const IRef<IZvConditionLink>& ALink) {
  for (int i = 0; i < AllItemsCount() && ALink; ++i) {
    auto* item = dynamic_cast<TZvConditionListItem*>(GetAllItems(i));
    if (item && item->Link().get() == ALink.get()) {
      // The link is the same object with new content, so it is taken off first to make the second
      // call a real change for the item.
      item->SetLink(nullptr);
      item->SetLink(ALink);
      break;
    }
  }
  Invalidate();
  UpdateNavigatorButtons();
  FireChange();
  if (!ALink || !ALink->GetCanCallLinkChange()) FireLinkChanged(this);
}

void TZvConditionList::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case ZvMsgDynSqlLinkChanged: LinkChanged(IRef<IZvConditionLink>(ZvCndListMessageLink(Message))); return;
    // A change of data alone leaves the items as they are; a repaint and the change event are
    // enough.
    case ZvMsgDynSqlLinkDataChanged:
      Invalidate();
      FireChange();
      return;
    // Rebuilds the items from all links of the resolver. Without a dynamic SQL or a resolver the
    // collected list stays empty, and the items are initialized from that.
    case ZvMsgDynSqlLoaded: {
      IRef<IZvConditionLinkList> links = TZvConditionLinkList::New();
      if (fDynamicSQL)
        if (IRef<IZvDynamicSQLResolver> resolver = fDynamicSQL->GetResolver())
          for (int32_t i = 0; i < resolver->GetLinkCount(); ++i) links->Add(resolver->GetLinks(i));
      InitializeFromLinkList(links);
      return;
    }
  }
  TZvCustomConditionList::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Value querying

void TZvConditionList::ArchiveLink(const IRef<IZvConditionLink>& ALink, int AOrder) {
  // The line holds order, identifier, caption and then the values. RestoreLink finds it by the
  // second field and relies on this sequence; an integer link with the values 5 and 9 ends in
  // ";5;9".
  UnicodeString line = CndListPadOrder(AOrder) + u";" + ALink->GetID() + u";" + ALink->GetCaption();
  auto add = [&line](const UnicodeString& AField) { line += u";" + AField; };
  TZvParameter* bag = ALink->GetValueBag();
  // A parameter missing from the bag adds no field at all, so the number of fields varies.
  auto bagText = [bag, &add](const char16_t* AName) {
    if (TZvParameter* p = bag ? bag->ParamByName(AName) : nullptr) add(p->GetAsString());
  };
  switch (ALink->GetDataType()) {
    case ctString: add(ALink->GetValues(0)); break;
    case ctInteger:
    case ctExtended:
      for (int32_t i = 0; i < ALink->GetValueCount(); ++i) add(ALink->GetValues(i));
      break;
    case ctDateTime:
      if (ALink->GetIsMultiSetup()) {
        add(ALink->GetDateFromValue());
        // The link hands out its upper bound already increased, and this takes the increase back:
        // with time one second (1/86400 of a day), otherwise a whole day, so 45001 becomes 45000.
        double high = ZvIBStrToFloat(ALink->GetDateToValueHighIncreased());
        if (ALink->GetBooleanParamValue(u"IncludeTime")) high -= 1.0 / 86400.0;
        else high = std::floor(high - 1.0);
        add(ZvFloatToIBStr(high));
        bagText(u"DATEFROM");
        bagText(u"DATETO");
      } else {
        add(ALink->GetDateValue());
        bagText(u"DATE");
      }
      break;
    case ctSpecial:
      if (ALink->GetUsedKind() == ckSingle && ALink->GetValueCount() > 0) add(ALink->GetValues(0));
      else if (ALink->GetUsedKind() == ckList)
        if (TStrings* values = ALink->GetValueList())
          for (int i = 0; i < values->Count(); ++i) add((*values)[i]);
      break;
    default: break;
  }
  fLinkValuesArchive->Add(line);
}

bool TZvConditionList::CheckAndQuerryUncompleteConditions(bool ANoDialog) {
  bool result = true;
  IRef<IZvDynamicSQLResolver> resolver = fDynamicSQL ? fDynamicSQL->GetResolver() : nullptr;
  // Nothing to ask counts as success, here and for the empty archive below.
  if (!resolver || !fSupportsValueQuerrying) return result;
  // Lines left from an earlier query must go, or a later revert would put back outdated values.
  fLinkValuesArchive->Clear();
  for (int32_t i = 0; i < resolver->GetLinkCount(); ++i) {
    IRef<IZvConditionLink> link = resolver->GetLinks(i);
    if (!link || !CndListQueried(link)) continue;
    int order = -1;
    const UnicodeString caption = link->GetCaption();
    // Links and items are matched by caption; the first match gives the order, and -1 stands when
    // there is none.
    for (int j = 0; j < AllItemsCount() && order < 0; ++j)
      if (GetAllItems(j)->Caption() == caption) order = GetAllItems(j)->Order();
    bool asked = false;
    switch (link->GetDataType()) {
      case ctString:
      case ctInteger:
      case ctExtended:
      case ctDateTime: asked = true; break;
      case ctSpecial:
        switch (link->GetSpecialSubtype()) {
          case 0: case 8: case 16: case 17: case 18: case 21: asked = true; break;
          default: break;
        }
        break;
      default: break;
    }
    if (asked) ArchiveLink(link, order);
  }
  if (fLinkValuesArchive->Count() == 0) return result;
  TZvCndListFlagScope filling(fIsBeingFilled);
  IRef<IZvContext> context = OnGetContext ? OnGetContext(this) : IRef<IZvContext>();
  // The archive keeps its lines after the dialog, because RevertUnCompleteConditions restores the
  // links from them.
  result = CFxConditionValuesEnteringDialog::Execute(context, fLinkValuesArchive.get(), fEnteredValuesArchive.get(),
                                                     fDynamicSQL, GetParentForm(this), ANoDialog);
  return result;
}

void TZvConditionList::RestoreLink(const IRef<IZvConditionLink>& ALink) {
  int at = -1;
  for (int i = 0; i < fLinkValuesArchive->Count() && at < 0; ++i) {
    const std::vector<UnicodeString> f = CndListFields((*fLinkValuesArchive)[i]);
    if (f.size() > 1 && f[1] == ALink->GetID()) at = i;
  }
  if (at < 0) return;
  const UnicodeString line = (*fLinkValuesArchive)[at];
  // The rest: everything after the third field, ";" included. The line
  // begins with the order, the identifier and the caption as archived; a
  // caption may hold a ";" of its own, so its known text is passed over
  // rather than counted as fields.
  size_t start = 0;
  // An example, leaving out the order's padding: for identifier K1 and caption "A;B", the line
  // "3;K1;A;B;5;9" leaves "5;9". The first field exists for certain, since the search above
  // accepted the line with at least two.
  const UnicodeString head = CndListFields(line)[0] + u";" + ALink->GetID() + u";" + ALink->GetCaption() + u";";
  if (line.compare(0, head.size(), head) == 0) {
    start = head.size();
  } else {
    // This also serves a line without values: "3;K1;Cap" has no third semicolon, so the start ends
    // at npos and the rest is empty.
    for (int k = 0; k < 3 && start != UnicodeString::npos; ++k) {
      const size_t semi = line.find(u';', start);
      start = semi == UnicodeString::npos ? UnicodeString::npos : semi + 1;
    }
  }
  const UnicodeString rest = start == UnicodeString::npos ? UnicodeString() : line.substr(start);
  const std::vector<UnicodeString> fields = CndListFields(rest);
  switch (ALink->GetDataType()) {
    // ArchiveLink wrote a single value here, so the whole rest belongs to it, semicolons included.
    case ctString: ALink->SetValues(0, rest); break;
    case ctInteger:
    case ctExtended:
      for (int32_t i = 0; i < ALink->GetValueCount() && i < static_cast<int32_t>(fields.size()); ++i)
        if (!ZvIsBlank(fields[i])) ALink->SetValues(i, fields[i]);
      break;
    // Dates go back by dropping the two ad hoc parameters from the bag; the archived date fields
    // are not read here.
    case ctDateTime:
      if (TZvParameter* bag = ALink->GetValueBag()) {
        bag->DeleteByName(u"ADHOC_DATEFROM");
        bag->DeleteByName(u"ADHOC_DATETO");
      }
      break;
    case ctSpecial:
      if (ALink->GetUsedKind() == ckSingle && ALink->GetValueCount() > 0) {
        // The links keep values as SQL literals: the null identifier quoted.
        ALink->SetValues(0, ZvIsBlank(rest) ? UnicodeString(u"'0000000000'") : rest);
      } else if (ALink->GetUsedKind() == ckList) {
        if (TStrings* values = ALink->GetValueList()) {
          const std::vector<UnicodeString> literals = CndListLiteralFields(rest);
          // The existing list object is adjusted in place. With two archived literals and three
          // entries, two are overwritten and the loop below deletes the third; an empty rest
          // empties the list.
          for (size_t j = 0; j < literals.size(); ++j) {
            if (static_cast<int>(j) < values->Count()) values->Put(static_cast<int>(j), literals[j]);
            else values->Add(literals[j]);
          }
          while (values->Count() > static_cast<int>(literals.size())) values->Delete(values->Count() - 1);
        }
      }
      break;
    default: break;
  }
  // Each line serves one restore; a second revert finds nothing for this link.
  fLinkValuesArchive->Delete(at);
}

void TZvConditionList::RevertUnCompleteConditions() {
  IRef<IZvDynamicSQLResolver> resolver = fDynamicSQL ? fDynamicSQL->GetResolver() : nullptr;
  if (!resolver) return;
  for (int32_t i = 0; i < resolver->GetLinkCount(); ++i) {
    IRef<IZvConditionLink> link = resolver->GetLinks(i);
    // The query flag is not tested here, as RestoreLink leaves a link without an archived line
    // alone.
    if (link && link->GetUsed() && !link->GetHidden()) RestoreLink(link);
  }
}

bool TZvConditionList::HasAnyConditionWithQuerry() {
  IRef<IZvDynamicSQLResolver> resolver = fDynamicSQL ? fDynamicSQL->GetResolver() : nullptr;
  if (!resolver) return false;
  // The data type is not looked at, so this can say yes for a link that
  // CheckAndQuerryUncompleteConditions does not archive.
  for (int32_t i = 0; i < resolver->GetLinkCount(); ++i)
    if (IRef<IZvConditionLink> link = resolver->GetLinks(i); link && CndListQueried(link)) return true;
  return false;
}
