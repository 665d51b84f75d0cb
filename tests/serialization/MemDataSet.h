// A small in-memory data set over the marshaller's data-set interface, in
// the platform's modes (browse, edit, insert).
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "iZvMarshalDataSet.h"
#include "SysUtils.h"

// Changes go into a pending record and reach the rows on Post. Moving the cursor or appending
// first settles the pending record through Browse().
class TMemDataSet : public IZvMarshalDataSet {
 public:
  // Integers, booleans and large integers share `I`; the other kinds have their own slot. Nothing
  // is converted, so a field must be read as the kind it was written.
  struct TValue {
    UnicodeString S;
    int64_t I = 0;
    double F = 0;
    TBytes B;
  };
  struct TRec {
    // Given once per Append and used as the bookmark, so a bookmark still finds its record after
    // others are deleted.
    int64_t Id = 0;
    std::vector<TValue> Values;
  };

  virtual ~TMemDataSet() = default;

  bool GetActive() override { return fActive; }
  void Open() override {
    ZRL_ASSERT(!fDefs.empty());
    fActive = true;
    fCur = 0;
  }
  void Close() override {
    fActive = false;
    // Closing drops the records but keeps the definitions.
    fRows.clear();
    fState = dsBrowse;
  }
  int GetFieldDefCount() override { return static_cast<int>(fDefs.size()); }
  TZvMarshalFieldDef GetFieldDef(int i) override { return fDefs.at(i); }
  void ClearFieldDefs() override {
    // Each record holds one value per definition, so the definitions must not change while records
    // exist.
    ZRL_ASSERT(!fActive);
    fDefs.clear();
  }
  void AddFieldDef(const TZvMarshalFieldDef& d) override {
    ZRL_ASSERT(!fActive);
    fDefs.push_back(d);
  }
  int GetFieldCount() override { return fActive ? static_cast<int>(fDefs.size()) : 0; }
  int32_t GetFieldDataType(int i) override { return fDefs.at(i).DataType; }

  bool IsEmpty() override { return fRows.empty() && fState != dsInsert; }
  void First() override {
    Browse();
    fCur = 0;
  }
  void Next() override {
    Browse();
    // The cursor may stop one past the last record; that position is Eof.
    if (fCur < static_cast<int>(fRows.size())) ++fCur;
  }
  bool Eof() override { return fCur >= static_cast<int>(fRows.size()); }
  TBookmark GetBookmark() override {
    // Past the end there is no record to mark. The empty bookmark is ignored by GotoBookmark,
    // which also leaves the cursor alone when the record is gone.
    if (Eof()) return {};
    TBytes b(8);
    std::memcpy(b.data(), &fRows[fCur].Id, 8);
    return b;
  }
  void GotoBookmark(const TBookmark& m) override {
    if (m.Bytes().size() != 8) return;
    int64_t id;
    std::memcpy(&id, m.Bytes().data(), 8);
    for (size_t i = 0; i < fRows.size(); ++i)
      if (fRows[i].Id == id) fCur = static_cast<int>(i);
  }
  void Append() override {
    Browse();
    fPending = TRec{++fNextId, std::vector<TValue>(fDefs.size())};
    fModified = false;
    fState = dsInsert;
  }
  void Edit() override {
    ZRL_ASSERT(fActive);
    if (fState != dsBrowse || Eof()) return;
    // Editing works on a copy, so Cancel has just the state to reset.
    fPending = fRows[fCur];
    fModified = false;
    fState = dsEdit;
  }
  void Post() override {
    if (fState == dsInsert) {
      fRows.push_back(fPending);
      fCur = static_cast<int>(fRows.size()) - 1;
    } else if (fState == dsEdit) {
      fRows[fCur] = fPending;
    }
    fState = dsBrowse;
  }
  void Cancel() override { fState = dsBrowse; }
  void Delete() override {
    Cancel();
    ZRL_ASSERT(!Eof());
    fRows.erase(fRows.begin() + fCur);
    // After deleting the last of three records the cursor is 2 and the size 2, so it steps back to
    // 1. In an emptied set it stays at 0.
    if (fCur > 0 && Eof()) --fCur;
  }

  UnicodeString GetAsString(int f) override { return Val(f).S; }
  int32_t GetAsInteger(int f) override { return static_cast<int32_t>(Val(f).I); }
  bool GetAsBoolean(int f) override { return Val(f).I != 0; }
  double GetAsFloat(int f) override { return Val(f).F; }
  int64_t GetAsLargeInt(int f) override { return Val(f).I; }
  TBytes GetAsBytes(int f) override { return Val(f).B; }
  void SetAsString(int f, const UnicodeString& v) override { Mod(f).S = v; }
  void SetAsInteger(int f, int32_t v) override { Mod(f).I = v; }
  void SetAsBoolean(int f, bool v) override { Mod(f).I = v; }
  void SetAsFloat(int f, double v) override { Mod(f).F = v; }
  void SetAsLargeInt(int f, int64_t v) override { Mod(f).I = v; }
  void SetAsBytes(int f, const TBytes& v) override { Mod(f).B = v; }

  // Test access.
  int RecordCount() const { return static_cast<int>(fRows.size()); }
  int CurrentIndex() const { return fCur; }
  // Sets the index directly, without settling a pending record or checking the range.
  void MoveTo(int i) { fCur = i; }

 private:
  enum { dsBrowse, dsEdit, dsInsert } fState = dsBrowse;
  void Browse() {
    // An appended record that nobody wrote to is dropped; a changed one is posted, and so is any
    // edit.
    if (fState == dsInsert && !fModified) fState = dsBrowse;
    if (fState != dsBrowse) Post();
  }
  TValue& Val(int f) {
    ZRL_ASSERT(fActive);
    // While editing or inserting, reads see the pending values, not the stored record.
    if (fState != dsBrowse) return fPending.Values.at(f);
    ZRL_ASSERT(!Eof());
    return fRows[fCur].Values.at(f);
  }
  TValue& Mod(int f) {
    // Writing needs a prior Edit or Append. It also sets the flag that keeps a new record from
    // being dropped by Browse().
    ZRL_ASSERT(fState != dsBrowse);
    fModified = true;
    return fPending.Values.at(f);
  }
  std::vector<TZvMarshalFieldDef> fDefs;
  std::vector<TRec> fRows;
  TRec fPending;
  bool fActive = false, fModified = false;
  int fCur = 0;
  int64_t fNextId = 0;
};
