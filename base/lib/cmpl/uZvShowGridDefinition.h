// One layout of the definable-data panel grid: its rows and columns, the
// column widths, the row and column conditions and, per cell, what it
// computes and how it looks. The definition is a parameter list and has no
// fields of its own: the member tree is the stored form the grid keeps in
// the host's properties store, so member names, types and nesting below are
// a file format. The same class writes and reads the stand-alone exchange
// file with the root "ShowGridDefinition".
#pragma once

#include <functional>

#include "Graphics.h"
#include "iDynamicSQLAggregate.h"
#include "uParams.h"

enum TZvSumFieldEditorHeightOption : uint8_t { hoAuto, hoFixed, hoMax };

inline constexpr const char16_t* SZvShowGridDefaultDefinitionCaption = u"Základní definice";
inline constexpr const char16_t* SZvShowGridSQLDesc = u"SQL";
// A file that declares more rows or columns than any grid can show is
// refused before anything is allocated for them.
inline constexpr int kZvShowGridMaxRowsCols = 1000;
inline constexpr int kZvShowGridImportTooLarge = 2910;
inline constexpr const char16_t* SZvShowGridImportTooLarge =
    u"Soubor definice panelu \"%s\" obsahuje více než %d řádků nebo sloupců.";
// A file of another kind (its root is no panel definition) is refused
// before the definition changes: read, it would only empty the grid.
inline constexpr int kZvShowGridImportForeign = 2919;
inline constexpr const char16_t* SZvShowGridImportForeign =
    u"Soubor \"%s\" neobsahuje definici panelu definovatelných údajů (kořenový prvek \"%s\").";

// What the definition needs of the window layer, registered there: the
// default colours of cells without their own (the style's named colour
// while styles are on) and the descaling of screen widths on export (when
// the user interface is scaled). Unset, cells fall back to the system
// colours and widths are written as they are.
struct TZvShowGridDefinitionSeams {
  std::function<TColor(const UnicodeString& AStyleColorName, TColor ASystemColor)> DefaultColor;
  std::function<int(int AWidth)> DescaleWidth;
};
TZvShowGridDefinitionSeams& ZvShowGridDefinitionSeams();

class TZvShowGridDefinition : public TZvParameters {
 public:
  TZvShowGridDefinition();
  explicit TZvShowGridDefinition(const UnicodeString& AName);

  int32_t GetColCount() const;
  void SetColCount(int32_t AValue);
  int32_t GetRowCount() const;
  void SetRowCount(int32_t AValue);
  int32_t GetHeight() const;
  void SetHeight(int32_t AValue);
  int32_t GetTimeOut() const;
  void SetTimeOut(int32_t AValue);
  TZvSumFieldEditorHeightOption GetHeightOption() const;
  void SetHeightOption(TZvSumFieldEditorHeightOption AValue);
  int32_t GetAggregateTimeout() const;
  void SetAggregateTimeout(int32_t AValue);
  UnicodeString GetDefaultDefinitionCaption() const;
  void SetDefaultDefinitionCaption(const UnicodeString& AValue);
  UnicodeString GetSQLDesc() const;
  void SetSQLDesc(const UnicodeString& AValue);
  UnicodeString GetSQLExpr() const;
  void SetSQLExpr(const UnicodeString& AValue);

  // Readers create the four container lists on first touch; only setters
  // create values.
  int32_t GetColWidths(int32_t Index);
  void SetColWidths(int32_t Index, int32_t AValue);
  UnicodeString GetColCondition(int32_t Index);
  void SetColCondition(int32_t Index, const UnicodeString& AValue);
  UnicodeString GetRowCondition(int32_t Index);
  void SetRowCondition(int32_t Index, const UnicodeString& AValue);

  int32_t GetCellType(int32_t Row, int32_t Col);
  void SetCellType(int32_t Row, int32_t Col, int32_t AValue);
  UnicodeString GetCellData(int32_t Row, int32_t Col);
  void SetCellData(int32_t Row, int32_t Col, const UnicodeString& AValue);
  UnicodeString GetCellCondition(int32_t Row, int32_t Col);
  void SetCellCondition(int32_t Row, int32_t Col, const UnicodeString& AValue);
  TZvAggregateFunction GetCellAggregateFunction(int32_t Row, int32_t Col);
  void SetCellAggregateFunction(int32_t Row, int32_t Col, TZvAggregateFunction AValue);
  int32_t GetCellAlignment(int32_t Row, int32_t Col);
  void SetCellAlignment(int32_t Row, int32_t Col, int32_t AValue);
  bool GetCellBold(int32_t Row, int32_t Col);
  void SetCellBold(int32_t Row, int32_t Col, bool AValue);
  TColor GetCellColor(int32_t Row, int32_t Col);
  void SetCellColor(int32_t Row, int32_t Col, TColor AValue);
  TColor GetCellFontColor(int32_t Row, int32_t Col);
  void SetCellFontColor(int32_t Row, int32_t Col, TColor AValue);
  bool GetOwnCellColor(int32_t Row, int32_t Col);
  // True stores 1, never a colour the style could also answer, so an own
  // colour is told from the default by its presence alone.
  void SetOwnCellColor(int32_t Row, int32_t Col, bool AValue);
  bool GetOwnCellFontColor(int32_t Row, int32_t Col);
  void SetOwnCellFontColor(int32_t Row, int32_t Col, bool AValue);
  UnicodeString GetCellDisplayFormat(int32_t Row, int32_t Col);
  void SetCellDisplayFormat(int32_t Row, int32_t Col, const UnicodeString& AValue);
  bool GetCellExist(int32_t Row, int32_t Col);
  static UnicodeString GetCellParamName(int32_t Row, int32_t Col);

  // The cell's parameter in "CellsParams" (its members are the cell's
  // values), nil when missing unless ACreate.
  TZvParameters* GetCell(int32_t Row, int32_t Col, bool ACreate);

  void XMLExport(const UnicodeString& AFile);
  // All or nothing: the file is read into a copy of this definition with
  // its grid (counts, widths, conditions, cells) emptied, which replaces it
  // only when the whole file was read.
  void XMLImport(const UnicodeString& AFile);
  void XMLImportBytes(const TBytes& ABytes);

 private:
  TZvParameters* Container(const char16_t* AName);
  TZvParameter* CellMember(int32_t Row, int32_t Col, const char16_t* AName);
  UnicodeString CellText(int32_t Row, int32_t Col, const char16_t* AName);
  TZvParameter* SetCellMember(int32_t Row, int32_t Col, TZvDataType AType, const char16_t* AName);
};

void uZvShowGridDefinitionInitialization();
void uZvShowGridDefinitionFinalization();
