/*
 * Keeps the report channels that expression evaluations share and finds them by identifier.
 * CreateChannel builds a channel, stores it in a locked table and returns its ID; ChannelByID
 * hands out counted references until DropChannel or disposal removes the entry. Inside a channel,
 * the object manager maps a multi-point field name to a business class, loads the object and turns
 * one of its fields into an expression value. A second extension makes the control functions of
 * the expression language. Both reach a context through ZvRegisterReportChannels, which the unit
 * start hands to the framework project.
 */
#include "uRepChnl.h"

#include <map>
#include <mutex>

#include "DB.h"
#include "iBOExtensions.h"
#include "iBusinessObjects.h"
#include "iDateTime.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "iReportFunctionLibrary.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uAppContext.h"
#include "uClasses.h"
#include "uCoreFunc.h"
#include "uParams.h"
#include "uRepFunc.h"
#include "uZelvoProject.h"

// The extern declaration in uRepChnl.h must be seen before this line: a const at namespace scope
// would otherwise be private to this unit.
const TGUID kZvRepChnlRewriteClass{0xE2C77501, 0x1802, 0x11D3, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};

// --- value cross cache --------------------------------------------------------

void TZvValueCrossCache::AfterConstruction() {
  fUserParams = new TZvParameters();
  fValuesParams = new TZvParameters();
}

TZvValueCrossCache::~TZvValueCrossCache() {
  delete fUserParams;
  delete fValuesParams;
}

// --- object manager -------------------------------------------------------------

TZvReportObjectManager::TZvReportObjectManager() : fFieldClasses(ZvCreateTStringList().release()) {}

TZvReportObjectManager::~TZvReportObjectManager() { delete fFieldClasses; }

// Copies the lines as text, so the caller keeps its own list and later changes to it are not seen
// here.
void TZvReportObjectManager::SetFieldClasses(const TStrings& AList) { fFieldClasses->SetText(AList.Text()); }

IRef<IZvObjectSpace> TZvReportObjectManager::ObjectSpace() const { return fObjectSpace; }

void TZvReportObjectManager::SetObjectSpace(const IRef<IZvObjectSpace>& AValue) { fObjectSpace = AValue; }

// Runs two passes so that an exact name on a late line wins over a mere prefix on an earlier one.
// In the second pass "ORD.CUST" finds "ORD.CUSTOMER=..." whatever the letter case, and the order
// of the lines decides between several matches.
UnicodeString TZvReportObjectManager::GetFieldCLSID(const UnicodeString& AField, bool APartial) {
  const int count = fFieldClasses->Count();
  for (int i = 0; i < count; ++i) {
    const UnicodeString line = fFieldClasses->Get(i);
    const size_t eq = line.find(u'=');
    // A line without "=" is compared whole and, if it matches, gives an empty class; the search
    // ends there and does not go on to the prefix pass.
    if (ZRLString::Same(StringView(line).substr(0, eq == UnicodeString::npos ? line.size() : eq), AField, false))
      return eq == UnicodeString::npos ? UnicodeString() : line.substr(eq + 1);
  }
  if (!APartial) return {};
  const UnicodeString field = AnsiUpperCase(AField);
  for (int i = 0; i < count; ++i) {
    const UnicodeString line = fFieldClasses->Get(i);
    // The prefix is compared with the whole line, so an empty AField matches the first line there
    // is.
    if (AnsiUpperCase(line).compare(0, field.size(), field) == 0) {
      const size_t eq = line.find(u'=');
      return eq == UnicodeString::npos ? UnicodeString() : line.substr(eq + 1);
    }
  }
  return {};
}

namespace {

// The value of one field of a business object as an expression value.
TQREvResult ReadBusinessField(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AField,
                              const UnicodeString& ADateTimeMask) {
  IRef<IZvBusinessData> data = ZvBusinessObjectSupports<IZvBusinessData>(AObject);
  IRef<IZvBusinessDataDataProtectionInternals> values =
      ZvBusinessObjectSupports<IZvBusinessDataDataProtectionInternals>(AObject);
  // Both interfaces are needed: one describes the field, the other reads its value.
  if (!data || !values) return TQREvResult::Error();
  PZvBusinessFieldDescRecord desc = data->GetFieldDesc(AField);
  // A field whose value no expression could hold says which it is: an empty
  // message would leave a report or an export without a reason.
  if (!desc) return TQREvResult::Error(Format(SQRUnknownFieldType, {AField}));
  // The type is checked before a parameter is made or a value read. The list must match the cases
  // of the second switch, or a type let through here would end in the error without a message
  // there.
  switch (desc->DataType) {
    case dtString: case dtWord: case dtBlob: case dtMemo: case dtGuid: case dtSmallint: case dtInteger:
    case dtBoolean: case dtFloat: case dtCurrency: case dtBCD: case dtDate: case dtTime: case dtDateTime:
    case dtInt64:
      break;
    default:
      return TQREvResult::Error(Format(SQRUnknownFieldType, {AField}));
  }
  TZvParameters list;
  TZvParameter* p = list.NewFromDataType(desc->DataType, AField);
  // Data protection applies: a protected field raises EDataProtection.
  values->GetFieldValue(desc->Code, p, false);
  switch (desc->DataType) {
    case dtString: case dtWord: case dtBlob: case dtMemo: case dtGuid:
      return TQREvResult::String(p->GetAsString());
    case dtSmallint: case dtInteger:
      return TQREvResult::Int(p->GetAsInteger());
    case dtBoolean:
      return TQREvResult::Bool(p->GetAsBoolean());
    case dtFloat: case dtCurrency: case dtBCD:
      return TQREvResult::Double(p->GetAsFloat());
    case dtDate: case dtTime: case dtDateTime: {
      const double v = p->GetAsFloat();
      // A value of 0 counts as no date and gives an empty text instead of a formatted day zero;
      // the test applies to all three date and time types.
      return TQREvResult::String(v == 0 ? UnicodeString() : CFxDateTime::FormatDateTime(ADateTimeMask, v));
    }
    case dtInt64:
      return TQREvResult::Int(p->GetAsInt64());
    default:
      return TQREvResult::Error();
  }
}

}  // namespace

// Splits the name at its second point, looks up the class of the first part, loads the object AOID
// and reads the remaining part from it. An empty OID, an unknown class, a failed load or a missing
// third part gives an empty text, not an error.
TQREvResult TZvReportObjectManager::EvaluateDatasetField(const UnicodeString& ADateTimeMask,
                                                         const UnicodeString& ADatasetField,
                                                         const UnicodeString& AOID) {
  TQREvResult result = TQREvResult::String(u"");
  if (ZvIsEmptyOID(AOID)) return result;
  const int second = ZvSecondPoint(ADatasetField);
  // The position counts from 1: for "A.B.C" it is 4, so head is "A.B" and rest is "C".
  const UnicodeString head = second > 0 ? ADatasetField.substr(0, static_cast<size_t>(second - 1)) : ADatasetField;
  const UnicodeString rest = second > 0 ? ADatasetField.substr(static_cast<size_t>(second)) : UnicodeString();
  const UnicodeString cls = GetFieldCLSID(head, true);
  if (cls.empty()) return result;
  IRef<IZvBusinessObject> object;
  if (!ZRLGuid::IsNull(ZRLGuid::Unpack(cls)) && fObjectSpace) {
    try {
      object = fObjectSpace->Load(ZRLGuid::Unpack(cls), AOID, false, sbocEnable);
    } catch (...) {
      // An object that cannot be loaded reads as missing.
      object = nullptr;
    }
  }
  // osInvalid is a bit number, hence the shift. The read stands outside the try block, so
  // EDataProtection reaches the caller instead of turning into an empty text.
  if (object && !(object->GetState() & (1u << osInvalid)) && !rest.empty())
    return ReadBusinessField(object, rest, ADateTimeMask);
  return result;
}

// --- object cache ---------------------------------------------------------------

TZvObjectCache::TZvObjectCache() : fCache(CFxCollectionsFactory<IRef<IInterface>>::NewStrings()) {
  fCache->SetSorted(true);
}

void TZvObjectCache::Add(const UnicodeString& AKey, const IRef<IInterface>& AObject) { fCache->AddData(AKey, AObject); }

// The result tells a miss from a stored null: AObject is null in both cases, but only a found key
// returns true.
bool TZvObjectCache::Get(const UnicodeString& AKey, IRef<IInterface>& AObject) {
  AObject = nullptr;
  const int i = fCache->IndexOf(AKey);
  if (i < 0) return false;
  AObject = fCache->GetDataValue(i);
  return true;
}

// --- channel ----------------------------------------------------------------------

TZvReportChannel::TZvReportChannel()
    : fID(ZRLGuid::Pack(ZRLGuid::CreateNew())),
      fObjectManager(new TZvReportObjectManager()),
      fUserParams(new TZvParameters()),
      fValuesParams(new TZvParameters()),
      fObjectCache(new TZvObjectCache()),
      fResultCache(CFxDictionaryFactory<UnicodeString, TQREvResult>::New(nullptr, 0)) {}

// Frees the channel's own parameter lists even if a cross cache was in use, since the constructor
// makes them regardless. The report manager and the parent form are not deleted here.
TZvReportChannel::~TZvReportChannel() {
  fValueCrossCache = nullptr;
  delete fObjectManager;
  delete fUserParams;
  delete fValuesParams;
  fDataBag = nullptr;
  delete fObjectCache;
}

// A cross cache takes precedence as soon as it is set. The channel's own list keeps its contents
// but is out of sight, so values put there earlier are not found; GetValuesParams works the same
// way.
TZvParameters* TZvReportChannel::GetUserParams() {
  return fValueCrossCache ? fValueCrossCache->GetUserParams() : fUserParams;
}

TZvParameters* TZvReportChannel::GetValuesParams() {
  return fValueCrossCache ? fValueCrossCache->GetValuesParams() : fValuesParams;
}

// The object manager holds the only reference to the object space, so the channel and its field
// lookups work on the same one.
IRef<IZvObjectSpace> TZvReportChannel::GetObjectSpace() const { return fObjectManager->ObjectSpace(); }

void TZvReportChannel::SetObjectSpace(const IRef<IZvObjectSpace>& Value) { fObjectManager->SetObjectSpace(Value); }

void TZvReportChannel::SetParentForm(TObject* Value) {
  if (fParentForm != Value) fParentForm = Value;
}

// Data flows out of the channel: its data sets go into the caller's list. The channel's list is
// made on first use so that AddList gets a real list, if an empty one.
void TZvReportChannel::FillDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets) {
  ZRL_ASSERT(ADataSets);
  if (!fDataSets) fDataSets = CFxCollectionsFactory<TDataSet*>::NewList();
  ADataSets->AddList(fDataSets);
}

void TZvReportChannel::SetDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets) {
  if (!ADataSets) {
    fDataSets = nullptr;
    return;
  }
  // A copy first: the list handed in may be the channel's own.
  const std::vector<TDataSet*> items = ADataSets->ToArray();
  if (!fDataSets) fDataSets = CFxCollectionsFactory<TDataSet*>::NewList();
  fDataSets->AddRange(items);
}

// --- the extension ------------------------------------------------------------------

namespace {

// Owns the table of channels. The lock covers the table alone, not the contents of a channel once
// it is handed out.
class TZvReportChannelsACe : public TZvApplicationContextExtension, public virtual IZvRepChnlACe {
 public:
  TZvReportChannelsACe() { Expose<IZvRepChnlACe>(); }

  UnicodeString CreateChannel(const IRef<IZvObjectSpace>& AObjectSpace) override {
    return CreateChannel(AObjectSpace, nullptr);
  }

  UnicodeString CreateChannel(const IRef<IZvObjectSpace>& AObjectSpace,
                              const IRef<IZvValueCrossCache>& AValueCrossCache) override {
    IRef<TZvReportChannel> channel = MakeObj<TZvReportChannel>();
    channel->SetObjectSpace(AObjectSpace);
    if (AValueCrossCache) channel->SetValueCrossCache(AValueCrossCache);
    // The channel is filled in before it enters the table, so another thread cannot look up one
    // without its object space or cross cache.
    std::lock_guard<std::mutex> lock(fChannelsLock);
    fChannels[channel->ID()] = channel;
    return channel->ID();
  }

  void DropChannel(const UnicodeString& AChannelID) override {
    IRef<TZvReportChannel> dropped;  // released outside the lock
    std::lock_guard<std::mutex> lock(fChannelsLock);
    auto it = fChannels.find(AChannelID);
    if (it == fChannels.end()) return;
    // Locals are destroyed in reverse order, so the lock goes first and the reference after it. If
    // it is the last one, the channel's destructor runs with the table unlocked. An unknown
    // identifier has already returned without effect.
    dropped = std::move(it->second);
    fChannels.erase(it);
  }

  IRef<TZvReportChannel> ChannelByID(const UnicodeString& AChannelID) override {
    if (AChannelID.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(fChannelsLock);
    auto it = fChannels.find(AChannelID);
    // The reference is copied while the lock is held, so a DropChannel on another thread cannot
    // free the channel before the caller's count is in place.
    return it == fChannels.end() ? nullptr : it->second;
  }

 protected:
  void DoDispose() override {
    std::map<UnicodeString, IRef<TZvReportChannel>> channels;
    {
      std::lock_guard<std::mutex> lock(fChannelsLock);
      // The swap empties the table under the lock, and the channels are released after the inner
      // block. std::mutex is not recursive, so a destructor that came back to this table under the
      // lock would hang.
      channels.swap(fChannels);
    }
  }

 private:
  std::mutex fChannelsLock;
  std::map<UnicodeString, IRef<TZvReportChannel>> fChannels;
};

// The library of this system: the three control functions only.
class TZvReportFunctionLibraryACe : public TZvApplicationContextExtension, public virtual IZvReportFunctionLibrary {
 public:
  TZvReportFunctionLibraryACe() { Expose<IZvReportFunctionLibrary>(); }

  // Names are compared exactly, in upper case: "if" is not found. An unknown name gives an error
  // element with the message instead of null, and each call makes a new element to which the
  // library keeps no pointer.
  TQREvElement* CreateFunctionElement(const UnicodeString& AName) override {
    if (AName == u"IF") return new TQREvIfFunction();
    if (AName == u"IFCASE") return new TQREvIfCaseFunction();
    if (AName == u"ZVDATAPROTECTIONCATCH") return new TQREvZvDataProtectionCatchFunction();
    return new TQREvElementError(Format(SQRUnknownFunction, {AName}));
  }
};

}  // namespace

IRef<IZvApplicationContextExtension> ZvNewReportChannelsACe() { return MakeObj<TZvReportChannelsACe>(); }

IRef<IZvApplicationContextExtension> ZvNewReportFunctionLibraryACe() {
  return MakeObj<TZvReportFunctionLibraryACe>();
}

void ZvRegisterReportChannels(const IRef<IZvApplicationContext>& AContext) {
  auto internals = Supports<IZvApplicationContextInternals>(AContext);
  // Checked before the first registration, so a context without the interface gets neither
  // extension.
  if (!internals) throw EInvalidCast(u"Interface not supported");
  // New extensions are made on each call, so every context registered here has its own table of
  // channels.
  internals->RegisterExtension(IZvRepChnlACe::IID, ZvNewReportChannelsACe());
  internals->RegisterExtension(IZvReportFunctionLibrary::IID, ZvNewReportFunctionLibraryACe());
}

void uRepChnlInitialization() { ZvAddZelvoProjectRegistration(ZvRegisterReportChannels); }

// Must name the same function as uRepChnlInitialization, since that is what identifies the
// registration to remove.
void uRepChnlFinalization() { ZvRemoveZelvoProjectRegistration(ZvRegisterReportChannels); }
