/*
 * Turns buffer columns into variants, pages rows out of an open SQL command and checks how many
 * rows a batch statement touched. The functions share no state; callers hand in the buffers and
 * commands.
 */
#include "Backend.Db.Sql.h"

#include "uError.h"

Variant RowBufferValueToVariant(TZvCustomRowBuffer* ABuffer, int32_t AIndex) {
  switch (ABuffer->Structure().Fields(AIndex).fDataType) {
    case dtString: return Variant(ABuffer->GetStrData(AIndex));
    case dtInteger: return Variant(ABuffer->GetIntData(AIndex));
    case dtFloat: return Variant(ABuffer->GetFloatData(AIndex));
    // The blob's own bytes: the slot of an out-of-row column holds only
    // its size and reference bytes, whatever the blob holds.
    case dtVarBytes: return VarArrayFromBytes(ABuffer->GetBlobData(AIndex));
    case dtMemo: return Variant(ABuffer->GetMemoData(AIndex));
    case dtInt64: return Variant(ABuffer->GetInt64Data(AIndex));
    default: return Variant();
  }
}

bool FetchActionRows(const IRef<IZvSQLCommand>& ACommand, TZvParamMultiRowsBuffer* ARows, int32_t ABudget) {
  bool more = false;
  int64_t total = 0;
  while (!ACommand->GetEOF()) {
    ARows->NewRow();
    ACommand->Fetch(ARows);
    total += ARows->GetDataSize();
    more = ACommand->Next();
    // Tested after Next, so more already tells whether a row is left: with a budget of 100 and
    // rows of 60 bytes, the second row brings total to 120 and ends the loop with both rows kept.
    if (ABudget > 0 && total > ABudget) break;
  }
  return more;
}

void CheckBatchResult(bool ACheck, int32_t ARowsAffected, TZvParamRowBuffer* AParams) {
  if (!ACheck || ARowsAffected == 1) return;
  ZvError e(ZvErrBatchRowsAffected, ARowsAffected == 0 ? SZvBatchNoRowAffected : SZvBatchManyRowsAffected,
            esSerious);
  // Without parameters or without the column i is -1 and the error goes out with no extended text.
  int32_t i = AParams ? AParams->Structure().FindField(u"OBJID") : -1;
  if (i >= 0) e.SetExtendedText(AParams->GetStrData(i));
  throw e;
}
