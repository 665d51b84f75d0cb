// Fixtures of the data-set tests: a small array-backed data set (one
// integer field "N", read-only rows 1..Count) and a link that writes what
// it hears into a journal.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "DB.h"

// Each buffer: the value (4 bytes), the row index as bookmark (4), the flag (1).
class TArrayDataSet : public TDataSet {
 public:
  explicit TArrayDataSet(int ACount) : TDataSet(nullptr), FCount(ACount) {}
  ~TArrayDataSet() override {
    Destroying();
    Close();  // while this class can still free its buffers
  }
  // Zero-based row under the cursor: -1 stands before the first row, FCount after the last.
  int FPos = -1;

 protected:
  // The trailing () zeroes all nine bytes, so a new buffer holds no leftover value, bookmark or
  // flag.
  TRecordBuffer AllocRecordBuffer() override { return new uint8_t[9](); }
  void FreeRecordBuffer(TRecordBuffer& B) override {
    delete[] B;
    B = nullptr;
  }
  // The cursor moves first, then its row is copied out. At either end it is parked outside the
  // rows, so turning back yields the edge row again: with FCount 3 and FPos 2, gmNext sets FPos to
  // 3 and returns grEOF, and a following gmPrior returns to 2 and delivers the value 3. B is
  // written only when the result is grOK.
  TGetResult GetRecord(TRecordBuffer B, TGetMode Mode, bool) override {
    if (Mode == gmNext) {
      if (FPos >= FCount - 1) {
        FPos = FCount;
        return grEOF;
      }
      ++FPos;
    } else if (Mode == gmPrior) {
      if (FPos <= 0) {
        FPos = -1;
        return grBOF;
      }
      --FPos;
    } else if (FPos < 0 || FPos >= FCount) {
      // Any other mode rereads the row in place, which fails while the cursor is outside the rows.
      return grError;
    }
    int32_t v = FPos + 1;
    std::memcpy(B, &v, 4);
    std::memcpy(B + 4, &FPos, 4);
    B[8] = bfCurrent;
    return grOK;
  }
  void InternalOpen() override {
    SetBookmarkSize(4);
    // The definitions outlive a close, so the count check keeps a reopening from adding N twice.
    if (FieldDefs().Count() == 0) FieldDefs().Add(u"N", ftInteger);
    if (DefaultFields()) CreateFields();
    BindFields(true);
    FOpen = true;
    FPos = -1;
  }
  void InternalClose() override {
    BindFields(false);
    if (DefaultFields()) DestroyFields();
    FOpen = false;
  }
  bool IsCursorOpen() override { return FOpen; }
  void InternalFirst() override { FPos = -1; }
  // One past the last row, so that the next gmPrior lands on row FCount - 1.
  void InternalLast() override { FPos = FCount; }
  void GetBookmarkData(TRecordBuffer B, uint8_t* D) override { std::memcpy(D, B + 4, 4); }
  void SetBookmarkData(TRecordBuffer B, const uint8_t* D) override { std::memcpy(B + 4, D, 4); }
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer B) override { return static_cast<TBookmarkFlag>(B[8]); }
  void SetBookmarkFlag(TRecordBuffer B, TBookmarkFlag F) override { B[8] = static_cast<uint8_t>(F); }
  // The index is taken unchecked; a bad one shows up as grError at the next read in place.
  void InternalGotoBookmark(const uint8_t* D) override { std::memcpy(&FPos, D, 4); }
  void InternalSetToRecord(TRecordBuffer B) override { InternalGotoBookmark(B + 4); }
  bool GetCanModify() override { return false; }
  int GetRecordCount() override { return FCount; }
  int GetRecNo() override {
    // Filling buffers moves FPos, so it is first brought back to the active record.
    UpdateCursorPos();
    return FPos + 1;
  }
  bool GetFieldData(TField*, void* Buffer) override {
    TRecordBuffer b = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
    if (!b || IsEmpty()) return false;
    // A null Buffer only asks whether there is a value; otherwise it must have room for 4 bytes.
    if (Buffer) std::memcpy(Buffer, b, 4);
    return true;
  }

 private:
  int FCount;
  bool FOpen = false;
};

struct TJournal {
  std::vector<std::u16string> Lines;
  void Add(const std::u16string& s) { Lines.push_back(s); }
  void Clear() { Lines.clear(); }
};

class TRecordingLink : public TDataLink {
 public:
  explicit TRecordingLink(TJournal* J, const std::u16string& Prefix = u"") : FJ(J), FPrefix(Prefix) {}
  std::function<void()> OnUpdateData;

 protected:
  void ActiveChanged() override { FJ->Add(FPrefix + (Active() ? u"active" : u"inactive")); }
  void EditingChanged() override { FJ->Add(FPrefix + (Editing() ? u"editing" : u"browsing")); }
  void DataSetChanged() override { FJ->Add(FPrefix + u"changed"); }
  void DataSetScrolled(int Distance) override { FJ->Add(FPrefix + u"scrolled " + IntToStr(Distance)); }
  void LayoutChanged() override { FJ->Add(FPrefix + u"layout"); }
  void RecordChanged(TField* Field) override { FJ->Add(FPrefix + u"record " + (Field ? Field->FieldName() : u"nil")); }
  void UpdateData() override {
    FJ->Add(FPrefix + u"update");
    // Called after the journal line, so whatever the callback causes is recorded below "update".
    if (OnUpdateData) OnUpdateData();
  }
  void CheckBrowseMode() override { FJ->Add(FPrefix + u"browse"); }

 private:
  // Not owned: the journal must outlive the link.
  TJournal* FJ;
  std::u16string FPrefix;
};

// Records every trigger of a data set into the journal.
inline void RecordTriggers(TDataSet& ds, TJournal& j) {
  // The handlers keep a reference to the journal and the bare name pointer, so both must last as
  // long as the handlers may fire.
  auto on = [&j](const char16_t* name) { return [&j, name](TDataSet*) { j.Add(name); }; };
  ds.BeforeInsert = on(u"BeforeInsert");
  ds.AfterInsert = on(u"AfterInsert");
  ds.BeforeEdit = on(u"BeforeEdit");
  ds.AfterEdit = on(u"AfterEdit");
  ds.BeforePost = on(u"BeforePost");
  ds.AfterPost = on(u"AfterPost");
  ds.BeforeCancel = on(u"BeforeCancel");
  ds.AfterCancel = on(u"AfterCancel");
  ds.BeforeDelete = on(u"BeforeDelete");
  ds.AfterDelete = on(u"AfterDelete");
  ds.BeforeScroll = on(u"BeforeScroll");
  ds.AfterScroll = on(u"AfterScroll");
}

// Drops every line equal to the whole string, prefix included, and keeps the order of the rest.
inline std::vector<std::u16string> Without(const std::vector<std::u16string>& v, const std::u16string& drop) {
  std::vector<std::u16string> r;
  for (auto& s : v)
    if (s != drop) r.push_back(s);
  return r;
}
