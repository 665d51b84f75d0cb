/*
 * Steps through rows that a handler delivers one at a time, keeping the recent ones in a ring of
 * parameter lists. Opening builds the fields, sizes the ring and calls OnOpen; after that
 * GetRecord asks Step for a position, copies the active ring row into the platform's buffer and
 * applies the filter. fActiveRow is the slot being shown and fLastRow the slot the next source
 * read will fill, so a step forward onto another slot replays a kept row.
 */
#include "uRawDataSet.h"

#include "TypInfo.h"
#include "uParams.h"

TZvRawDataSet::TZvRawDataSet(TComponent* AOwner) : TZvCustomDataSet(AOwner) {}

TZvRawDataSet::~TZvRawDataSet() {
  // Closing here, while this class's overrides still answer, lets InternalClose run OnClose and
  // free the rows; an exception must not leave a destructor.
  Destroying();
  try {
    Close();
  } catch (...) {
    ApplicationHandleException(this);
  }
}

TZvParameters* TZvRawDataSet::GetRow() {
  return fActiveRow >= 0 && fActiveRow < RingSize() ? fRows[static_cast<size_t>(fActiveRow)].get() : nullptr;
}

void TZvRawDataSet::PerfectFields() {
  if (OnPerfectFields) OnPerfectFields(this);
}

// The ring is sized in InternalOpen, hence the closed data set. A negative value counts as 0,
// which gives one slot and no way back.
void TZvRawDataSet::SetMaxCachedRows(int Value) {
  CheckInactive();
  fMaxCachedRows = Value;
}

void TZvRawDataSet::SetFieldData(TField*, const void*) { RaiseDatabaseError(SZvFunctionNotSupported, this, 0); }
void TZvRawDataSet::GetBookmarkData(TRecordBuffer, uint8_t*) { RaiseDatabaseError(SZvFunctionNotSupported, this, 0); }
void TZvRawDataSet::SetBookmarkData(TRecordBuffer, const uint8_t*) {
  RaiseDatabaseError(SZvFunctionNotSupported, this, 0);
}
void TZvRawDataSet::InternalGotoBookmark(const uint8_t*) { RaiseDatabaseError(SZvFunctionNotSupported, this, 0); }
void TZvRawDataSet::InternalAddRecord(TRecordBuffer, bool) { RaiseDatabaseError(SZvFunctionNotSupported, this, 0); }
void TZvRawDataSet::InternalDelete() { RaiseDatabaseError(SZvFunctionNotSupported, this, 0); }
void TZvRawDataSet::InternalPost() { RaiseDatabaseError(SZvFunctionNotSupported, this, 0); }

void TZvRawDataSet::InternalInitFieldDefs() {
  FieldDefs().Clear();
  if (!OnInitFieldDefs) RaiseDatabaseError(SZvOnInitFieldDefsNotDefined, this, 0);
  OnInitFieldDefs(this);
}

void TZvRawDataSet::InternalOpen() {
  if (ComponentState().Contains(csDesigning)) RaiseDatabaseError(SZvNotAllowedInDesignMode, this, 0);
  SetBookmarkSize(0);
  InternalInitFieldDefs();
  if (DefaultFields()) {
    CreateFields();
    PerfectFields();
  }
  BindFields(true);
  InitRecordLayout(true);
  fRows.clear();
  for (int i = 0; i < std::max(fMaxCachedRows, 0) + 1; ++i) fRows.push_back(std::make_unique<TZvParameters>());
  fActiveRow = -1;
  fLastRow = 0;
  fTopInitializedRow = -1;
  if (OnOpen) OnOpen(this);
  fBOF = true;
  // Cleared after OnOpen, so a SetEOF called from that handler has no effect.
  fEOF = false;
  fIsOpen = true;
  fFirstRow = false;
  fFirstRead = true;
  InternalFirst();
}

void TZvRawDataSet::InternalClose() {
  TZvCustomDataSet::InternalClose();
  fIsOpen = false;
  if (OnClose) OnClose(this);
  fRows.clear();
  InitRecordLayout(false);
  BindFields(false);
  if (DefaultFields()) DestroyFields();
}

void TZvRawDataSet::InternalFirst() {
  if (!fFirstRow || fEOF) {
    // Back before the first row only while every row read is still in the
    // ring; once it wrapped, the source cannot be read again.
    if (fTopInitializedRow < RingSize() - 1 && fActiveRow > 0 && !fEOF) {
      fActiveRow = -1;
      fBOF = true;
    }
  } else {
    fActiveRow = -1;
  }
  fFirstRow = false;
}

// With two slots, rows A and B fill slots 0 and 1 and C overwrites slot 0, leaving fLastRow at 1.
// One step back shows B; another gives grBOF, because slot 1 is the next to be overwritten. Going
// forward shows C from the ring, and only the step after that calls OnReadRow.
TGetResult TZvRawDataSet::Step(TGetMode GetMode) {
  switch (GetMode) {
    case gmCurrent:
      // Before the first row (also after a rewind) there is no current row.
      return fBOF || fActiveRow < 0 ? grBOF : fEOF ? grEOF : grOK;
    case gmNext: {
      if (!OnReadRow) {
        // Nothing can deliver rows: the source is as good as exhausted.
        fEOF = true;
        return grEOF;
      }
      if (fEOF) return grEOF;
      const int previous = fActiveRow;
      fActiveRow = (fActiveRow + 1) % RingSize();
      if (fActiveRow == fLastRow) {
        OnReadRow(this);
        if (fEOF) {
          fActiveRow = previous;
        } else {
          fLastRow = (fLastRow + 1) % RingSize();
          if (fTopInitializedRow < RingSize() - 1) ++fTopInitializedRow;
        }
      }
      fFirstRow = fBOF;
      // An empty result keeps fBOF set beside fEOF, the pair that GetRecord and gmPrior take for a
      // data set without rows.
      if (!fFirstRead || !fEOF) fBOF = false;
      fFirstRead = false;
      return fEOF ? grEOF : grOK;
    }
    case gmPrior:
      if ((fBOF && fEOF) || fActiveRow < 0) return grBOF;
      if (fActiveRow == fLastRow || (fActiveRow == 0 && fTopInitializedRow + 1 < RingSize())) return grBOF;
      fActiveRow = fActiveRow > 0 ? fActiveRow - 1 : RingSize() - 1;
      fBOF = false;
      // Stepping back clears the end, so OnReadRow can be called again past the last row and has
      // to answer with SetEOF once more.
      fEOF = false;
      return grOK;
  }
  return grError;
}

TGetResult TZvRawDataSet::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
  TGetResult result;
  for (;;) {
    result = Step(GetMode);
    if (result != grOK || (fBOF && fEOF)) break;
    // The buffer's memo streams go before it is cleared: cleared only, each
    // row read would leave its streams behind until the data set closes.
    FreeBlobCache(Buffer);
    InternalInitRecord(Buffer);
    ParamsToRecord(GetRow(), Buffer, true, false);
    GetCalcFields(Buffer);
    // A rejected row makes gmNext and gmPrior step on; gmCurrent would meet the same row forever,
    // so it gives grError.
    if (FilterRecord(Buffer)) break;
    if (GetMode == gmCurrent) {
      result = grError;
      break;
    }
  }
  if (DoCheck && result == grError) RaiseDatabaseError(SZvNoRecords, this, 0);
  return result;
}

// ---------------------------------------------------------------------------
// Class information

void uRawDataSetInitialization() {
  if (ZvClassInfo<TZvRawDataSet>()) return;
  if (!ZvClassInfo<TDataSet>()) TZvClassBuilder<TDataSet>(u"TDataSet", nullptr);
  TZvClassBuilder<TZvRawDataSet>(u"TZvRawDataSet", ZvClassInfo<TDataSet>())
      .Owned()
      .Prop(u"MaxCachedRows", &TZvRawDataSet::MaxCachedRows, &TZvRawDataSet::SetMaxCachedRows)
      .Default(1);
  RegisterClass(ZvClassInfo<TZvRawDataSet>());
}

void uRawDataSetFinalization() {}
