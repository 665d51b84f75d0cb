// The automatic form layout: forms stand on a grid of 12-pixel cells from
// 4 pixels off each container's left edge; for languages whose texts run
// longer the cell widens (by a set percentage) and every control keeps its
// column, rows keep their neighbours 3 pixels apart and containers grow to
// their content. Only Left and Width change. A definable panel met on the
// way is laid out by the variable-form layout (uVarFormLayout).
#pragma once

#include <cstdint>

#include "Interfaces.h"
#include "uGenericsSpecializedCollections.h"

class TControl;
class TWinControl;
struct IZvApplicationContext;

struct TZvAutoLayoutGridInfo {
  int32_t Left;
  int32_t Top;
  int32_t CellWidth;
  int32_t CellHeight;
};
// The grid forms are designed on.
inline constexpr TZvAutoLayoutGridInfo kZvAutoLayoutBaseGrid{4, 6, 12, 24};

class CFxAutoLayout {
 public:
  CFxAutoLayout() = delete;
  static void Stretch(TWinControl* AStartFrom, const IRef<IZvApplicationContext>& AAppContext);
  // Puts the text controls of roll combo edits right after their edit.
  static void RePosConnectedControls(TWinControl* AControl);
  // 12 + Round(12 × P / 100), ties to even.
  static int32_t StretchedCellWidth(int32_t APercent);

 private:
  static bool IsAutoLayoutNeeded(const IRef<IZvApplicationContext>& AAppContext);
};

class TZvAutoLayout {
 public:
  TZvAutoLayout(TWinControl* ATarget, const TZvAutoLayoutGridInfo& AGridInfo, int32_t ANeighborGap,
                int32_t ASameRowDiff);
  virtual ~TZvAutoLayout() = default;
  TZvAutoLayout(const TZvAutoLayout&) = delete;
  TZvAutoLayout& operator=(const TZvAutoLayout&) = delete;
  // Lays the target out on the grid of the new cell; the grid becomes the
  // current one only when that succeeds.
  void ResizeCell(int32_t ANewWidth, int32_t ANewHeight);
  const TZvAutoLayoutGridInfo& GridInfo() const { return fGridInfo; }

  // The mapping from the current grid to a new one.
  void GetCellPos(TControl* AControl, int32_t& ACol, int32_t& ARemainder) const;
  static int32_t CellPosToLeft(int32_t ACol, int32_t ARemainder, const TZvAutoLayoutGridInfo& ANewGrid);
  static bool IsWidthScaled(TControl* AControl);
  virtual bool IsLayoutContainer(TControl* AControl);

 protected:
  virtual void LayoutContainer(TWinControl* AContainer, const TZvAutoLayoutGridInfo& ANewGrid);
  // The rows of a container, one after another (all but handing on the
  // definable panels).
  void LayoutRows(TWinControl* AContainer, const TZvAutoLayoutGridInfo& ANewGrid);

  TWinControl* fTarget;
  TZvAutoLayoutGridInfo fGridInfo;
  int32_t fNeighborGap;
  int32_t fSameRowDiff;

 private:
  // The controls of R's row among the children from AStartIndex on,
  // transitively; left neighbours go to the front.
  void FindNeighbours(TWinControl* AContainer, TControl* R, int AStartIndex, const IRef<IZvControlList>& ADone,
                      const IRef<IZvControlList>& ARow);
};

// Fills the site form's slots of the layout.
void uLayoutInitialization();
void uLayoutFinalization();
