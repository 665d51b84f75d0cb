/*
 * Keeps, per business class, a clipboard of object identifiers and a catalogue of the fields that
 * link to other classes, and moves identifiers between clipboards and marked records. A menu key
 * names one catalogue entry; the entry gives the table, field and code from which a SQL statement
 * is put together, and a temporary selection carries the identifiers into it. InitData must have
 * filled the catalogue of a class before CreateSelection or GetSelection looks up a linked field
 * there. Filling, loading and saving work on the same clipboards, which the wrapper owns.
 */
#include "uKVORClipboard.h"

#include <algorithm>

#include "iObjectSpaces.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "iBusinessObjects.h"
#include "iBusinessStructure.h"
#include "iClassRegistry.h"
#include "iDynamicSQLInternals.h"
#include "uCoreFunc.h"
#include "uDynamicSQLDataSetFactory.h"
#include "uRowBuffer.h"
#include "uSelectionManager.h"
#include "uError.h"
#include "uLogs.h"
#include "uRepObj.h"
#include "uXML.h"

namespace {

constexpr size_t kClsidLength = 26;
// A catalogue key starts with three packed class identifiers, 3 * 26 = 78 characters: linked
// class, collection class, declaring class. The field name takes the rest, so it needs no
// separator.
constexpr size_t kKeyLength = 3 * kClsidLength;
// Stands for "no class" inside a key, where an empty string would shift the parts after it out of
// place.
const UnicodeString kNullClsid(kClsidLength, u'0');

// Doesn't depend on NDEBUG, so the condition is evaluated in every build; EntryOf relies on that,
// as its lookup runs inside the condition. The do-while makes the macro a single statement, usable
// under an if without braces.
#define KVOR_ASSERT(cond) \
  do { \
    if (!(cond)) ::ZRLAssertFailed(u"Assertion failure", "uKVORClipboard", __LINE__); \
  } while (0)

bool IsNullClsid(const UnicodeString& AClsid) { return AClsid.empty() || AClsid == kNullClsid; }

const TGUID kImportant[] = {
    ZvKvorFirmClsid,
    {0x5B0190E2, 0xBCCA, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}},
    {0x2B527AA0, 0xAF5D, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}},
    {0x449FB980, 0x2660, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}},
    {0x449FB981, 0x2660, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}},
    {0x3A2821B5, 0x7ADA, 0x48C6, {0x8D, 0x3A, 0x72, 0x32, 0x7E, 0x29, 0x36, 0x7A}},
    {0x9783E5C2, 0x2981, 0x11D3, {0xA2, 0x21, 0x00, 0x10, 0x4B, 0xB5, 0x48, 0x98}},
    {0x275BF640, 0x297F, 0x11D3, {0x90, 0x52, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}},
    {0x0B15AA20, 0x347A, 0x11D3, {0x90, 0x56, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}},
    {0x94681FC1, 0x0CED, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}},
    {0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}},
    {0x05CBD2B5, 0x123B, 0x4434, {0x8F, 0x34, 0xD4, 0xA9, 0x7F, 0x82, 0x3C, 0x77}},
    {0xC84B0424, 0x7704, 0x4239, {0x88, 0xA3, 0xEE, 0x47, 0xAB, 0x9C, 0xDA, 0xFE}},
};

const TGUID kBanned[] = {
    {0xFA579F6A, 0x0C3B, 0x494C, {0xBE, 0x2E, 0xF1, 0xB6, 0xC0, 0x1C, 0x20, 0x8D}},
    {0x4E1DE7DD, 0x4A8F, 0x41E4, {0x97, 0x9A, 0xFE, 0xE6, 0x19, 0x6C, 0xD4, 0x87}},
};

const TGUID kExcludedLinks[] = {
    {0xE2C77501, 0x1802, 0x11D3, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}},
    {0x37F2DF9C, 0x788F, 0x4D67, {0xBA, 0xDA, 0xC7, 0x3A, 0x53, 0x33, 0x87, 0xFA}},
    {0x95CC5268, 0xE12B, 0x422F, {0xA1, 0x83, 0x01, 0xEF, 0x3F, 0xDF, 0x9C, 0xA3}},
    {0xC8AE0622, 0xB1B5, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}},
    {0x5B0190E5, 0xBCCA, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}},
    {0xB4A0C362, 0x0F97, 0x11D4, {0xB7, 0x04, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}},
};

bool AllOf(StringView AText, bool (*APred)(Char)) {
  return std::all_of(AText.begin(), AText.end(), APred);
}
bool IsDigitOrUpper(Char c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }
bool IsNameChar(Char c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'.';
}

void WaitStart() {
  if (auto& s = ZvKVORClipboardSeams().WaitStart) s(SZvKvorFilling);
}
void WaitStop() {
  if (auto& s = ZvKVORClipboardSeams().WaitStop) s();
}
// Ties the stop to leaving the scope, so the message is also taken down on an early return and
// when an exception unwinds.
struct TWaitWindow {
  TWaitWindow() { WaitStart(); }
  ~TWaitWindow() { WaitStop(); }
};

}  // namespace

TZvKVORClipboardSeams& ZvKVORClipboardSeams() {
  static TZvKVORClipboardSeams seams;
  return seams;
}

// ---------------------------------------------------------------------------
// CFxKvorClipboard

bool CFxKvorClipboard::IsOID(StringView AText) { return AText.size() == 10 && AllOf(AText, IsDigitOrUpper); }

bool CFxKvorClipboard::IsPackedClsid(StringView AText) {
  return AText.size() == kClsidLength && AllOf(AText, IsDigitOrUpper);
}

// Splits a menu item name into the parts of a catalogue key. What stands before the first
// underscore is dropped; after it, characters 0-25 are the linked class, 26-51 the collection
// class, 52-77 the declaring class, and from 78 on the field name. The cut is at the first
// underscore because a field name may hold others.
void CFxKvorClipboard::DecodeMenuItemName(const UnicodeString& AMenuItemName, UnicodeString& AFldClsid,
                                          UnicodeString& ACollClsid, UnicodeString& AUParentClsid,
                                          UnicodeString& AFldName) {
  UnicodeString rest = AMenuItemName;
  const size_t bar = rest.find(u'_');
  rest = bar == UnicodeString::npos ? UnicodeString() : rest.substr(bar + 1);
  // substr throws when the start lies past the end, so the test makes a short name yield empty
  // trailing parts. A name holding just the linked class is valid.
  auto part = [&](size_t AFrom, size_t ALength) {
    return AFrom < rest.size() ? rest.substr(AFrom, ALength) : UnicodeString();
  };
  AFldClsid = part(0, kClsidLength);
  ACollClsid = part(kClsidLength, kClsidLength);
  AUParentClsid = part(2 * kClsidLength, kClsidLength);
  AFldName = part(kKeyLength, UnicodeString::npos);
  KVOR_ASSERT(AFldClsid.size() == kClsidLength);
}

// ---------------------------------------------------------------------------
// Catalogue entries

TZvKVORClipboardField::TZvKVORClipboardField(TZvKVORClipboardFields* AOwner) : fOwner(AOwner) {
  KVOR_ASSERT(AOwner != nullptr);
}

// The order of the parts matters: TDecodedKey::Key joins the same parts in the same order, and
// Find compares the results. Changing one of these members after AddField would leave the entry at
// a wrong place in the sorted list.
UnicodeString TZvKVORClipboardField::GetKey() const {
  return ClsidStr + CollectionClsidStr + UParentFieldClsidStr + FieldName;
}

// A negative number means not counted yet. The first answer is kept, so ask only when the
// catalogue is complete: entries added later don't change it.
int TZvKVORClipboardField::GetCountByFieldClsid() {
  if (fComputeCountByFieldClsid < 0) fComputeCountByFieldClsid = fOwner->CountByClsid(ClsidStr);
  return fComputeCountByFieldClsid;
}

UnicodeString TZvKVORClipboardField::GetCaptionForSaving() {
  KVOR_ASSERT(GetCountByFieldClsid() != 0);
  const UnicodeString owner =
      IsNullClsid(CollectionClsidStr) ? fOwner->GetOwnerBusinessClassName() : CollectionName;
  return Format(u"%s %s %s", {DisplayLabel, SZvKvorFromRecords, owner});
}

UnicodeString TZvKVORClipboardField::GetCaptionForUsingClipboard() {
  KVOR_ASSERT(GetCountByFieldClsid() != 0);
  return Format(u"%s %s", {SZvKvorByField, DisplayLabel});
}

// ---------------------------------------------------------------------------
// The catalogue

TZvKVORClipboardFields::TZvKVORClipboardFields(TZvKVORClipboard* AOwner) : fOwner(AOwner) {}

TZvKVORClipboardFields::TZvKVORClipboardFields(const UnicodeString& ABusinessClassName)
    : fBusinessClassName(ABusinessClassName) {
  KVOR_ASSERT(!ABusinessClassName.empty());
}

TZvKVORClipboardFields::~TZvKVORClipboardFields() = default;

// Binary search over keys in upper case. Returns the match, or the place where the key has to go
// to keep the list sorted, which is the size when it belongs at the end. Keys that differ only in
// case count as one.
int TZvKVORClipboardFields::IndexOfKey(const UnicodeString& AKey, bool& AFound) const {
  const UnicodeString key = AnsiUpperCase(AKey);
  auto it = std::lower_bound(fItems.begin(), fItems.end(), key,
                             [](const std::unique_ptr<TZvKVORClipboardField>& f, const UnicodeString& k) {
                               return AnsiUpperCase(f->GetKey()) < k;
                             });
  AFound = it != fItems.end() && AnsiUpperCase((*it)->GetKey()) == key;
  return static_cast<int>(it - fItems.begin());
}

bool TZvKVORClipboardFields::Find(const UnicodeString& AKey, TZvKVORClipboardField*& AItemInfo) const {
  UnicodeString key = AKey;
  // Zeros fill the missing class parts, so a 26-character class identifier becomes a 78-character
  // key and finds the entry made by AddClassItem, whose other class parts are null and whose field
  // name is empty.
  if (key.size() < kKeyLength) key.append(kKeyLength - key.size(), u'0');
  bool found = false;
  const int at = IndexOfKey(key, found);
  if (found) AItemInfo = fItems[static_cast<size_t>(at)].get();
  return found;
}

// Puts the entry in key order; returns null and keeps the first entry when the key is already
// there. The result belongs to the catalogue and is valid until ClearFields.
TZvKVORClipboardField* TZvKVORClipboardFields::AddField(
    const UnicodeString& AClsid, const UnicodeString& AClassName, const UnicodeString& ADisplayLabel,
    const UnicodeString& AFieldName, const UnicodeString& AFieldCode, const UnicodeString& ACollectionClsid,
    const UnicodeString& AParentClsid, const UnicodeString& ACollectionName, const UnicodeString& AUParentClsid) {
  auto f = std::make_unique<TZvKVORClipboardField>(this);
  f->ClsidStr = AClsid;
  f->BusinessClassName = AClassName;
  f->DisplayLabel = ADisplayLabel;
  f->FieldName = AFieldName;
  f->FieldCode = AFieldCode;
  f->ParentFieldClsidStr = IsNullClsid(AParentClsid) ? kNullClsid : AParentClsid;
  f->UParentFieldClsidStr = IsNullClsid(AUParentClsid) ? kNullClsid : AUParentClsid;
  // A collection counts only together with a parent class. InitData passes the class itself as
  // collection on the top level too, with an empty parent, and this turns it into no collection; a
  // row class arrives with its owner as parent and is kept.
  f->CollectionClsidStr = IsNullClsid(AParentClsid) || IsNullClsid(ACollectionClsid) ? kNullClsid : ACollectionClsid;
  f->CollectionName = ACollectionName;
  bool found = false;
  const int at = IndexOfKey(f->GetKey(), found);
  if (found) return nullptr;
  TZvKVORClipboardField* r = f.get();
  fItems.insert(fItems.begin() + at, std::move(f));
  return r;
}

TZvKVORClipboardField* TZvKVORClipboardFields::AddClassItem(const UnicodeString& AClsid,
                                                            const UnicodeString& AClassName) {
  return AddField(AClsid, AClassName, u"", u"", u"", u"", u"", u"", u"");
}

void TZvKVORClipboardFields::ClearFields() { fItems.clear(); }

UnicodeString TZvKVORClipboardFields::GetOwnerBusinessClassName() const {
  return fOwner ? fOwner->BusinessClassName() : fBusinessClassName;
}

UnicodeString TZvKVORClipboardFields::GetOwnerBusinessObjectClsid() const { return GetOwner()->BusinessObjectClsid(); }

int TZvKVORClipboardFields::CountByClsid(const UnicodeString& AClsid) const {
  return static_cast<int>(std::count_if(fItems.begin(), fItems.end(), [&](const auto& f) { return f->ClsidStr == AClsid; }));
}

// A catalogue made from a class name alone has no clipboard behind it: its captions work, but what
// needs the owner's class identifier stops here.
TZvKVORClipboard* TZvKVORClipboardFields::GetOwner() const {
  KVOR_ASSERT(fOwner != nullptr);
  return fOwner;
}

// ---------------------------------------------------------------------------
// The clipboard

TZvKVORClipboard::TZvKVORClipboard(const UnicodeString& ABusinessObjectClsid, const UnicodeString& ATableName,
                                   const UnicodeString& ABusinessClassName)
    : fBusinessObjectClsid(ABusinessObjectClsid),
      fBusinessClassName(ABusinessClassName),
      fTableName(ATableName),
      fFields(std::make_unique<TZvKVORClipboardFields>(this)) {}

TZvKVORClipboard::~TZvKVORClipboard() = default;

// fSet and fOIDs hold the same identifiers: the set answers whether one is present, the vector
// keeps the order of arrival. Adding 1, 2, 1 leaves 1, 2.
void TZvKVORClipboard::AddOID(const UnicodeString& AOID) {
  if (fSet.insert(AOID).second) fOIDs.push_back(AOID);
}

void TZvKVORClipboard::RemoveOID(const UnicodeString& AOID) {
  if (fSet.erase(AOID)) fOIDs.erase(std::find(fOIDs.begin(), fOIDs.end(), AOID));
}

void TZvKVORClipboard::AddOIDs(TStrings* AOIDList) {
  KVOR_ASSERT(AOIDList != nullptr);
  fOIDs.reserve(fOIDs.size() + static_cast<size_t>(AOIDList->Count()));
  for (int i = 0; i < AOIDList->Count(); ++i) AddOID(AOIDList->Strings(i));
}

// Drops from the set first and collects what was really there, then compacts the vector in one
// pass, which keeps the order of the rest and avoids a search per identifier. Removing 2, 4, 9
// from 1, 2, 3, 4 leaves 1, 3; the 9 has no effect.
void TZvKVORClipboard::RemoveOIDs(TStrings* AOIDList) {
  KVOR_ASSERT(AOIDList != nullptr);
  std::unordered_set<UnicodeString> gone;
  for (int i = 0; i < AOIDList->Count(); ++i)
    if (fSet.erase(AOIDList->Strings(i))) gone.insert(AOIDList->Strings(i));
  if (!gone.empty())
    fOIDs.erase(std::remove_if(fOIDs.begin(), fOIDs.end(), [&](const UnicodeString& o) { return gone.count(o) > 0; }),
                fOIDs.end());
}

void TZvKVORClipboard::ReplaceOIDs(TStrings* AOIDList) {
  KVOR_ASSERT(AOIDList != nullptr);
  ClearOIDs();
  AddOIDs(AOIDList);
}

void TZvKVORClipboard::ClearOIDs() {
  fOIDs.clear();
  fSet.clear();
}

void TZvKVORClipboard::GetOIDs(TStrings* AList) const {
  KVOR_ASSERT(AList != nullptr);
  AList->Clear();
  for (const UnicodeString& o : fOIDs) AList->Add(o);
}

// Exchanges contents only; class, table name and catalogue stay with their clipboards. Both
// containers have to change hands together, or the set and the vector would disagree.
void TZvKVORClipboard::SwapOIDs(TZvKVORClipboard& AOther) {
  fOIDs.swap(AOther.fOIDs);
  fSet.swap(AOther.fSet);
}

// ---------------------------------------------------------------------------
// The wrapper

TZvKVORClipboardWrapper::TZvKVORClipboardWrapper() {
  for (const TGUID& g : kImportant) fImportantClases.Add(ZRLGuid::Pack(g));
}

TZvKVORClipboardWrapper::~TZvKVORClipboardWrapper() = default;

HRESULT TZvKVORClipboardWrapper::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvKVORClipboardWrapper>(this, iid, obj) == S_OK) return S_OK;
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// The clipboards are held by pointer, so a result stays valid when more are added. The identifier
// must be in packed form; a class with no clipboard yet gives null.
TZvKVORClipboard* TZvKVORClipboardWrapper::FindClipboard(const UnicodeString& ABusObjClsid) const {
  KVOR_ASSERT(ABusObjClsid.size() == kClsidLength);
  for (const auto& c : fClipboards)
    if (c->BusinessObjectClsid() == ABusObjClsid) return c.get();
  return nullptr;
}

// Without an object space this only looks up. Creating needs the class's dummy object, which gives
// the display name and, if it has persistence, the way to the table name; otherwise the table name
// stays empty.
TZvKVORClipboard* TZvKVORClipboardWrapper::GetOrCreateClipboard(const IRef<IZvObjectSpace>& AOS,
                                                                const UnicodeString& ABusObjClsid) {
  if (TZvKVORClipboard* c = FindClipboard(ABusObjClsid)) return c;
  if (!AOS) return nullptr;
  IRef<IZvBusinessObject> dummy = AOS->GetDummyObject(ABusObjClsid);
  KVOR_ASSERT(dummy);
  UnicodeString table;
  if (auto* persistence = dynamic_cast<IZvBusinessPersistence*>(dummy.get()))
    table = TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(AOS->GetAppContext(),
                                                                    persistence->GetPersistCLSID());
  fClipboards.push_back(std::make_unique<TZvKVORClipboard>(ABusObjClsid, table, dummy->GetDisplayTypeName()));
  return fClipboards.back().get();
}

void TZvKVORClipboardWrapper::ClearClipboard(const UnicodeString& ABusObjClsid) {
  if (TZvKVORClipboard* c = FindClipboard(ABusObjClsid)) c->ClearOIDs();
}

bool TZvKVORClipboardWrapper::IsClipboardReady(const UnicodeString& ABusObjClsid) const {
  TZvKVORClipboard* c = FindClipboard(ABusObjClsid);
  return c && c->GetOIDCount() > 0;
}

bool TZvKVORClipboardWrapper::IsBannedToShow(const TGUID& ABusObjClsid) {
  return std::find(std::begin(kBanned), std::end(kBanned), ABusObjClsid) != std::end(kBanned);
}

bool TZvKVORClipboardWrapper::IsExcludedLinkClass(const TGUID& AClsid) {
  return std::find(std::begin(kExcludedLinks), std::end(kExcludedLinks), AClsid) != std::end(kExcludedLinks);
}

// Replaces the list in place with the firms' expansion and leaves a list of another class alone,
// so callers needn't test the class first. An object space is needed only for the firm class.
void TZvKVORClipboardWrapper::ExpandFirmOIDs(const UnicodeString& AClsid, TStrings* AOIDs,
                                             const IRef<IZvObjectSpace>& AOS) {
  if (AClsid != ZRLGuid::Pack(ZvKvorFirmClsid)) return;
  KVOR_ASSERT(AOIDs != nullptr && AOS);
  auto* services = dynamic_cast<IZvObjectSpaceInternalServices*>(AOS.get());
  KVOR_ASSERT(services != nullptr);
  IRef<IZvObjectSpaceClassServices> firmClass = services->GetClassServices(ZvKvorFirmBusinessClass);
  KVOR_ASSERT(firmClass);
  IRef<IZvBusinessClass> common = firmClass->GetCommonBusinessClass();
  auto* expansion = dynamic_cast<IZvFirmOIDsExpansion*>(common.get());
  KVOR_ASSERT(expansion != nullptr);
  TStringList expanded;
  expansion->ExpandFirmOIDs(AOIDs, &expanded, IRef<IInterface>(ZvGetContext(IRef<IInterface>(AOS))));
  AOIDs->Clear();
  AOIDs->AddStrings(expanded);
}

// The clipboard must exist, though it may be empty. Identifiers are written one to a line, each
// followed by CR LF, which LoadClipboardFromXML splits again.
void TZvKVORClipboardWrapper::SaveClipboardToXML(const IRef<IZvXMLDOMDocument>& AXMLDoc,
                                                 const UnicodeString& AClipboardClsid) {
  KVOR_ASSERT(AXMLDoc && AClipboardClsid.size() == kClsidLength);
  TZvKVORClipboard* c = FindClipboard(AClipboardClsid);
  KVOR_ASSERT(c != nullptr);
  UnicodeString items;
  for (int i = 0; i < c->GetOIDCount(); ++i) items += c->GetOID(i) + u"\r\n";
  AXMLDoc->CreateChildElement(u"KVORClipboards");
  AXMLDoc->AddChildElementWithText(u"CLSID", AClipboardClsid);
  AXMLDoc->AddChildElementWithText(u"ClassTypeName", c->BusinessClassName());
  AXMLDoc->AddChildElementWithText(u"Items", items);
  AXMLDoc->OpenParent();
}

// Reads the class and the identifiers, then applies them to that class's clipboard by the given
// method. Existing content changes only in the final swap, so a failure before it leaves the old
// identifiers whole. Lines that aren't ten digits or capitals are logged and skipped, blank ones
// skipped silently.
void TZvKVORClipboardWrapper::LoadClipboardFromXML(const IRef<IZvObjectSpace>& AOS,
                                                   const IRef<IZvXMLDOMDocument>& AXMLDoc,
                                                   TZvKvorClipboardUpdateMethod AUpdMethod) {
  KVOR_ASSERT(AOS && AXMLDoc);
  KVOR_ASSERT(AUpdMethod >= acuReplace && AUpdMethod <= acuRemove);
  TWaitWindow wait;
  const UnicodeString clsid = AXMLDoc->ReadAsString(u"CLSID", u"");
  if (!CFxKvorClipboard::IsPackedClsid(clsid)) {
    // A file from outside: a clipboard of no class is left out, not taken.
    CFxLog::Log(&ZvSysLog(), llWarning, SZvKvorBadClsid, {clsid});
    return;
  }
  // Lines end at CR, LF or both; only object identifiers are taken.
  TStringList lines;
  const UnicodeString text = AXMLDoc->ReadAsString(u"Items", u"");
  size_t start = 0;
  // Each turn consumes at least one character, since a line of no length means that start is at a
  // CR or LF. With ten characters, CR LF and ten more, the first end is 10 and the next start 12.
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == UnicodeString::npos) end = text.size();
    const UnicodeString line = text.substr(start, end - start);
    if (CFxKvorClipboard::IsOID(line))
      lines.Add(line);
    else if (!line.empty())
      CFxLog::Log(&ZvSysLog(), llWarning, SZvKvorBadLine, {clsid, line});
    start = end;
    if (start < text.size() && text[start] == u'\r') ++start;
    if (start < text.size() && text[start] == u'\n') ++start;
  }
  TZvKVORClipboard* target = GetOrCreateClipboard(AOS, clsid);
  KVOR_ASSERT(target != nullptr);
  // Done before the method is applied, so a removal takes out the expanded firms as well.
  ExpandFirmOIDs(clsid, &lines, AOS);
  // The new content is made aside and swapped in whole.
  TZvKVORClipboard copy(clsid, u"", u"");
  TStringList current;
  target->GetOIDs(&current);
  copy.AddOIDs(&current);
  switch (AUpdMethod) {
    case acuReplace: copy.ReplaceOIDs(&lines); break;
    case acuAppend: copy.AddOIDs(&lines); break;
    case acuRemove: copy.RemoveOIDs(&lines); break;
    default: KVOR_ASSERT(false);
  }
  target->SwapOIDs(copy);
}

// Puts found identifiers into a clipboard, asking for the method only if it already holds some; an
// empty one is simply appended to. True means that identifiers were offered for replacing or
// appending. A cancelled question, an empty list and a removal give false. AOIDs may come back
// changed, as firms are expanded in place.
bool TZvKVORClipboardWrapper::FillClipboard(TCustomForm* AParentForm, TZvKVORClipboard* AClipboard, TStrings* AOIDs,
                                            const IRef<IZvObjectSpace>& AOS) {
  KVOR_ASSERT(AClipboard != nullptr && AOIDs != nullptr);
  TZvKvorClipboardUpdateMethod method = acuAppend;
  if (AClipboard->GetOIDCount() > 0) {
    auto& ask = ZvKVORClipboardSeams().AskUpdateMethod;
    // With no hook to ask, the answer is unknown and a filled clipboard is left as it is.
    method = ask ? ask(AParentForm) : acuUnknown;
    if (method == acuUnknown) return false;
  }
  TWaitWindow wait;
  if (AOS) ExpandFirmOIDs(AClipboard->BusinessObjectClsid(), AOIDs, AOS);
  switch (method) {
    // Replacing by an empty list does empty the clipboard, though the result is false.
    case acuReplace: AClipboard->ReplaceOIDs(AOIDs); return AOIDs->Count() > 0;
    case acuAppend: AClipboard->AddOIDs(AOIDs); return AOIDs->Count() > 0;
    case acuRemove: AClipboard->RemoveOIDs(AOIDs); return false;
    default: KVOR_ASSERT(false); return false;
  }
}

// ---------------------------------------------------------------------------
// The statements

namespace {

// A selection identifier: ten characters of the selection manager's alphabet
// (digits, capitals and its "~").
bool IsSelectionId(StringView AText) {
  return AText.size() == 10 && AllOf(AText, [](Char c) { return IsDigitOrUpper(c) || c == u'~'; });
}

UnicodeString SelId(const UnicodeString& ASelID) {
  KVOR_ASSERT(IsSelectionId(ASelID));
  return QuotedStr(ASelID);
}

// Table and field names can't be bound as parameters, so their characters are checked before they
// go into the text. An empty name is refused too.
const UnicodeString& Name(const UnicodeString& AName) {
  KVOR_ASSERT(!AName.empty() && AllOf(AName, IsNameChar));
  return AName;
}

const UnicodeString& Clsid(const UnicodeString& AClsid) {
  KVOR_ASSERT(!AClsid.empty() && AllOf(AClsid, IsDigitOrUpper));
  return AClsid;
}

}  // namespace

namespace ZvKvorSQL {

// From the selected records to what they link to: the selection is matched against the record's
// own ID, and the field's value comes out.
UnicodeString Link(const UnicodeString& AField, const UnicodeString& ATable, const UnicodeString& ASelID) {
  return Format(u"select %s from %s where Exists(select 1 from SelDat where Sel_ID = %s and Obj_ID = ID)",
                {Name(AField), Name(ATable), SelId(ASelID)});
}

// Like Link, but the selection is matched against AParentField. Given the rows' parent field, it
// yields the links of the rows under the selected records; GetSelection swaps the two fields to go
// from linked objects back to the rows' parents.
UnicodeString RowLink(const UnicodeString& AField, const UnicodeString& ATable, const UnicodeString& ASelID,
                      const UnicodeString& AParentField) {
  return Format(u"select %s from %s where Exists(select 1 from SelDat where Sel_ID = %s and Obj_ID = %s)",
                {Name(AField), Name(ATable), SelId(ASelID), Name(AParentField)});
}

// The opposite way to Link: finds the records whose field points at something in the selection.
UnicodeString Id(const UnicodeString& ATable, const UnicodeString& ASelID, const UnicodeString& AField) {
  return Format(u"select ID from %s where Exists(select 1 from SelDat where Sel_ID = %s and Obj_ID = %s)",
                {Name(ATable), SelId(ASelID), Name(AField)});
}

// User fields aren't read from the class's own table: each value is a line in UserData, found by
// field code, declaring class and record ID. The link is held as text in StringFieldValue.
UnicodeString UserFieldValue(int AFieldCode, const UnicodeString& AClsid, const UnicodeString& ASelID) {
  return Format(u"select UD.StringFieldValue from UserData UD where UD.FieldCode = %d and UD.CLSID = '%s' and   "
                u"Exists(select 1 from SelDat where Sel_ID = %s and Obj_ID = UD.ID)",
                {AFieldCode, Clsid(AClsid), SelId(ASelID)});
}

// The way back from UserFieldValue: the records whose user field points at a selected object. The
// link is stored as text, so Obj_ID goes through a cast with length 10 before the comparison.
UnicodeString UserFieldId(int AFieldCode, const UnicodeString& AClsid, const UnicodeString& ASelID) {
  return Format(u"select UD.ID from UserData UD where UD.FieldCode = %d and UD.CLSID = '%s' and   "
                u"Exists(select 1 from SelDat where Sel_ID = %s and @{ unicodeNvarcharCast(\"Obj_ID\", 10)} = "
                u"UD.StringFieldValue)",
                {AFieldCode, Clsid(AClsid), SelId(ASelID)});
}

UnicodeString Firm(const UnicodeString& ASelID) {
  return Format(u"select   F.Firm_ID from Firms F   join Seldat SLD on SLD.OBJ_ID = F.ID where SLD.SEL_ID = %s and "
                u"F.Firm_ID is not null",
                {SelId(ASelID)});
}

}  // namespace ZvKvorSQL

// ---------------------------------------------------------------------------
// Class names, owner links and tables

namespace {

IRef<IZvBusinessObject> DummyOf(const IRef<IZvObjectSpace>& AOS, const UnicodeString& AClsid) {
  KVOR_ASSERT(AOS);
  IRef<IZvBusinessObject> dummy = AOS->GetDummyObject(AClsid);
  KVOR_ASSERT(dummy);
  return dummy;
}

TGUID PersistClsidOf(const IRef<IZvBusinessObject>& ADummy) {
  IRef<IZvBusinessPersistence> p = Supports<IZvBusinessPersistence>(ADummy);
  return p ? p->GetPersistCLSID() : TGUID{};
}

UnicodeString TableOf(const IRef<IZvObjectSpace>& AOS, const UnicodeString& AClsid) {
  return TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(AOS->GetAppContext(),
                                                                 PersistClsidOf(DummyOf(AOS, AClsid)));
}

IRef<IZvFieldsStructure> FieldsOf(const IRef<IZvBusinessObject>& ADummy) {
  IRef<IZvBusinessData> data = Supports<IZvBusinessData>(ADummy);
  KVOR_ASSERT(data);
  IRef<IZvFieldsStructure> fields = data->GetFieldDescriptions(nullptr, fsBoth);
  KVOR_ASSERT(fields);
  return fields;
}

// Keeps stored links to an object that the record refers to but doesn't own, with a class given
// and outside the excluded list. InitData and PrepareDataForSelection share this test, so they
// agree on which fields count as links.
bool IsLinkCandidate(const TZvBusinessFieldDescRecord& AField) {
  return ZvHasFieldKind(AField.Kind, fkPersistent) && ZvHasFieldKind(AField.Kind, fkObjectLink) &&
         !ZvHasFieldKind(AField.Kind, fkOwned) && AField.CLSID != TGUID{} &&
         !TZvKVORClipboardWrapper::IsExcludedLinkClass(AField.CLSID);
}

// The statements run through the raw-SQL class as the user's action; the
// first column of each line, empty identifiers left out unless asked.
std::vector<UnicodeString> RunSQL(const IRef<IZvObjectSpace>& AOS, const UnicodeString& ASQL,
                                  bool AKeepEmpty = false) {
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(AOS);
  KVOR_ASSERT(services);
  IRef<IZvObjectSpaceClassServices> cls = services->GetClassServices(ZvFreeSQLClassID);
  KVOR_ASSERT(cls);
  IRef<IZvPersistAction> action = cls->GetFastClassAction(1, true);
  KVOR_ASSERT(action);
  std::vector<UnicodeString> r;
  {
    // Releases the action also when ExecuteSQL or ReadLine throws.
    TZvScopeExit atEnd([&] { action->ReleaseAction(); });
    action->ExecuteSQL(ASQL, true);
    while (action->ReadLine()) {
      UnicodeString v = action->GetReadBuffer()->GetDataAsString(0);
      if (AKeepEmpty || !ZvIsEmptyOID(v)) r.push_back(std::move(v));
    }
  }
  return r;
}

void AddAll(TStrings* AList, const std::vector<UnicodeString>& AValues) {
  for (const UnicodeString& v : AValues) AList->Add(v);
}

void AppendResult(TZvParameters* AResult, const UnicodeString& AValue) {
  AResult->NewFromDataType(dtString, u"")->SetAsString(AValue);
}

// Text that isn't a number gives 0, which is below kUserFieldCode and so treated as an ordinary
// column.
int CodeOf(const TZvKVORClipboardField* AEntry) { return StrToIntDef(AEntry->FieldCode, 0); }

// Fields with this code or above are looked up in UserData, those below as columns of a class's
// table. In CreateSelection, code 999999 thus leads to Link or RowLink and 1000000 to
// UserFieldValue.
constexpr int kUserFieldCode = 1000000;

// A selection of the operation's own manager, filled by the manager's
// bound inserts; the manager deletes it when the operation ends.
UnicodeString NewSelection(const IRef<TZvSelectionManager>& AManager, TStrings* AOIDs) {
  // No list, or an empty one, still gives an identifier, but the selection holds nothing to match.
  // The manager must stay alive until the statement using the identifier has run.
  const UnicodeString id = AManager->CreateSelection();
  if (AOIDs && AOIDs->Count() > 0) AManager->AddToSelection(id, AOIDs);
  return id;
}

}  // namespace

UnicodeString CFxKvorClipboard::GetBusinessClassName(const IRef<IZvObjectSpace>& AObjectSpace,
                                                     const UnicodeString& ABusinessObjectClsid) {
  return DummyOf(AObjectSpace, ABusinessObjectClsid)->GetDisplayTypeName();
}

// The first field marked as owner gives the name; the result is empty when the class has none, and
// ParentLink then falls back to the search by class below.
UnicodeString CFxKvorClipboard::GetFieldNameParent(const IRef<IZvObjectSpace>& AObjectSpace,
                                                   const UnicodeString& ABusinessObjectClsid) {
  IRef<IZvFieldsStructure> fields = FieldsOf(DummyOf(AObjectSpace, ABusinessObjectClsid));
  for (int32_t i = 0; i < fields->GetCount(); ++i)
    if (ZvHasFieldKind(fields->GetDesc(i)->Kind, fkOwner)) return fields->GetDesc(i)->Name;
  return {};
}

// Needs AParentClsid in packed form, as the comparison is on text. With several fields of that
// class, the first in description order wins.
UnicodeString CFxKvorClipboard::GetFieldNameParentByParentClsid(const IRef<IZvObjectSpace>& AObjectSpace,
                                                                const UnicodeString& ABusinessObjectClsid,
                                                                const UnicodeString& AParentClsid) {
  IRef<IZvFieldsStructure> fields = FieldsOf(DummyOf(AObjectSpace, ABusinessObjectClsid));
  for (int32_t i = 0; i < fields->GetCount(); ++i)
    if (ZRLGuid::Pack(fields->GetDesc(i)->CLSID) == AParentClsid) return fields->GetDesc(i)->Name;
  return {};
}

UnicodeString TZvKVORClipboardField::GetCollectionClassName(const IRef<IZvObjectSpace>& AOS) const {
  return CFxKvorClipboard::GetBusinessClassName(AOS, CollectionClsidStr);
}

// The table that holds the field: the row class's for a field of a collection, otherwise that of
// the class the clipboard belongs to. The latter needs a catalogue made by a clipboard.
UnicodeString TZvKVORClipboardField::GetTableName(const IRef<IZvObjectSpace>& AOS) const {
  KVOR_ASSERT(AOS);
  const UnicodeString cls =
      IsNullClsid(CollectionClsidStr) ? fOwner->GetOwnerBusinessObjectClsid() : CollectionClsidStr;
  return TableOf(AOS, cls);
}

// ---------------------------------------------------------------------------
// The catalogues

bool TZvKVORClipboardWrapper::IsSQLPersistClass(const IRef<IZvApplicationContext>& AAppContext,
                                                const TGUID& APersistClsid) {
  TZvPersistSQLClassDescriptor descriptor(AAppContext);
  return descriptor.Open(APersistClsid, toReadOnly);
}

// Fills the catalogue of one class. The top call has no parent class, clears the old entries and
// walks the fields; for each collection it calls itself with the row class and passes the starting
// class as parent, so the rows' fields land in the same catalogue. A row class's own collections
// aren't followed, which also ends the recursion.
void TZvKVORClipboardWrapper::InitData(const IRef<IZvObjectSpace>& AOS, const UnicodeString& ABusinessObjectClsid,
                                       const UnicodeString& AParentClsid, const UnicodeString& AFieldCollName) {
  KVOR_ASSERT(AOS);
  const bool top = IsNullClsid(AParentClsid);
  TZvKVORClipboard* target = GetOrCreateClipboard(AOS, top ? ABusinessObjectClsid : AParentClsid);
  KVOR_ASSERT(target != nullptr);
  // Only on the top call: a nested one would wipe the entries collected so far.
  if (top) target->Fields()->ClearFields();
  const UnicodeString firm = ZRLGuid::Pack(ZvKvorFirmClsid);
  IRef<IZvClassRegistry> registry = ZvDynSqlClassRegistry(AOS->GetAppContext());
  IRef<IZvFieldsStructure> fields = FieldsOf(DummyOf(AOS, ABusinessObjectClsid));
  for (int32_t i = 0; i < fields->GetCount(); ++i) {
    const TZvBusinessFieldDescRecord& f = *fields->GetDesc(i);
    const UnicodeString linked = ZRLGuid::Pack(f.CLSID);
    if (ZvHasFieldKind(f.Kind, fkObjectCollection) && top) {
      InitData(AOS, linked, ABusinessObjectClsid, f.GetDisplayLabel());
      continue;
    }
    if (!IsLinkCandidate(f)) continue;
    if (ABusinessObjectClsid == firm && linked == firm) continue;
    if (!registry || !registry->IsRegistered(linked)) continue;
    try {
      IRef<IZvBusinessObject> dummy = DummyOf(AOS, linked);
      // The entry is made even if the linked class isn't stored in SQL, only without a class name;
      // PrepareDataForSelection leaves such a class out.
      const UnicodeString name = IsSQLPersistClass(AOS->GetAppContext(), PersistClsidOf(dummy))
                                     ? dummy->GetDisplayTypeName()
                                     : UnicodeString();
      // On the top level the key is linked class, null, declaring class, field name. For a row it
      // is linked class, row class, row class, field name, as the row class both stands for the
      // collection and declares the field.
      target->Fields()->AddField(linked, name, f.GetDisplayLabel(), f.Name, IntToStr(f.Code), ABusinessObjectClsid,
                                 AParentClsid, AFieldCollName, ABusinessObjectClsid);
    } catch (const Exception&) {
      // A link that cannot be described is left out of the catalogue.
    }
  }
}

// Lists what can be marked from clipboards that hold something: the class itself first, then link
// fields and row classes in the order of the field descriptions. InitData has to have run for the
// class too, since GetSelection looks a linked field's key up in the site's catalogue and not in
// AList.
void TZvKVORClipboardWrapper::PrepareDataForSelection(const IRef<IZvObjectSpace>& AOS,
                                                      const UnicodeString& ABusinessObjectClsid,
                                                      const UnicodeString& ACollectionClsid,
                                                      const UnicodeString& ACollFieldName,
                                                      TZvKVORClipboardFields* AList) {
  KVOR_ASSERT(AOS && AList != nullptr);
  IRef<IZvBusinessObject> dummy = DummyOf(AOS, ABusinessObjectClsid);
  if (IsClipboardReady(ABusinessObjectClsid)) AList->AddClassItem(ABusinessObjectClsid, dummy->GetDisplayTypeName());
  const bool top = IsNullClsid(ACollectionClsid);
  IRef<IZvFieldsStructure> fields = FieldsOf(dummy);
  for (int32_t i = 0; i < fields->GetCount(); ++i) {
    const TZvBusinessFieldDescRecord& f = *fields->GetDesc(i);
    const UnicodeString linked = ZRLGuid::Pack(f.CLSID);
    // The owner link is left out here although InitData can keep it, so such an entry may exist
    // without being offered.
    if (IsLinkCandidate(f) && !ZvHasFieldKind(f.Kind, fkOwner) && IsClipboardReady(linked)) {
      IRef<IZvBusinessObject> link = DummyOf(AOS, linked);
      if (IsSQLPersistClass(AOS->GetAppContext(), PersistClsidOf(link)))
        // The same key as the class's catalogue gives the field: the row
        // class is the collection class and the class itself the parent.
        AList->AddField(linked, link->GetDisplayTypeName(), f.GetDisplayLabel(), f.Name, IntToStr(f.Code),
                        top ? UnicodeString() : ABusinessObjectClsid, top ? UnicodeString() : ACollectionClsid,
                        ACollFieldName, ABusinessObjectClsid);
    }
    // One level of collections: while walking a row class, ACollectionClsid
    // names the class that owns the collection.
    if (ZvHasFieldKind(f.Kind, fkObjectCollection) && top)
      PrepareDataForSelection(AOS, linked, ABusinessObjectClsid, f.GetDisplayLabel(), AList);
  }
}

// ---------------------------------------------------------------------------
// Clipboards from marked records, marked records from clipboards

namespace {

struct TDecodedKey {
  UnicodeString Linked, Collection, Declaring, Field;
  // Zeros replace an empty class part, so that Key has its full width and equals what GetKey gives
  // for the same entry.
  explicit TDecodedKey(const UnicodeString& AKey) {
    CFxKvorClipboard::DecodeMenuItemName(AKey, Linked, Collection, Declaring, Field);
    if (IsNullClsid(Collection)) Collection = kNullClsid;
    if (IsNullClsid(Declaring)) Declaring = kNullClsid;
  }
  UnicodeString Key() const { return Linked + Collection + Declaring + Field; }
  bool HasRows() const { return !IsNullClsid(Collection); }
};

// The row class's link to the class that owns its collection.
UnicodeString ParentLink(const IRef<IZvObjectSpace>& AOS, const UnicodeString& ARowClsid,
                         const UnicodeString& AParentClsid) {
  UnicodeString r = CFxKvorClipboard::GetFieldNameParent(AOS, ARowClsid);
  return r.empty() ? CFxKvorClipboard::GetFieldNameParentByParentClsid(AOS, ARowClsid, AParentClsid) : r;
}

// The site must have a clipboard with this entry in its catalogue, so InitData comes first for the
// site class. The pointer is lent by the catalogue.
TZvKVORClipboardField* EntryOf(TZvKVORClipboard* ASite, const TDecodedKey& AKey) {
  KVOR_ASSERT(ASite != nullptr);
  TZvKVORClipboardField* entry = nullptr;
  KVOR_ASSERT(ASite->Fields()->Find(AKey.Key(), entry));
  return entry;
}

}  // namespace

// Fills the clipboard of the class that AKey links to from the marked records of the site. When
// that is the site's own class, the marks themselves go in. Otherwise the entry decides the
// statement: a column of the site's table, a column of a row table, or a user field in UserData.
// The result is FillClipboard's.
bool TZvKVORClipboardWrapper::CreateSelection(const IRef<IZvObjectSpace>& AOS, TCustomForm* AParentForm,
                                              const UnicodeString& AKey, const UnicodeString& ASiteBusObjClsid,
                                              TStrings* ASelection) {
  KVOR_ASSERT(AOS && !AKey.empty() && ASiteBusObjClsid.size() == kClsidLength && ASelection != nullptr);
  const TDecodedKey key(AKey);
  TZvKVORClipboard* target = GetOrCreateClipboard(AOS, key.Linked);
  KVOR_ASSERT(target != nullptr);
  if (key.Linked == ASiteBusObjClsid) return FillClipboard(AParentForm, target, ASelection, AOS);
  TZvKVORClipboardField* entry = EntryOf(FindClipboard(ASiteBusObjClsid), key);
  IRef<TZvSelectionManager> manager = MakeObj<TZvSelectionManager>(AOS);
  const int code = CodeOf(entry);
  const UnicodeString sel = manager->CreateSelection();
  // A user field of a row is left out here, as its branch fills the selection itself.
  if (code < kUserFieldCode || !key.HasRows()) manager->AddToSelection(sel, ASelection);
  UnicodeString sql;
  if (code < kUserFieldCode && !key.HasRows()) {
    sql = ZvKvorSQL::Link(entry->FieldName, entry->GetTableName(AOS), sel);
  } else if (code < kUserFieldCode) {
    sql = ZvKvorSQL::RowLink(entry->FieldName, entry->GetTableName(AOS), sel,
                             ParentLink(AOS, key.Collection, entry->ParentFieldClsidStr));
  } else {
    if (key.HasRows()) {
      // A user field of a row class: the marked records give way to their
      // rows, which the selection then holds in their place.
      manager->AddToSelection(sel, ASelection);
      const std::vector<UnicodeString> rows = RunSQL(
          AOS, ZvKvorSQL::Id(entry->GetTableName(AOS), sel, CFxKvorClipboard::GetFieldNameParent(AOS, key.Collection)));
      manager->RemoveFromSelection(sel, ASelection);
      // This is the caller's list, which from here on holds row identifiers in place of the marked
      // records.
      ASelection->Clear();
      AddAll(ASelection, rows);
      manager->AddToSelection(sel, ASelection);
    }
    // UserData is searched by the class that declares the field, which for a field of a collection
    // is the row class.
    sql = ZvKvorSQL::UserFieldValue(code, entry->UParentFieldClsidStr, sel);
  }
  TStringList found;
  AddAll(&found, RunSQL(AOS, sql));
  return FillClipboard(AParentForm, target, &found, AOS);
}

// Fills one clipboard from each ordinary field of the marked rows that links to its class. The
// fields are run one by one, so once the first has filled an empty clipboard, a second one makes
// FillClipboard ask for the method.
void TZvKVORClipboardWrapper::CreateSelectionRows(const IRef<IZvObjectSpace>& AOS, TCustomForm* AParentForm,
                                                  const UnicodeString& AKey, const UnicodeString& ABusObjClsid,
                                                  const UnicodeString& ABusObjectClsidForClipboard,
                                                  TStrings* ASelection) {
  KVOR_ASSERT(AOS && !AKey.empty() && ABusObjClsid.size() == kClsidLength &&
              ABusObjectClsidForClipboard.size() == kClsidLength && ASelection != nullptr);
  TZvKVORClipboard* target = GetOrCreateClipboard(AOS, ABusObjectClsidForClipboard);
  KVOR_ASSERT(target != nullptr);
  IRef<IZvFieldsStructure> fields = FieldsOf(DummyOf(AOS, ABusObjClsid));
  const UnicodeString table = TableOf(AOS, ABusObjClsid);
  for (int32_t i = 0; i < fields->GetCount(); ++i) {
    const TZvBusinessFieldDescRecord& f = *fields->GetDesc(i);
    if (ZRLGuid::Pack(f.CLSID) != ABusObjectClsidForClipboard || f.Code >= kUserFieldCode) continue;
    IRef<TZvSelectionManager> manager = MakeObj<TZvSelectionManager>(AOS);
    TStringList found;
    AddAll(&found, RunSQL(AOS, ZvKvorSQL::Link(f.Name, table, NewSelection(manager, ASelection))));
    FillClipboard(AParentForm, target, &found, AOS);
  }
}

// The way back from CreateSelection: returns the site records to mark for the identifiers in the
// linked class's clipboard. That clipboard must exist already, and for the site's own class it
// must also hold something. Its content isn't altered, because the firm expansion works on the
// copy in ids.
void TZvKVORClipboardWrapper::GetSelection(const IRef<IZvObjectSpace>& AOS, const UnicodeString& AKey,
                                           const UnicodeString& ASiteBusObjClsid, TZvParameters* AResult) {
  KVOR_ASSERT(AOS && !AKey.empty() && ASiteBusObjClsid.size() == kClsidLength && AResult != nullptr);
  const TDecodedKey key(AKey);
  TZvKVORClipboard* clipboard = FindClipboard(key.Linked);
  KVOR_ASSERT(clipboard != nullptr);
  const bool firm = key.Linked == ZRLGuid::Pack(ZvKvorFirmClsid);
  IRef<TZvSelectionManager> manager = MakeObj<TZvSelectionManager>(AOS);
  TStringList ids;
  clipboard->GetOIDs(&ids);
  if (key.Linked == ASiteBusObjClsid) {
    // The site's own clipboard marks its records as they stand.
    KVOR_ASSERT(ids.Count() > 0);
    for (int i = 0; i < ids.Count(); ++i) AppendResult(AResult, ids.Strings(i));
    if (firm)
      for (const UnicodeString& v : RunSQL(AOS, ZvKvorSQL::Firm(NewSelection(manager, &ids)), true))
        AppendResult(AResult, v);
    return;
  }
  TZvKVORClipboardField* entry = EntryOf(FindClipboard(ASiteBusObjClsid), key);
  // Firms reach their related firm records too.
  if (firm) ExpandFirmOIDs(key.Linked, &ids, AOS);
  const UnicodeString sel = NewSelection(manager, &ids);
  const int code = CodeOf(entry);
  UnicodeString sql;
  // The cases in order: a column of the site's table that holds the link; a row's column, with the
  // two fields of RowLink swapped so that the rows' parents come out; a user field, which gives
  // the IDs of the records or rows carrying it.
  if (code < kUserFieldCode && !key.HasRows())
    sql = ZvKvorSQL::Id(entry->GetTableName(AOS), sel, entry->FieldName);
  else if (code < kUserFieldCode)
    sql = ZvKvorSQL::RowLink(ParentLink(AOS, key.Collection, entry->ParentFieldClsidStr), entry->GetTableName(AOS),
                             sel, entry->FieldName);
  else
    sql = ZvKvorSQL::UserFieldId(code, entry->UParentFieldClsidStr, sel);
  const std::vector<UnicodeString> values = RunSQL(AOS, sql);
  if (code >= kUserFieldCode && key.HasRows()) {
    // Row identifiers: the records to mark are their parents.
    TStringList rows;
    AddAll(&rows, values);
    const UnicodeString parents = NewSelection(manager, &rows);
    // Link with the owner field as the selected column turns the row IDs into their parents' IDs.
    // Several rows of one parent give that parent several times.
    for (const UnicodeString& v : RunSQL(AOS, ZvKvorSQL::Link(CFxKvorClipboard::GetFieldNameParent(AOS, key.Collection),
                                                              entry->GetTableName(AOS), parents)))
      AppendResult(AResult, v);
    return;
  }
  for (const UnicodeString& v : values) AppendResult(AResult, v);
}

// The way back from CreateSelectionRows: gives the rows whose ordinary fields link to something in
// the clipboard. A row that matches by two fields is returned once for each.
void TZvKVORClipboardWrapper::GetSelectionRows(const IRef<IZvObjectSpace>& AOS, const UnicodeString& AKey,
                                               const UnicodeString& ABusObjClsid,
                                               const UnicodeString& ABusObjectClsidForClipboard,
                                               TZvParameters* AResult) {
  KVOR_ASSERT(AOS && !AKey.empty() && ABusObjClsid.size() == kClsidLength &&
              ABusObjectClsidForClipboard.size() == kClsidLength && AResult != nullptr);
  IRef<IZvFieldsStructure> fields = FieldsOf(DummyOf(AOS, ABusObjClsid));
  const UnicodeString table = TableOf(AOS, ABusObjClsid);
  for (int32_t i = 0; i < fields->GetCount(); ++i) {
    const TZvBusinessFieldDescRecord& f = *fields->GetDesc(i);
    if (ZRLGuid::Pack(f.CLSID) != ABusObjectClsidForClipboard) continue;
    TZvKVORClipboard* clipboard = FindClipboard(ABusObjectClsidForClipboard);
    // The clipboard is demanded only when a field of that class turns up; with no such field the
    // loop adds nothing to the result.
    KVOR_ASSERT(clipboard != nullptr);
    if (f.Code >= kUserFieldCode) continue;
    IRef<TZvSelectionManager> manager = MakeObj<TZvSelectionManager>(AOS);
    TStringList ids;
    clipboard->GetOIDs(&ids);
    for (const UnicodeString& v : RunSQL(AOS, ZvKvorSQL::Id(table, NewSelection(manager, &ids), f.Name)))
      AppendResult(AResult, v);
  }
}
