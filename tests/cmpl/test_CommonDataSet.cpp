// The field helper's protected texts and the framework's base data set:
// value records for evaluators, closing while editing, resynchronising and
// the business-object load cache.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

#include "BusinessObjectStubs.h"
#include "RxMemDS.h"
#include "TestSupport.h"
#include "ZvErrorSupport.h"
#include "iBusinessObjectLoadCache.h"
#include "iDatasetDataProtection.h"
#include "uBusinessObjectCache.h"
#include "uDbUtil.h"
#include "uError.h"
#include "uHelperTField.h"

namespace {

// Editable integer rows "N" and "M"; writes go straight into the rows.
// Each buffer: the row index (4 bytes, also the bookmark) and the flag (1).
class TCmplRows : public TZvCommonDataSet, public virtual IZvDatasetDataProtection {
 public:
  TCmplRows() : TZvCommonDataSet(nullptr) {}
  // The close has to happen in this body: once it ends, virtual calls reach the base class only,
  // and this class's InternalClose and FreeRecordBuffer would no longer run.
  ~TCmplRows() override {
    Destroying();
    Close();
  }
  // Logs the question before answering it, as field and link joined by a bar, so "N" without a
  // link is logged as "N|". A field is refused only while its name is in Protected.
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString& AObjectLinkField) override {
    Asked.push_back(AFieldName + u"|" + AObjectLinkField);
    return !Protected.count(AFieldName);
  }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
  // Puts a text where the base class keeps the last field failure, which Resync then reports.
  void SetLastFieldError(const UnicodeString& AText) { fFieldValueFromBusinessObjectToDatasetLastErrorText = AText; }

  // One inner array per row; the column is the field number less one, so "N" is column 0 and "M"
  // column 1.
  std::vector<std::array<int32_t, 2>> Rows{{7, 1}, {8, 2}};
  std::set<UnicodeString> Protected;
  std::vector<UnicodeString> Asked;
  // Makes only re-reading the current row fail; moving to the next or prior row still works.
  bool FailCurrent = false;
  int CacheInits = 0;
  // Set it before the cache is first asked for, because InitExternalLoadCache hands it over at
  // that moment.
  IRef<IZvObjectSpace> CacheSpace;

 protected:
  // Runs when the base class sets up its cache and passes the object space on, if the cache
  // accepts one. It asks for the cache from inside the initialisation, so the cache must already
  // exist by then.
  void InitExternalLoadCache() override {
    ++CacheInits;
    if (auto injection = Supports<IZvObjectSpaceInjection>(GetExternalLoadCache())) injection->SetObjectSpace(CacheSpace);
  }
  TRecordBuffer AllocRecordBuffer() override { return new uint8_t[5](); }
  void FreeRecordBuffer(TRecordBuffer& B) override {
    delete[] B;
    B = nullptr;
  }
  // fPos is -1 before the first row and the row count behind the last. With two rows, reading
  // forward from -1 gives rows 0 and 1, then grEOF with fPos at 2; reading back from there gives
  // row 1 again. Repeated reads past either end leave fPos at that end.
  TGetResult GetRecord(TRecordBuffer B, TGetMode Mode, bool) override {
    const int count = static_cast<int>(Rows.size());
    if (Mode == gmNext) {
      if (fPos >= count - 1) {
        fPos = count;
        return grEOF;
      }
      ++fPos;
    } else if (Mode == gmPrior) {
      if (fPos <= 0) {
        fPos = -1;
        return grBOF;
      }
      --fPos;
    } else if (FailCurrent || fPos < 0 || fPos >= count) {
      return grError;
    }
    // Only the index goes into the buffer, not the values, so field reads see the row as it is
    // now.
    std::memcpy(B, &fPos, 4);
    B[4] = bfCurrent;
    return grOK;
  }
  void InternalOpen() override {
    SetBookmarkSize(4);
    // The definitions outlive a close, so a second open must not add "N" and "M" again.
    if (FieldDefs().Count() == 0) {
      FieldDefs().Add(u"N", ftInteger);
      FieldDefs().Add(u"M", ftInteger);
    }
    if (DefaultFields()) CreateFields();
    BindFields(true);
    fOpen = true;
    // In front of the first row, so that the first forward read delivers row 0.
    fPos = -1;
  }
  // Undoes InternalOpen in reverse: the fields are unbound first, and only then are the default
  // ones destroyed.
  void InternalClose() override {
    TZvCommonDataSet::InternalClose();
    BindFields(false);
    if (DefaultFields()) DestroyFields();
    fOpen = false;
  }
  bool IsCursorOpen() override { return fOpen; }
  void InternalFirst() override { fPos = -1; }
  // One past the end, from where a backward read finds the last row.
  void InternalLast() override { fPos = static_cast<int>(Rows.size()); }
  void GetBookmarkData(TRecordBuffer B, uint8_t* D) override { std::memcpy(D, B, 4); }
  void SetBookmarkData(TRecordBuffer B, const uint8_t* D) override { std::memcpy(B, D, 4); }
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer B) override { return static_cast<TBookmarkFlag>(B[4]); }
  void SetBookmarkFlag(TRecordBuffer B, TBookmarkFlag F) override { B[4] = static_cast<uint8_t>(F); }
  void InternalGotoBookmark(const uint8_t* D) override { std::memcpy(&fPos, D, 4); }
  // A record buffer begins with the row index, which is also the bookmark, so the buffer itself
  // can be passed as one.
  void InternalSetToRecord(TRecordBuffer B) override { InternalGotoBookmark(B); }
  int GetRecordCount() override { return static_cast<int>(Rows.size()); }
  int GetRecNo() override {
    // The cursor may stand on another buffered row than the active one; without this step the
    // number could belong to the wrong record.
    UpdateCursorPos();
    return fPos + 1;
  }
  // Answers false without an active record. A null Buffer only asks whether there is a value, and
  // a present row has one for both fields.
  bool GetFieldData(TField* Field, void* Buffer) override {
    TRecordBuffer b = ActiveBuffer();
    if (!b || IsEmpty()) return false;
    int32_t row = 0;
    std::memcpy(&row, b, 4);
    if (Buffer) std::memcpy(Buffer, &Rows[static_cast<size_t>(row)][static_cast<size_t>(Field->FieldNo() - 1)], 4);
    return true;
  }
  // Writes into Rows at once, with no copy kept for undoing, so cancelling an edit does not bring
  // the old value back. A null Buffer stores 0. The event at the end tells fields and links that
  // the value changed.
  void SetFieldData(TField* Field, const void* Buffer) override {
    int32_t row = 0;
    std::memcpy(&row, ActiveBuffer(), 4);
    int32_t v = 0;
    if (Buffer) std::memcpy(&v, Buffer, 4);
    Rows[static_cast<size_t>(row)][static_cast<size_t>(Field->FieldNo() - 1)] = v;
    DataEvent(deFieldChange, reinterpret_cast<NativeInt>(Field));
  }

 private:
  int fPos = -1;
  bool fOpen = false;
};

class TCmplObject : public TZvBusinessObjectStub {
 public:
  explicit TCmplObject(UnicodeString AOID) : OID(std::move(AOID)) {}
  UnicodeString GetOID() override { return OID; }
  UnicodeString OID;
};

class TCmplSpace : public TZvObjectSpaceStub {
 public:
  // Makes a new object for whatever identifier is asked, ignoring the class, and notes the
  // identifier.
  IRef<IZvBusinessObject> Load(const TGUID&, const UnicodeString& AOID, bool, TZvSupportsBOCaching) override {
    Loads.push_back(AOID);
    return IRef<IZvBusinessObject>(MakeObj<TCmplObject>(AOID));
  }
  std::vector<UnicodeString> Loads;
};

// TCmplSpace ignores the class identifier, so this one need not name a real class.
constexpr TGUID kCmplClass{0xC0C0C0C0, 0x1, 0x1, {1, 2, 3, 4, 5, 6, 7, 8}};

}  // namespace

TEST(CommonDataSet, FieldTextsUnderProtection) {
  TCmplRows ds;
  ds.Open();
  TField* n = ds.FieldByName(u"N");
  EXPECT_EQ(TFieldHelper::DataProtectedAsString(n), u"7");
  EXPECT_EQ(TFieldHelper::DataProtectedDisplayText(n), u"7");
  EXPECT_EQ(TFieldHelper::DataProtectedText(n), u"7");
  // Three texts were read, so protection was asked three times, each time with an empty link part.
  EXPECT_EQ(ds.Asked, (std::vector<UnicodeString>{u"N|", u"N|", u"N|"}));
  std::vector<bool> displayFlags;
  // The flag tells the handler whether the text is for showing or for editing; the two answers
  // reveal which one each helper asked for.
  n->OnGetText = [&](TField*, UnicodeString& AText, bool ADisplayText) {
    displayFlags.push_back(ADisplayText);
    AText = ADisplayText ? u"show" : u"edit";
  };
  EXPECT_EQ(TFieldHelper::DataProtectedDisplayText(n), u"show");
  EXPECT_EQ(TFieldHelper::DataProtectedText(n), u"edit");
  EXPECT_EQ(ds.GetFieldDisplayText(u"N"), u"show");
  EXPECT_EQ(displayFlags, (std::vector<bool>{true, false, true}));
  // Without the handler, the texts below come from the row's value again.
  n->OnGetText = nullptr;
  ds.Edit();
  TFieldHelper::DataProtectedSetText(n, u"9");
  EXPECT_EQ(ds.Rows[0][0], 9);

  ds.Protected = {u"N"};
  // All four texts are made with "N" already protected, and each must be the mask instead of the
  // value 9.
  for (const UnicodeString& text : {TFieldHelper::DataProtectedAsString(n), TFieldHelper::DataProtectedDisplayText(n),
                                    TFieldHelper::DataProtectedText(n), ds.GetFieldDisplayText(u"N")})
    EXPECT_EQ(text, u"*****");
  // Writing to a protected field is dropped without an exception, so the 9 written before stays
  // and not the 5.
  TFieldHelper::DataProtectedSetText(n, u"5");
  EXPECT_EQ(ds.Rows[0][0], 9);
  // The value record takes no protection into account.
  EXPECT_EQ(ds.GetFieldToEvaluatorData(u"N").DataInt, 9);
  ds.Cancel();

  // A field without data set is accessible.
  TIntegerField lone(nullptr);
  EXPECT_TRUE(TFieldHelper::DataProtectionAccessible(&lone));
  EXPECT_TRUE(TComponentHelper::DataProtectionAccessible(nullptr, nullptr, u"N", u""));
}

TEST(CommonDataSet, ValueRecordsAndIdentity) {
  TCmplRows ds;
  ds.Open();
  TFieldToEvaluatorData d = ds.GetFieldToEvaluatorData(u"M");
  EXPECT_EQ(d.DataType, ftInteger);
  EXPECT_EQ(d.DataInt, 1);
  // A missing field gives an empty record of unknown type, not an exception.
  TFieldToEvaluatorData none = ds.GetFieldToEvaluatorData(u"Missing");
  EXPECT_EQ(none.DataType, ftUnknown);
  EXPECT_EQ(none.DataInt, 0);
  EXPECT_EQ(ds.GetFieldDisplayText(u"Missing"), u"");
  EXPECT_EQ(TFieldToEvaluatorData::Create(nullptr).DataType, ftUnknown);
  EXPECT_EQ(ds.GetInstance(), &ds);
  ds.Hold();
  ds.Hold();
  ds.Unhold();
  ds.Unhold();
  EXPECT_FALSE(ds.Modified());
  ds.SetModifiedFlag(true);
  EXPECT_TRUE(ds.Modified());
  EXPECT_TRUE(ds.GetBOF());
  ds.Last();
  EXPECT_TRUE(ds.GetEOF());
}

TEST(CommonDataSet, ClosingAndResyncWhileEditing) {
  TCmplRows ds;
  std::vector<UnicodeString> events;
  // The name is captured by value, since the returned handler outlives this call; the list is
  // shared by reference.
  auto on = [&](const char16_t* name) { return [&events, name](TDataSet*) { events.push_back(name); }; };
  ds.BeforeClose = on(u"BeforeClose");
  ds.AfterClose = on(u"AfterClose");
  ds.BeforeCancel = on(u"BeforeCancel");
  ds.AfterCancel = on(u"AfterCancel");
  ds.BeforeOpen = on(u"BeforeOpen");
  ds.AfterOpen = on(u"AfterOpen");
  ds.Open();
  // Opening an open data set does nothing: the list below holds one BeforeOpen and one AfterOpen.
  ds.Open();
  ds.Edit();
  ds.FieldByName(u"N")->SetAsInteger(11);
  // Resynchronising while editing leaves the record as it is.
  ds.FailCurrent = true;
  ds.Resync({rmExact});
  EXPECT_EQ(ds.State(), dsEdit);
  ds.Close();
  // Closing during an edit drops the edit state without the cancel events, which are hooked up but
  // absent here.
  EXPECT_EQ(events, (std::vector<UnicodeString>{u"BeforeOpen", u"AfterOpen", u"BeforeClose", u"AfterClose"}));
  EXPECT_EQ(ds.State(), dsInactive);
  // SetFieldData had already written the 11 into the row.
  EXPECT_EQ(ds.Rows[0][0], 11);

  // A database error of resynchronising reports the last field failure.
  ds.FailCurrent = false;
  ds.Open();
  ds.FailCurrent = true;
  // With no field failure noted, the plain database error comes through; the blank text of the
  // next step counts as none as well.
  EXPECT_THROW(ds.Resync({rmExact}), EDatabaseError);
  ds.SetLastFieldError(u" \t");
  EXPECT_THROW(ds.Resync({rmExact}), EDatabaseError);
  ds.SetLastFieldError(u"Polo\u017eku Name nelze na\u010d\u00edst");
  // A real text replaces the database error with a ZvError carrying exactly that text.
  const ZvError e = RaisedZvError([&] { ds.Resync({rmExact}); });
  EXPECT_EQ(e.Message(), u"Polo\u017eku Name nelze na\u010d\u00edst");
  ds.FailCurrent = false;
}

TEST(CommonDataSet, ExternalLoadCache) {
  IRef<TCmplSpace> space = MakeObj<TCmplSpace>();
  // Runs with load caching off and on; only the state after closing differs.
  for (bool loadCache : {false, true}) {
    TCmplRows ds;
    ds.CacheSpace = IRef<IZvObjectSpace>(space);
    ds.SetLoadCache(loadCache);
    EXPECT_EQ(ds.GetLoadCache(), loadCache);
    ds.Open();
    IRef<IZvBusinessObjectLoadCache> cache = ds.GetExternalLoadCache();
    EXPECT_EQ(ds.GetExternalLoadCache().get(), cache.get());
    // Opening and asking twice still initialised the cache once.
    EXPECT_EQ(ds.CacheInits, 1);
    cache->LoadBusinessObject(kCmplClass, u"0000000001", false);
    auto* own = Supports<IZvBusinessObjectLoadCacheInternalServices>(cache)->GetBusinessObjectCache();
    EXPECT_EQ(own->Count(), 1);
    ds.Close();
    // Closing empties the cache only when load caching is on; the cache object itself stays the
    // same either way.
    EXPECT_EQ(own->Count(), loadCache ? 0 : 1) << loadCache;
    EXPECT_EQ(ds.GetExternalLoadCache().get(), cache.get());
  }
}

TEST(CommonDataSet, ValueRecordsByFieldType) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"S", ftWideString, 10);
  t.FieldDefs().Add(u"I", ftInteger);
  t.FieldDefs().Add(u"W", ftWord);
  t.FieldDefs().Add(u"B", ftBoolean);
  t.FieldDefs().Add(u"F", ftFloat);
  t.FieldDefs().Add(u"C", ftCurrency);
  t.FieldDefs().Add(u"D", ftDate);
  t.FieldDefs().Add(u"L", ftLargeint);
  t.Open();
  t.Append();
  t.FieldByName(u"S")->SetAsString(u"text");
  t.FieldByName(u"I")->SetAsInteger(-4);
  // The highest 16-bit value, which would come back as -1 if read as a signed word.
  t.FieldByName(u"W")->SetAsInteger(65535);
  t.FieldByName(u"B")->SetAsBoolean(true);
  t.FieldByName(u"F")->SetAsFloat(1.25);
  t.FieldByName(u"C")->SetAsFloat(2.5);
  // Day number 45657 is 31 December 2024.
  t.FieldByName(u"D")->SetAsDateTime(45657);
  t.FieldByName(u"L")->SetAsLargeInt(5000000000LL);
  t.Post();
  auto rec = [&](const char16_t* AName) { return TFieldToEvaluatorData::Create(t.FindField(AName)); };
  EXPECT_EQ(rec(u"S").DataType, ftWideString);
  EXPECT_EQ(rec(u"S").DataString, u"text");
  EXPECT_EQ(rec(u"I").DataInt, -4);
  EXPECT_EQ(rec(u"W").DataInt, 65535);
  EXPECT_TRUE(rec(u"B").DataBoolean);
  EXPECT_EQ(rec(u"F").DataDouble, 1.25);
  EXPECT_EQ(rec(u"C").DataDouble, 2.5);
  // Dates carry their text and their day number.
  EXPECT_EQ(rec(u"D").DataType, ftDate);
  EXPECT_EQ(rec(u"D").DataDouble, 45657);
  EXPECT_EQ(rec(u"D").DataString, t.FieldByName(u"D")->AsString());
  // A large integer has no place in the record, so it is reported as an unknown type with 0, not
  // cut to 32 bits.
  EXPECT_EQ(rec(u"L").DataType, ftUnknown);
  EXPECT_EQ(rec(u"L").DataInt, 0);
}

// A table of memo fields only: rows are kept, read back and edited (the
// fixed part of such a row is empty).
TEST(CommonDataSet, ATableOfBlobFieldsOnly) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"M", ftMemo);
  t.Open();
  for (const char16_t* text : {u"první", u"druhý"}) {
    t.Append();
    t.FieldByName(u"M")->SetAsString(text);
    t.Post();
  }
  t.First();
  EXPECT_EQ(t.FieldByName(u"M")->AsString(), u"první");
  // The first row is edited after the second was added, so the reads below show that each row
  // keeps its own text.
  t.Edit();
  t.FieldByName(u"M")->SetAsString(u"změněný");
  t.Post();
  t.Next();
  EXPECT_EQ(t.FieldByName(u"M")->AsString(), u"druhý");
  t.First();
  EXPECT_EQ(t.FieldByName(u"M")->AsString(), u"změněný");
  EXPECT_EQ(t.RecordCount(), 2);
}
