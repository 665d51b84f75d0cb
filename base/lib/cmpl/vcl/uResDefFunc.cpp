/*
 * Keeps restriction definitions, meaning saved filter conditions of a dynamic SQL statement,
 * together with users' defaults and display settings for them. A statement's state is written as a
 * parameter list into the definition's stream and read back through a reader that admits parameter
 * classes alone; the same stream travels as Base64 in the XML exchange file. Defaults live outside
 * the definitions, in company-cache properties keyed by kind and program point. Display-property
 * objects hold one user's rows and are brought in line with the listed definitions whenever they
 * are fetched. Saving, fetching and copying between users share TOwnTransaction, so they can run
 * alone or inside a caller's transaction.
 */
#include "uResDefFunc.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <memory>
#include <vector>

#include "Forms.h"
#include "StringList.h"
#include "WholeFile.h"
#include "iCompanyCacheFunc.h"
#include "iDynamicSQL.h"
#include "iOID.h"
#include "iObjectSpaces.h"
#include "iZRLBools.h"
#include "iZRLFileUtils.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uBusObj.h"
#include "uClasses.h"
#include "uDynamicSQLDescriptors.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uObjectSpaces.h"
#include "uPersistent.h"
#include "uZCLFileDialogs.h"
#include "uZRLMemoryStream.h"
#include "uZRLXml.h"
#include "uZvComboBox.h"
#include "uZvSecurity.h"

namespace {

constexpr const char16_t* kDefaultKeyRoot = u"RestrictionDefinitionsDefault\\";
constexpr const char16_t* kDispPropSite = u"01";
constexpr const char16_t* kSourceDestLinks = u"SourceDestLinks";

// Both the context and its object space are asserted, so callers use the result without a null
// test.
IRef<IZvObjectSpace> SpaceOf(const IRef<IZvContext>& AContext) {
  ZRL_ASSERT(AContext);
  IRef<IZvObjectSpace> os = Supports<IZvObjectSpace>(AContext->GetObjectSpace());
  ZRL_ASSERT(os);
  return os;
}

// Reference fields such as User_ID and RestrictionDefinition_ID are set through the monikers made
// here, from a class and an object id.
IRef<IZvBusinessMoniker> MonikerOf(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassID,
                                   const UnicodeString& AOID) {
  return ZvGetExtension<IZvBusinessMonikerFactory>(AObjectSpace->GetAppContext())->NewMoniker(AClassID, AOID);
}

TForm* FormOf(TCustomForm* AForm) { return dynamic_cast<TForm*>(AForm); }

// The state is a set of bits, and either of these two makes the row count as absent. A row marked
// for deletion can still sit in its collection, so code that finds a row must ask this before
// using it again.
bool Alive(TZvBusinessObjectStates AState) {
  return (AState & ((1u << osDeleted) | (1u << osMarkForDelete))) == 0;
}

IRef<IZvRestrictionDefinitionClass> DefinitionServices(const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IZvRestrictionDefinitionClass> services =
      Supports<IZvRestrictionDefinitionClass>(AObjectSpace->GetBusinessClass(CLSID_ZvRestrictionDefinitionClass));
  ZRL_ASSERT(services);
  return services;
}

// The object comes back neither loaded nor started as new; the caller decides by calling Load,
// Test or NewWithoutIdentity.
IRef<IZvRestrictionDefinition> NewDefinition(const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IZvRestrictionDefinition> d =
      Supports<IZvRestrictionDefinition>(AObjectSpace->CreateObject(CLSID_ZvRestrictionDefinition));
  ZRL_ASSERT(d);
  return d;
}

IRef<IZvRestrictionDefinition> LoadDefinition(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& AOID) {
  IRef<IZvRestrictionDefinition> d = NewDefinition(AObjectSpace);
  d->Load(AOID, nullptr);
  return d;
}

IRef<IZvRestrictionDispPropRow> LoadRow(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& AOID) {
  IRef<IZvRestrictionDispPropRow> r =
      Supports<IZvRestrictionDispPropRow>(AObjectSpace->CreateObject(CLSID_ZvRestrictionDispPropRow));
  ZRL_ASSERT(r);
  r->Load(AOID, nullptr);
  return r;
}

// The row was loaded by itself, so the object it belongs to is reached through its header moniker.
// That object is another instance than one loaded elsewhere for the same id, which is why
// CopyUserDefinitions keeps its own register.
IRef<IZvRestrictionDispProp> HeaderOf(const IRef<IZvRestrictionDispPropRow>& ARow) {
  IRef<IZvBusinessMoniker> header = ARow->GetHeader();
  ZRL_ASSERT(header);
  IRef<IZvRestrictionDispProp> p = Supports<IZvRestrictionDispProp>(header->GetBusinessObject());
  ZRL_ASSERT(p);
  return p;
}

IRef<IZvRestrictionDispPropRow> RowAt(const IRef<IZvBusinessMonikerCollection>& ARows, int32_t AIndex) {
  IRef<IZvRestrictionDispPropRow> r = Supports<IZvRestrictionDispPropRow>(ARows->GetBusinessObject(AIndex));
  ZRL_ASSERT(r);
  return r;
}

IRef<IZvRestrictionDispPropRow> AddRow(const IRef<IZvRestrictionDispProp>& AObject) {
  IRef<IZvRestrictionDispPropRow> r = Supports<IZvRestrictionDispPropRow>(AObject->GetRows()->AddNewObject());
  ZRL_ASSERT(r);
  return r;
}

// The object space's transaction for one store operation: started here
// only when none runs, and then committed or rolled back here; inside a
// caller's transaction it does neither.
class TOwnTransaction {
 public:
  explicit TOwnTransaction(IRef<IZvObjectSpace> AObjectSpace) : fSpace(std::move(AObjectSpace)) {
    // Decided once, at the start: a transaction already running belongs to the caller, and then
    // both Commit and RollBack leave the space alone.
    fOwn = !fSpace->GetInTransaction();
    if (fOwn) fSpace->StartTransaction(taReadCommited);
  }
  ~TOwnTransaction() {
    // Leaving the scope without Commit, by an exception for instance, rolls back an own
    // transaction.
    if (fOwn && !fDone) RollBack();
  }
  TOwnTransaction(const TOwnTransaction&) = delete;
  TOwnTransaction& operator=(const TOwnTransaction&) = delete;
  void Commit() {
    if (fOwn) fSpace->Commit();
    // Set after the commit, so that a commit that throws is still followed by a rollback.
    fDone = true;
  }
  // Rolls back what this operation started; a failing rollback must not
  // hide the failure that caused it.
  void RollBack() {
    // Set first, so that the destructor does not roll back a second time after an explicit call.
    fDone = true;
    if (fOwn) ZvRollBackKeepingFailure([this] { fSpace->RollBack(); });
  }

 private:
  IRef<IZvObjectSpace> fSpace;
  bool fOwn = false;
  bool fDone = false;
};

// The persistent reader of stored and imported dynamic-SQL data and of
// stored defaults: the first AListLevels levels must be plain parameter
// lists, everything below them parameters; any other class identifier
// fails before an object of it is made.
class TZvParamsOnlyReader : public TZvReader {
 public:
  TZvParamsOnlyReader(TStream& AStream, int AListLevels) : TZvReader(AStream, 4096), fListLevels(AListLevels) {}
  TZvPersistent* ReadObject(TZvPersistent* Obj) override {
    // The depth is the number of ReadObject calls in progress, and AcceptClass judges a class by
    // it. The catch takes the level off again, so a failed read does not shift the levels of a
    // later one.
    ++fDepth;
    try {
      TZvPersistent* p = TZvReader::ReadObject(Obj);
      --fDepth;
      return p;
    } catch (...) {
      --fDepth;
      throw;
    }
  }

 protected:
  void AcceptClass(int32_t, TZvPersistentClass AClass) override {
    TZvClassRef list = ZvClassInfo<TZvParameters>();
    // With fListLevels 2, depths 1 and 2 take exactly TZvParameters, while from depth 3 on a class
    // must be TZvParameter or descend from it. A descendant of TZvParameters is refused on the
    // list levels, as the classes are compared directly there.
    if (fDepth <= fListLevels) {
      if (AClass != list) Refuse(u"TZvParameters", AClass);
      return;
    }
    TZvClassRef param = ZvClassInfo<TZvParameter>();
    for (TZvClassRef c = AClass; c; c = c->Parent)
      if (c == param) return;
    Refuse(u"TZvParameter", AClass);
  }

 private:
  [[noreturn]] static void Refuse(const char16_t* AExpected, TZvPersistentClass AClass) {
    // The class can be null, and the message then shows "?" for its name.
    throw ZvError(1751, SZvPersistentWrongClass, esFatal,
                  {UnicodeString(AExpected), AClass ? AClass->ClassName : UnicodeString(u"?")});
  }
  int fListLevels;
  int fDepth = 0;
};

void ReadParams(TStream& AStream, TZvParameters& AParams, int AListLevels) {
  // Cleared before the length test, so old content never passes for what the stream holds. The
  // test needs at least two unread bytes: at position 0 a stream of size 1 gives 0 >= 0 and
  // returns, while size 2 gives 0 >= 1 and is read.
  AParams.Clear();
  // As the persistent objects' own load: a stream without a record leaves
  // the list empty.
  if (AStream.Position() >= AStream.Size() - 1) return;
  TZvParamsOnlyReader r(AStream, AListLevels);
  r.ReadRootObject(&AParams);
}

// Loads the statement from member 0 of the definition's stream; true when
// the stream carries dynamic-SQL data.
bool LoadFromDefinition(const IRef<IZvDynamicSQL>& ADynamicSQL, const IRef<IZvRestrictionDefinition>& AResDef) {
  TZRLMemoryStream* values = AResDef->GetDSQLValues();
  ZRL_ASSERT(values);
  // The stream belongs to the definition and stands wherever its last use left it, so it is
  // rewound before reading.
  values->SetPosition(0);
  TZvParameters container;
  ZvReadResDefDSQLValues(*values, container);
  if (container.Count() < 1) return false;
  // Without a statement the call just answers whether the definition carries conditions, and
  // nothing is loaded.
  if (!ADynamicSQL) return true;
  // A stored choice the statement refuses (a kind its condition no longer
  // offers) ends the load: the statement gets back the choices it had, never
  // a part of the definition's that would run as the whole restriction.
  TZvParameters before;
  ADynamicSQL->SaveToParam(&before);
  try {
    ADynamicSQL->LoadFromParam(container.GetParam(0));
  } catch (...) {
    try {
      ADynamicSQL->LoadFromParam(&before);
    } catch (const std::exception& e) {
      // A failure while putting the old choices back is logged and not raised, so the caller still
      // gets the error that made the load fail.
      ZvErrorLog().LogException(e);
    }
    throw;
  }
  return true;
}

UnicodeString KindName(int AKind) {
  // A kind outside the table gives an empty name instead of a read beyond the array.
  return AKind >= 0 && AKind < kZvResDefKindCount ? UnicodeString(SZvResDefKindNames[AKind]) : UnicodeString();
}

// The whole exchange file, refused before it is read when larger than the
// import takes.
TBytes ReadExchangeFile(const UnicodeString& AFileName) {
  std::unique_ptr<TFileStream> opened;
  try {
    opened = std::make_unique<TFileStream>(AFileName, fmOpenRead | fmShareDenyWrite);
  } catch (const EFOpenError&) {
    // The stream's own words are English; the reason is the one the
    // failed open left.
    const int reason = errno;
    throw Exception(Format(SZvResDefImportOpenFailed, {AFileName, ZRLFile::SystemErrorText(reason)}));
  }
  TFileStream& f = *opened;
  const int64_t size = f.Size();
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kZvResDefMaxFileSize) throw Exception(SZvResDefFileTooLarge);
  TBytes bytes(static_cast<size_t>(size));
  if (size > 0) f.ReadBuffer(bytes.data(), size);
  return bytes;
}

// No document type: nothing in the file may name a DTD or an entity.
void CheckNoDoctype(const TBytes& ABytes) {
  static const char kDoctype[] = "<!DOCTYPE";
  // The file's bytes are upper-cased for the comparison, so "<!doctype" is found as well; the -1
  // leaves out the closing zero of the literal. The search covers the raw bytes, which means the
  // word refuses the file even inside a comment or a CDATA section.
  auto it = std::search(ABytes.begin(), ABytes.end(), kDoctype, kDoctype + sizeof(kDoctype) - 1,
                        [](uint8_t a, char b) { return std::toupper(a) == static_cast<unsigned char>(b); });
  if (it != ABytes.end()) throw Exception(SZvResDefFileDoctype);
}

// A "Kind" element that is not a number is refused in the user's words
// before the wrapper's conversion would answer in its own.
void CheckKindText(const IRef<IZvXMLDOMDocument>& ADocument) {
  // The element is opened on a clone so that ADocument keeps its place for the ParseFromXML that
  // follows. A file without the element passes here, and the range of the kind is tested later in
  // DataToImport.
  IRef<IZvXMLDOMDocument> cursor = ADocument->Clone();
  if (!cursor->OpenElement(u"Kind")) return;
  UnicodeString text = cursor->GetElementText();
  int32_t v;
  if (!TryStrToInt(text, v)) throw Exception(u"Neplatný druh omezení \"" + text + u"\".");
}

// The conditions of an imported definition: Base64 of the stream a
// statement is loaded from, which must read as that stream does when the
// definition is used. The decoder skips what is no Base64 digit, so a
// damaged text would otherwise come in as other conditions or none.
TBytes DecodeConditionsData(const UnicodeString& AText) {
  UnicodeString digits;
  // Line breaks and blanks are allowed in the text, as wrapped Base64 has them, and are dropped
  // before the length is tested.
  for (Char c : AText)
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') digits.push_back(c);
  size_t end = digits.size();
  while (end > 0 && digits.size() - end < 2 && digits[end - 1] == u'=') --end;
  // Base64 comes in groups of four, with at most two "=" at the end. "QUI=" has length 4 and three
  // digits to test, so it passes; "QUI" fails on its length. In "Q===" two signs are taken off,
  // and the one left at index 1 is refused as no digit.
  bool valid = digits.size() % 4 == 0;
  for (size_t i = 0; valid && i < end; ++i) {
    const Char c = digits[i];
    valid = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
  }
  if (!valid) throw Exception(SZvResDefBadConditions);
  TBytes data = ZRLBase64::DecodeBase64(digits);
  // An empty text is valid and stands for a definition without conditions.
  if (data.empty()) return data;
  TZRLMemoryStream stream(data);
  TZvParameters container;
  try {
    ZvReadResDefDSQLValues(stream, container);
  } catch (const Exception&) {
    throw Exception(SZvResDefBadConditions);
  }
  // The reader must have used up the data. "AA==", for example, decodes to one byte, which
  // ReadParams treats as no record and leaves unread; position 0 against size 1 then refuses it.
  if (stream.Position() != stream.Size()) throw Exception(SZvResDefBadConditions);
  return data;
}

UnicodeString ProgramPointName(const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& APacked) {
  // The name merely enriches an error message, so a failure gives an empty text, and the caller
  // leaves the line out.
  try {
    if (!ZRLGuid::IsValidPackedGUID(APacked)) return UnicodeString();
    TZvProgPointDescriptor d(AAppContext);
    if (!d.Open(ZRLGuid::Unpack(APacked), toReadOnly)) return UnicodeString();
    return d.Name;
  } catch (const Exception&) {
    return UnicodeString();
  }
}

// The registry key of a destination display-property object: program
// point, kind and site, so that objects of one site and different kinds
// never meet.
UnicodeString DispPropKey(const IRef<IZvRestrictionDispProp>& AObject) {
  return AObject->GetProgramPoint() + u"|" + IntToStr(static_cast<int>(AObject->GetKind())) + u"|" +
         AObject->GetSite();
}

bool SameRow(const IRef<IZvRestrictionDispPropRow>& A, const IRef<IZvRestrictionDispPropRow>& B) {
  // The same instance matches at once; otherwise the object ids decide, so two separately loaded
  // instances of one stored row count as the same. Rows with an empty id match by identity alone,
  // or unrelated new rows would be taken for each other.
  if (A.get() == B.get()) return true;
  UnicodeString a = A->GetOID();
  return !a.empty() && !CFxOID::IsEmpty(a) && a == B->GetOID();
}

// The favourites written, then the other rows written, then the rest by
// their old positions; numbered from 1.
void Renumber(const IRef<IZvRestrictionDispProp>& AObject,
              const std::vector<IRef<IZvRestrictionDispPropRow>>& AFavorites,
              const std::vector<IRef<IZvRestrictionDispPropRow>>& AOthers) {
  IRef<IZvBusinessMonikerCollection> rows = AObject->GetRows();
  std::vector<IRef<IZvRestrictionDispPropRow>> remaining, order;
  for (int32_t i = 0; i < rows->GetCount(); ++i) remaining.push_back(RowAt(rows, i));
  // Moves the rows of a group from remaining to order, in the group's sequence. A row not found is
  // skipped: the groups passed in cover several display-property objects, and a row listed twice
  // is already gone the second time.
  auto take = [&](const std::vector<IRef<IZvRestrictionDispPropRow>>& AGroup) {
    for (const IRef<IZvRestrictionDispPropRow>& g : AGroup) {
      auto it = std::find_if(remaining.begin(), remaining.end(),
                             [&](const IRef<IZvRestrictionDispPropRow>& r) { return SameRow(r, g); });
      if (it == remaining.end()) continue;
      order.push_back(*it);
      remaining.erase(it);
    }
  };
  take(AFavorites);
  take(AOthers);
  IRef<IComparer<IRef<IZvRestrictionDispPropRow>>> comparer = CFxResDef::TZvPositionComparer::New();
  // The stable sort keeps the collection's order for rows with equal positions.
  std::stable_sort(remaining.begin(), remaining.end(),
                   [&](const IRef<IZvRestrictionDispPropRow>& a, const IRef<IZvRestrictionDispPropRow>& b) {
                     return comparer->Compare(a, b) < 0;
                   });
  order.insert(order.end(), remaining.begin(), remaining.end());
  // With one favourite F, one other row O and two untouched rows at old positions 3 and 1, the new
  // numbers are F 1, O 2, the row from position 1 gets 3 and the row from position 3 gets 4.
  for (size_t i = 0; i < order.size(); ++i) order[i]->SetPosition(static_cast<int32_t>(i + 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// Listed items

void TZvResDefItem::Assign(const IRef<IZvResDefItem>& ASource) {
  ZRL_ASSERT(ASource);
  fIsGlobal = ASource->GetIsGlobal();
  fIsDefault = ASource->GetIsDefault();
  fName = ASource->GetName();
  fID = ASource->GetID();
  fColDefName = ASource->GetColDefName();
  fColDefIsGlobal = ASource->GetColDefIsGlobal();
}

// Gives the first index with this id, or -1; entries without an item are passed over.
int TZvResDefItemStrings::LocateByID(const UnicodeString& AID) {
  for (int i = 0; i < GetCount(); ++i) {
    IRef<IZvResDefItem> item = GetDataValue(i);
    if (item && item->GetID() == AID) return i;
  }
  return -1;
}

// Leaves at most one default. An index that is not in the list, such as -1, clears the mark
// everywhere, and an item whose mark is already right is not written.
void TZvResDefItemStrings::SetDefault(int ADefault) {
  for (int i = 0; i < GetCount(); ++i) {
    IRef<IZvResDefItem> item = GetDataValue(i);
    if (!item) continue;
    const bool wanted = i == ADefault;
    if (item->GetIsDefault() != wanted) item->SetIsDefault(wanted);
  }
}

// ---------------------------------------------------------------------------
// The stream of a definition

void ZvReadResDefDSQLValues(TStream& AStream, TZvParameters& AContainer) { ReadParams(AStream, AContainer, 2); }

// ---------------------------------------------------------------------------
// Defaults

UnicodeString CFxResDef::GetDefaultPath(TZvResDefKind AKind, const TGUID& AProgramPoint) {
  // For kind 2 the key is "RestrictionDefinitionsDefault\2\" followed by the packed program point.
  // Reading, writing and removing defaults go through this one method, so a change of the format
  // loses the defaults already stored.
  return kDefaultKeyRoot + IntToStr(static_cast<int>(AKind)) + u"\\" + ZRLGuid::Pack(AProgramPoint);
}

UnicodeString CFxResDef::GetDefault(const IRef<IZvContext>& AContext, TZvResDefKind AKind,
                                    const TGUID& AProgramPoint) {
  TZvParameters stored;
  AContext->GetCompanyCache()->LoadProperties(GetDefaultPath(AKind, AProgramPoint), &stored);
  // With nothing stored, the list has no "ID" and the null object id is the answer, which callers
  // take as no default.
  return stored.ParamAsString(u"ID", CFxOID::Null());
}

void CFxResDef::SetDefault(const IRef<IZvContext>& AContext, const UnicodeString& AID, TZvResDefKind AKind,
                           const TGUID& AProgramPoint) {
  const UnicodeString key = GetDefaultPath(AKind, AProgramPoint);
  IRef<IZvCompanyCache> cache = AContext->GetCompanyCache();
  // Choosing no default deletes the entry instead of storing an empty id.
  if (CFxOID::IsEmpty(AID)) {
    cache->DeleteProperties(key);
    return;
  }
  TZvParameters stored;
  stored.NewFromDataType(dtString, u"ID")->SetAsString(AID);
  cache->SaveProperties(key, &stored);
}

void CFxResDef::RemoveDefaultForOtherUsers(const IRef<IZvContext>& AContext, const TGUID& AProgramPoint,
                                           TZvResDefKind AKind, const IRef<IZvRestrictionDefinition>& AResDef,
                                           const UnicodeString& AUserID, const UnicodeString&) {
  ZRL_ASSERT(AResDef);
  IRef<IZvObjectSpace> os = SpaceOf(AContext);
  IRef<IZvUserPropertiesClass> props = Supports<IZvUserPropertiesClass>(os->CreateClassObject(CLSID_ZvUserProperties));
  ZRL_ASSERT(props);
  const UnicodeString key = GetDefaultPath(AKind, AProgramPoint);
  const UnicodeString definition = AResDef->GetOID();
  TZvParametersList records;
  props->LoadAllUsersProperties(key, records);
  for (const std::unique_ptr<TZvParameters>& record : records) {
    const UnicodeString user = record->ParamAsString(u"User_ID", UnicodeString());
    // AUserID names the user whose default is kept; when it is empty, nobody is spared.
    if (!CFxOID::IsEmpty(AUserID) && AUserID == user) continue;
    TZvParameter* data = record->ParamByName(u"Data");
    // A record without data gives an empty stream and then an empty list, so its default reads as
    // the null id below.
    TBytes bytes = data ? data->GetAsBytes() : TBytes();
    TZRLMemoryStream stream(bytes);
    stream.SetPosition(0);
    TZvParameters stored;
    try {
      // One list level here against two for the conditions: a stored default is a plain list
      // holding the "ID" parameter.
      ReadParams(stream, stored, 1);
    } catch (const std::exception& e) {
      // One user's damaged record names no definition we can tell: it is
      // left as it is, and the other users still lose this default.
      CFxLog::Log(&ZvSysLog(), llWarning, u"Výchozí omezení uživatele %s (%s) je poškozené, zůstává beze změny: %s",
                  {user, key, ExceptionMessage(e)});
      continue;
    }
    // The entry goes only if it points at this definition; another definition chosen by that user
    // for the same kind and program point stays.
    if (stored.ParamAsString(u"ID", CFxOID::Null()) == definition) props->DeleteUserProperties(user, key);
  }
}

// ---------------------------------------------------------------------------
// Listing

void CFxResDef::Load(const IRef<IZvContext>& AContext, const TGUID& AProgramPoint, TZvResDefKind AKind,
                     const UnicodeString& AUser_ID, TZvComboBox* AComboBox,
                     const IRef<IZvResDefItemStrings>& AResDefList, bool AChoiceDefault) {
  ZRL_ASSERT(AResDefList);
  AResDefList->Clear();
  if (AComboBox) {
    AComboBox->Items()->Clear();
    AComboBox->SetItemIndex(-1);
  }
  IRef<IZvRestrictionDefinitionClass> services = DefinitionServices(SpaceOf(AContext));
  TZvParametersList records;
  services->ListDefinitions(AProgramPoint, AKind, AUser_ID, records);
  for (const std::unique_ptr<TZvParameters>& record : records) {
    IRef<IZvResDefItem> item = TZvResDefItem::New();
    // A definition without a user is a global one.
    item->SetIsGlobal(CFxOID::IsEmpty(record->ParamAsString(u"User_ID", UnicodeString())));
    item->SetIsDefault(false);
    item->SetID(record->ParamAsString(u"ID", UnicodeString()));
    item->SetName(record->ParamAsString(u"Name", UnicodeString()));
    item->SetColDefName(record->ParamAsString(u"ColDefName", UnicodeString()));
    item->SetColDefIsGlobal(ZRLBool::ToBool(record->ParamAsString(u"ColDefIsGlobal", UnicodeString())));
    item->SetUniqueID(record->ParamAsString(u"UniqueID", UnicodeString()));
    // The list index travels as the object of the combo box line, because a line's position in the
    // combo box need not equal the index in the list. The loop at the end finds the line of the
    // default by this number.
    const int index = AResDefList->AddData(item->GetName(), item);
    if (AComboBox)
      AComboBox->Items()->AddObject(item->GetName(), reinterpret_cast<TObject*>(static_cast<intptr_t>(index)));
  }
  const int found = AResDefList->LocateByID(GetDefault(AContext, AKind, AProgramPoint));
  // No default stored, or one that is not among the listed definitions: nothing is marked, and the
  // combo box stays without a selection.
  if (found < 0) return;
  AResDefList->GetDataValue(found)->SetIsDefault(true);
  if (!AChoiceDefault || !AComboBox) return;
  TStrings* items = AComboBox->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (reinterpret_cast<intptr_t>(items->GetObject(i)) == found) {
      AComboBox->SetItemIndex(i);
      break;
    }
}

void CFxResDef::CopyRec(const IRef<IZvResDefItem>& ASource, const IRef<IZvResDefItem>& ADest) {
  ZRL_ASSERT(ADest);
  ADest->Assign(ASource);
}

// ---------------------------------------------------------------------------
// The statement's state in and out of a definition

void CFxResDef::PutDynSQLDataIntoResDefinition(const IRef<IZvDynamicSQL>& ADynamicSQL,
                                               const IRef<IZvRestrictionDefinition>& AResDef) {
  ZRL_ASSERT(ADynamicSQL);
  ZRL_ASSERT(AResDef);
  TZvParameters container;
  // The statement's state goes into one nameless list member, which LoadFromDefinition later
  // fetches as member 0. Both sides must keep this shape, and it is also what the two list levels
  // in ZvReadResDefDSQLValues describe.
  TZvParameter* member = container.NewFromDataType(dtList, UnicodeString());
  ADynamicSQL->SaveToParam(member);
  TZRLMemoryStream stream;
  container.SaveToStream(stream);
  TZRLMemoryStream* own = AResDef->GetDSQLValues();
  // The old conditions are emptied before the new ones are handed over, so no rest of a longer old
  // stream stays behind shorter new data.
  if (own) {
    own->Clear();
    own->SetPosition(0);
  }
  AResDef->SetDSQLValues(&stream);
}

void CFxResDef::SaveDynSqlData2(const IRef<IZvContext>& AContext, TCustomForm* AParentForm, const TGUID&,
                                TZvResDefKind, const IRef<IZvDynamicSQL>& ADynamicSQL,
                                const IRef<IZvRestrictionDefinition>& AResDef) {
  ZRL_ASSERT(AResDef);
  IRef<IZvObjectSpace> os = SpaceOf(AContext);
  TOwnTransaction transaction(os);
  try {
    // The right is asked for when the definition is visible to others; a user's own private
    // definition is saved without it.
    if (AResDef->GetVisibilityKind() != cResDef_ForUserOnly &&
        !ZvCanPerformOperation(AContext, ZvGlobalDefSecuredPoint, ZvGlobalDefSaveOperation)) {
      UnicodeString what =
          ZvGetOperationMessage(AContext, ZRLGuid::Pack(ZvGlobalDefSecuredPoint), ZvGlobalDefSaveOperation);
      ZvMessageBox(SZvNoRightCaption, Format(SZvNoRightText, {what}), mdExclamation, mdbOk, 0, 0,
                   FormOf(AParentForm));
      // The user has just been told the reason, so the operation ends with EAbort, the exception
      // that by VCL convention shows no message of its own. It passes through the handler below,
      // which also refreshes the definition.
      throw EAbort(u"Operation aborted");
    }
    // Without a statement the stored conditions stay as they are, and just the definition's other
    // changes are saved.
    if (ADynamicSQL) PutDynSQLDataIntoResDefinition(ADynamicSQL, AResDef);
    AResDef->Save();
    transaction.Commit();
  } catch (...) {
    // Rolled back before the refresh, so that the refresh does not read the values of the failed
    // save when the transaction is this method's own.
    transaction.RollBack();
    // The definition shows what is stored again; a failing refresh must
    // not hide the failure that caused it.
    try {
      // A definition that was never stored fails the test, as there is nothing to read back for
      // it.
      if (AResDef->Test(AResDef->GetOID())) AResDef->Refresh();
    } catch (...) {
    }
    throw;
  }
}

bool CFxResDef::LoadDynSqlData(const IRef<IZvContext>& AContext, const IRef<IZvDynamicSQL>& ADynamicSQL,
                               const UnicodeString& AID) {
  IRef<IZvRestrictionDefinition> d = NewDefinition(SpaceOf(AContext));
  // An id that is not stored answers false instead of failing in Load. False can also mean a
  // definition that exists but carries no conditions.
  if (!d->Test(AID)) return false;
  d->Load(AID, nullptr);
  return LoadFromDefinition(ADynamicSQL, d);
}

bool CFxResDef::LoadDynSqlData2(const IRef<IZvContext>&, const IRef<IZvDynamicSQL>& ADynamicSQL,
                                const IRef<IZvRestrictionDefinition>& AResDef) {
  ZRL_ASSERT(AResDef);
  return LoadFromDefinition(ADynamicSQL, AResDef);
}

int32_t CFxResDef::IncreaseResDefUsageCounter(const IRef<IZvObjectSpace>& AObjectSpace,
                                              const IRef<IZvRestrictionDefinition>& AResDef, const TGUID& AProgPoint,
                                              TZvResDefKind AKind) {
  ZRL_ASSERT(AObjectSpace);
  IRef<IZvResDefUsageClass> usage = Supports<IZvResDefUsageClass>(AObjectSpace->CreateClassObject(CLSID_ZvResDefUsage));
  ZRL_ASSERT(usage);
  return usage->IncreaseUsage(AResDef, AProgPoint, AKind);
}

// ---------------------------------------------------------------------------
// The exchange file

UnicodeString TZvRestrictionDefinitionXMLWrapper::DataToExport(
    const IRef<IZvRestrictionDefinition>& ARestrictionDefinition) {
  // Fills the wrapper's fields, which ParseToXML then writes, so it must be called first. The
  // conditions are returned as well, and a definition without a stream gives an empty text.
  ZRL_ASSERT(ARestrictionDefinition);
  fName = ARestrictionDefinition->GetName();
  fNote = ARestrictionDefinition->GetNote();
  fKind = static_cast<int>(ARestrictionDefinition->GetKind());
  fProgramPoint = ARestrictionDefinition->GetProgramPoint();
  fUniqueID = ARestrictionDefinition->GetUniqueID();
  TZRLMemoryStream* values = ARestrictionDefinition->GetDSQLValues();
  fDSQLValuesData = values ? ZRLBase64::EncodeBase64(values) : UnicodeString();
  fColDefName = ARestrictionDefinition->GetColDefName();
  fColDefIsGlobal = ARestrictionDefinition->GetColDefIsGlobal();
  return fDSQLValuesData;
}

IRef<IZvRestrictionDefinition> TZvRestrictionDefinitionXMLWrapper::DataToImport(
    const TBytes& AXMLBytes, const IRef<IZvObjectSpace>& AObjectSpace) {
  ZRL_ASSERT(AObjectSpace);
  // Sets the wrapper's fields from the XML; everything below reads those fields, not the bytes.
  ParseFromXML(AXMLBytes);
  // Nothing reads outside the kind-name table: a kind it lacks is refused
  // before a definition is made.
  if (fKind < 0 || fKind >= kZvResDefKindCount) throw Exception(Format(SZvResDefBadKind, {fKind}));
  // Decoded and tested before the definition is created, so damaged conditions never reach an
  // object.
  TBytes data = DecodeConditionsData(fDSQLValuesData);
  IRef<IZvRestrictionDefinition> d = NewDefinition(AObjectSpace);
  d->NewWithoutIdentity();
  d->SetName(fName);
  d->SetNote(fNote);
  d->SetUniqueID(fUniqueID);
  d->SetKind(static_cast<TZvResDefKind>(fKind));
  d->SetProgramPoint(fProgramPoint);
  d->SetColDefName(fColDefName);
  d->SetColDefIsGlobal(fColDefIsGlobal);
  TZRLMemoryStream* values = d->GetDSQLValues();
  ZRL_ASSERT(values);
  // The conditions are written straight into the definition's own stream. It is cut to nothing
  // first, so an import without conditions leaves it empty rather than with what a new definition
  // starts with.
  values->SetSize(0);
  values->SetPosition(0);
  if (!data.empty()) values->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  return d;
}

bool CFxResDef::SaveResDefToXML(const IRef<IZvContext>& AContext, TCustomForm* AParentForm,
                                const IRef<IZvRestrictionDefinition>& AResDef_ID) {
  if (!AResDef_ID) {
    ZvMessageBox(u"Chyba", u"Není vybraná žádná definice omezení, uložení do souboru nelze provést.", mdError,
                 mdbOk, 0, 0, FormOf(AParentForm));
    return false;
  }
  // The definition's name is the suggested file name, and the dialog puts the chosen path into the
  // same variable. Cancelling returns false without a message.
  UnicodeString fileName = AResDef_ID->GetName();
  if (!TZCLSaveDialog::ExecuteSimpleDialog(fdfKRS, UnicodeString(), u"krs",
                                           u"Vyberte cílový soubor pro uložení omezení", fileName, AParentForm))
    return false;
  auto wrapper = TZvXMLWrapper::New<TZvRestrictionDefinitionXMLWrapper>(AContext->GetAppContext());
  wrapper->DataToExport(AResDef_ID);
  IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
  doc->CreateEmpty(SZvResDefXMLRoot, u"");
  // The root is opened and given its version before ParseToXML, which then writes the wrapper's
  // properties inside it.
  doc->OpenRoot();
  doc->SetAttributeValue(u"version", u"1.0");
  wrapper->ParseToXML(doc);
  TBytes bytes;
  try {
    // 65001 is the Windows code page number of UTF-8. The document is turned into bytes before the
    // file is touched, so a text that cannot be written does not cost the user an existing file.
    doc->SaveToBytes(bytes, 65001);
  } catch (const EXMLDocError& e) {
    // A text the file cannot carry: no file, and the reason.
    ZvMessageBox(u"Chyba", e.Message(), mdError, mdbOk, 0, 0, FormOf(AParentForm));
    return false;
  }
  // Written beside the file and renamed over it: a failure leaves no half
  // file and the old one as it was, and is told with its reason.
  TZRLMemoryStream out(bytes);
  try {
    out.SaveToFile(fileName);
  } catch (const EFCreateError&) {
    ZvMessageBox(u"Chyba",
                 Format(SZvResDefExportFailed, {fileName, ZRLFile::SystemErrorText(TWholeFileStream::LastError())}),
                 mdError, mdbOk, 0, 0, FormOf(AParentForm));
    return false;
  }
  return true;
}

IRef<IZvRestrictionDefinition> CFxResDef::LoadResDefFromXML(const IRef<IZvContext>& AContext,
                                                            TCustomForm* AParentForm,
                                                            const UnicodeString& AProgramPoint, TZvResDefKind AKind) {
  UnicodeString fileName;
  // Cancelling the dialog gives nullptr without a message, whereas a file that cannot be read is
  // reported and then gives nullptr too.
  if (!TZCLOpenDialog::ExecuteSimpleDialog(fdfKRS, UnicodeString(), u"Vyberte soubor s omezením", fileName,
                                           AParentForm))
    return nullptr;
  TForm* form = FormOf(AParentForm);
  TBytes bytes;
  try {
    bytes = ReadExchangeFile(fileName);
  } catch (const Exception& e) {
    ZvMessageBox(u"Chyba", Format(SZvResDefImportError, {e.Message()}), mdError, mdbOk, 0, 0, form);
    return nullptr;
  }
  return ZvImportResDefFromBytes(AContext, AParentForm, bytes, AProgramPoint, AKind);
}

IRef<IZvRestrictionDefinition> ZvImportResDefFromBytes(const IRef<IZvContext>& AContext, TCustomForm* AParentForm,
                                                       const TBytes& AFile, const UnicodeString& AProgramPoint,
                                                       TZvResDefKind AKind) {
  TForm* form = FormOf(AParentForm);
  try {
    IRef<IZvObjectSpace> os = SpaceOf(AContext);
    auto wrapper = TZvXMLWrapper::New<TZvRestrictionDefinitionXMLWrapper>(AContext->GetAppContext());
    // Tested here as well as in ReadExchangeFile, since this function also takes bytes that were
    // not read through it. The size and document type tests come before the parser sees anything.
    if (static_cast<int64_t>(AFile.size()) > kZvResDefMaxFileSize) throw Exception(SZvResDefFileTooLarge);
    CheckNoDoctype(AFile);
    const TBytes& bytes = AFile;
    IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
    try {
      doc->LoadFromBytes(bytes, true);
    } catch (const EDOMParseError& e) {
      // The parser's own words are English and quote the raw bytes of the
      // line; the user is told where the file stops being XML.
      throw Exception(ZvXMLParseFailureText(e));
    }
    doc->OpenRoot();
    // Must come before ParseFromXML, which would otherwise report a wrong number in its own words.
    CheckKindText(doc);
    wrapper->ParseFromXML(doc);
    TBytes normalized;
    // The wrapper writes its properties out again, and DataToImport reads that fresh text instead
    // of the file. What the file holds beyond the wrapper's properties goes no further.
    wrapper->ParseToXML(normalized, SZvResDefXMLRoot);
    IRef<IZvRestrictionDefinition> d = wrapper->DataToImport(normalized, os);

    const UnicodeString imported = d->GetProgramPoint();
    // A wrong program point refuses the import outright, while a wrong kind, tested below, is left
    // to the user to decide.
    if (AProgramPoint != imported) {
      UnicodeString text = u"Omezení ve zvoleném souboru nepatří k tomuto místu v programu.";
      UnicodeString name = ProgramPointName(AContext->GetAppContext(), imported);
      if (!ZRLString::IsBlank(name)) text += u"\r\nImportované omezení je určeno pro: \r\n" + name;
      ZvMessageBox(u"Chyba", text, mdError, mdbOk, 0, 0, form);
      return nullptr;
    }

    IRef<IZvRestrictionDefinitionClass> services =
        Supports<IZvRestrictionDefinitionClass>(os->CreateClassObject(CLSID_ZvRestrictionDefinitionClass));
    ZRL_ASSERT(services);
    // A unique identifier a stored definition holds, or one that is no
    // identifier at all, is replaced: the imported one must stay unique.
    const UnicodeString unique = d->GetUniqueID();
    if (!ZRLGuid::IsValidPackedGUID(unique) || !CFxOID::IsEmpty(services->FindByUniqueID(unique)))
      d->SetUniqueID(ZRLGuid::CreateNewPacked());

    const TZvResDefKind kind = d->GetKind();
    if (kind != AKind) {
      UnicodeString question =
          Format(u"Druh importovaného omezení je \"%s\", zde je ale očekáván druh \"%s\".\r\nPřejete si je přesto "
                 u"importovat?",
                 {KindName(kind), KindName(AKind)});
      if (ZvMessageBox(u"Upozornění", question, mdConfirm, mdbYesNo, 0, 0, form) != mrYes) {
        ZvMessageBox(u"Informační sdělení", u"Omezení nebylo ze souboru importováno.", mdInformation, mdbOk, 0, 0,
                     form);
        return nullptr;
      }
      // After the user agrees, the definition takes the kind expected at this place, not the one
      // from the file.
      d->SetKind(AKind);
    }

    // Owner and visibility are set here and not taken from the file: the import belongs to the
    // current user and is private. Nothing has been saved yet; the definition is handed to the
    // caller in memory.
    d->SetUser_ID(MonikerOf(os, CLSID_ZvUsers, ZvGetActualUserID(IRef<IInterface>(os))));
    d->SetVisibilityKind(cResDef_ForUserOnly);
    if (ZRLString::IsBlank(d->GetNote())) d->SetNote(u"Omezení naimportováno z externího souboru.");
    return d;
  } catch (const EAbort&) {
    // An abort passes on unchanged; the handler below would turn it into an error message.
    throw;
  } catch (const Exception& e) {
    // Never the half-filled definition: the caller saves what it gets.
    ZvMessageBox(u"Chyba", Format(SZvResDefImportError, {e.Message()}), mdError, mdbOk, 0, 0, form);
    return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Display properties

IRef<IZvRestrictionDispProp> CFxResDef::GetResDefDispPropObject(const IRef<IZvContext>& AContext,
                                                                const UnicodeString& AProgramPoint,
                                                                TZvResDefKind AKind, const UnicodeString& AUserID) {
  IRef<IZvObjectSpace> os = SpaceOf(AContext);
  IRef<IZvRestrictionDispPropClass> services =
      Supports<IZvRestrictionDispPropClass>(os->CreateClassObject(CLSID_ZvRestrictionDispPropClass));
  ZRL_ASSERT(services);
  const UnicodeString found = services->FindDispProp(AProgramPoint, AKind, AUserID, kDispPropSite);
  IRef<IZvRestrictionDispProp> object =
      Supports<IZvRestrictionDispProp>(os->CreateObject(CLSID_ZvRestrictionDispProp));
  ZRL_ASSERT(object);
  if (CFxOID::IsEmpty(found)) {
    object->New();
    // Prefill comes before the setters, so that its values do not replace the program point, kind
    // and user given here.
    object->Prefill();
    object->SetProgramPoint(AProgramPoint);
    object->SetKind(AKind);
    object->SetUser_ID(MonikerOf(os, CLSID_ZvUsers, AUserID));
  } else {
    object->Load(found, nullptr);
  }
  bool changed = false;
  ActualizeResDefDispPropObject(AContext, AProgramPoint, AKind, AUserID, object, changed);
  // Saved only when rows were added, marked or removed. A new object for which no definition is
  // listed is therefore returned without being stored.
  if (changed) {
    TOwnTransaction transaction(os);
    object->Save();
    transaction.Commit();
  }
  return object;
}

void CFxResDef::ActualizeResDefDispPropObject(const IRef<IZvContext>& AContext, const UnicodeString& AProgramPoint,
                                              TZvResDefKind AKind, const UnicodeString& AUserID,
                                              const IRef<IZvRestrictionDispProp>& ARestProp, bool& AChanged) {
  ZRL_ASSERT(ARestProp);
  AChanged = false;
  IRef<IZvObjectSpace> os = SpaceOf(AContext);
  IRef<IZvResDefItemStrings> listed = TZvResDefItemStrings::New();
  // No combo box is passed, so the last argument has no effect here; what counts is the list of
  // definitions this user sees.
  Load(AContext, ZRLGuid::Unpack(AProgramPoint), AKind, AUserID, nullptr, listed, true);

  for (int i = 0; i < listed->GetCount(); ++i) {
    IRef<IZvResDefItem> item = listed->GetDataValue(i);
    IRef<IZvRestrictionDispPropRow> row = ARestProp->FindRow(item->GetID());
    // A row that is deleted or marked for deletion does not count, and its definition gets a new
    // one.
    if (row && Alive(row->GetState())) continue;
    IRef<IZvRestrictionDispPropRow> added = AddRow(ARestProp);
    added->SetRestrictionDefinition_ID(MonikerOf(os, CLSID_ZvRestrictionDefinition, item->GetID()));
    added->SetIsVisible(true);
    added->SetIsFavorite(false);
    // New rows go behind the existing ones: with 4 as the highest position, the next row gets 5.
    added->SetPosition(added->GetHighestPosition() + 1);
    AChanged = true;
  }

  IRef<IZvBusinessMonikerCollection> rows = ARestProp->GetRows();
  int32_t index = 0;
  // The index moves on only when the row stays in the collection. If the unsaved row B in A, B, C
  // is removed at index 1, C slides to index 1 and is looked at next; a plain counting loop would
  // skip it.
  while (index < rows->GetCount()) {
    IRef<IZvRestrictionDispPropRow> row = RowAt(rows, index);
    IRef<IZvBusinessMoniker> definition = row->GetRestrictionDefinition_ID();
    const UnicodeString oid = definition ? definition->GetOID() : UnicodeString();
    // Rows already on their way out are left alone, as are rows whose definition is still listed.
    // A row without a definition has an empty id, and unless a listed item has one too, it is
    // dropped as well.
    if (!Alive(row->GetState()) || listed->LocateByID(oid) >= 0) {
      ++index;
      continue;
    }
    AChanged = true;
    // A stored row is marked, so that saving the object deletes it; one that was never stored can
    // simply leave the collection.
    if (row->Test(row->GetOID())) {
      row->MarkForDelete();
      ++index;
    } else {
      rows->Remove(index);
    }
  }
}

// ---------------------------------------------------------------------------
// Copying between users

IRef<IComparer<IRef<IZvRestrictionDispPropRow>>> CFxResDef::TZvPositionComparer::New() {
  return IRef<IComparer<IRef<IZvRestrictionDispPropRow>>>(MakeObj<TZvPositionComparer>());
}

int CFxResDef::TZvPositionComparer::Compare(const IRef<IZvRestrictionDispPropRow>& Left,
                                            const IRef<IZvRestrictionDispPropRow>& Right) {
  // Negative when the left row stands first, zero for equal positions, whose order the stable sort
  // in Renumber then keeps.
  return Left->GetPosition() - Right->GetPosition();
}

void CFxResDef::CopyUserDefinitions(const IRef<IZvContext>& AContext, const UnicodeString& ASourceUser,
                                    const UnicodeString& ADestUser, const TGUID& AProgramPoint,
                                    TZvParameters* AParams) {
  ZRL_ASSERT(AParams);
  IRef<IZvObjectSpace> os = SpaceOf(AContext);
  IRef<IZvRestrictionDefinitionClass> services = DefinitionServices(os);
  // One transaction for the whole copy: a failure half way leaves nothing
  // of it behind.
  TOwnTransaction transaction(os);

  // Definitions.
  TStringList ids;
  // A null program point copies the user's definitions of all program points, any other just those
  // of that point.
  if (ZRLGuid::IsNull(AProgramPoint))
    services->ListUserDefinitionIDs(ASourceUser, &ids);
  else
    services->ListUserDefinitionIDsAt(ASourceUser, AProgramPoint, &ids);
  // The caller gets a list that maps the id of each copied definition to the id of its copy. A
  // list already in AParams is continued, so several calls can collect into one.
  TZvParameter* links = AParams->ParamByName(kSourceDestLinks);
  if (!links) links = AParams->NewFromDataType(dtList, kSourceDestLinks);
  std::vector<std::pair<UnicodeString, UnicodeString>> pairs;
  for (int i = 0; i < ids.Count(); ++i) {
    const UnicodeString id = ids.Get(i);
    IRef<IZvRestrictionDefinition> source = LoadDefinition(os, id);
    // A shared definition is neither copied nor paired, so its display rows are not carried over
    // either.
    if (source->GetVisibilityKind() == cResDef_Shared) continue;
    IRef<IZvBusinessMoniker> owner = source->GetUser_ID();
    // A definition without an owner serves both users and is not copied. It is paired with itself,
    // so that the source user's display settings for it still reach the destination.
    if (!owner || owner->GetIsNull()) {
      pairs.emplace_back(id, id);
      continue;
    }
    IRef<IZvRestrictionDefinition> dest;
    UnicodeString existing;
    // A definition of the destination user with the same name, program point and kind is
    // overwritten rather than doubled.
    if (services->FindUserDefinition(source->GetName(), ADestUser, ZRLGuid::Unpack(source->GetProgramPoint()),
                                     source->GetKind(), existing)) {
      dest = LoadDefinition(os, existing);
      // Assign brings the source's values, its unique identifier among them, so the destination's
      // own is kept aside and put back.
      const UnicodeString unique = dest->GetUniqueID();
      dest->Assign(IRef<IZvBusinessObject>(source));
      dest->SetUniqueID(unique);
    } else {
      dest = Supports<IZvRestrictionDefinition>(source->Clone());
      ZRL_ASSERT(dest);
    }
    dest->SetUser_ID(MonikerOf(os, CLSID_ZvUsers, ADestUser));
    dest->Save();
    links->GetOrCreateParam(dtString, source->GetOID())->SetAsString(dest->GetOID());
    pairs.emplace_back(id, dest->GetOID());
  }

  // Display properties.
  const UnicodeString programPoint = ZRLGuid::Pack(AProgramPoint);
  IRef<IZvRestrictionDispPropRowClass> rowServices =
      Supports<IZvRestrictionDispPropRowClass>(os->GetBusinessClass(CLSID_ZvRestrictionDispPropRowClass));
  ZRL_ASSERT(rowServices);
  IRef<IZvRestrictionDispPropClass> dispServices =
      Supports<IZvRestrictionDispPropClass>(os->CreateClassObject(CLSID_ZvRestrictionDispPropClass));
  ZRL_ASSERT(dispServices);

  TStringList destRows;
  rowServices->ListUserRows(ADestUser, programPoint, &destRows);
  // The destination's default and favourite marks are cleared and saved first, because the
  // source's marks are to replace them and not to join them. It must happen before any
  // display-property object is loaded below: one loaded earlier would still hold the old marks and
  // write them back when saved.
  for (int i = 0; i < destRows.Count(); ++i) {
    IRef<IZvRestrictionDispPropRow> row = LoadRow(os, destRows.Get(i));
    row->SetIsDefault(false);
    row->SetIsFavorite(false);
    row->Save();
  }

  // Holds one instance per program point, kind and site. Rows for several definitions gather in
  // that instance, which is saved once at the end; two instances of the same object would
  // overwrite each other's rows.
  TZvSortedInterfaceList registered;
  auto registeredFor = [&](const UnicodeString& AKey) {
    return Supports<IZvRestrictionDispProp>(registered.FindObject(AKey));
  };
  auto registerObject = [&](const IRef<IZvRestrictionDispProp>& AObject) {
    registered.Add(DispPropKey(AObject), IRef<IInterface>(AObject));
  };
  std::vector<IRef<IZvRestrictionDispPropRow>> favorites, others;
  // The row of the object that is saved at the end: the copy writes there,
  // into a new row when the object has none (alive) for the definition.
  auto targetRow = [&](const IRef<IZvRestrictionDispProp>& AObject, const UnicodeString& ADefinition) {
    IRef<IZvRestrictionDispPropRow> row = AObject->FindRow(ADefinition);
    if (row && Alive(row->GetState())) return row;
    return AddRow(AObject);
  };
  auto write = [&](const IRef<IZvRestrictionDispPropRow>& ASource, const IRef<IZvRestrictionDispPropRow>& ATarget,
                   const UnicodeString& ADefinition) {
    // Assign copies the source row's position too, so the target's own is put back. The final
    // numbers come from Renumber, which follows the order in which rows enter favorites and
    // others.
    const int32_t position = ATarget->GetPosition();
    ATarget->Assign(IRef<IZvBusinessObject>(ASource));
    ATarget->SetRestrictionDefinition_ID(MonikerOf(os, CLSID_ZvRestrictionDefinition, ADefinition));
    ATarget->SetIsDefault(ASource->GetIsDefault());
    ATarget->SetIsFavorite(ASource->GetIsFavorite());
    ATarget->SetPosition(position);
    (ATarget->GetIsFavorite() ? favorites : others).push_back(ATarget);
  };
  auto destinationFor = [&](const IRef<IZvRestrictionDispProp>& ASource) {
    // Looks in the register first, then in the store, and clones the source's object as a last
    // resort. Whichever it is gets registered, so the next row with the same key lands in it.
    if (IRef<IZvRestrictionDispProp> r = registeredFor(DispPropKey(ASource))) return r;
    IRef<IZvRestrictionDispProp> object;
    const UnicodeString found =
        dispServices->FindDispProp(ASource->GetProgramPoint(), ASource->GetKind(), ADestUser, ASource->GetSite());
    if (!CFxOID::IsEmpty(found)) {
      object = Supports<IZvRestrictionDispProp>(os->CreateObject(CLSID_ZvRestrictionDispProp));
      ZRL_ASSERT(object);
      object->Load(found, nullptr);
    } else {
      object = Supports<IZvRestrictionDispProp>(ASource->Clone());
      ZRL_ASSERT(object);
      // The clone is wanted for its header alone; its rows would otherwise carry the source user's
      // settings for definitions that are not being copied.
      object->GetRows()->RemoveAll();
      object->SetUser_ID(MonikerOf(os, CLSID_ZvUsers, ADestUser));
    }
    registerObject(object);
    return object;
  };

  for (const auto& [sourceID, destID] : pairs) {
    TStringList sourceRows, destDefinitionRows;
    rowServices->ListDefinitionRows(sourceID, ASourceUser, &sourceRows);
    rowServices->ListDefinitionRows(destID, ADestUser, &destDefinitionRows);
    for (int s = 0; s < sourceRows.Count(); ++s) {
      IRef<IZvRestrictionDispPropRow> sourceRow = LoadRow(os, sourceRows.Get(s));
      IRef<IZvRestrictionDispProp> sourceObject = HeaderOf(sourceRow);
      bool placed = false;
      for (int d = 0; d < destDefinitionRows.Count() && !placed; ++d) {
        IRef<IZvRestrictionDispPropRow> destRow = LoadRow(os, destDefinitionRows.Get(d));
        IRef<IZvRestrictionDispProp> destObject = HeaderOf(destRow);
        // A source row may only go to an object of the same program point, kind and site, so rows
        // of the destination under another key are passed over.
        if (DispPropKey(destObject) != DispPropKey(sourceObject)) continue;
        // destObject has just been loaded through its row and may duplicate an instance registered
        // earlier. The registered one wins, and targetRow looks the row up in it again, since a
        // change to destRow would be lost with its unregistered object.
        IRef<IZvRestrictionDispProp> object = registeredFor(DispPropKey(destObject));
        if (!object) {
          registerObject(destObject);
          object = destObject;
        }
        write(sourceRow, targetRow(object, destID), destID);
        placed = true;
      }
      // The destination has no row for this definition under that key, so its object is found or
      // made first.
      if (!placed) write(sourceRow, targetRow(destinationFor(sourceObject), destID), destID);
    }
  }

  for (int i = 0; i < registered.Count(); ++i) {
    IRef<IZvRestrictionDispProp> object = Supports<IZvRestrictionDispProp>(registered.FindObjectByKey(i));
    ZRL_ASSERT(object);
    // The groups hold rows of all registered objects; Renumber picks out those belonging to this
    // one.
    Renumber(object, favorites, others);
    object->Save();
  }
  // The last step: an exception anywhere above skips it, and the destructor of transaction rolls
  // the copy back if the transaction was started here.
  transaction.Commit();
}

// ---------------------------------------------------------------------------
// Unit

void uResDefFuncInitialization() {
  // The base class is registered first because the wrapper's record refers to it. This must run
  // before the first export or import, as the property names given here are what the wrapper reads
  // and writes; CheckKindText opens the element "Kind" by the same name, so renaming one means
  // renaming both.
  TZvClassRef base = TZvClassBuilder<TZvXMLWrapper>(u"TZvXMLWrapper", nullptr).Info();
  using W = TZvRestrictionDefinitionXMLWrapper;
  TZvClassBuilder<W>(u"TZvRestrictionDefinitionXMLWrapper", base)
      .Prop(u"Name", &W::GetName, &W::SetName)
      .Prop(u"Note", &W::GetNote, &W::SetNote)
      .Prop(u"Kind", &W::GetKind, &W::SetKind)
      .Prop(u"ProgramPoint", &W::GetProgramPoint, &W::SetProgramPoint)
      .Prop(u"UniqueID", &W::GetUniqueID, &W::SetUniqueID)
      .Prop(u"DSQLValuesData", &W::GetDSQLValuesData, &W::SetDSQLValuesData)
      .Prop(u"ColDefName", &W::GetColDefName, &W::SetColDefName)
      .Prop(u"ColDefIsGlobal", &W::GetColDefIsGlobal, &W::SetColDefIsGlobal);
}

void uResDefFuncFinalization() {}
