// The framework's image list: three bytes of its stored data (offsets 6
// to 8) survive a load and a save unchanged.
#pragma once

#include "VclGraphics.h"

class TZCLCustImageList : public TImageList {
 public:
  using TImageList::TImageList;
  void ReadData(TStream& AStream) override;
  void WriteData(TStream& AStream) override;
  const TBytes& VariablePiece() const { return fVariablePiece; }

 private:
  TBytes fVariablePiece;
};

class TZCLImageList : public TZCLCustImageList {
 public:
  using TZCLCustImageList::TZCLCustImageList;
};
