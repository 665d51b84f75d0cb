// The multi-line record grid: every record is one row, a block of one or
// more lines of columns; columns are grouped into layouts and each record
// picks its layout. The grid paints every row into a cached image and
// copies the images onto the window; a gap column carries the indicator,
// an optional image column a picture per record. Display rows count the
// header (when shown) as row 0 and record row i as display row i + 1.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "DB.h"
#include "VclGraphics.h"
#include "iDataLinkControl.h"
#include "iGenericsCollections.h"
#include "uDataSetLinks.h"
#include "uZCLEdit.h"

class TZvMultiGrid;
class TZvMultiGridCustomColumn;
class TZvInplaceEdit;
class TZvInfoGridPanel;
class TZvPopupMenu;
class TZvActiveRows;
class TDBLookupListBox;
class TTimer;
class TZCLPopupCalendar;
class TZvAutoConfirmationMaster;
class TZvDataDataSet;
class TZvDataItem;
class TZvParameters;
struct IZvDataItemList;
struct IZvNavigatorGrid;
struct IZvProfiler;
struct IZvContext;

// The framework message a control-container pin sends to every control it
// moved back to its former parent.
inline constexpr unsigned ZV_WM_PARENTRESTORED = 0x2B0F;

ZRL_DECLARE_EXCEPTION(EMultiGrid, Exception);
ZRL_DECLARE_EXCEPTION(EMultiGridNilColumn, EMultiGrid);

inline constexpr const char16_t* SMultiGridNilColumn = u"Column must not be nil!";
inline constexpr const char16_t* SMultiGridNotGrid = u"Grid is not TZvMultiGrid";
inline constexpr const char16_t* SMultiGridDatasetClosed = u"Dataset is closed";
inline constexpr const char16_t* SMultiGridBadParameter = u"Nesprávná hodnota parametru";
inline constexpr const char16_t* SMultiGridListIndex = u"List index out of bounds (%d)";
inline constexpr const char16_t* SMultiGridValueRefused = u"Tato hodnota není povolena: %s";
inline constexpr const char16_t* SMultiGridNotADate = u"Hodnota \"%s\" není platné datum";
inline constexpr const char16_t* SMultiGridBadDate = u"Chybně zadané datum.";
inline constexpr const char16_t* SMultiGridCellError = u"Chyba!";
inline constexpr const char16_t* SMultiGridHidden = u"*****";
inline constexpr const char16_t* SMultiGridLinePart = u"%d. část řádku";
inline constexpr const char16_t* SMultiGridWholeLine = u"Celý řádek";
inline constexpr const char16_t* SMultiGridSwitchLine = u"Přepne zobrazení řádku (%s)";
inline constexpr const char16_t* SMultiGridOpenMenu = u"Otevře nabídku (%s)";
inline constexpr const char16_t* SMultiGridYes = u"Ano";
inline constexpr const char16_t* SMultiGridNo = u"Ne";
inline constexpr const char16_t* SMultiGridEmptyDate = u"  .  .    ";

enum TZvMultiGridOption {
  goHeaders,
  goGap,
  goFixRowLines,
  goFixColLines,
  goRowLines,
  goColLines,
  goAllowDelete,
  goAllowInsert,
  goAllowAppend,
  goAllowEdit,
  goAlwaysShowEditor,
  goAlwaysShowSelection,
  goCancelOnExit,
  goMultiSelect,
  goRepaintAllLines,
  goClearHighlightRowOnLostFocus
};
using TZvMultiGridOptions = TSet<TZvMultiGridOption>;
enum TZvGridState { gsNormal, gsColSizing };
using TBorderStyle = TFormBorderStyle;

enum TZvGridColumtKind { ckText, ckLookup, ckCombo, ckUser };
enum TZvColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

using TZvColumnTextEvent = std::function<void(TZvMultiGridCustomColumn* Sender, UnicodeString& AText)>;
using TZvColumnEvent = std::function<void(TZvMultiGridCustomColumn* Sender)>;
using TZvIsValidCharEvent = std::function<bool(TZvMultiGridCustomColumn* Sender, char16_t InputChar)>;
using TZvOnCompletionEvent = std::function<void(TZvMultiGridCustomColumn* Sender, UnicodeString& AText)>;
using TZvOnAllowUserActionEvent = std::function<void(TZvMultiGridCustomColumn* Sender, bool& AAllow)>;

using TZvOnCellChangeEvent = std::function<void(TZvMultiGridCustomColumn* AOldColumn, TZvMultiGridCustomColumn* ANewColumn)>;
using TZvGetLayoutIndexEvent = std::function<void(TObject* Sender, int& Layout)>;
using TZvGetCellFontPropsEvent = std::function<void(TObject* Sender, TZvMultiGridCustomColumn*& AActColumn, TFont& AFont)>;
using TZvGetCellAlignmentEvent = std::function<void(TObject* Sender, TZvMultiGridCustomColumn*& AActColumn,
                                                    TAlignment& AAlignment, bool& AToUse)>;
using TZvGetCellDecimalPlacesEvent =
    std::function<void(TObject* Sender, TZvMultiGridCustomColumn*& AActColumn, uint8_t& ADecimalPlaces)>;
using TZvGetBoundaryValuesEvent =
    std::function<void(TObject* Sender, TZvMultiGridCustomColumn*& AActColumn, double& aMin, double& aMax)>;
using TZvOnGetColumnReadOnlyEvent = std::function<void(TZvMultiGridCustomColumn* Sender, bool& AReadOnly)>;
using TZvSelectFirstColumnEvent = std::function<void(TObject* Sender, TZvMultiGridCustomColumn*& Column)>;
using TZvGetBackgroundColorEvent =
    std::function<void(TObject* Sender, TZvMultiGridCustomColumn* AColumn, int AIndex, bool AMultiSelect,
                       bool ASelectedActiveRow, TColor& ABckColor)>;
using TZvOnGetContextEvent = std::function<IRef<IZvContext>(TObject* Sender)>;

// Told each time the grid rebuilt its layouts; the grid never frees sinks.
class TZvGridEventCustomSink : public TObject {
 public:
  virtual void ColumnLayoutChanged() = 0;
};

// The grid's link: every notification of the data link goes to the grid.
class TZvGridLink : public TZvDataLink {
 public:
  explicit TZvGridLink(TZvMultiGrid* AGrid);
  void Modified() { FModified = true; }
  void Reset();
  bool IsModified() const { return FModified; }
  bool InUpdateData() const { return FInUpdateData; }

 protected:
  // A scroll is the grid's own notification, not a change of the whole set.
  void DataSetScrolled(int Distance) override;

 private:
  TZvMultiGrid* FGrid;
  bool FModified = false;
  bool FInUpdateData = false;
};

// ---------------------------------------------------------------------------
// Columns

class TZvMultiGridCustomColumn : public TComponent {
 public:
  explicit TZvMultiGridCustomColumn(TComponent* AOwner);
  ~TZvMultiGridCustomColumn() override;

  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() override;
  bool HasParent() override { return FGrid != nullptr; }

  void LoadFieldDefaults();
  TRect GetBoundsRect() const;
  virtual UnicodeString GetEditMask();
  virtual int GetEditLimit();
  virtual TAlignment GetAlignment();
  virtual void UpdateDataLink();
  virtual void RefreshColumnText();
  virtual void ActiveChange();
  virtual void UpdateData();
  virtual void DataChange();
  virtual void DoChange();
  virtual void SetFieldName(const UnicodeString& Value);
  virtual UnicodeString GetText();
  virtual UnicodeString GetDisplayText();
  virtual bool IsValidChar(char16_t InputChar);
  virtual bool CompleteText(UnicodeString& AText);
  virtual void SetText(const UnicodeString& Value);
  virtual void DoExit() {}
  virtual bool GetCustomReadOnly(TObject* AObject) { return false; }
  virtual void UserAction();
  virtual void AfterSetInplaceEdit();
  void SetReadOnlyBackup() { fReadOnlyBackup = true; }
  void SetNoReadOnlyBackup() { fReadOnlyBackup = false; }
  bool ReadOnlyBackup() const { return fReadOnlyBackup; }

  TZvMultiGrid* Grid() const { return FGrid; }
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  void SetPosition(int ALeft, int ATop) { FLeft = ALeft, FTop = ATop; }
  UnicodeString Caption();
  void SetCaption(const UnicodeString& Value);
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  // Stored width without the change notification (the grid's elastic pass).
  void StoreWidth(int Value) { FWidth = Value; }
  int Height();
  int StoredHeight() const { return FHeight; }
  void SetHeight(int Value);
  int Layout() const { return FLayout; }
  void SetLayout(int Value);
  int Line() const { return FLine; }
  void SetLine(int Value);
  int Order() const { return FOrder; }
  void SetOrder(int Value);
  bool Elastic() const { return FElastic; }
  void SetElastic(bool Value);
  // The layout pass clears the flag of a second elastic column of a line.
  void DropElastic() { FElastic = false; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool ReadOnly();
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  const UnicodeString& FieldName() const { return FFieldName; }
  TZvGridColumtKind Kind() const { return FKind; }
  void SetKind(TZvGridColumtKind Value);
  TStrings* PickList();
  void SetPickList(TStrings* Value);
  bool Complete() const { return FComplete; }
  void SetComplete(bool Value) { FComplete = Value; }
  unsigned DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(unsigned Value) { FDropDownRows = Value; }
  TZvColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TZvColumnButtonStyle Value) { FButtonStyle = Value; }
  int MaxTextWidth() const { return fMaxTextWidth; }
  void SetMaxTextWidth(int Value) { fMaxTextWidth = Value; }
  int SaveWidth() const { return FSaveWidth; }
  TAlignment Alignment() { return GetAlignment(); }
  UnicodeString Text() { return GetText(); }
  UnicodeString DisplayText() { return GetDisplayText(); }
  TField* Field() const;
  TZvFieldDataLink* ColumnLink() const { return FColumnLink.get(); }
  const TFormatSettings& FormatSettings() const { return fFS; }
  // The pixel width of a text in the grid's font, with room beside it.
  int TextToPixels(const UnicodeString& AText);

  TNotifyEventFn OnRefreshColumnText;
  TZvOnAllowUserActionEvent OnAllowUserAction;
  TZvColumnTextEvent OnGetTextEvent, OnSetTextEvent;
  TZvColumnEvent OnUserActionEvent, OnHeaderClick;
  TZvIsValidCharEvent IsValidCharEvent;
  TZvColumnEvent OnChangeEvent, OnDataChangeEvent;
  TZvOnCompletionEvent OnCompletionEvent;

 protected:
  void Loaded() override;
  // The data-protection test of the column's field.
  bool Accessible();
  bool LinkHasField();
  void CheckReadOnly();
  // A refused value: the message box captioned with the field's display
  // name, then the silent abort.
  [[noreturn]] void Refuse(const UnicodeString& AMessage);
  void Changed();

  TZvMultiGrid* FGrid = nullptr;
  int FTop = 0, FLeft = 0;
  bool FVisible = true;
  UnicodeString FCaption;
  std::unique_ptr<TStringList> FPickList;
  int FSaveWidth = 0;
  int FWidth = 100;
  int FHeight = 19;
  int FLayout = 0, FLine = 0, FOrder = 0;
  bool FReadOnly = false;
  bool FElastic = false;
  UnicodeString FFieldName;
  TZvGridColumtKind FKind = ckText;
  std::unique_ptr<TZvFieldDataLink> FColumnLink;
  unsigned FDropDownRows = 7;
  TZvColumnButtonStyle FButtonStyle = cbsAuto;
  bool FComplete = false;
  bool fReadOnlyBackup = false;
  bool FAutoSize = false;
  int fMaxTextWidth = 0;
  UnicodeString fHint;
  TFormatSettings fFS;
};

class TZvMultiGridColumn : public TZvMultiGridCustomColumn {
 public:
  using TZvMultiGridCustomColumn::TZvMultiGridCustomColumn;
  TAlignment GetAlignment() override;
  bool IsValidChar(char16_t InputChar) override;
};

class TZvMultiGridBooleanColumn : public TZvMultiGridCustomColumn {
 public:
  explicit TZvMultiGridBooleanColumn(TComponent* AOwner);
  UnicodeString GetText() override;
  void SetText(const UnicodeString& Value) override;
};

class TZvMultiGridDateColumn : public TZvMultiGridCustomColumn {
 public:
  explicit TZvMultiGridDateColumn(TComponent* AOwner);
  UnicodeString GetText() override;
  void SetText(const UnicodeString& Value) override;
  UnicodeString GetEditMask() override;
  ~TZvMultiGridDateColumn() override;
  bool ShowTime() const { return fShowTime; }
  void SetShowTime(bool Value);
  bool PopupVisible() const { return fPopupVisible; }
  // The popup calendar, made on first need over the grid's editor.
  TZCLPopupCalendar* PopupWindow();
  void DropDownPopup();
  void CloseUpPopup(bool Accept);
  // The date into the field, while the link edits (an invalid one clears it).
  void ApplyDate(TDateTime Value);
  void PopupKeyDown(uint16_t& Key, TShiftState Shift);
  void PopupKeyPress(char16_t& Key);
  void UserAction() override;
  void DoExit() override;
  void AfterSetInplaceEdit() override;

 protected:
  bool fShowTime = false;
  bool fPopupVisible = false;
  TZCLPopupCalendar* fPopup = nullptr;
};

class TZvMultiGridNumericTimeColumn : public TZvMultiGridCustomColumn {
 public:
  using TZvMultiGridCustomColumn::TZvMultiGridCustomColumn;
  UnicodeString GetText() override;
  void SetText(const UnicodeString& Value) override;
  UnicodeString GetEditMask() override;
  const UnicodeString& EditMask() const { return fMask; }
  void SetEditMask(const UnicodeString& Value) { fMask = Value; }

 private:
  UnicodeString fMask;
};

class TZvMultiGridLookupColumn;
using TZvMultiGridLookupColumnEvent = std::function<void(TZvMultiGridLookupColumn* Sender)>;

class TZvMultiGridLookupColumn : public TZvMultiGridCustomColumn {
 public:
  explicit TZvMultiGridLookupColumn(TComponent* AOwner);
  UnicodeString GetText() override;
  void SetText(const UnicodeString& Value) override;
  bool IsValidChar(char16_t InputChar) override;
  TStrings* Values();
  void SetValues(TStrings* Value);
  bool TextFromField() const { return fTextFromField; }
  void SetTextFromField(bool Value) { fTextFromField = Value; }
  bool RefreshValuesInGetText() const { return fRefreshValuesInGetText; }
  void SetRefreshValuesInGetText(bool Value) { fRefreshValuesInGetText = Value; }
  void GetValues();
  TZvMultiGridLookupColumnEvent OnGetValues;

 protected:
  void Loaded() override;

 private:
  void RebuildPickList();
  std::unique_ptr<TStringList> FValues;
  bool fTextFromField = false;
  bool fRefreshValuesInGetText = false;
};

// ---------------------------------------------------------------------------
// Roll columns: the field stores the identifier of a record of another
// business class, the column shows a text field of that record (its code
// by default); typed text is validated against the class's roll.

enum TZvValidate : int32_t;
struct IZvRoll;
struct IZvWaitBoard;
struct IZvValidateRequest;
struct IZvWhispererItem;

// Puts a board that shows nothing in place of the wait window's board while
// a roll looks texts up, and the former board back afterwards. Whether it
// exchanges depends on the context: modal forms run on contexts marked as
// modal (ZvCloneContextForModalForm).
class TZvExchangeWaitWinBoard : public TObject {
 public:
  enum TZvForModalStatus { fmsNone, fmsAny, fmsModal, fmsModeless };
  TZvExchangeWaitWinBoard();
  ~TZvExchangeWaitWinBoard() override;
  void Init(const IRef<IZvContext>& AContext, TZvForModalStatus AForModalStatus);
  void SetContext(const IRef<IZvContext>& AContext);
  TZvForModalStatus ForModalStatus() const { return fForModalStatus; }
  void SetForModalStatus(TZvForModalStatus AValue) { fForModalStatus = AValue; }
  // fmsNone: nothing; fmsAny: always; fmsModal: only on a modal context;
  // fmsModeless: only on another one. The replaced board is stacked.
  void OverrideBoard(const IRef<IZvWaitBoard>& ANewBoard);
  void OverrideWithNullBoard();
  // The last replaced board back (nothing with an empty stack).
  void RestoreBoard();
  int StackedBoards() const { return static_cast<int>(fPreviousBoards.size()); }

 private:
  std::vector<IRef<IZvWaitBoard>> fPreviousBoards;
  TZvForModalStatus fForModalStatus = fmsNone;
  IRef<IZvContext> fContext;
};

class TZvMultiGridCustomRollColumn : public TZvMultiGridCustomColumn {
 public:
  using TEventRoll = std::function<void(TObject* Sender, const IRef<IZvRoll>& ARoll)>;
  using TEventValidate = std::function<void(TObject* Sender, bool AResult, TZvParameters* AParams, TZvValidate AType)>;

  explicit TZvMultiGridCustomRollColumn(TComponent* AOwner);
  ~TZvMultiGridCustomRollColumn() override;

  // The class as its 26-character packed text (another length: the null GUID).
  UnicodeString ClassID() const;
  void SetClassID(const UnicodeString& Value);
  const TGUID& ClassGUID() const { return FClassID; }
  int SecurityMask() const { return FSecurityMask; }
  void SetSecurityMask(int Value);
  bool ForcedField() { return GetForcedField(); }
  void SetForcedField(bool Value) { FForcedField = Value; }
  // Made on first use for the class and mask; nil without a class or context.
  IRef<IZvRoll> Roll();
  TStrings* Parameters() const;
  void SetParameters(TStrings* Value);
  UnicodeString TextField();
  void SetTextField(const UnicodeString& Value) { FTextField = Value; }
  bool CallGetTextEvent() const { return fCallGetTextEvent; }
  void SetCallGetTextEvent(bool Value) { fCallGetTextEvent = Value; }
  UnicodeString DataText() { return GetDataText(); }
  bool InAsyncRequest() const { return fInAsyncRequest; }
  bool IDSelectedFromRoll() const { return fIDSelectedFromRoll; }
  TZvExchangeWaitWinBoard* ExchangeWaitWinBoard();

  // Validates the column's value against the roll (a list request shows
  // the roll's form).
  bool Validate(TZvValidate ATyp);

  virtual bool IsClassIDEmpty();
  virtual IRef<IZvContext> GetContext();
  virtual UnicodeString GetDataText() { return FDataText; }
  virtual void SetDataText(const UnicodeString& Value);
  virtual void SaveToParams(TZvParameters* AParams, TZvValidate ATyp);
  virtual void LoadFromParams(TZvParameters* AParams);
  virtual bool GetForcedField() { return FForcedField; }
  virtual void DoBeforeValidate(bool AResult, TZvParameters* AParams, TZvValidate AType);
  virtual void DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType);
  virtual void PostValue(bool AResult);

  void RefreshColumnText() override;
  void UpdateData() override;
  UnicodeString GetText() override { return FText; }
  UnicodeString GetDisplayText() override;
  bool CompleteText(UnicodeString& AText) override;
  void SetText(const UnicodeString& Value) override;
  bool GetCustomReadOnly(TObject* AObject) override;
  void UserAction() override;
  void AfterSetInplaceEdit() override;
  int GetEditLimit() override { return 0; }
  void Dispatch(TMessage& Message) override;

  TEventRoll OnAfterLoadRoll;
  TEventValidate OnBeforeValidate, OnAfterValidate;
  TNotifyEventFn OnCheckClassID;

 protected:
  void ApplyValidateResult(TZvValidate AType, TZvParameters* AParams, bool AResult);
  void PostDataText(bool ACorrect);
  bool CorrectDataText();
  void LoadText();
  // The roll's text for the request, with the wait window's board hidden
  // on a modal form; protected records answer stars.
  void LookUpQuietly(TZvParameters* AParams);
  void AsyncRollAnswer(TMessage& Message);
  // Whether the data set still stands on the record the pending list was
  // opened for.
  bool OnAsyncRecord();
  void DropRoll();

  TGUID FClassID{};
  IRef<IZvRoll> FRoll;
  bool fInAsyncRequest = false;
  TZvValidate fAsyncType{};
  TBytes fAsyncRecord;
  bool fAsyncInserting = false;
  bool FForcedField = false;
  int FSecurityMask = 0;
  UnicodeString FDataText;
  std::unique_ptr<TStringList> FParameters;
  UnicodeString FTextField = u"Code";
  UnicodeString FText;
  bool fCorrectingDataText = false;
  bool fIDSelectedFromRoll = false;
  std::unique_ptr<TZvExchangeWaitWinBoard> fExchangeWaitWinBoard;
  bool fAllowRollInitParams = false;
  bool fCallGetTextEvent = false;
};

class TZvMultiGridRollColumn : public TZvMultiGridCustomRollColumn {
 public:
  using TZvMultiGridCustomRollColumn::TZvMultiGridCustomRollColumn;
  // Inside a validation the roll is initialised with the request's list.
  void SaveToParams(TZvParameters* AParams, TZvValidate ATyp) override;
};

// Class, mask, forced flag and roll parameters come from the field's
// definition in the business object behind the grid's object data set.
class TZvMultiGridObjectRollColumn : public TZvMultiGridCustomRollColumn {
 public:
  using TZvMultiGridCustomRollColumn::TZvMultiGridCustomRollColumn;
  void UpdateDataLink() override;
  void SetFieldName(const UnicodeString& Value) override;
  bool IsClassIDEmpty() override;
  void SaveToParams(TZvParameters* AParams, TZvValidate ATyp) override;
  bool GetForcedField() override;
  void DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) override;
  void AssignClassFromField();

 protected:
  void Loaded() override;
};

// ---------------------------------------------------------------------------
// The row-image cache: one image per shown record row and one for the
// header, each with its stale flag, the record's layout and image index.

class TZvActiveRow {
 public:
  TZvActiveRow(TZvActiveRows* AOwner, int AIndex);
  ~TZvActiveRow();
  TZvActiveRow(const TZvActiveRow&) = delete;
  TZvActiveRow& operator=(const TZvActiveRow&) = delete;
  bool Dirty() const { return FDirty || !FBitmap; }
  void SetDirty(bool Value);
  TZvCanvas* Bitmap();
  bool HasBitmap() const { return FBitmap != nullptr; }
  int Layout();
  int ImageIndex();
  void CreateBitmap(int AHeight, int AWidth);
  void DropBitmap();
  void ResetLayout();
  void ResetImageIndex() { fImageIndex = -1; }
  int KnownLayout() const { return FLayout; }

 private:
  int Position();
  TZvActiveRows* FActiveRows;
  std::unique_ptr<TZvCanvas> FBitmap;
  bool FDirty = true;
  int FLayout = -1;
  int fImageIndex = -1;
};

class TZvActiveRows {
 public:
  using IZvActiveRowList = IZvList<TZvActiveRow*>;
  struct TZvActiveRowList {
    static IRef<IZvActiveRowList> New();
  };
  explicit TZvActiveRows(TZvMultiGrid* AGrid);
  ~TZvActiveRows();
  TZvActiveRows(const TZvActiveRows&) = delete;
  TZvActiveRows& operator=(const TZvActiveRows&) = delete;

  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Count() const { return FCount; }
  void SetCount(int Value);
  int RowCount() { return FRows->GetCount(); }
  TZvActiveRow* GetRows(int Index);
  bool GetExists(int Index) { return Index >= 0 && Index < FRows->GetCount(); }
  int WorkBitmapIndex() const { return FWorkBitmapIndex; }
  void SetWorkBitmapIndex(int Value);
  TZvCanvas* GetWorkDC() const { return FDC; }
  TCanvas* Canvas() const { return FCanvas.get(); }
  TZvCanvas* HeaderBitmap() const { return FHeaderBitmap.get(); }
  void Clear();
  void Refresh();
  void Scroll(int ACount);
  // Unbinds the work canvas and forgets the work image.
  void ReleaseWorkDC();
  // Images made from now on record their drawing (tests read the calls).
  static void SetRecordingImages(bool AValue);
  static TZvCanvas* NewImage(int AWidth, int AHeight);
  TZvMultiGrid* Grid() const { return FGrid; }

 private:
  friend class TZvActiveRow;
  TZvMultiGrid* FGrid;
  IRef<IZvActiveRowList> FRows;
  int FWorkBitmapIndex = -2;
  int FCount = 0;
  int FWidth = 0, FHeight = 0;
  TZvCanvas* FDC = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TZvCanvas> FHeaderBitmap;
};

// ---------------------------------------------------------------------------
// The grid

class TZvMultiGrid : public TCustomControl, public virtual IZvDataLinkControl {
 public:
  using IZvColumnList = IZvList<TZvMultiGridCustomColumn*>;
  using IZvLayoutList = IZvList<IRef<IZvColumnList>>;
  using IZvSinkList = IZvList<TZvGridEventCustomSink*>;
  struct TZvColumnList {
    static IRef<IZvColumnList> New();
  };
  struct TZvLayoutList {
    static IRef<IZvLayoutList> New();
  };
  struct TZvSinkList {
    static IRef<IZvSinkList> New();
  };
  // Orders columns by Layout, then Line, then Order.
  struct TZvColumnComparer {
    static int Compare(TZvMultiGridCustomColumn* A, TZvMultiGridCustomColumn* B);
  };

  // The marked rows as bookmarks in the data set's order.
  class TZvBookmarkList {
   public:
    explicit TZvBookmarkList(TZvMultiGrid* AGrid) : FGrid(AGrid) {}
    virtual ~TZvBookmarkList() = default;
    virtual void Clear();
    int Count() const { return static_cast<int>(FList.size()); }
    const TBytes& GetItem(int Index) const { return FList.at(static_cast<size_t>(Index)); }
    bool Find(const TBytes& Item, int& Index);
    int IndexOf(const TBytes& Item);
    void AddItem(const TBytes& Item);
    void DeleteItem(const TBytes& Item);
    // Many at once: sorted and merged, or taken out in one pass, not one
    // insert or erase each.
    void AddItems(std::vector<TBytes> AItems);
    void DeleteItems(const std::vector<TBytes>& AItems);
    void InvertItem(const TBytes& Item);
    bool CurrentRowSelected();
    void SetCurrentRowSelected(bool Value);
    void Delete();
    bool Refresh();
    void SetLinkActive(bool Value);

   private:
    TDataSet* DataSet() const;
    TBytes CurrentBookmark();
    void InsertAt(int Index, const TBytes& Item);
    void RemoveAt(int Index);
    void ForgetSearch();
    std::vector<TBytes> FList;
    TZvMultiGrid* FGrid;
    TBytes FCache;
    int FCacheIndex = -1;
    bool FCacheFind = false;
    bool FLinkActive = false;
  };

  class TZvMultiGridColors {
   public:
    static TColor GetBackgroundColor();
    static TColor GetColorForHorizontalLineRow(bool ARowLine);
    static TColor GetFocusedRowFrameColor(bool AFocused);
    static TColor GetHeaderFontColor(bool AFocused, bool AHot);
    static void GetColorsForRow(bool AReadOnly, bool AFocused, bool AIsActive, bool AIsSelect, bool AForcedRO,
                                bool AIsGap, TColor& ABrushColor, TColor& APenColor, TColor& AFontColor);
    // A named colour of the style manager while a custom style is active,
    // else AFallback.
    static TColor Named(const UnicodeString& AName, TColor AFallback);
  };

  static constexpr int EdgeLeft = 10;
  static constexpr int EdgeRight = 10;
  static constexpr int DefaultGapSize = 12;
  static constexpr int MinElasticWidth = 3;

  explicit TZvMultiGrid(TComponent* AOwner);
  ~TZvMultiGrid() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvDataLinkControl
  bool IsDataLinkActive() override { return true; }
  bool GetDataLinkEnabled() override;
  void SetDataLinkEnabled(bool AValue) override;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetFirstColumn();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void BeginLayout();
  void EndLayout();
  void AddColumn(TZvMultiGridCustomColumn* AColumn);
  void ClearColums();
  void RelocateColumns(const std::vector<TZvMultiGridCustomColumn*>& AColumns, int ANewLine, int ANewOrder,
                       int ANewWidth, bool ANewReadonly, bool ANewElastic);
  void AddSink(TZvGridEventCustomSink* ASink);
  void RemoveSink(TZvGridEventCustomSink* ASink);
  bool IsGridFocused();
  void FinalizeColumns();
  TZvMultiGridCustomColumn* GetColumn(int Index) { return FColumns->GetItem(Index); }
  IRef<IZvColumnList> GetLayouts(int Index);

  // Painting and invalidation
  void InvalidateRow(int Index);
  void InvalidateDataRow(int ARow);
  void RepaintGrid();
  void Invalidate() override;
  void RepaintCurrentRow();
  void RepaintSelectedRows();
  void ReleaseRowCache();

  // Column management, sizing and the visible line
  void InsertColumn(TZvMultiGridCustomColumn* AColumn);
  void IncrementOrders(int ALayout, int ALine, int AFrom);
  void RemoveColumn(TZvMultiGridCustomColumn* AColumn);
  TZvMultiGridCustomColumn* ColumnByName(const UnicodeString& AColumnName);
  void ClearMaxTextWidths();
  void RestoreFromDefaultSetting();
  TZvInplaceEdit* GetInplaceEdit() const { return FInplaceEdit; }
  // Shows a column's refusal of the text typed into it. The focus the box
  // takes is no exit from the grid: leaving would write the refused text
  // again and show a second box for it.
  void ShowRefusal(const UnicodeString& ACaption, const UnicodeString& AMessage);
  bool GetColumnReadOnly(TZvMultiGridCustomColumn* AColumn);
  void ResizeColumn(TZvMultiGridCustomColumn* AColumn, int ANewWidth, bool AThisLayoutOnly);
  int GetMaxLine();
  bool HasSeveralLines() { return GetMaxLine() > 0; }
  TRect VisibleLineGlyphRect();
  TRect VisibleLineButtonRect();
  int HeaderColumnAtPoint(TPoint P);
  int ColumnIndexByOrder(TPoint P, int AOrder);
  void ApplyAutoSizeWidths();
  // The visible-line menu, rebuilt at every showing (also without popping up).
  void BuildVisibleLineMenu();
  void ShowVisibleLineMenu(int X, int Y);
  TZvPopupMenu* VisibleLinePopupMenu() const { return fVisibleLinePopupMenu; }
  // The gap hint's text.
  static UnicodeString VisibleLineHint();
  // The image of "GridIndicators" a custom-style gap cell shows, -1 none.
  static int StyledIndicatorIndex(bool AInserting, bool ACurrent, bool AMarked, bool AFocused);

  // Offered to the columns
  void RegisterColumn(TZvMultiGridCustomColumn* AColumn);
  void UnregisterColumn(TZvMultiGridCustomColumn* AColumn);
  void ColumnChanged(TZvMultiGridCustomColumn* AColumn);
  TZvMultiGridCustomColumn* GetSelectedColumn();
  void SetSelectedColumn(TZvMultiGridCustomColumn* AValue);
  void UpdateData();

  // Keyboard, navigation and scrolling.
  enum TZvGridCommand {
    gcNone, gcToggleEdit, gcPrevColumn, gcNextColumn, gcPrevRecord, gcNextRecord, gcLineUp, gcLineDown,
    gcPageUp, gcPageDown, gcFirst, gcLast, gcInsert, gcAppend, gcDelete, gcCancel, gcMarkUp, gcMarkDown,
    gcMarkPageUp, gcMarkPageDown, gcInvertUp, gcInvertDown, gcInvertPageUp, gcInvertPageDown, gcToggleDown,
    gcMarkAll, gcUnmarkAll, gcCopy, gcFind
  };
  void DoCommand(TZvGridCommand ACommand);
  void MoveRecord(int ADelta, bool AFromScrollBar);
  void MoveColumn(bool AForward);
  bool CanLeaveByTab(TShiftState AShift);
  void MoveToRow(int ARow);
  // Moves by ADelta rows and marks the rows passed (AMode 1 inverts, 2 sets
  // or clears by the anchor); all zero: the anchor follows the current row.
  void MoveSelection(bool ASelect, int ADelta, int AMode, bool AExtend, TShiftState AShift);
  void AfterMove() { MoveSelection(false, 0, 0, false, 0); }
  bool DateColumnPopupShown();
  bool RollPopupVisible();
  int RollPopupItemCount();
  void AcceptRollPopup();
  int ColumnAtPoint(TPoint P, bool AInRow);
  bool PointInCurrentRow(TPoint P);
  void UpdateScrollBar();
  // Marks (the change bracket repaints once, at its outermost close).
  void BeginSelectedRowsChange();
  void EndSelectedRowsChange();
  void DoSelectedRowsChange();
  void SelectAll();
  void UnselectAll();
  void InvertSelectedRows();
  int GetMarkedCount() { return FBookmarks->Count(); }
  // Over a data set of data items (nothing, or 0, on others): marks the rows
  // of the identifiers (nil: all rows) and answers the marked count.
  int SelectRows(TZvParameters* AParams);
  int SelectRows(const UnicodeString& ARows);
  int SelectRowsInCommonDataSet(bool AHow, const std::vector<UnicodeString>* AIDs);
  int UnSelectRows(TZvParameters* AParams);
  TZvDataItem* GetSelectedDataItem(int Index);
  void FillListFromSelectedRows(TStrings* AList, bool AUseRowSelect);
  void FillListFromSelectedRows(const IRef<IZvDataItemList>& AList, bool AUseRowSelect);
  void FillStringsFromSelectedRows(TStrings* AList);
  void FillSortedStringsFromSelectedRows(TStrings* AList);
  TNotifyEventFn OnSelectedRowsChange;
  void SetInfoGridPanel(TZvInfoGridPanel* Value);
  // Delete, copy and find.
  void DoDelete();
  virtual void DoAfterDelete();
  void SaveSelectedRowsToClipboard();
  // The title line of the copied columns, which it adds to AColumns.
  UnicodeString GetTitleForClipboard(IZvColumnList* AColumns);
  void FindValueInGrid();
  // The face the data navigator reaches the grid through (one per grid).
  IZvNavigatorGrid* NavigatorFace();
  // Set while the whole grid is being freed.
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }

  // Properties
  TDataSource* DataSource() const { return FGridLink->DataSource(); }
  void SetDataSource(TDataSource* AValue);
  TZvMultiGridOptions Options() const { return FOptions; }
  void SetOptions(TZvMultiGridOptions Value);
  bool HasOption(TZvMultiGridOption O) const { return FOptions.Contains(O); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool Ctl3D() const { return fCtl3D; }
  void SetCtl3D(bool Value);
  int GapSize() const { return FOptions.Contains(goGap) ? FGapSize : 0; }
  void SetGapSize(int Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  int DefaultLayout() const { return FDefaultLayout; }
  void SetDefaultLayout(int Value);
  TImageList* Images() const { return fImages; }
  void SetImages(TImageList* Value);
  const UnicodeString& ImageFieldName() const { return fImageFieldName; }
  void SetImageFieldName(const UnicodeString& Value);
  TZvInfoGridPanel* InfoGridPanel() const { return fInfoGridPanel; }
  int ColumnCount() { return FColumns->GetCount(); }
  int RowCount() const { return FRowCount; }
  int DataRowCount() const { return FDataRowCount; }
  void SetDataRowCount(int Value);
  int RowIndex() const { return FRowIndex; }
  int RowWidth();
  int RowHeight() const { return FRowHeight; }
  void SetRowHeight(int Value);
  int LayoutCount() { return FLayouts->GetCount(); }
  bool EditMode() const { return FEditMode; }
  void SetEditMode(bool Value);
  TZvGridLink* DataLink() const { return FGridLink.get(); }
  TZvBookmarkList* SelectedRows() const { return FBookmarks.get(); }
  bool MultiSelect() const { return FOptions.Contains(goMultiSelect); }
  int VisibleLine() const { return fVisibleLine; }
  void SetVisibleLine(int Value);
  const UnicodeString& DefaultSetting() const { return fDefaultSetting; }
  UnicodeString InplaceEditText();
  int ActiveLayout();
  // The event's context, else that of the grid or its data source.
  IRef<IZvContext> Context();
  int GetEdgeLeft() const { return EdgeLeft; }
  int GetEdgeRight() const { return EdgeRight; }
  IRef<IZvColumnList> Columns() const { return FColumns; }
  IRef<IZvColumnList> HiddenColumns() const { return fHiddenColumns; }
  TZvActiveRows* ActiveRows() const { return FActiveRows.get(); }
  TZvGridState GridState() const { return fGridState; }
  TObject* HintColumn() const { return fHintColumn; }
  bool IsRowSelected(int ARow);
  bool IsCurrentRowSelected();
  int GetActiveRecord();
  void SetActiveRecord(int AValue);
  int DefaultRowHeight();
  int DefaultTextHeight();
  TRect RowRect(int ADisplayRow);
  TRect DataRect(int ADisplayRow);
  TRect FullRowRect(int ADisplayRow);
  TRect ClientRowRect(int ADisplayRow);
  int DisplayRow(int ARow) const { return FOptions.Contains(goHeaders) ? ARow + 1 : ARow; }
  bool ShowsImages() const { return fImages && !fImageFieldName.empty(); }
  int RowAtPoint(TPoint P);
  bool IsCustomStyled();
  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  void SetDesigningFlag(bool AValue) { SetDesigning(AValue); }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  // Rebuilds the layouts and places the columns.
  void LayoutChanged();
  void CalcColumnPositions();
  void UpdateRowCount();
  void UpdateDataRowCount();
  void UpdateBufferCount();
  void SetCurrentRow(int ARow);
  void DoLayoutIndexNeeded(int& ALayout);

  TNotifyEventFn OnLayoutsChange, OnLayoutsChanged;
  TZvOnCellChangeEvent OnCellChange;
  TZvGetLayoutIndexEvent OnLayoutIndexNeeded;
  TZvGetCellFontPropsEvent OnGetCellFontProps;
  TZvGetCellAlignmentEvent OnGetCellAlignment;
  TZvGetCellDecimalPlacesEvent OnGetCellDecimalPlaces;
  TZvGetBoundaryValuesEvent OnGetBoundaryValues;
  TZvOnGetColumnReadOnlyEvent OnGetColumnReadOnly;
  TNotifyEventFn OnAfterDelete;
  TZvSelectFirstColumnEvent OnSelectFirstColumn;
  TZvGetBackgroundColorEvent OnGetBackgroundCellColor, OnGetBackgroundColor;
  TZvOnGetContextEvent OnGetContext;

  void WndProc(TMessage& Message) override;
  // Without the vertical bar, which lies in the non-client area.
  TRect ClientRect() override;
  // The editing operations the editor and tests drive.
  void ShowEditor();
  void HideEditor();
  void HideEdit();
  void ShowEditorChar(char16_t Ch);
  void UpdateEdit();
  void InvalidateEditor();
  void UpdateText();
  UnicodeString GetEditText();
  virtual void SetEditText(TZvMultiGridCustomColumn* ACol, const UnicodeString& Value);
  void LeaveColumn(bool AForgetLast);
  bool CanEditShow();
  bool CanEditAnyColumn();
  virtual bool CanEditModify();
  virtual bool CanEditAcceptKey(char16_t Key);
  virtual void EditButtonClick();
  int NextEditableColumn(bool AForward, int AStart, int& AWrap);
  TZvMultiGridCustomColumn* FindEditableColumn(int ALayout, TField* AField);
  bool EditTextModified() const { return FEditTextModified; }
  bool SuspendedEditMode() const { return FSuspendedEditMode; }
  int InplaceCol() const { return FInplaceCol; }
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void DblClick() override;
  void SetParent(TWinControl* AParent) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(HDC ADC) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // Editing (the in-place editor, keys and the link's reactions).
  void CreateEditor();
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  void HandleScroll(TMessage& Message);
  void SetIme();
  void UpdateIme();
  bool FieldNamesDiffer(TZvMultiGridCustomColumn* A, TZvMultiGridCustomColumn* B);
  bool AcquireFocus();
  void ActiveChanged();
  void DataSetChanged();
  void DataSetScrolled(int Distance);
  void EditingChanged();
  void RecordChanged(TField* Field);
  void FocusControl(TField** Field);
  void UpdateActive();
  void ClearLayouts();
  // The method's text is made only when the report can be recorded.
  void ProfilerEnter(StringView AMethod);
  void ProfilerExit(StringView AMethod);

  // Painting
  TColor FocusedRowFrameColor();
  TColor HeaderFontColor(bool AHot);
  bool HasVisibleLineButton();
  void PaintRow(HDC ADC, int ARow);
  void PaintHeader(HDC ADC, int ARow);
  void RenderRow(int ARow, bool AIsHeader, bool AIsCurrent);
  void PaintGapCell(int ADisplayRow);
  void PaintImageCell(int ADisplayRow);
  void DrawFixedCell(TRect ACell, int ADisplayRow);
  void DrawIndicatorCell(TRect ACell, int ADisplayRow, bool AMarked);
  void DrawVisibleLineGlyph(const TRect& ACell);
  void DrawStyledIndicator(TCanvas& ACanvas, const TRect& ACell, bool AInserting, bool ACurrent, bool AMarked,
                           bool AFocused);
  void DrawVisibleLineButton(const TRect& ACell, TCanvas& ACanvas);
  void GetRowColors(int ARow, bool AIsHeader, TColor& ABrush, TColor& APen, TColor& AFont, bool AForcedRO,
                    bool AIsGap);
  void DrawHeaderCell(TCanvas* ACanvas, TZvMultiGridCustomColumn* AColumn, bool AFill, const TRect& AFillRect,
                      TRect ARect);
  void DrawDataCell(TCanvas* ACanvas, TZvMultiGridCustomColumn* AColumn, int AIndex, bool AMultiSelect,
                    const TRect& ARect, bool ASelectedActiveRow);
  void PaintRowEdges(const TRect& ARect, int ARow, bool AIsHeader);
  void PaintFocusFrame();
  void DrawResourceImage(TCanvas& ACanvas, const UnicodeString& AListName, int AIndex, const TRect& ARect);
  // Copies the cache's work image onto display row ADisplayRow of the window.
  void CopyWorkImage(HDC ADC, int ADisplayRow);

 private:
  friend class TZvGridLink;
  friend class TZvActiveRow;
  friend class TZvInplaceEdit;
  // The window messages of editing, keys and the mouse; true when handled.
  bool EditMessage(TMessage& Message);
  // What the user typed into the editor and has not written yet, with its
  // selection: kept over a re-placing of the editor that moves it to no
  // other cell (the window resized), and put back after it.
  struct TZvPendingEdit {
    UnicodeString Text;
    int SelStart = 0, SelLength = 0;
  };
  bool TakePendingEdit(TZvPendingEdit& AEdit);
  void RestorePendingEdit(const TZvPendingEdit& AEdit);
  void ChildKey(TMessage& Message);
  bool KeyMessage(TMessage& Message);
  TZvDataDataSet* DataItemDataSet();
  int MarkByIDs(const std::vector<UnicodeString>* AIDs);
  // The data set changed under the grid: marks of rows it no longer holds
  // go, and the anchor of a Shift range is looked for again.
  void DataSetChangedUnderMarks();
  // The anchor's row where it stands now; false when it is gone.
  bool FindAnchorRow(TDataSet* ADataSet);
  // Leaving the grid: an untouched insert cancelled, else the pending text
  // written (a failure takes the focus back and goes on).
  void GridExit();
  // The focus went to ATo: outside the grid that is its exit.
  void LeftTo(HWND ATo);
  void ClickInRows(int X, int Y);
  void UpdateInfoGridPanel();
  bool CanModifyRows();
  UnicodeString GetValueForClipboard(const UnicodeString& AText, TField* AField);
  UnicodeString GetRowForClipboard(IZvColumnList* AColumns, TDataSet* ADataSet);
  bool SizingHitTest(int X, int Y, TZvGridState& AState, TZvMultiGridCustomColumn*& AColumn, int& APos,
                     int& AWidth);
  bool CheckResize(TZvMultiGridCustomColumn* ANext, int ADelta, TZvMultiGridCustomColumn* AElastic, int ACase);
  void AttachColumn(TZvMultiGridCustomColumn* AColumn);
  void DetachColumn(TZvMultiGridCustomColumn* AColumn);
  void HeaderHint(int X, int Y);
  void ImagesChanged(TObject* Sender);
  int ScaledDefaultRowHeight();
  // The record row under a record's position in the cache: made the
  // link's active record while AProc runs, restored afterwards.
  void WithActiveRecord(int ARow, const std::function<void()>& AProc);

  IRef<IZvSinkList> fSinks;
  int FDefaultLayout = 0;
  bool FReadOnly = false;
  TZvInplaceEdit* FInplaceEdit = nullptr;
  int FLayoutSupressCount = 0;
  std::unique_ptr<TZvGridLink> FGridLink;
  TZvMultiGridOptions FOptions;
  TBorderStyle FBorderStyle = TFormBorderStyle::bsNone;
  bool fCtl3D = true;
  int FDataRowCount = 1;
  int FRowCount = 0;
  int FRowHeight = 0;
  int FRowIndex = 0;
  int FGapSize = DefaultGapSize;
  IRef<IZvLayoutList> FLayouts;
  std::unique_ptr<TZvActiveRows> FActiveRows;
  TRect FPaintRect;
  int FInplaceCol = -1;
  int FInplaceRow = -1;
  int FWrapFlag = 0;
  bool FEditTextModified = false;
  UnicodeString FEditText;
  bool FCanEditModify = true;
  bool FClicking = false;
  bool FShowingRefusal = false;
  bool FInserting = false;
  bool FSuspendedEditMode = false;
  bool FEditMode = false;
  bool FRecordChanged = false;
  IRef<IZvColumnList> FColumns;
  std::unique_ptr<TCanvas> FCanvas;
  TZvMultiGridCustomColumn* FLastSelectedColumn = nullptr;
  TZvMultiGridCustomColumn* FSelectedColumn = nullptr;
  int fOldRecordCount = 0;
  TImageList* fImages = nullptr;
  std::unique_ptr<TChangeLink> fImageChangeLink;
  UnicodeString fImageFieldName;
  std::unique_ptr<TZvBookmarkList> FBookmarks;
  TZvInfoGridPanel* fInfoGridPanel = nullptr;
  int fVisibleLine = -1;
  IRef<IZvColumnList> fHiddenColumns;
  TZvPopupMenu* fVisibleLinePopupMenu = nullptr;
  int fHideLinesAfterEdit = -1;
  bool fEnableCalculateRowCount = true;
  bool fVisibleLineClick = false;
  TZvGridState fGridState = gsNormal;
  TZvMultiGridCustomColumn* fSizingColumn = nullptr;
  int fSizingPos = 0;
  int fOriginalSize = 0;
  TPoint fHitTest;
  UnicodeString fDefaultSetting;
  TObject* fHintColumn = nullptr;
  int fDefaultTextHeightByFont = 0;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerAsked = false;
  // Marking
  int fAnchorRecNo = -1;
  TBytes fAnchorBookmark;
  int fLastSelection = 0;
  TShiftState fLastShift = 0;
  // The data set changed since the anchor was set: its row may stand
  // elsewhere now, or be gone.
  bool fAnchorUnsure = false;
  int fSelectedRowsChangeCount = 0;
  bool fSelectedRowsChanged = false;
  UnicodeString FOriginalImeName;
  int FOriginalImeMode = 0;
  uintptr_t FOriginalKbLayout = 0;
  bool FNeedRestoreImeName = false;
  bool fInPlaceEditUpdating = false;
  std::unique_ptr<TZvAutoConfirmationMaster> fDeleteAutoConfirmation;
  bool fCancelDeleteSelected = false;
  UnicodeString fActualConfirmationObjectName;
  IZvNavigatorGrid* fNavigatorFace = nullptr;
};

// ---------------------------------------------------------------------------
// The in-place editor

enum TZvEditStyle { esSimple, esEllipsis, esPickList, esDataList };

// The drop-down pick list: a framed top list with a prefix search that
// starts anew after a pause.
class TZvPopupListbox : public TCustomListBox {
 public:
  explicit TZvPopupListbox(TComponent* AOwner);
  static constexpr int MaxSearch = 32;
  static constexpr uint64_t SearchPause = 2000;
  const UnicodeString& SearchText() const { return FSearchText; }
  void KeyPress(char16_t& Key) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  UnicodeString FSearchText;
  uint64_t FSearchTickCount = 0;
};

// The one editor the grid places over the selected column of the current
// row; every change of its text goes to the grid.
class TZvInplaceEdit : public TZCLEdit {
 public:
  explicit TZvInplaceEdit(TComponent* AOwner);
  ~TZvInplaceEdit() override;
  void SetGrid(TZvMultiGrid* AGrid) { FGrid = AGrid; }
  TZvMultiGrid* Grid() const { return FGrid; }
  void Move(const TRect& Loc);
  void UpdateLoc(const TRect& Loc);
  void Hide();
  void Invalidate() override;
  bool PosEqual(const TRect& ARect);
  bool IsShown();
  void SetFocus() override;
  void InitValue(const UnicodeString& Value);
  void Deselect();
  // A caret of width 1 (2 for a bold font) and the editor's height, shown;
  // and hidden again.
  void SetShowCaret();
  void SetHideCaret();
  void ResetColors(bool AUseTransparent);
  virtual void UpdateContents();
  uint8_t DecimalPlaces() const { return fDecimalPlaces; }
  bool DatePopupVisible() const { return fDatePopupVisible; }
  void SetDatePopupVisible(bool Value) { fDatePopupVisible = Value; }
  TZvEditStyle EditStyle() const { return FEditStyle; }
  bool ListVisible() const { return FListVisible; }
  TZvPopupListbox* PickListBox() const { return FPickList; }
  TDBLookupListBox* DataListBox() const { return FDataList; }
  void DropDownList();
  void CloseUpList(bool Accept);

  bool EditCanModify() override;
  bool IsPopupVisible() override;
  void DropDown(bool ADisableEdit) override;
  void CloseUp(bool AAccept) override;
  bool IsValidChar(char16_t AKey) override;
  void BeforePaste() override { CheckModify(); }
  void BeforeCut() override { CheckModify(); }
  void BeforeUndo() override { CheckModify(); }
  void BeforeClear() override { CheckModify(); }
  void TogglePopup() override;
  void Change() override;
  // The type-ahead list (whisperer) of roll columns: refreshed after the
  // typing pause, its choice written into the field.
  TZCLPopupWindow* CreatePopup() override;
  bool IsPopupValueChanged() override { return true; }
  void AcceptPopupValue() override;
  bool WhispererVisible();
  int WhispererItemCount();
  bool WhispererTimerRunning() const;
  // The timer's work; without a sender (at once) one single item is taken.
  void ProcessChangeTimer(TObject* Sender);
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void DblClick() override;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  void CheckModify();
  void SetEditStyle(TZvEditStyle Value);
  void InternalMove(const TRect& Loc, bool ARedraw);
  void BoundsChanged();
  bool DropDownKeys(uint16_t& Key, TShiftState Shift);
  void SendToParent(uint16_t& Key, TShiftState Shift);
  bool SeenByGridKeyDown(uint16_t& Key, TShiftState Shift);
  void SetDate(TDateTime ADate);
  bool NumberAccepts(char16_t Key);
  void GroupDigits();
  void Clipboard(TMessage& Message);
  void KillFocus(TMessage& Message);
  uint8_t FloatDecimalPlaces(TZvMultiGridCustomColumn* ACol);
  TZvMultiGridDateColumn* DateColumn();
  TZvMultiGridCustomRollColumn* RollColumn();
  bool RollEllipsis();
  void WhispererTextChanged();
  void PrepareWhisperer();
  void RestartChangeTimer();
  void StopChangeTimer();
  void UpdateWhispererList(bool AAutoAccept);
  void ApplyWhispererItem(const IRef<IZvWhispererItem>& AItem);
  void RollChildKey(TMessage& Message);
  TTimer* fChangeTimer = nullptr;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerLookedUp = false;

  UnicodeString FLastText;
  TZvMultiGrid* FGrid = nullptr;
  uint16_t FKey = 0;
  bool fBlock = false;
  TDBLookupListBox* FDataList = nullptr;
  TZvPopupListbox* FPickList = nullptr;
  TWinControl* FActiveList = nullptr;
  std::unique_ptr<TDataSource> FLookupSource;
  TZvEditStyle FEditStyle = esSimple;
  bool FListVisible = false;
  uint8_t fDecimalPlaces = 0;
  bool fWasCtrlSpace = false;
  bool FFormatting = false;
  bool fDatePopupVisible = false;
  TFormatSettings fFS;
  bool fIsFocusing = true;
};

// The editor under the framework style: the framework edit's colours and
// no frame of its own (the grid's cell is the frame). The edit draws the
// style's edit element, edge included, as its client; the edge goes under
// the editor's background again.
class TZvInplaceEditStyleHook : public TZCLCustEditStyleHook {
 public:
  using TZCLCustEditStyleHook::TZCLCustEditStyleHook;

 protected:
  void PaintNC(HDC ACanvas) override;
};

// The current shift state from the keyboard state.
TShiftState GetShiftState();
// Removes one pending message of a window (the data grid layer's helper;
// a removed WM_QUIT is posted again).
void KillMessage(HWND Wnd, UINT Msg);

// The column widths as a text of items "name=width;" (elastic columns left
// out, hidden ones with their saved width) and its application (names
// ignore case, unknown ones are skipped).
UnicodeString ZvGetMultiGridProperties(TZvMultiGrid* AGrid);
void ZvSetMultiGridProperties(TZvMultiGrid* AGrid, const UnicodeString& AText);
// The widest column a stored width may ask for, before scaling.
inline constexpr int kZvMultiGridMaxStoredWidth = 10000;
// A typed number made readable by the user's settings: blanks trimmed,
// thousand separators dropped, "." and "," as the decimal separator.
UnicodeString ZvCorrectFloatText(const UnicodeString& AText);

void uZvMultiGridInitialization();
void uZvMultiGridFinalization();
