/*
 * Carries three stored bytes round the platform's own reader and writer: ReadData peeks at them
 * and rewinds so that the base reads the data from its start, and WriteData lays them over what
 * the base wrote.
 */
#include "uZCLImageList.h"

namespace {

constexpr int64_t kPieceOffset = 6, kPieceSize = 3, kPieceMinStream = 19;

}  // namespace

void TZCLCustImageList::ReadData(TStream& AStream) {
  // Cleared first, so a stream too short for the piece does not keep the bytes of an earlier load.
  fVariablePiece.clear();
  int64_t start = AStream.Position();
  if (AStream.Size() - start >= kPieceMinStream) {
    TBytes piece(kPieceSize);
    AStream.SetPosition(start + kPieceOffset);
    AStream.ReadBuffer(piece.data(), kPieceSize);
    AStream.SetPosition(start);
    fVariablePiece = std::move(piece);
  }
  TImageList::ReadData(AStream);
}

void TZCLCustImageList::WriteData(TStream& AStream) {
  int64_t start = AStream.Position();
  TImageList::WriteData(AStream);
  int64_t end = AStream.Position();
  if (fVariablePiece.size() != kPieceSize || end - start < kPieceMinStream) return;
  AStream.SetPosition(start + kPieceOffset);
  AStream.WriteBuffer(fVariablePiece.data(), kPieceSize);
  // Back to the end, or whatever is written next would overwrite the list's data.
  AStream.SetPosition(end);
}
