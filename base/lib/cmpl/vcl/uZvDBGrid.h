// The framework's data grid: the component grid that knows the framework's
// data sets, object space, application context, profiler and evaluator;
// its columns own computed-column extenders; a linked info panel shows the
// total, current and marked rows; a columns manager keeps the layouts per
// grid identification. Its columns, column collection and data link stand
// here too.
#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "aClasses.h"
#include "iCmplZelvo.h"
#include "iProfiler.h"
#include "iZRLObjects.h"
#include "iZvGridComponents.h"
#include "uEvalObjResultTypes.h"
#include "uZCLDBGrid.h"
#include "uZvPopupMenu.h"
#include "iBusinessKeys.h"
#include "uZCLImageList.h"

// --- grid copy and export: includes ---
#include "GenericsDefaults.h"
#include "Graphics.h"
#include "Variants.h"
#include "iGenericsCollections.h"
#include "uGenericsSpecializedCollections.h"
struct IZvTempFile;
class TZvDataDataSet;
// --- end of grid copy and export: includes ---

class TZvInfoGridPanel;
class TZvFieldList;
class TZvParameters;
struct IZvBusinessObject;
class TZvAutoConfirmationMaster;
class TZvQREvaluator;
class TZvDBGrid;
class TZvColumn;
struct IZRLDataSetSort;
enum TZRLDatasetSorting : uint8_t;
class TZvDataDataSet;
struct IZvContext;
struct IZvNavigatorGrid;

enum TZvDBGridOption { ngoAllowDelete };
using TZvDBGridOptions = TSet<TZvDBGridOption>;

using TZvDbGridAfterSelectionChangedEvent = TZvEvent<void(TObject* Sender, TStrings* List)>;
using TZvOnAcceptKeyEvent = TZvEvent<void(uint16_t Key, TShiftState Shift, bool& AResult)>;
using TDBGridOnCanVisibleColumnEvent = std::function<bool(TColumn* Column)>;
using TZvOnShowCellHint = TZvEvent<void(UnicodeString& ACellHintText, int X, int Y)>;
using TZvGetAdditionalFieldsForFindDialog = TZvEvent<void(TObject* Sender, UnicodeString& AFieldNames)>;

// The framework's message that clicks a column's title (WParam: the column).
inline constexpr UINT WM_ZV_TITLECLICK = 0x443B;

inline constexpr const char16_t* SZvMarkingRecordsCaption = u"Označování záznamů";
inline constexpr const char16_t* SZvMarkingRecordsText = u"Označování záznamů v gridu";
inline constexpr const char16_t* SZvMarkingRecordsCount = u"Označování záznamů v gridu: %s";
inline constexpr const char16_t* SZvNotOnPagingDataSet = u"Method %0:s is not supported on PagingDataSet";
inline constexpr const char16_t* SZvDataItemNotOnPagingDataSet = u"GetSelectedDataItem not implemented on PagingDataSet";
// The title menu's texts.
inline constexpr const char16_t* SZvTitleMenuHideColumn = u"Skrýt tento sloupec";
inline constexpr const char16_t* SZvTitleMenuColumnsDisplay = u"Zobrazení sloupců";
inline constexpr const char16_t* SZvTitleMenuColumnEditor = u"Editor sloupců";
inline constexpr const char16_t* SZvTitleMenuSortAscending = u"Třídit vzestupně";
inline constexpr const char16_t* SZvTitleMenuSortDescending = u"Třídit sestupně";
inline constexpr const char16_t* SZvTitleMenuSetSorting = u"Nastavit třídění";
inline constexpr const char16_t* SZvTitleMenuGlobal = u"(globální)";
inline constexpr const char16_t* SZvTitleMenuDefault = u"(výchozí)";
inline constexpr const char16_t* SZvSelectingOnlyByIDs = u"Selecting rows based on params works only for IDs";
inline constexpr const char16_t* SZvUnmarkingRecordsCaption = u"Odznačování záznamů";
inline constexpr const char16_t* SZvUnmarkingRecordsText = u"Odznačování záznamů v gridu";
inline constexpr const char16_t* SZvUnmarkingRecordsCount = u"Odznačování záznamů v gridu: %s";

// How a walk over the rows marks them.
enum TZvHowSelect { hsAll, hsInverse };

class TZvDataItem;
struct IZvDataItemList;
class TZvParameter;
class TList;
struct IZvListOfMonikers;
struct IZvBookmarkList;
struct IZvValueList;

// --- grid copy and export: texts and types ---
// Cell values holding line breaks, with their sheet position (X: the
// 1-based column, Y: the row).
using TZvMultiLineRegister = IRef<IZvList<TPair<UnicodeString, TPoint>>>;
// The list's searching and sorting: by value, then column, then row.
inline bool operator==(const TPair<UnicodeString, TPoint>& A, const TPair<UnicodeString, TPoint>& B) {
  return A.Key == B.Key && A.Value.X == B.Value.X && A.Value.Y == B.Value.Y;
}
inline bool operator<(const TPair<UnicodeString, TPoint>& A, const TPair<UnicodeString, TPoint>& B) {
  if (A.Key != B.Key) return A.Key < B.Key;
  return A.Value.X != B.Value.X ? A.Value.X < B.Value.X : A.Value.Y < B.Value.Y;
}
inline constexpr const char16_t* SZvCopyQuestionCaption = u"Kopírování";
inline constexpr const char16_t* SZvCopyQuestionText =
    u"Je označeno %d záznamů. Operace kopírování může trvat i delší dobu.\r\nOpravdu si přejete pokračovat?";
inline constexpr const char16_t* SZvCopyWaitText = u"Doplňuji data do clipboardu";
inline constexpr const char16_t* SZvExportWaitText = u"Načítám data";
inline constexpr const char16_t* SZvProtectedValue = u"*****";
inline constexpr const char16_t* SZvExportErrorCaption = u"Chyba";
inline constexpr const char16_t* SZvExcelStartFailed = u"Nepodařilo se spustit aplikaci MS-Excel.";
inline constexpr const char16_t* SZvOpenOfficeStartFailed = u"Nepodařilo se spustit aplikaci OpenOffice.";
inline constexpr const char16_t* SZvNoSpreadsheet = u"Nebyl nalezen žádný tabulkový procesor.";
inline constexpr const char16_t* SZvExcelSearchText = u"Hledání aplikace MS-Excel";
inline constexpr const char16_t* SZvOpenOfficeSearchText = u"Hledání aplikace OpenOffice";
inline constexpr const char16_t* SZvSpreadsheetPrepareText = u"Příprava dat pro tabulkový procesor";
inline constexpr const char16_t* SZvExportSwitch = u"ExportDataToOffice";
// --- end of grid copy and export: texts and types ---

inline constexpr const char16_t* SZvSequencedNeedsDataSet =
    u"Checking if dataset is sequenced requires DataSource and DataSource.DataSet to be assigned.";

// ---------------------------------------------------------------------------
// Result cache of a computed column: the latest display and condition
// results per business object, object version and sub-key (0 the display
// value, 1 the condition, 2 the back-colour expression). A fixed ring of
// slots, reused oldest first, found through as many hash chains as slots;
// an entry marked invalid stays findable until its slot is reused.

inline constexpr const char16_t* SZvCacheValueNotFound = u"Hodnota v cachi nenalezena";

enum TQREvResultCacheFoundState { cfsNotFound, cfsValid, cfsNotValid };

struct TQREvResultCacheItem {
  TQREvResultCacheItem* Next = nullptr;
  UnicodeString Key;
  int32_t SubKey = 0;
  int32_t ObjVersion = 0;
  TZvEvalDisplayResult Value_R;
  TZvEvaluationConditionResult Value_C = ZvECRFalse;
  bool IsValid = false;
  // In a chain (an empty slot holds the key "0000000000" and is in none).
  bool Linked = false;
};

class TZvQREvResultCache {
 public:
  explicit TZvQREvResultCache(int32_t ASize);
  ~TZvQREvResultCache();
  TZvQREvResultCache(const TZvQREvResultCache&) = delete;
  TZvQREvResultCache& operator=(const TZvQREvResultCache&) = delete;

  void AddResult(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey, const TZvEvalDisplayResult& AValue);
  void AddCondition(const UnicodeString& AOID, int32_t AObjVersion, TZvEvaluationConditionResult AValue);
  // On a miss the answer is an untouched record (ValueConditionOf:
  // ZvECRFalse) and AFound cfsNotFound.
  TZvEvalDisplayResult ValueResultOf(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey,
                                     TQREvResultCacheFoundState& AFound);
  TZvEvaluationConditionResult ValueConditionOf(const UnicodeString& AOID, int32_t AObjVersion,
                                                TQREvResultCacheFoundState& AFound);
  // Free when already clear.
  void Clear();
  bool GetIsValid(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey);
  // An absent key is ignored.
  void SetIsValid(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey, bool AValue);
  // Raise "Hodnota v cachi nenalezena" for an absent key.
  void ChangeValueResult(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey,
                         const TZvEvalDisplayResult& AValue);
  void ChangeValueCondition(const UnicodeString& AOID, int32_t AObjVersion, TZvEvaluationConditionResult AValue);

  int32_t Size() const { return fSize; }
  int32_t Newest() const { return fNewest; }
  bool IsClear() const { return fIsClear; }
  // The bucket of a key (the version plays no part).
  int32_t HashKey(const UnicodeString& AOID, int32_t ASubKey) const;
  // The slot at a ring position and the head of a bucket (tests, benchmarks).
  const TQREvResultCacheItem* Slot(int32_t AIndex) const { return &fItems[AIndex]; }
  const TQREvResultCacheItem* Bucket(int32_t AIndex) const { return fBuckets[AIndex]; }

 private:
  // The link pointing at the key's slot, or the link ending its chain.
  TQREvResultCacheItem** FindItem(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey);
  TQREvResultCacheItem* Find(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey) {
    return *FindItem(AOID, AObjVersion, ASubKey);
  }
  // The next slot of the ring holding the key, linked into its chain.
  TQREvResultCacheItem* Take(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey);
  static void Reset(TQREvResultCacheItem* AItem);

  // The slots, allocated once; chains link them by address.
  std::vector<TQREvResultCacheItem> fItems;
  int32_t fSize;
  int32_t fNewest = -1;
  std::vector<TQREvResultCacheItem*> fBuckets;
  bool fIsClear = true;
};

// ---------------------------------------------------------------------------
// Column extender: the definition of a computed or conditionally formatted
// column, streamed as the column's "ColExtender", and its evaluation with
// the per-row result cache.

class TZvColExtender : public TPersistent, public virtual IZvColExtender, public virtual IZvColExtenderExt {
 public:
  explicit TZvColExtender(IZvColumnToColExtenderConnector* AColumn);
  ~TZvColExtender() override;
  // Owned by its column: interface references never free it.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Assign(TPersistent* Source) override;

  UnicodeString GetProperDBMeaning() override;
  TZvEvalDisplayResult GetDisplayValue(TDataSet* ADataset) override;
  TZvEvalDisplayResult Evaluate(const UnicodeString& AExpression, const int ASubKey, TDataSet* ADataset) override;
  void Draw(TRect ARect, TGridDrawState AState) override;
  // Data of the display value: the cell's text as copied and exported.
  UnicodeString GetDisplayValueAsString(TDataSet* ADataset) override;
  void ClearCache() override;
  // The current row's entries become stale, so a posted or cancelled row
  // is evaluated anew.
  void ClearCacheOnCurrentRow() override;
  TPersistent* GetInstance() override { return this; }

#define ZV_COLEXT_PLAIN(T, N)                            \
  T Get##N() override { return f##N; }                   \
  void Set##N(const T& AValue) override { f##N = AValue; }
  ZV_COLEXT_PLAIN(TZvUserDefColType, ColumnType)
  ZV_COLEXT_PLAIN(TZvUserDefColDisplayType, DisplayType)
  ZV_COLEXT_PLAIN(UnicodeString, FieldName)
  ZV_COLEXT_PLAIN(UnicodeString, DisplayLinkedField)
  ZV_COLEXT_PLAIN(UnicodeString, DisplayMask)
  ZV_COLEXT_PLAIN(UnicodeString, ColumnID)
  ZV_COLEXT_PLAIN(bool, IsSystem)
  ZV_COLEXT_PLAIN(bool, IsDesign)
  ZV_COLEXT_PLAIN(bool, ConditionalFormat)
  ZV_COLEXT_PLAIN(UnicodeString, Condition)
  ZV_COLEXT_PLAIN(bool, IsCondForeColor)
  ZV_COLEXT_PLAIN(int, CondForeColor)
  ZV_COLEXT_PLAIN(bool, IsCondBackColor)
  ZV_COLEXT_PLAIN(int, CondBackColor)
  ZV_COLEXT_PLAIN(UnicodeString, ExpressionBackColor)
  ZV_COLEXT_PLAIN(bool, BackFillRectangle)
  ZV_COLEXT_PLAIN(bool, CondBold)
  ZV_COLEXT_PLAIN(bool, CondItalic)
  ZV_COLEXT_PLAIN(bool, IsForeColor)
  ZV_COLEXT_PLAIN(int, ForeColor)
  ZV_COLEXT_PLAIN(bool, IsBackColor)
  ZV_COLEXT_PLAIN(int, BackColor)
  ZV_COLEXT_PLAIN(bool, Bold)
  ZV_COLEXT_PLAIN(bool, Italic)
  ZV_COLEXT_PLAIN(bool, DisplayPercent)
  ZV_COLEXT_PLAIN(bool, IsOver100Color)
  ZV_COLEXT_PLAIN(int, Over100Color)
  ZV_COLEXT_PLAIN(UnicodeString, BusinessObjectCLSID)
#undef ZV_COLEXT_PLAIN
  UnicodeString GetExpression() override { return fExpression; }
  // A changed expression forgets the enumeration texts read for it.
  void SetExpression(const UnicodeString& AValue) override;
  bool GetActive() override { return fActive; }
  // Activating makes the column a user-defined one: the column's own field
  // name goes, and a column defined in the designer gets its identifier.
  void SetActive(const bool& AValue) override;
  bool ActiveOnSystem() const { return fActiveOnSystem; }
  // Taken only while the extender is not active.
  void SetActiveOnSystem(bool AValue);

  IRef<IZvColumnToColExtenderConnector> GetColumn() override { return IRef<IZvColumnToColExtenderConnector>(fColumn); }
  void SetColumn(const IRef<IZvColumnToColExtenderConnector>& AValue) override { fColumn = AValue.get(); }
  void SetColumnConnector(IZvColumnToColExtenderConnector* AColumn) { fColumn = AColumn; }

  // --- Painting of its cells ---
  // Each helper paints on the canvas into the cell rectangle for the draw
  // state of the cell.
  // The text with the plain or conditional formats (none on the focused
  // cell), or on a rounded back-fill rectangle.
  void DrawCellText(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState, const UnicodeString& AText);
  // A check box, classic (14 x 14) or as the style's element.
  void DrawCheckBox(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState, bool AChecked, bool AEnabled);
  // A bar of AValue (1.0 is 100 %) with a marker past 100 %, the text on it
  // with DisplayPercent.
  void DrawPercentBar(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState, double AValue,
                      const UnicodeString& AText);
  // A quantity with its sign apart at the cell's left.
  void DrawDifference(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState, const UnicodeString& AText);
  void DrawCellBackground(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState);
  void DrawRoundRect(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState, TColor AColor);
  // A box of ASize in the cell: centred vertically, placed by the column's
  // alignment with AIndent; the cell's own extent where it is smaller.
  TRect GetBoxRect(const TRect& ARect, int AIndent, const TSize& ASize);
  // The grid is focused and the cell is selected, focused or on the
  // current row.
  bool IsFocusedCell(TGridDrawState AState);
  bool IsNormalCell(TGridDrawState AState) { return !IsFocusedCell(AState); }

 private:
  IZvColumnToColExtenderConnector* fColumn;
  std::unique_ptr<TStringList> fHiddenList;
  int fHiddenState = 0;
  int fHiddenStartValue = 1;
  bool fActive = false, fActiveOnSystem = false, fIsSystem = false, fIsDesign = false;
  UnicodeString fColumnID;
  TZvUserDefColType fColumnType = udtLinked;
  TZvUserDefColDisplayType fDisplayType = uddtDefault;
  UnicodeString fFieldName, fExpression, fDisplayLinkedField;
  bool fConditionalFormat = false;
  UnicodeString fCondition;
  bool fIsCondForeColor = false;
  int fCondForeColor = 0;
  bool fIsCondBackColor = false;
  int fCondBackColor = 0;
  UnicodeString fExpressionBackColor;
  bool fBackFillRectangle = false, fCondBold = false, fCondItalic = false;
  bool fIsForeColor = false;
  int fForeColor = 0;
  bool fIsBackColor = false;
  int fBackColor = 0;
  bool fBold = false, fItalic = false;
  UnicodeString fDisplayMask;
  bool fDisplayPercent = false;
  bool fIsOver100Color = false;
  int fOver100Color = 0;
  UnicodeString fBusinessObjectCLSID;

  // --- Evaluation (uZvDBGridExtender.cpp)
 public:
  // The condition for the current row of the grid's data set; a failing
  // condition is not met. (Virtual: painting tests give their own.)
  virtual bool EvalCondition();
  // The back colour the expression gives for the current row; $FFFFFF
  // when it fails or reads protected data.
  virtual int EvalExpressionBackColor();
  // A counted user field's stored number as its enumeration text.
  UnicodeString TranslateEnumValue(const UnicodeString& AValue);
  // Made on first use with the configured size ("UserDefinedColumnsCache"
  // of the client section); nil when that size is 0 or less.
  TZvQREvResultCache* GetCache();
  TZvQREvResultCache* Cache() const { return fCache.get(); }
  // The grid's evaluator (a field-list one over a memory data set).
  TZvQREvaluator* GetEvaluator();
  // The state of the cell painted last: set by the painting, read by the
  // evaluation (an edited row's selected cell is evaluated afresh).
  TGridDrawState GridDrawState() const { return fGridDrawState; }
  void SetGridDrawState(TGridDrawState AValue) { fGridDrawState = AValue; }
  const TStringList* HiddenList() const { return fHiddenList.get(); }
  int HiddenState() const { return fHiddenState; }
  int HiddenStartValue() const { return fHiddenStartValue; }

 private:
  struct TRowSource;
  TDataSet* GridDataSet();
  // The object (and parameters or field list) a row is evaluated against;
  // false when nothing is to be evaluated (an invalid linked identifier).
  bool PrepareRowSource(TDataSet* ADataSet, TRowSource& ASource);
  // The cache and the key of the row's object (nil without either).
  TZvQREvResultCache* RowCache(TDataSet* ADataSet, const TRowSource& ASource, int ASubKey, UnicodeString& AOID,
                               int32_t& AVersion);
  void LoadLinkedObject(TDataSet* ADataSet, TZvParameters* AParams, IRef<IZvBusinessObject>& AObject,
                        bool& AValidOID);
  void FillFieldList(TDataSet* ADataSet, TZvFieldList* AList);
  TZvEvalDisplayResult EvaluateExpression(const UnicodeString& AExpression, TRowSource& ASource);
  TZvEvalDisplayResult FieldValue(TField* AField);
  void FinishDisplayResult(TZvEvalDisplayResult& AResult);
  void PrepareHiddenList();

  std::unique_ptr<TZvQREvResultCache> fCache;
  TGridDrawState fGridDrawState;
};

// The host's shared user fields (an application-context extension): a
// non-nil answer for a class means its "X_" and "Y_" user fields are
// defined in the shared class kZvSharedUserFieldsClass.
struct IZvSharedUserFieldsACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x7D0E51A3, 0x2C64, 0x4F1B, {0x9A, 0x37, 0x5E, 0x08, 0xC1, 0x4D, 0x62, 0xB9}};
  virtual IRef<IInterface> FindSharedUserFields(const TGUID& AClassID) = 0;
};
inline constexpr TGUID kZvSharedUserFieldsClass{0xE22CC88F, 0xB402, 0x4C0B,
                                                {0x80, 0x1C, 0xB8, 0xB4, 0x5B, 0xE1, 0x3B, 0xB0}};

inline constexpr const char16_t* SZvCannotEvaluate = u"Výraz nelze vyhodnotit";
inline constexpr const char16_t* SZvEvaluationFailed = u"Chyba (%s)";
inline constexpr const char16_t* SZvEnumItemNotFound = u"Položka výčtu (%s) nebyla nalezena";

// ---------------------------------------------------------------------------
// Columns, collection and data link

// The extender comes before the platform column, whose construction
// already lays the grid out (and so asks the columns' extenders).
struct TZvColumnExtenderHolder {
  TZvColumnExtenderHolder() : fColExtender(std::make_unique<TZvColExtender>(nullptr)) {}
  explicit TZvColumnExtenderHolder(std::unique_ptr<TZvColExtender> AExtender) : fColExtender(std::move(AExtender)) {}
  std::unique_ptr<TZvColExtender> fColExtender;
};

class TZvColumn : private TZvColumnExtenderHolder,
                  public TColumn,
                  public virtual IZvColumnToColExtenderConnector,
                  public virtual IZvGridColumn {
 public:
  explicit TZvColumn(TCollection* Collection);
  ~TZvColumn() override;
  static TCollectionItem* NewItem(TCollection* C) { return new TZvColumn(C); }
  // Owned by the collection: interface references never free a column.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // A framework column also brings its extender's definition.
  void Assign(TPersistent* Source) override;

  TZvColExtender* ColExtender() const { return fColExtender.get(); }
  // Copies into the owned extender; the extender object stays.
  void SetColExtender(TZvColExtender* AValue) { fColExtender->Assign(AValue); }
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& AValue) { fHint = AValue; }
  // The extender's IsSystem while it is active; a plain column is a
  // system column.
  bool IsSystem() { return fColExtender->GetActive() ? fColExtender->GetIsSystem() : true; }
  bool IsFixed();

  // IZvColumnToColExtenderConnector
  IRef<IZvGridToColumnConnector> GetGrid() override;
  UnicodeString GetFieldName() override { return FieldName(); }
  void SetFieldName(const UnicodeString& AValue) override { TColumn::SetFieldName(AValue); }
  TAlignment GetAlignment() override { return Alignment(); }
  void SetAlignment(TAlignment Value) override { TColumn::SetAlignment(Value); }
  int GetIndex() override { return Index(); }
  void SetIndex(int Value) override { TColumn::SetIndex(Value); }
  TColumn* GetInstance() override { return this; }

  // IZvGridColumn
  // The extender's source name while active, else the field name.
  UnicodeString CookFieldName() override;
  // Stable across layouts: the extender's ColumnID while active, else the
  // field name, else "^" and the title caption with each "=" as "^".
  UnicodeString GetIdentificator() override;
  bool GetVisible() override { return Visible(); }
  int GetRealWidth() override;
  UnicodeString GetCaption() override;
  bool GetIsFixed() override { return IsFixed(); }
  bool GetColExtActive() override { return fColExtender->GetActive(); }
  bool GetColExtActiveOnSystem() override { return fColExtender->ActiveOnSystem(); }
  bool GetColExtIsSystem() override { return fColExtender->GetIsSystem(); }
  bool GetColExtIsDesign() override { return fColExtender->GetIsDesign(); }
  TZvUserDefColType GetColExtColumnType() override { return fColExtender->GetColumnType(); }
  TZvUserDefColDisplayType GetColExtDisplayType() override { return fColExtender->GetDisplayType(); }
  UnicodeString GetColExtFieldName() override { return fColExtender->GetFieldName(); }
  UnicodeString GetColExtExpression() override { return fColExtender->GetExpression(); }
  UnicodeString GetColExtDisplayLinkedField() override { return fColExtender->GetDisplayLinkedField(); }
  bool GetColExtConditionalFormat() override { return fColExtender->GetConditionalFormat(); }
  UnicodeString GetColExtCondition() override { return fColExtender->GetCondition(); }
  bool GetColExtIsCondForeColor() override { return fColExtender->GetIsCondForeColor(); }
  int GetColExtCondForeColor() override { return fColExtender->GetCondForeColor(); }
  bool GetColExtIsCondBackColor() override { return fColExtender->GetIsCondBackColor(); }
  int GetColExtCondBackColor() override { return fColExtender->GetCondBackColor(); }
  UnicodeString GetColExtExpressionBackColor() override { return fColExtender->GetExpressionBackColor(); }
  bool GetColExtBackFillRectangle() override { return fColExtender->GetBackFillRectangle(); }
  bool GetColExtCondBold() override { return fColExtender->GetCondBold(); }
  bool GetColExtCondItalic() override { return fColExtender->GetCondItalic(); }
  bool GetColExtIsForeColor() override { return fColExtender->GetIsForeColor(); }
  int GetColExtForeColor() override { return fColExtender->GetForeColor(); }
  bool GetColExtIsBackColor() override { return fColExtender->GetIsBackColor(); }
  int GetColExtBackColor() override { return fColExtender->GetBackColor(); }
  bool GetColExtBold() override { return fColExtender->GetBold(); }
  bool GetColExtItalic() override { return fColExtender->GetItalic(); }
  UnicodeString GetColExtDisplayMask() override { return fColExtender->GetDisplayMask(); }
  bool GetColExtDisplayPercent() override { return fColExtender->GetDisplayPercent(); }
  bool GetColExtIsOver100Color() override { return fColExtender->GetIsOver100Color(); }
  int GetColExtOver100Color() override { return fColExtender->GetOver100Color(); }
  UnicodeString GetColExtBusinessObjectCLSID() override { return fColExtender->GetBusinessObjectCLSID(); }

 protected:
  // A column class of its own kind of extender (made unattached: the
  // column attaches it).
  TZvColumn(TCollection* Collection, std::unique_ptr<TZvColExtender> AExtender);

 private:
  UnicodeString fHint;
};

class TZvDBGridColumns : public TZCLDBGridColumns {
 public:
  using TZCLDBGridColumns::TZCLDBGridColumns;
  TZvColumn* Items(int Index) const { return static_cast<TZvColumn*>(TZCLDBGridColumns::Items(Index)); }
  TZvColumn* GetColumn(int Index) const { return Items(Index); }
  void SetColumn(int Index, TColumn* Value) { Items(Index)->Assign(Value); }
  // The first column by index whose identifier is exactly that; nil.
  TZvColumn* GetColumnByIdentificator(const UnicodeString& AIdentificator) const;
  void ClearCacheOnColumns();
  void ClearCacheOnCurrentRow();
};

class TZvDBGridDataLink : public TGridDataLink {
 public:
  using TGridDataLink::TGridDataLink;
  bool GetModified() const { return IsModified(); }
  // A change of the data drops marks of rows the data set no longer has,
  // without reporting the drop as a change of the selection.
  void DataSetChanged() override;
  // The computed values of a row posted or cancelled are evaluated anew.
  void EditingChanged() override;
  // Only while the editor holds a change.
  void FocusControl(TField** Field) override;
};

// ---------------------------------------------------------------------------
// The grid

class TZvDBGrid : public TZCLDBGrid,
                  public virtual IZvAppContext2,
                  public virtual IZvAppContext,
                  public virtual IZvGridToColumnConnector,
                  public virtual IZvGrid {
 public:
  explicit TZvDBGrid(TComponent* AOwner);
  ~TZvDBGrid() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // Data set kinds.
  bool IsDataSetDriven();
  bool IsDataDataSetDrivenForMark() { return IsDataSetDriven(); }
  bool IsDataDataSetDriven();
  // Whether the data set's order of rows can be walked by record number:
  // its own answer, else not while it pages or filters by a handler.
  bool IsDataSetSequenced();

  // Context, object space, evaluator and its report channel.
  IRef<IZvObjectSpace> GetObjectSpace() override;
  IRef<IZvApplicationContext> GetAppContext() override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
  // A field-list evaluator over a memory data set, else an object
  // evaluator; made once.
  TZvQREvaluator* GetEvaluator() override;
  void CreateChannel() override;
  void DropChannel();

  // Columns.
  TZvDBGridColumns* ZvColumns() const { return static_cast<TZvDBGridColumns*>(Columns()); }
  void SetColumns(TDBGridColumns* Value) { Columns()->Assign(Value); }
  TColumn* GetColumnByFieldName(const UnicodeString& AFieldName);
  bool CanVisibleColumn(TColumn* AColumn) { return OnCanVisibleColumn ? OnCanVisibleColumn(AColumn) : true; }
  TRect GridCellRect(int ACol, int ARow) { return CellRect(ACol, ARow); }
  // A dummy while designed; at run time the service's manager once an
  // object space is there, a dummy before (replaced later).
  virtual IRef<IZvGridManager> GetColumnsMgr();
  void DisableCheckColumnsDefinition() { ++fDisableCheckColumnsDefinitionCounter; }
  void EnableCheckColumnsDefinition();

  // Identification.
  // The braced text (38 characters) and the packed text (26).
  UnicodeString GridID();
  UnicodeString GridIDPacked();
  const TZvGridIdentification& GetGridIdentification() const { return fGridIdentification; }
  // Only another GridID is taken; it resets the layouts.
  void SetGridIdentification(const TZvGridIdentification& AValue);
  bool ColDefsAreSiteIndependent() const { return fColDefsAreSiteIndependent; }
  void SetColDefsAreSiteIndependent(bool AValue);

  // Info panel and marking button.
  TZvInfoGridPanel* InfoGridPanel() const { return fInfoGridPanel; }
  void SetInfoGridPanel(TZvInfoGridPanel* Value);
  void RefreshInfoGridPanel();
  void SetMultiSelect(bool Value) override;
  const UnicodeString& MultiSelectButtonCaption() const { return fMultiSelectButtonCaption; }
  void SetMultiSelectButtonCaption(const UnicodeString& Value);
  const UnicodeString& MultiSelectButtonHint() const { return fMultiSelectButtonHint; }
  void SetMultiSelectButtonHint(const UnicodeString& Value);
  void SetSuppressSelectedCountRefresh(bool v) { fSuppressSelectedCountRefresh = v; }

  // Painting switches: nested; painting stops for good once the server
  // connection is lost.
  void DisablePaint() { ++fPaintCounter; }
  void EnablePaint();
  bool PaintDisabled() const { return fPaintCounter > 0; }
  bool DisconnectedFromAppServer() const { return fDisconnectedFromAppServer; }
  void Invalidate() override;
  void Paint() override;
  // A move of the data set by the base (a click, the navigator, the
  // program) repaints only rows, not the grid: the info panel is told of
  // the new current record here.
  void Scroll(int Distance) override;

  bool GetScrollBarVerticalIsVisible();

  // Marking. The answers are the marked count afterwards. Row IDs are
  // used only over a framework data set; an empty list means every row.
  int SelectRows(const UnicodeString& ARows);
  int SelectRows(TStrings* ARows);
  void SelectAll();
  // Every mark goes; answers the count that remains (0) over a framework
  // data set, else the number removed.
  int UnselectAll();
  void InvertSelectedRows();
  int SelectRowsInCommonDataSet(TZvHowSelect AHow, TStrings* AList);
  // The item and the ID of a marked row's bookmark; nil (empty) for a
  // bookmark the data set no longer holds or of another data set kind.
  TZvDataItem* DataItem(const TBytes& ABookmark);
  UnicodeString GetID(const TBytes& ABookmark);
  bool CheckSelectedRows() { return SelectedRows()->Count() > 0; }
  // Handing the marks out (over a framework data set; AUseRowSelect: with
  // no marks, the current row instead). The item forms check first that
  // the data set does not page.
  void FillListFromCurrentRow(const IRef<IZvDataItemList>& AList);
  void FillListFromCurrentRow(TStrings* AList);
  // In the marks' own order.
  void FillListFromSelectedRows(const IRef<IZvDataItemList>& AList, bool AUseRowSelect);
  void FillListFromSelectedRows(TStrings* AList, bool AUseRowSelect);
  // In data order: the collection is walked until every mark was met or
  // the collection ends (so stale marks end the walk at its end); with no
  // marks the current item.
  void FillSortedListFromSelectedRows(const IRef<IZvDataItemList>& AList);
  void FillSortedListFromSelectedRows(TStrings* AList);
  // The IDs of FillListFromSelectedRows joined by ";", no trailing ";".
  void FillStringFromSelectedRows(UnicodeString& AString, bool AUseRowSelect);
  void FillStringsFromSelectedRows(TStrings* AList) { FillListFromSelectedRows(AList, true); }
  // To the next (previous) marked row in data order; false (staying)
  // when there is none.
  bool GotoNextBookmark();
  bool GotoPrevBookmark();

  // Marking by parameters and the further hand-out forms.
  // The parameters' values are row IDs (a first parameter whose key type
  // is not text raises); nil marks every row, an empty list nothing (0).
  int SelectRowsFromParams(TZvParameters* AParams);
  // Unmarks the rows of those IDs (a framework data set is needed); nil
  // unmarks all (see UnselectAll); an empty list does nothing (0).
  int UnSelectRows(TZvParameters* AParams);
  void FillListFromCurrentRow(const IRef<IZvList<UnicodeString>>& AList);
  void FillListFromSelectedRows(TList* AList, bool AUseRowSelect);
  void FillListFromSelectedRows(const IRef<IZvList<UnicodeString>>& AList, bool AUseRowSelect);
  void FillListFromSelectedRows(const IRef<IZvHashSet<UnicodeString>>& AList, bool AUseRowSelect);
  // Over a business-object data set: the monikers of the marked IDs.
  void FillListFromSelectedRows(const IRef<IZvListOfMonikers>& AList, bool AUseRowSelect);
  // Any data set: the marks themselves, or the current row's bookmark.
  void FillListFromSelectedRows(const IRef<IZvBookmarkList>& AList, bool AUseRowSelect);
  void FillSortedListFromSelectedRows(TList* AList);
  // In data order; with no marks the current row (when there are rows).
  void FillSortedListFromSelectedRows(const IRef<IZvBookmarkList>& AList);
  void FillSortedListFromSelectedRows(const IRef<IZvList<UnicodeString>>& AList);
  // Appends (does not clear).
  void FillSortedListFromSelectedRows(const IRef<IZvListOfMonikers>& AList);
  // The marked rows' IDs in data order; with no marks the current row's.
  void FillSortedStringsFromSelectedRows(TStrings* AList);
  // The IDs of the marked rows (or of the current one).
  IRef<IZvValueList> GetSelectedIDs();
  // A text parameter per mark, holding its ID, added to AParam.
  void SelectedToParam(TZvParameter* AParam);
  // A new list: the current row when AActiveDetail or nothing is marked,
  // else the marked rows in data order.
  IRef<IZvDataItemList> GetSelectedOrCurrentRows(bool AActiveDetail);

  // Selection bracket: changes inside are reported once at its end.
  void BeginSelectedRowsChange() { ++fBeginEndSelectedRowsChangeCounter; }
  // The data set changed (its link says): outside the grid's own marking
  // the rows may have moved, and the anchor is looked for again.
  void RowsMayHaveChanged() {
    if (fBeginEndSelectedRowsChangeCounter == 0) fAnchorUnsure = true;
  }
  void EndSelectedRowsChange();
  int SelectedRowsChangeCount() const { return fSelectedRowsChangeCounter; }
  // The marked rows in data-set order (the data set must be a framework
  // data set); kept until the marks change.
  const std::vector<TBytes>& GetSortedSelectedRows();
  bool AddActualBookmarkToSortedSelectedRows() const { return fAddActualBookmartToSortedSelectedRows; }
  void SetAddActualBookmarkToSortedSelectedRows(bool v) { fAddActualBookmartToSortedSelectedRows = v; }
  void DropSortedSelectedRows() { fSortedSelectedRows.reset(); }

  // The sorter of the grid's data set and the field a column sorts by.
  class TZvSorterManager {
   public:
    explicit TZvSorterManager(TZvDBGrid* AGrid) : fGrid(AGrid) {}
    // The column's field name, else an active extender's source name,
    // else empty.
    static UnicodeString GetFieldFromColumn(TColumn* AColumn);
    // The grid's data set as a sorter; nil when it offers none.
    IRef<IZRLDataSetSort> GetSorter();

   private:
    TZvDBGrid* fGrid;
  };
  // Created on first use.
  TZvSorterManager* GetSorterManager();

  // The popup menu of a column's title: sorting, the sorting dialogs,
  // hiding the column and choosing a column layout.
  class TZvTitleMenu : public TZvPopupMenu {
   public:
    // The owner must be a framework data grid.
    explicit TZvTitleMenu(TComponent* AOwner);
    ~TZvTitleMenu() override;
    void InitContext(const IRef<IZvContext>& AContext);
    // Screen coordinates; AColIsFixed for the indicator column.
    void Show(int AX, int AY, bool AColIsFixed);
    void RebuildMenus(bool AColIsFixed);
    void Popup(int X, int Y) override;
    virtual IRef<IZRLDataSetSort> GetDataSetSort();
    TZvColumn* CurrentCol() const { return fCurrentCol; }

   private:
    // The menu's items: owned by the menu, freed by the next rebuild.
    TMenuItem* AddItem(TMenuItem* AParent, const UnicodeString& ACaption, TZvNotifyEvent AOnClick = nullptr);
    // The clicked column while it is still one of the grid's.
    TZvColumn* LiveCurrentCol();
    void AddColumnsDisplay(TMenuItem* AParent);
    // A factory, close or unsaved-columns layout's item (" ..", group and
    // tag 255), checked while it is the active one.
    TMenuItem* AddSpecialLayoutItem(TMenuItem* AParent, const IRef<IZvGridLayout>& ALayout,
                                    IRef<IZvGridLayout> (IZvGridManager::*AGet)());
    void AddSortPart();
    void UseSavedLayout(TObject* Sender);
    void UseVolatileLayout(TObject* Sender);
    void SortByCurrentCol(TZRLDatasetSorting ASortingType);
    void DynSQLSorting();
    void MemorySorting();

    TZvDBGrid* fGrid;
    TZvColumn* fCurrentCol = nullptr;
    IRef<IZvContext> fContext;
    // Cleared when the menu goes: the items' handlers (and their copies in
    // other menus) do nothing after that.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
  };
  // The title menu's column-display items copied into AParentMenu (its
  // items are freed first; the copies are owned by its owner).
  void AddTitleMenuColumnItems(TMenuItem* AParentMenu);
  // Created on first use, with the context of the grid's object space.
  TZvTitleMenu* GetTitleMenu();
  // Runs after the title menu was filled, before it shows.
  TZvEvent<void(TZvTitleMenu* AMenu, TZvColumn* AColumn)> AfterRebuildTitleMenu;

  // A profiled scope of the grid: opened by the constructor, closed by the
  // destructor (so also when the operation raises); nothing without a
  // profiler.
  class TProfilerScope : public TZvProfilerScope {
   public:
    TProfilerScope(TZvDBGrid* AGrid, StringView AName);
  };
  IRef<IZvProfiler> Profiler();
  // The form the grid stands on, over which its questions show; nil.
  TForm* ParentFormOfGrid();

  // ---- Keys, mouse, title sorting, deleting, finding, columns by name.
  // Keys: OnKeyDown, then the grid's key table; what the table passes on
  // goes to the base grid.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override { TZCLDBGrid::KeyUp(Key, Shift); }
  // The key table of each variant; true: the key goes on to the base grid.
  bool KeyDownSequenced(uint16_t& AKey, TShiftState AShift);
  bool KeyDownNotSequenced(uint16_t& AKey, TShiftState AShift);
  // The base's answer, then OnAcceptKey's.
  bool CanGridAcceptKey(uint16_t Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Whether the title of column ACol (an index of Columns) is a sort button.
  void CheckTitleButton(int ACol, int ARow, bool& Enabled);
  // The sort marker of a title: the sorter's direction for the column's
  // field, smNone for another sortable column.
  void GetBtnParams(TColumn* AColumn, TFont* AFont, TColor& ABackground, TSortMarker& ASortMarker,
                    bool AIsDown) override;
  // Repaints the marker strip (the right 10 pixels) of a cell.
  void InvalidateSortMarker(TGridCoord ACoord);
  // The title cell under the mouse is painted hot.
  bool MouseCellPainted() const { return fMouseCellPainted; }
  TZvColumn* CurrentGridCol() const { return fCurrentGridCol; }
  int PressedColIndex() const { return fPressedColIndex; }
  // Deletes the marked rows (asking once, collecting failures, showing the
  // count) or the current row; nothing while read-only or when deleting
  // is not allowed.
  void DoDelete();
  // The data set's question about a record that cannot simply go, asked
  // through the delete master during a bulk delete; Cancel stops it.
  void ValidateDeleteForSelected(TZvDataDataSet* ADataSet, const UnicodeString& AMsg, bool& APerform);
  // The find dialog over this grid.
  void FindValueInGrid();
  // By field name or the extender's field name, exact comparison.
  void HideColumnsByFieldNames(const std::vector<UnicodeString>& AFieldNames);
  void DeleteColumnsByFieldNames(const std::vector<UnicodeString>& AFieldNames);
  // The first column of that field name, any case; nothing without one.
  void DeleteColumnByFieldName(const UnicodeString& AFieldName);
  void DropColumn(const UnicodeString& AColumnFieldName);
  // ---- end of keys, mouse, titles and deleting.
  // --- grid copy and export ---
  // The grid text: a heading line, then one line per row; a TAB after
  // every cell, trailing TABs cut, CR LF after every line. Values other
  // than numbers and computed ones are quoted (inner quotes doubled).
  // Rows are the marked ones in data order, else the current one; the
  // grid, its marks, position and left column are as before afterwards.
  // By object identifiers (framework data sets only).
  void SaveDataToClipboard(bool AWithQuestion, int ALimit);
  void SaveDataToClipboardSequenced(TStrings* AList, bool AWithQuestion, int ALimit);
  void SaveDataToClipboardNotSequenced(TStrings* AList, bool AWithQuestion, int ALimit);
  // By bookmarks (any data set).
  void SaveDataToClipboard2(bool AWithQuestion, int ALimit);
  void SaveDataToClipboard2Sequenced(bool AWithQuestion, int ALimit);
  void SaveDataToClipboard2NotSequenced(bool AWithQuestion, int ALimit);
  // The pressed (else the selected) column's value of the current row,
  // bare; nothing for a column without identificator.
  void CopyCellContentToClipboard();
  // AWithColumnHeading: 0 no heading line, 2 only the identificators (one
  // item each, no rows read), else heading and rows (one item: the text).
  void SaveDataToStrings(bool AWithQuestion, int AWithColumnHeading, bool ASelectRowsAgain, bool AShowWaitWin,
                         int ALimit, TStrings* AList);
  void SaveDataToStringsSequenced(TStrings* mList, bool AWithQuestion, int AWithColumnHeading, bool ASelectRowsAgain,
                                  bool AShowWaitWin, int ALimit, TStrings* AList);
  void SaveDataToStringsNotSequenced(TStrings* mList, bool AWithQuestion, int AWithColumnHeading,
                                     bool ASelectRowsAgain, bool AShowWaitWin, int ALimit, TStrings* AList);
  // The heading line (no CR LF); AIdentificators gets one entry per value
  // cell of a row line.
  UnicodeString BuildHeadingLine(TStrings* AIdentificators, TDataSet* ADataSet);
  // The current record's line (no CR LF); ARow goes up by one.
  UnicodeString BuildRowLine(TStrings* AIdentificators, TDataSet* ADataSet, const TZvMultiLineRegister& ARegister,
                             int& ARow);
  // With a register, a cell text holding a line break (CR LF, a lone CR or
  // LF) is registered (AValue at ACol, ARow) and comes back with each
  // break as one blank.
  UnicodeString RegisterMultiLineValue(const UnicodeString& ACellText, const UnicodeString& AValue,
                                       const TZvMultiLineRegister& ARegister, int ARow, int ACol);
  // One cell's text with its TAB.
  UnicodeString GetFieldCopyText(TField* AField, TDataSet* ADataSet);
  // Makes the computed columns' evaluator and report channel while the grid
  // is still attached to its data source, which chooses them: a walk
  // detaches the grid before it builds its rows.
  void PrepareColumnEvaluation();

  // The marked (else the current) rows into a spreadsheet application,
  // through a temporary text file.
  void ExportData(bool AWithQuestion, int ALimit);
  void ExportDataSequenced(TStrings* AList, bool AWithQuestion, int ALimit);
  void ExportDataNotSequenced(TStrings* AList, bool AWithQuestion, int ALimit);
  void ExportToSpreadsheet(TStrings* AIdentificators, const IRef<IZvTempFile>& AFile, TDataSet* ADataSet,
                           const TZvMultiLineRegister& ARegister);
  // "#,##0.00" -> "# ##0,00"; "" -> "@".
  static UnicodeString iConvertDisplayFormatToExcelFormat(const UnicodeString& AFormat);
  static Variant iCreateOOValue(const Variant& AOOApp, const UnicodeString& AName, const Variant& AValue);
  static Variant iGetOONumberFormatId(const Variant& AServiceManager, const Variant& AOODoc,
                                      const UnicodeString& ANumberFormat);
  // The top-level window with exactly that title to the front; false when
  // there is none.
  static bool WinActivate(const UnicodeString& AWinTitle);
  // Written whole (preamble, then the text) with owner-only permissions,
  // or not at all.
  static void SaveTextToFile(const UnicodeString& AFileName, const UnicodeString& AText, int ACodePage);

 protected:
  // Whether the first column is the image column (never copied).
  virtual bool HasImageColumn() { return fImages != nullptr && !fImageFieldName.empty(); }

 public:
  // --- end of grid copy and export ---

  // ---- The data navigator's face of the grid (find, delete, the marks),
  // made on first use and owned by the grid as a component
  // (uZvDBGridNavigator.cpp).
  IZvNavigatorGrid* NavigatorFace();
  // ---- end of the navigator's face.

  // IZvGridToColumnConnector
  void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) override {
    TZCLDBGrid::DefaultDrawColumnCell(Rect, DataCol, Column, State);
  }
  bool ActiveRowSelected() override { return TZCLDBGrid::ActiveRowSelected(); }
  bool Focused() override { return TZCLDBGrid::Focused(); }
  bool GetIsColumnFixed(int AColumnIndex) override;
  TGridDataLink* GetDataLink() override { return DataLink(); }
  TColor GetColor() override { return Color(); }
  TCanvas* GetCanvas() override { return GridCanvas(); }
  TComponentState GetComponentState() override { return ComponentState(); }
  int GetRow() override { return Row(); }
  TObject* GetInstance() override { return this; }
  int GetActiveRecord() override { return DataLink()->ActiveRecord(); }
  TDataSet* GetDataSet() override { return DataLink()->DataSet(); }
  // IZvGrid
  TDBGridColumns* GetColumns() override { return Columns(); }
  TGUID GetGridID() override { return fGridIdentification.GridID; }
  bool GetColDefsAreSiteIndependent() override { return fColDefsAreSiteIndependent; }

  // Properties kept as plain fields.
  TZvDBGridOptions ZvOptions;
  bool ShowCellHint = false;
  bool ShowMemorySortingMenu = true;
  bool NoAutoColumnRestore = false;
  bool SuppressTitleColumnsSeparators = false;
  TPoint MouseCoordinates{};
  TZvDbGridAfterSelectionChangedEvent AfterSelectionChanged;
  TZvOnAcceptKeyEvent OnAcceptKey;
  TDBGridOnCanVisibleColumnEvent OnCanVisibleColumn;
  TZvNotifyEvent OnChangeColumnsDefinition;
  TZvOnShowCellHint OnShowCellHint;
  TZvGetAdditionalFieldsForFindDialog OnGetAdditionalFieldsForFindDialog;
  TZvOnGetObjectSpaceEvent OnGetObjectSpace;

  // --- Cell painting ---
  // The cell class: whether a title cell shows a sort marker, and which.
  class TZvCell : public TZCLDBGrid::TZCLCell {
   public:
    explicit TZvCell(TZvDBGrid* AGrid) : TZCLCell(AGrid), fZvGrid(AGrid) {}
    // Only title cells of data columns, with title buttons on and sorting
    // allowed, ask the grid (and OnGetBtnParams) for their marker; the
    // marker smNA shows none.
    void GetSortProperties(TColumn* ADrawColumn, bool ADown, bool& AShowSortMarker, TZvSortState& ASortState,
                           TSortMarker& ASortMarker, TField* AField, TGridDrawState& AState, int ACol, int ARow);

   private:
    TZvDBGrid* fZvGrid;
  };
  TZvCell* ZvCell() const { return static_cast<TZvCell*>(Cell()); }

  // A string list sorted by the business-key comparison of its DataType.
  class TZvTypedStringList : public TStringList {
   public:
    TZvTypedStringList() = default;
    TZvKeyDataType DataType() const { return fDataType; }
    void SetDataType(TZvKeyDataType AValue) { fDataType = AValue; }
    void Sort() override;

   private:
    TZvKeyDataType fDataType = ktString;
  };

  // The image column: a fixed first column with the image of each row's
  // integer field ImageFieldName (1 is the first image), there while both
  // are given.
  TImageList* Images() const { return fImages; }
  void SetImages(TImageList* Value);
  const UnicodeString& ImageFieldName() const { return fImageFieldName; }
  void SetImageFieldName(const UnicodeString& Value);
  void UpdateGridImageColumn();
  TColumn* ImageColumn() const { return fImageColumn; }
  // The room the cell lines take in the image column.
  int GetOffs();
  void DrawImage(TCanvas* ACanvas, const TRect& ARect, int AIndex, bool AIsFixed);
  // The user's choice of vertical lines in grids.
  bool IsSystemStyleDrawing() override;

  int GetFixedColCount() override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) override;
  // Two-field columns ("$first$second") are right-aligned.
  TAlignment ColumnAlignment(int DataCol) override;
  void DrawStyleCellText(TCanvas& ACanvas, const TRect& ARect, const UnicodeString& AText, bool AIsTitle,
                         uint32_t AFormat) override;
  // "*****" for a protected field, empty for the null date, the text of a
  // memo and "(BLOB)" for binary data.
  UnicodeString GetFieldDisplayText(TField* AField) override;
  // No editor over a protected field.
  bool CanEditShow() override;
  void GetIndicatorKind(int ARow, TRect& ARect, int& AKind) override;
  int GetEdgeVertical() override { return 4; }
  bool SuppressEditorRefresh() override { return true; }
  int GetMinTitleHeight() override;
  int GetMinRowHeight() override;
  TZCLCell* CreateCell() override { return new TZvCell(this); }

 protected:
  // The user option of row heights (0 and 1 are the two fixed sets).
  virtual uint8_t GridRowHeightDisplay();

 public:

  TZvDBGridPainter* Painter() const { return fPainter.get(); }
  TZvAutoConfirmationMaster* DeleteAutoConfirmation() const { return fDeleteAutoConfirmation.get(); }
  TObject* HintColumn() const { return fHintColumn; }
  TGridCoord MouseCell() const { return fMouseCell; }

 protected:
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void ColWidthsChanged() override;
  void LayoutChanged() override;
  TDBGridColumns* CreateColumns() override { return new TZvDBGridColumns(this, &TZvColumn::NewItem); }
  TGridDataLink* CreateDataLink() override { return new TZvDBGridDataLink(this); }
  TZVclCustomDBGrid* NewGridOfThisKind(TComponent* AOwner) override { return new TZvDBGrid(AOwner); }
  // A click on a column's title; the sorting of titles builds on it.
  void TitleClick(TColumn* Column) override;

  IRef<IZvProfiler> fProfiler;
  bool fProfilerAsked = false;
  bool fAddActualBookmartToSortedSelectedRows = false;
  std::unique_ptr<std::vector<TBytes>> fSortedSelectedRows;

 private:
  void SelectedRowsChanged(TObject* Sender);
  int SelectRowsSequenced(TStrings* ARows);
  void CheckNotPaging(const char16_t* AOperation);
  std::vector<TBytes> MarksInDataOrder();
  bool GotoBookmarkBeside(bool ANext);
  // Marking by parameters: the IDs a fill form hands out.
  std::vector<UnicodeString> SelectedIDs(bool AUseRowSelect);
  int UnSelectRowsByParams(TZvParameters* AParams);
  void DoSelectedRowsChange();
  void ColumnsDefinitionCheck();
  void MouseMoveHints(TMessage& Message);
  void DrawTwoFieldCell(const TRect& ARect, const UnicodeString& AFieldName);
  void NcCalcSize();
  TDataSet* LinkedDataSet() const;

  TZvInfoGridPanel* fInfoGridPanel = nullptr;
  TZvNotifyEvent fOldOnSelectedRowsChange;
  int fBeginEndSelectedRowsChangeCounter = 0;
  int fSelectedRowsChangeCounter = 0;
  TGridCoord fMouseCell{-1, -1};
  int fPaintCounter = 0;
  std::unique_ptr<TZvQREvaluator> fEvaluator;
  TZvGridIdentification fGridIdentification;
  bool fColDefsAreSiteIndependent = false;
  TObject* fHintColumn = nullptr;
  std::unique_ptr<TZvAutoConfirmationMaster> fDeleteAutoConfirmation;
  UnicodeString fMultiSelectButtonCaption, fMultiSelectButtonHint;
  IRef<IZvGridManager> fColumnsMgr;
  int fDisableCheckColumnsDefinitionCounter = 0;
  bool fDisconnectedFromAppServer = false;
  bool fSuppressSelectedCountRefresh = false;
  std::unique_ptr<TZvDBGridPainter> fPainter;
  IRef<IZvApplicationContext> fAppContext;
  std::unique_ptr<TZvSorterManager> fSorterManager;
  TZvTitleMenu* fTitleMenu = nullptr;  // owned by the grid as a component

  // ---- Keys, mouse, titles and the Shift selection.
  bool KeyDownVariant(uint16_t& AKey, TShiftState AShift, bool ASequenced);
  void MoveUp(TShiftState AShift);
  void MoveDown(TShiftState AShift);
  bool IsSortingField(const UnicodeString& ASortingField, const UnicodeString& AOrderID);
  bool IsBusinessKeyField(const UnicodeString& ASortingField, const UnicodeString& AOrderID);
  TZRLDatasetSorting GetNextSortingType(TColumn* AColumn);
  void CMMouseLeave();
  void WMTitleClick(int AIndex);
  bool RowSelect();
  // Plain moves: AKind 0 by ACount rows, 1 to the first, 2 to the last.
  void MoveRows(int ACount, int AKind);
  void SetSelectionAnchor(TShiftState AShift, int ADelta);
  void MarkRowsWhileMoving(int ADelta, int AMode);
  // AMode 0 moves only, 1 toggles the rows passed, 2 extends or shrinks
  // the Shift selection from its anchor.
  void MoveAndMarkRows(int ADelta, int AMode, TShiftState AShift);
  void MoveAndMarkRowsSequenced(bool ASelect, int ADelta, int AMode, bool ARange, TShiftState AShift);
  void MarkSequencedRow(const TBytes& ABookmark, bool ABeyond, int AMode);
  void EndMoveUpdate();
  // Whether this move goes on with the running Shift selection: the last
  // move was a Shift move too and nobody moved the row since it ended.
  bool ContinuesShiftSelection(TShiftState AShift);
  void EndMarkingMove(TShiftState AShift);
  // The anchor's row where it stands now; false when it is gone.
  bool FindAnchorRow(TDataSet* ADataSet);

  int fAnchorRecNo = 0;
  TBytes fAnchorBookmark;
  bool fLastSelection = false;
  int fLastSelectionDirection = 0;
  TBytes fLastSelectionBookmark;
  TShiftState fLastShift = 0;
  // The row the last marking move ended on.
  TBytes fShiftEndBookmark;
  // The data set changed since the anchor was set: its row may stand
  // elsewhere now, or be gone.
  bool fAnchorUnsure = false;
  bool fMouseCellPainted = false;
  int fPressedColIndex = -1;
  TZvColumn* fCurrentGridCol = nullptr;
  UnicodeString fActualConfirmationObjectName;
  bool fCancelDeleteSelected = false;
  // ---- end of keys, mouse, titles.
  // The image column.
  TImageList* fImages = nullptr;
  std::unique_ptr<TChangeLink> fImageChangeLink;
  UnicodeString fImageFieldName;
  TColumn* fImageColumn = nullptr;
  // --- grid copy and export: the walks' pieces ---
  struct TZvCopyWalk;
  void CopyWalk(const TZvCopyWalk& AWalk);
  void StringsWalk(TStrings* mList, bool AWithQuestion, int AWithColumnHeading, bool ASelectRowsAgain,
                   bool AShowWaitWin, int ALimit, TStrings* AList, bool ASequenced);
  void ExportWalk(TStrings* AList, bool ASequenced, bool AWithQuestion, int ALimit);
  // False when the user declines a copy of more than ALimit marked rows.
  bool AskBeforeCopy(bool AWithQuestion, int ALimit);
  // The marked rows' bookmarks in data order, else the current row's.
  IRef<IZvBookmarkList> SortedMarkedBookmarks();
  // The rows of these identifiers marked (through ID parameters).
  void MarkAgainByIDs(TStrings* AIDs);
  // Puts the data set on the row of the bookmark (AStep: try the next row
  // first, as rows in data order mostly follow one another); false for a
  // bookmark the data set no longer holds.
  static bool MoveToRow(TDataSet* ADataSet, const TBookmark& ABookmark, bool AStep);
  // The same for a framework data set's row identifier.
  static bool MoveToID(TZvDataDataSet* ADataSet, const UnicodeString& AID, bool AStep);
  // Runs every stage even when one raises; then raises AFailure, else the
  // first stage's failure.
  static void RunStages(std::exception_ptr AFailure, std::initializer_list<std::function<void()>> AStages);
  // A computed column's value, with "," taken out of its mask meanwhile.
  UnicodeString ComputedCopyValue(TZvColumn* AColumn, TDataSet* ADataSet);
  // --- end of grid copy and export: the walks' pieces ---

  // ---- The navigator's face.
  IZvNavigatorGrid* fNavigatorFace = nullptr;
  // ---- end of the navigator's face.
};

// Widens every column to its title caption (and the room of a sort button);
// never narrows one.
void ZvEnlargeDBGridColumns(TZvDBGrid* AGrid);

// The shared sort-arrow images, loaded from the bitmap "THEME_SORTARROWS"
// (nine 16 x 16 glyphs) in the system colours of the moment; built and
// freed by the unit's start and end.
class CFxUtilityImages {
 public:
  CFxUtilityImages() = delete;
  static void InitImages();
  static void DoneImages();
  // nil outside the unit's start and end.
  static TZCLImageList* Images();
};
inline constexpr const char16_t* SZvSortArrowsMissing = u"Internal image \"THEME_SORTARROWS\" is missing or corrupt.";
// Loads the sort-arrow images again (on a system colour change); under
// the images' lock.
void ReloadImages();

void uZvDBGridInitialization();
void uZvDBGridFinalization();

// "$first$second" (a column of two fields): the names after the leading
// "$", cut at the next one.
void ZvSplitTwoFieldName(const UnicodeString& AName, UnicodeString& AFirst, UnicodeString& ASecond);
