/*
 * Keeps a panel grid's layout as named parameters and carries it to and from an XML document.
 * Getters supply a default for a missing parameter, and setters create the parameter on demand.
 * Cells lie in one list under names built from row and column; a cell's own integer is its type
 * and its members hold the rest. Export walks the grid by its counts, while import fills a copy
 * whose grid was emptied and assigns it back after the whole walk has succeeded. Rows and columns
 * count from 0.
 */
#include "uZvShowGridDefinition.h"

#include <memory>
#include <unordered_map>

#include "iZRLBools.h"
#include "uError.h"
#include "uLogs.h"
#include "uXML.h"

namespace {

// These names are keys in the stored parameter tree, and many of them are element names in the XML
// as well. Renaming one makes existing definitions read as if the value had not been set.
constexpr const char16_t* kColCount = u"ColCount";
constexpr const char16_t* kRowCount = u"RowCount";
constexpr const char16_t* kHeight = u"Height";
constexpr const char16_t* kTimeOut = u"TimeOut";
constexpr const char16_t* kHeightOption = u"HeightOption";
constexpr const char16_t* kAggregateTimeout = u"AggregateTimeout";
constexpr const char16_t* kDefaultDefinitionCaption = u"DefaultDefinitionCaption";
constexpr const char16_t* kSQLDesc = u"SQLDesc";
constexpr const char16_t* kSQLExpr = u"SQLExpr";
constexpr const char16_t* kColWidths = u"ColWidths";
constexpr const char16_t* kColConditions = u"ColConditions";
constexpr const char16_t* kRowConditions = u"RowConditions";
constexpr const char16_t* kCellsParams = u"CellsParams";
constexpr const char16_t* kData = u"Data";
constexpr const char16_t* kCondition = u"Condition";
constexpr const char16_t* kAggregateFunction = u"AggregateFunction";
constexpr const char16_t* kAlignment = u"Alignment";
constexpr const char16_t* kBold = u"Bold";
constexpr const char16_t* kColor = u"Color";
constexpr const char16_t* kFontColor = u"FontColor";
constexpr const char16_t* kDisplayFormat = u"DisplayFormat";

// These defaults answer for missing parameters and are not stored when a definition is made.
// Changing one therefore changes existing definitions that have no value of their own.
constexpr int kDefaultColCount = 5;
constexpr int kDefaultRowCount = 5;
constexpr int kDefaultTimeOut = 300;
constexpr int kDefaultAggregateTimeout = 1000;
constexpr int kDefaultColWidth = 80;
// Text, field, expression, aggregate.
constexpr int kMaxCellType = 3;
// Import accepts heights and column widths from 0 to this value; the setters themselves check
// nothing.
constexpr int kMaxStoredSize = 32767;

// An own colour is stored as 1 until the user picks one; off removes it.
void SetOwnMember(TZvParameters* ACell, const char16_t* AName, bool AValue) {
  // Switching on writes 1 even over a colour already picked, so the flag has to be set before the
  // colour.
  if (AValue)
    ACell->GetOrCreateParam(dtInteger, AName)->SetAsInteger(1);
  else
    ACell->DeleteByName(AName);
}

// The cast is unchecked. It relies on containers and cells both being parameters with members,
// although a cell is created as an integer.
TZvParameters* AsList(TZvParameter* p) { return static_cast<TZvParameters*>(p); }

// The values of one cell parameter with their defaults; nil is a missing
// cell.
struct TCellValues {
  // Borrowed from the definition's cell list, so this struct must not be used after the cell is
  // deleted.
  TZvParameters* Cell;
  TZvParameter* Member(const char16_t* AName) const { return Cell ? Cell->ParamByName(AName) : nullptr; }
  UnicodeString Text(const char16_t* AName) const {
    TZvParameter* m = Member(AName);
    return m ? m->GetAsString() : UnicodeString();
  }
  int32_t Int(const char16_t* AName, int32_t ADefault) const {
    TZvParameter* m = Member(AName);
    return m ? m->GetAsInteger() : ADefault;
  }
  bool Bold() const {
    TZvParameter* m = Member(kBold);
    return m ? m->GetAsBoolean() : false;
  }
  // The type is the value of the cell parameter itself, unlike the other properties, which are its
  // members.
  int32_t Type() const { return Cell ? Cell->GetAsInteger() : 0; }
  TZvAggregateFunction Aggregate() const {
    // A stored number outside the enumeration reads as afAvg, so the cast cannot yield an unknown
    // function.
    int32_t v = Int(kAggregateFunction, afAvg);
    return v >= afAvg && v <= afRowNumber ? static_cast<TZvAggregateFunction>(v) : afAvg;
  }
};

// The cells of a definition by name, made once for a whole walk: the
// container is a plain list, and a look-up per cell would make the walk
// quadratic in the cell count.
class TCellIndex {
 public:
  // The index is a snapshot holding plain pointers. While it is in use, cells may be added only
  // through FindOrCreate and none may be deleted.
  explicit TCellIndex(TZvParameters* ACells) : fCells(ACells) {
    for (int32_t i = 0; i < ACells->Count(); ++i) {
      auto* cell = AsList(ACells->GetParam(i));
      // Upper-cased keys make the look-up ignore case. Should two cells share a name, emplace
      // keeps the first.
      fByName.emplace(AnsiUpperCase(cell->Name()), cell);
    }
  }
  TZvParameters* Find(const UnicodeString& AName) const {
    auto it = fByName.find(AnsiUpperCase(AName));
    return it == fByName.end() ? nullptr : it->second;
  }
  // The new cell enters both the list and the index, so a second call with the same name returns
  // it instead of adding a duplicate.
  TZvParameters* FindOrCreate(const UnicodeString& AName) {
    if (TZvParameters* c = Find(AName)) return c;
    auto* cell = AsList(fCells->NewFromDataType(dtInteger, AName));
    fByName.emplace(AnsiUpperCase(AName), cell);
    return cell;
  }

 private:
  TZvParameters* fCells;
  std::unordered_map<UnicodeString, TZvParameters*> fByName;
};

// Serves the definition, its containers and its cells alike, since all of them are parameters with
// members.
void SetInt(TZvParameter* AList, const char16_t* AName, int32_t AValue) {
  AList->GetOrCreateParam(dtInteger, AName)->SetAsInteger(AValue);
}

void SetStr(TZvParameter* AList, const char16_t* AName, const UnicodeString& AValue) {
  AList->GetOrCreateParam(dtString, AName)->SetAsString(AValue);
}

}  // namespace

TZvShowGridDefinitionSeams& ZvShowGridDefinitionSeams() {
  // A static inside the function is built on the first call, so other units can register their
  // hooks during start-up whatever the order in which units are initialised.
  static TZvShowGridDefinitionSeams seams;
  return seams;
}

TZvShowGridDefinition::TZvShowGridDefinition() {
  // These two values are the only ones stored at construction; the rest stay absent and read as
  // their defaults.
  SetDefaultDefinitionCaption(SZvShowGridDefaultDefinitionCaption);
  SetSQLDesc(SZvShowGridSQLDesc);
}

// The default constructor runs first, so a named definition starts with the same stored caption
// and description.
TZvShowGridDefinition::TZvShowGridDefinition(const UnicodeString& AName) : TZvShowGridDefinition() { SetName(AName); }

// ---------------------------------------------------------------------------
// Scalars

int32_t TZvShowGridDefinition::GetColCount() const { return ParamAsInteger(kColCount, kDefaultColCount); }
// Lowering the count deletes nothing: widths, conditions and cells beyond it stay stored and
// return when the count grows again. Export leaves them out. The same holds for rows.
void TZvShowGridDefinition::SetColCount(int32_t AValue) { SetInt(this, kColCount, AValue); }
int32_t TZvShowGridDefinition::GetRowCount() const { return ParamAsInteger(kRowCount, kDefaultRowCount); }
void TZvShowGridDefinition::SetRowCount(int32_t AValue) { SetInt(this, kRowCount, AValue); }
int32_t TZvShowGridDefinition::GetHeight() const { return ParamAsInteger(kHeight, 0); }
void TZvShowGridDefinition::SetHeight(int32_t AValue) { SetInt(this, kHeight, AValue); }
int32_t TZvShowGridDefinition::GetTimeOut() const { return ParamAsInteger(kTimeOut, kDefaultTimeOut); }
void TZvShowGridDefinition::SetTimeOut(int32_t AValue) { SetInt(this, kTimeOut, AValue); }

TZvSumFieldEditorHeightOption TZvShowGridDefinition::GetHeightOption() const {
  // A stored ordinal outside the type reads as the automatic height.
  int32_t v = ParamAsInteger(kHeightOption, hoAuto);
  return v >= hoAuto && v <= hoMax ? static_cast<TZvSumFieldEditorHeightOption>(v) : hoAuto;
}
void TZvShowGridDefinition::SetHeightOption(TZvSumFieldEditorHeightOption AValue) { SetInt(this, kHeightOption, AValue); }

int32_t TZvShowGridDefinition::GetAggregateTimeout() const {
  return ParamAsInteger(kAggregateTimeout, kDefaultAggregateTimeout);
}
void TZvShowGridDefinition::SetAggregateTimeout(int32_t AValue) { SetInt(this, kAggregateTimeout, AValue); }

UnicodeString TZvShowGridDefinition::GetDefaultDefinitionCaption() const {
  return ParamAsString(kDefaultDefinitionCaption, SZvShowGridDefaultDefinitionCaption);
}
void TZvShowGridDefinition::SetDefaultDefinitionCaption(const UnicodeString& AValue) {
  SetStr(this, kDefaultDefinitionCaption, AValue);
}
// The fallback is empty text, not the description the constructor stores, so a definition whose
// parameter was removed reads as having no description.
UnicodeString TZvShowGridDefinition::GetSQLDesc() const { return ParamAsString(kSQLDesc, u""); }
void TZvShowGridDefinition::SetSQLDesc(const UnicodeString& AValue) { SetStr(this, kSQLDesc, AValue); }
UnicodeString TZvShowGridDefinition::GetSQLExpr() const { return ParamAsString(kSQLExpr, u""); }
void TZvShowGridDefinition::SetSQLExpr(const UnicodeString& AValue) { SetStr(this, kSQLExpr, AValue); }

// ---------------------------------------------------------------------------
// Columns and rows

TZvParameters* TZvShowGridDefinition::Container(const char16_t* AName) {
  // A missing list is created here, so even a plain read can change the parameter tree. That is
  // why the indexed getters below are not const.
  return AsList(GetOrCreateParam(dtList, AName));
}

// The key is the index as decimal text, so column 2 is the member "2". A column without an entry
// answers 80, and reading it stores no width.
int32_t TZvShowGridDefinition::GetColWidths(int32_t Index) {
  return Container(kColWidths)->ParamAsInteger(IntToStr(Index), kDefaultColWidth);
}
void TZvShowGridDefinition::SetColWidths(int32_t Index, int32_t AValue) {
  // The string made by IntToStr lives until the end of this statement, so the raw pointer stays
  // valid throughout the call.
  SetInt(Container(kColWidths), IntToStr(Index).c_str(), AValue);
}
UnicodeString TZvShowGridDefinition::GetColCondition(int32_t Index) {
  return Container(kColConditions)->ParamAsString(IntToStr(Index), u"");
}
void TZvShowGridDefinition::SetColCondition(int32_t Index, const UnicodeString& AValue) {
  SetStr(Container(kColConditions), IntToStr(Index).c_str(), AValue);
}
UnicodeString TZvShowGridDefinition::GetRowCondition(int32_t Index) {
  return Container(kRowConditions)->ParamAsString(IntToStr(Index), u"");
}
void TZvShowGridDefinition::SetRowCondition(int32_t Index, const UnicodeString& AValue) {
  SetStr(Container(kRowConditions), IntToStr(Index).c_str(), AValue);
}

// ---------------------------------------------------------------------------
// Cells

UnicodeString TZvShowGridDefinition::GetCellParamName(int32_t Row, int32_t Col) {
  // Row comes first: row 2, column 3 is "[2,3]". The setters, the export and the import all find
  // cells by this exact text, so its form must not change.
  return Format(u"[%d,%d]", {Row, Col});
}

// Searches the cell list anew on each call, which suits single cells; walks over the whole grid
// use TCellIndex instead.
TZvParameters* TZvShowGridDefinition::GetCell(int32_t Row, int32_t Col, bool ACreate) {
  TZvParameters* cells = Container(kCellsParams);
  UnicodeString name = GetCellParamName(Row, Col);
  if (TZvParameter* cell = cells->ParamByName(name)) return AsList(cell);
  if (!ACreate) return nullptr;
  return AsList(cells->GetOrCreateParam(dtInteger, name));
}

// Null means either that the cell is missing or that it lacks this member. The cell itself is not
// created by asking.
TZvParameter* TZvShowGridDefinition::CellMember(int32_t Row, int32_t Col, const char16_t* AName) {
  TZvParameters* cell = GetCell(Row, Col, false);
  return cell ? cell->ParamByName(AName) : nullptr;
}

TZvParameter* TZvShowGridDefinition::SetCellMember(int32_t Row, int32_t Col, TZvDataType AType,
                                                   const char16_t* AName) {
  // The first value set at an empty position creates the cell too, after which GetCellExist
  // answers true for it.
  return GetCell(Row, Col, true)->GetOrCreateParam(AType, AName);
}

UnicodeString TZvShowGridDefinition::CellText(int32_t Row, int32_t Col, const char16_t* AName) {
  return TCellValues{GetCell(Row, Col, false)}.Text(AName);
}

bool TZvShowGridDefinition::GetCellExist(int32_t Row, int32_t Col) { return GetCell(Row, Col, false) != nullptr; }

int32_t TZvShowGridDefinition::GetCellType(int32_t Row, int32_t Col) { return TCellValues{GetCell(Row, Col, false)}.Type(); }
void TZvShowGridDefinition::SetCellType(int32_t Row, int32_t Col, int32_t AValue) {
  // The value is stored unchecked; the range 0 to kMaxCellType is enforced only on import.
  GetCell(Row, Col, true)->SetAsInteger(AValue);
}

UnicodeString TZvShowGridDefinition::GetCellData(int32_t Row, int32_t Col) {
  return CellText(Row, Col, kData);
}
void TZvShowGridDefinition::SetCellData(int32_t Row, int32_t Col, const UnicodeString& AValue) {
  SetCellMember(Row, Col, dtString, kData)->SetAsString(AValue);
}
UnicodeString TZvShowGridDefinition::GetCellCondition(int32_t Row, int32_t Col) {
  return CellText(Row, Col, kCondition);
}
void TZvShowGridDefinition::SetCellCondition(int32_t Row, int32_t Col, const UnicodeString& AValue) {
  SetCellMember(Row, Col, dtString, kCondition)->SetAsString(AValue);
}
UnicodeString TZvShowGridDefinition::GetCellDisplayFormat(int32_t Row, int32_t Col) {
  return CellText(Row, Col, kDisplayFormat);
}
void TZvShowGridDefinition::SetCellDisplayFormat(int32_t Row, int32_t Col, const UnicodeString& AValue) {
  SetCellMember(Row, Col, dtString, kDisplayFormat)->SetAsString(AValue);
}

TZvAggregateFunction TZvShowGridDefinition::GetCellAggregateFunction(int32_t Row, int32_t Col) {
  return TCellValues{GetCell(Row, Col, false)}.Aggregate();
}
void TZvShowGridDefinition::SetCellAggregateFunction(int32_t Row, int32_t Col, TZvAggregateFunction AValue) {
  SetCellMember(Row, Col, dtInteger, kAggregateFunction)->SetAsInteger(AValue);
}

int32_t TZvShowGridDefinition::GetCellAlignment(int32_t Row, int32_t Col) {
  return TCellValues{GetCell(Row, Col, false)}.Int(kAlignment, 0);
}
void TZvShowGridDefinition::SetCellAlignment(int32_t Row, int32_t Col, int32_t AValue) {
  SetCellMember(Row, Col, dtInteger, kAlignment)->SetAsInteger(AValue);
}

bool TZvShowGridDefinition::GetCellBold(int32_t Row, int32_t Col) { return TCellValues{GetCell(Row, Col, false)}.Bold(); }
void TZvShowGridDefinition::SetCellBold(int32_t Row, int32_t Col, bool AValue) {
  SetCellMember(Row, Col, dtBoolean, kBold)->SetAsBoolean(AValue);
}

namespace {
TColor DefaultCellColor(const char16_t* AStyleName, TColor ASystem) {
  // The hook is looked up on each call, so one registered later takes effect at once for cells
  // without their own colour.
  auto& seam = ZvShowGridDefinitionSeams().DefaultColor;
  return seam ? seam(AStyleName, ASystem) : ASystem;
}
}  // namespace

TColor TZvShowGridDefinition::GetCellColor(int32_t Row, int32_t Col) {
  // Presence decides, not the value: a stored 0 is an own colour and is returned as such.
  if (TZvParameter* m = CellMember(Row, Col, kColor)) return m->GetAsInteger();
  // The default is returned but not stored, so the cell keeps following whatever the hook answers.
  return DefaultCellColor(u"acl_InactiveRecordWithoutFocusBack", clBtnFace);
}
void TZvShowGridDefinition::SetCellColor(int32_t Row, int32_t Col, TColor AValue) {
  SetCellMember(Row, Col, dtInteger, kColor)->SetAsInteger(AValue);
}
TColor TZvShowGridDefinition::GetCellFontColor(int32_t Row, int32_t Col) {
  if (TZvParameter* m = CellMember(Row, Col, kFontColor)) return m->GetAsInteger();
  return DefaultCellColor(u"acl_InactiveRecordWithoutFocusFont", clWindowText);
}
void TZvShowGridDefinition::SetCellFontColor(int32_t Row, int32_t Col, TColor AValue) {
  SetCellMember(Row, Col, dtInteger, kFontColor)->SetAsInteger(AValue);
}

// Tests the same member that GetCellColor reads, so the two agree on whether the cell has its own
// colour.
bool TZvShowGridDefinition::GetOwnCellColor(int32_t Row, int32_t Col) { return CellMember(Row, Col, kColor); }
void TZvShowGridDefinition::SetOwnCellColor(int32_t Row, int32_t Col, bool AValue) {
  // The cell is fetched with creation on, so switching the colour off at an empty position still
  // leaves a cell there.
  SetOwnMember(GetCell(Row, Col, true), kColor, AValue);
}
bool TZvShowGridDefinition::GetOwnCellFontColor(int32_t Row, int32_t Col) { return CellMember(Row, Col, kFontColor); }
void TZvShowGridDefinition::SetOwnCellFontColor(int32_t Row, int32_t Col, bool AValue) {
  SetOwnMember(GetCell(Row, Col, true), kFontColor, AValue);
}

// ---------------------------------------------------------------------------
// Exchange file

void TZvShowGridDefinition::XMLExport(const UnicodeString& AFile) {
  auto doc = ZvCreateXMLDOMDocument();
  doc->CreateEmpty(u"ShowGridDefinition", u"");
  doc->OpenRoot();
  // The name goes out as an attribute that the importer does not read.
  doc->SetAttributeValue(u"ID", Name());
  // Values pass through the getters, so defaults are written out in full and the file does not
  // depend on the defaults of whoever reads it.
  doc->AddChildElementWithText(kDefaultDefinitionCaption, GetDefaultDefinitionCaption());
  doc->AddChildElementWithText(kTimeOut, IntToStr(GetTimeOut()));
  doc->AddChildElementWithText(kHeightOption, IntToStr(static_cast<int>(GetHeightOption())));
  doc->AddChildElementWithText(kAggregateTimeout, IntToStr(GetAggregateTimeout()));
  doc->AddChildElementWithText(kSQLDesc, GetSQLDesc());
  doc->AddChildElementWithText(kSQLExpr, GetSQLExpr());

  // The counts limit the walk but are not written as elements; import recovers them by counting
  // Col and Row.
  const int cols = GetColCount(), rows = GetRowCount();
  auto& descale = ZvShowGridDefinitionSeams().DescaleWidth;
  // A created child becomes the current element, so each CreateChildElement needs its own
  // OpenParent. One missing would nest all that follows a level too deep.
  doc->CreateChildElement(u"Cols");
  for (int c = 0; c < cols; ++c) {
    doc->CreateChildElement(u"Col");
    int width = GetColWidths(c);
    // Only the number in the file is descaled; the stored width is left alone.
    doc->AddChildElementWithText(u"Width", IntToStr(descale ? descale(width) : width));
    doc->AddChildElementWithText(kCondition, GetColCondition(c));
    doc->OpenParent();
  }
  doc->OpenParent();
  doc->CreateChildElement(u"Rows");
  for (int r = 0; r < rows; ++r) {
    doc->CreateChildElement(u"Row");
    doc->AddChildElementWithText(kCondition, GetRowCondition(r));
    doc->OpenParent();
  }
  doc->OpenParent();
  doc->CreateChildElement(u"Cells");
  const TCellIndex cells(Container(kCellsParams));
  for (int r = 0; r < rows; ++r) {
    doc->CreateChildElement(u"CellRow");
    for (int c = 0; c < cols; ++c) {
      // Missing cells are written as well, with default values, because import places a cell by
      // counting elements and not by a stored index. A skipped cell would shift the rest of its
      // row to the left.
      const TCellValues cell{cells.Find(GetCellParamName(r, c))};
      doc->CreateChildElement(u"Cell");
      doc->AddChildElementWithText(u"CellType", IntToStr(cell.Type()));
      doc->AddChildElementWithText(u"CellData", cell.Text(kData));
      doc->AddChildElementWithText(u"CellAlignment", IntToStr(cell.Int(kAlignment, 0)));
      doc->AddChildElementWithText(u"CellBold", ZRLBool::ToStr(cell.Bold()));
      doc->AddChildElementWithText(u"CellCondition", cell.Text(kCondition));
      // Both colours are written only when the cell owns them, so an absent element keeps its
      // meaning of "use the default".
      if (TZvParameter* m = cell.Member(kFontColor)) doc->AddChildElementWithText(u"CellFontColor", IntToStr(m->GetAsInteger()));
      if (TZvParameter* m = cell.Member(kColor)) doc->AddChildElementWithText(u"CellColor", IntToStr(m->GetAsInteger()));
      doc->AddChildElementWithText(u"CellAggregateFunction", IntToStr(static_cast<int>(cell.Aggregate())));
      doc->AddChildElementWithText(u"CellDisplayFormat", cell.Text(kDisplayFormat));
      doc->OpenParent();
    }
    doc->OpenParent();
  }
  doc->OpenParent();
  doc->SaveToFile(AFile, 65001);
}

namespace {

// Walks the loaded document depth first into ATarget; the counters of the
// sections are the reader's own state.
class TShowGridImporter {
 public:
  // One instance serves one document, since the counters and the cell index carry over from
  // element to element. The source name is used only in messages.
  TShowGridImporter(TZvShowGridDefinition& ATarget, const UnicodeString& ASource)
      : fDef(ATarget), fSource(ASource) {}

  void Run(const IRef<IZvXMLDOMDocument>& ADoc) {
    ADoc->OpenRoot();
    const UnicodeString root = ADoc->GetElementName();
    if (!SameName(root, u"ShowGridDefinition"))
      throw ZvError(kZvShowGridImportForeign, SZvShowGridImportForeign, esSerious, {fSource, root});
    // The root goes through the same dispatcher as its descendants, which reads the scalar
    // settings and then descends.
    Element(ADoc);
  }

 private:
  // An index beyond the limit is refused as the whole file.
  void Check(int AIndex) {
    // The index counts from 0, so with a limit of 1000 the last one accepted is 999 and the 1001st
    // row or column raises the error. Callers check before they store anything for that index.
    if (AIndex >= kZvShowGridMaxRowsCols)
      throw ZvError(kZvShowGridImportTooLarge, SZvShowGridImportTooLarge, esSerious,
                    {fSource, kZvShowGridMaxRowsCols});
  }

  // Element names are compared without regard to case.
  static bool SameName(const UnicodeString& A, const char16_t* B) { return SameText(A, B); }

  // A number of the file within its range; absent, or out of range (a
  // negative time-out, height or width, a cell type no grid knows), it is
  // not taken, and out of range that is one log line.
  int Stored(const IRef<IZvXMLDOMDocument>& ADoc, const char16_t* AName, int ALo, int AHi, int ADefault) {
    UnicodeString text;
    if (!ADoc->ReadElement(AName, text)) return ADefault;
    int64_t v = 0;
    const UnicodeString where = Format(u"Soubor definice panelu \"%s\"", {fSource});
    // For example, a width of 40000 exceeds 32767, so ADefault is kept. An accepted value lies
    // between two int bounds, which makes narrowing from 64 bits lossless.
    return ZvStoredIntInRange(where, AName, text, ALo, AHi, v) ? static_cast<int>(v) : ADefault;
  }

  // The element's children, each handled in turn; the cursor comes back.
  // The handlers nest at most four deep in a sound file; a file nesting
  // section in section is not walked below that, so no input can exhaust
  // the stack.
  void Children(const IRef<IZvXMLDOMDocument>& ADoc) {
    // The check for children also protects the loop below, which handles its first element before
    // testing for a next one.
    if (!ADoc->HasSubElements() || fDepth >= kMaxDepth) return;
    IRef<IZvXMLDOMDocument> c = ADoc->Clone();
    c->OpenFirstChild();
    // An exception skips the matching decrement, which does no harm because the importer is
    // discarded with the failed import.
    ++fDepth;
    do {
      Element(c);
    } while (c->NextElement());
    --fDepth;
  }

  void Element(const IRef<IZvXMLDOMDocument>& ADoc) {
    TZvXMLElementType type = ADoc->GetElementType();
    // Nodes of other kinds are passed over. An element whose name matches no branch below is
    // ignored together with its subtree.
    if (type != xeRootElement && type != xeSubElement) return;
    UnicodeString name = ADoc->GetElementName();
    if (SameName(name, u"ShowGridDefinition")) {
      fDef.SetDefaultDefinitionCaption(
          ADoc->ReadAsString(u"DefaultDefinitionCaption", fDef.GetDefaultDefinitionCaption()));
      fDef.SetHeight(Stored(ADoc, u"Height", 0, kMaxStoredSize, fDef.GetHeight()));
      fDef.SetTimeOut(Stored(ADoc, u"TimeOut", 0, INT32_MAX, fDef.GetTimeOut()));
      int ho = ADoc->ReadAsInteger(u"HeightOption", fDef.GetHeightOption());
      // An unknown ordinal becomes the automatic height here, whereas the numbers read through
      // Stored keep the current value.
      fDef.SetHeightOption(ho >= hoAuto && ho <= hoMax ? static_cast<TZvSumFieldEditorHeightOption>(ho) : hoAuto);
      fDef.SetAggregateTimeout(Stored(ADoc, u"AggregateTimeout", 0, INT32_MAX, fDef.GetAggregateTimeout()));
      // When absent from the file, these two become empty, unlike the settings above, which keep
      // the target's values.
      fDef.SetSQLDesc(ADoc->ReadAsString(u"SQLDesc", u""));
      fDef.SetSQLExpr(ADoc->ReadAsString(u"SQLExpr", u""));
      // The scalar elements just read come up again among the children, match no branch and are
      // skipped.
      Children(ADoc);
    } else if (SameName(name, u"Cols")) {
      // The count is exactly the number of columns the file lists, none
      // included: an exported grid of no rows or columns reads back so.
      fCol = 0;
      // The 0 must be stored explicitly, because a missing count would read as the default 5.
      fDef.SetColCount(0);
      Children(ADoc);
    } else if (SameName(name, u"Col")) {
      Check(fCol);
      fDef.SetColWidths(fCol, Stored(ADoc, u"Width", 0, kMaxStoredSize, fDef.GetColWidths(fCol)));
      fDef.SetColCondition(fCol, ADoc->ReadAsString(u"Condition", fDef.GetColCondition(fCol)));
      // The index is raised after the column's values are stored: three Col elements fill columns
      // 0 to 2 and leave a count of 3.
      fDef.SetColCount(++fCol);
    } else if (SameName(name, u"Rows")) {
      fRow = 0;
      fDef.SetRowCount(0);
      Children(ADoc);
    } else if (SameName(name, u"Row")) {
      Check(fRow);
      fDef.SetRowCondition(fRow, ADoc->ReadAsString(u"Condition", fDef.GetRowCondition(fRow)));
      fDef.SetRowCount(++fRow);
    } else if (SameName(name, u"Cells")) {
      // Starts at -1 because CellRow raises the index before using it, which gives the first row
      // 0. The Rows section has left its own total in this counter.
      fRow = -1;
      Children(ADoc);
    } else if (SameName(name, u"CellRow")) {
      Check(++fRow);
      // The count covers the row it meets, so every stored cell is visited.
      if (fDef.GetRowCount() < fRow + 1) fDef.SetRowCount(fRow + 1);
      // Restarted for each row; otherwise the cells of the second row would carry on from the last
      // column of the first.
      fCol = -1;
      Children(ADoc);
    } else if (SameName(name, u"Cell")) {
      if (fRow < 0) return;  // a cell outside any row has no place
      Check(++fCol);
      // Cells beyond the listed columns widen the grid: with two Col elements, the third cell of a
      // row has index 2 and raises the count to 3.
      if (fDef.GetColCount() < fCol + 1) fDef.SetColCount(fCol + 1);
      Cell(ADoc, fRow, fCol);
    }
  }

  void Cell(const IRef<IZvXMLDOMDocument>& ADoc, int r, int c) {
    // The index is built at the first cell and kept for the rest of the import, which holds
    // because cells are added only through it in that time.
    if (!fCells) fCells = std::make_unique<TCellIndex>(AsList(fDef.GetOrCreateParam(dtList, kCellsParams)));
    TZvParameters* cell = fCells->FindOrCreate(TZvShowGridDefinition::GetCellParamName(r, c));
    // Supplies the fallback for each absent element. It reads through to the cell and copies
    // nothing, so each fallback is fetched before its own member is overwritten.
    const TCellValues now{cell};
    cell->SetAsInteger(Stored(ADoc, u"CellType", 0, kMaxCellType, now.Type()));
    SetStr(cell, kData, ADoc->ReadAsString(u"CellData", now.Text(kData)));
    SetInt(cell, kAlignment, ADoc->ReadAsInteger(u"CellAlignment", now.Int(kAlignment, 0)));
    cell->GetOrCreateParam(dtBoolean, kBold)
        ->SetAsBoolean(ZRLBool::ToBool(ADoc->ReadAsString(u"CellBold", ZRLBool::ToStr(now.Bold()))));
    SetStr(cell, kCondition, ADoc->ReadAsString(u"CellCondition", now.Text(kCondition)));
    UnicodeString text;
    // An absent colour element creates no member, so a new cell goes on using the default colour.
    if (ADoc->ReadElement(u"CellFontColor", text)) SetInt(cell, kFontColor, StrToInt(text));
    if (ADoc->ReadElement(u"CellColor", text)) SetInt(cell, kColor, StrToInt(text));
    // Masking to the low byte leaves no negative number: -1 becomes 255 and 257 becomes 1.
    // Whatever then exceeds afRowNumber is stored as afAvg.
    int af = ADoc->ReadAsInteger(u"CellAggregateFunction", now.Aggregate()) & 0xFF;
    SetInt(cell, kAggregateFunction, af <= afRowNumber ? af : afAvg);
    SetStr(cell, kDisplayFormat, ADoc->ReadAsString(u"CellDisplayFormat", now.Text(kDisplayFormat)));
  }

  // Refers to the working copy made by ImportInto, so a failure halfway leaves the user's
  // definition untouched.
  TZvShowGridDefinition& fDef;
  UnicodeString fSource;
  static constexpr int kMaxDepth = 8;
  std::unique_ptr<TCellIndex> fCells;
  // In Cols and Rows these two hold the number of elements read so far; inside Cells they hold the
  // index of the current element, starting from -1.
  int fCol = 0;
  int fRow = 0;
  int fDepth = 0;
};

void ImportInto(TZvShowGridDefinition& ATarget, const IRef<IZvXMLDOMDocument>& ADoc, const UnicodeString& ASource) {
  // The file carries the whole grid: its counts, widths, conditions and
  // cells start fresh, so nothing of a larger old grid stays hidden behind
  // the counts. The name, the height and the settings a file may leave
  // out stay the target's.
  auto copy = std::make_unique<TZvShowGridDefinition>();
  copy->Assign(&ATarget);
  // The parameters are deleted, not set to zero, so a file lacking the Cols or Rows section gets
  // the default count of 5, raised further if its cells need more.
  for (const char16_t* grid : {kColCount, kRowCount, kColWidths, kColConditions, kRowConditions, kCellsParams})
    copy->DeleteByName(grid);
  TShowGridImporter(*copy, ASource).Run(ADoc);
  // Reached only when Run threw nothing; after an exception the copy is freed and the target keeps
  // its old content.
  ATarget.Assign(copy.get());
}

}  // namespace

void TZvShowGridDefinition::XMLImport(const UnicodeString& AFile) {
  auto doc = ZvCreateXMLDOMDocument();
  doc->LoadFromFile(AFile, true);
  // The path is passed along for use in error and log messages.
  ImportInto(*this, doc, AFile);
}

void TZvShowGridDefinition::XMLImportBytes(const TBytes& ABytes) {
  auto doc = ZvCreateXMLDOMDocument();
  doc->LoadFromBytes(ABytes, true);
  // Bytes have no file name, so messages about them carry an empty source.
  ImportInto(*this, doc, u"");
}

// ---------------------------------------------------------------------------
// Unit

void uZvShowGridDefinitionInitialization() {
  // A repeated call does nothing. The parent's class information is fetched by the next statement,
  // so TZvParameters has to be registered before this runs.
  if (ZvClassInfo<TZvShowGridDefinition>()) return;
  TZvClassBuilder<TZvShowGridDefinition>(u"TZvShowGridDefinition", ZvClassInfo<TZvParameters>()).Creatable();
}

void uZvShowGridDefinitionFinalization() {}
