// The contracts between the framework's data grid, its columns, the column
// extenders (computed and conditionally formatted columns) and the manager
// of saved column layouts. The grid, its columns and the extenders
// implement them; the layout manager and its storage are services the grid
// obtains from the application context. Operations stand in slot order.
#pragma once

#include "Classes.h"
#include "DB.h"
#include "Graphics.h"
#include "Interfaces.h"
#include "uVclDBGrids.h"

class TZvQREvaluator;
class TZvParameters;
// Only declared here: a pure virtual function may return an incomplete type, but code that
// implements or calls GetDisplayValue or Evaluate needs the full definition.
struct TZvEvalDisplayResult;
struct IZvObjectSpace;
struct IZvContext;

// The enumerators take 0, 1 and 2 by position, so a new one inserted in the middle renumbers those
// after it; the same holds for TZvUserDefColDisplayType, which runs from 0 to 5.
enum TZvUserDefColType { udtLinked, udtCounted, udtExpression };
enum TZvUserDefColDisplayType { uddtDefault, uddtCheck, uddtPercent, uddtRol, uddtDateTime, uddtDifferenceInQuantity };

// A column of the framework grid as the layout manager and the grid read it.
struct IZvGridColumn : public virtual IInterface {
  static constexpr TGUID IID{0x5CD8BB0A, 0x20EF, 0x4BF8, {0x83, 0xD5, 0x93, 0x84, 0x3C, 0xFA, 0xD3, 0x91}};
  // This view has getters only. Apart from GetColExtActiveOnSystem, the GetColExt calls match by
  // name the properties of IZvColExtender, where they can also be set: GetColExtCondBold
  // corresponds to GetCondBold and SetCondBold there.
  virtual UnicodeString CookFieldName() = 0;
  virtual UnicodeString GetIdentificator() = 0;
  virtual bool GetVisible() = 0;
  virtual int GetRealWidth() = 0;
  virtual UnicodeString GetCaption() = 0;
  virtual bool GetIsFixed() = 0;
  virtual bool GetColExtActive() = 0;
  virtual bool GetColExtActiveOnSystem() = 0;
  virtual bool GetColExtIsSystem() = 0;
  virtual bool GetColExtIsDesign() = 0;
  virtual TZvUserDefColType GetColExtColumnType() = 0;
  virtual TZvUserDefColDisplayType GetColExtDisplayType() = 0;
  virtual UnicodeString GetColExtFieldName() = 0;
  virtual UnicodeString GetColExtExpression() = 0;
  virtual UnicodeString GetColExtDisplayLinkedField() = 0;
  virtual bool GetColExtConditionalFormat() = 0;
  virtual UnicodeString GetColExtCondition() = 0;
  // Each colour comes as a flag and a value, so that a colour of 0, which is black in the VCL, can
  // be told from no colour. Read the flag first.
  virtual bool GetColExtIsCondForeColor() = 0;
  virtual int GetColExtCondForeColor() = 0;
  virtual bool GetColExtIsCondBackColor() = 0;
  virtual int GetColExtCondBackColor() = 0;
  virtual UnicodeString GetColExtExpressionBackColor() = 0;
  virtual bool GetColExtBackFillRectangle() = 0;
  virtual bool GetColExtCondBold() = 0;
  virtual bool GetColExtCondItalic() = 0;
  virtual bool GetColExtIsForeColor() = 0;
  virtual int GetColExtForeColor() = 0;
  virtual bool GetColExtIsBackColor() = 0;
  virtual int GetColExtBackColor() = 0;
  virtual bool GetColExtBold() = 0;
  virtual bool GetColExtItalic() = 0;
  virtual UnicodeString GetColExtDisplayMask() = 0;
  virtual bool GetColExtDisplayPercent() = 0;
  virtual bool GetColExtIsOver100Color() = 0;
  virtual int GetColExtOver100Color() = 0;
  virtual UnicodeString GetColExtBusinessObjectCLSID() = 0;
};

// The grid as its layout manager sees it: the column collection, the
// grid's identifier within its site, and whether its column definitions
// are shared by every site.
struct IZvGrid : public virtual IInterface {
  static constexpr TGUID IID{0xF775D3DD, 0xA0A6, 0x433B, {0xAD, 0x2C, 0x61, 0x3C, 0x7B, 0x7A, 0x89, 0x57}};
  // A plain pointer holds no reference, so keeping it does not keep the collection alive, unlike
  // the IRef results elsewhere in these contracts.
  virtual TDBGridColumns* GetColumns() = 0;
  // The storage needs this and a site class identifier; the grid gives only this one, so the
  // site's is set on the manager with SetSiteCLSID.
  virtual TGUID GetGridID() = 0;
  virtual bool GetColDefsAreSiteIndependent() = 0;
};

// What a column may ask of its grid.
struct IZvGridToColumnConnector : public virtual IInterface {
  static constexpr TGUID IID{0x40459338, 0xD64C, 0x4B58, {0xA6, 0xDD, 0x2C, 0x57, 0xE0, 0x5C, 0x35, 0xF5}};
  virtual void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) = 0;
  virtual bool ActiveRowSelected() = 0;
  virtual bool Focused() = 0;
  virtual bool GetIsColumnFixed(int AColumnIndex) = 0;
  virtual void CreateChannel() = 0;
  virtual TGridDataLink* GetDataLink() = 0;
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
  // An extender reaches the evaluator, canvas and data set by going from its column to the grid:
  // IZvColExtenderExt::GetColumn, then GetGrid, then this interface.
  virtual TZvQREvaluator* GetEvaluator() = 0;
  virtual TColor GetColor() = 0;
  virtual TCanvas* GetCanvas() = 0;
  virtual TComponentState GetComponentState() = 0;
  virtual int GetRow() = 0;
  virtual TObject* GetInstance() = 0;
  virtual int GetActiveRecord() = 0;
  virtual TDataSet* GetDataSet() = 0;
};

struct IZvColumnToColExtenderConnector;

// A computed or conditionally formatted column's extender.
struct IZvColExtender : public virtual IInterface {
  static constexpr TGUID IID{0x5C883AB4, 0xAD47, 0x4665, {0xA8, 0x5E, 0x75, 0x95, 0x37, 0xD0, 0x14, 0xDA}};
  virtual UnicodeString GetProperDBMeaning() = 0;
  virtual TZvEvalDisplayResult GetDisplayValue(TDataSet* ADataset) = 0;
  virtual TZvEvalDisplayResult Evaluate(const UnicodeString& AExpression, const int ASubKey, TDataSet* ADataset) = 0;
  virtual void Draw(TRect ARect, TGridDrawState AState) = 0;
  virtual UnicodeString GetDisplayValueAsString(TDataSet* ADataset) = 0;
  // The clearing calls show that an implementation may keep computed values; whoever changes data
  // or an expression has to drop them, all at once or, with ClearCacheOnCurrentRow, for one row.
  virtual void ClearCache() = 0;
  virtual void ClearCacheOnCurrentRow() = 0;
// Declares a getter and a setter for one property, in that order: ZV_COLEXT_PAIR(bool, Bold) gives
// GetBold() and SetBold(const bool& AValue). The setter takes a const reference even for bool and
// int, and an override must match that exactly.
#define ZV_COLEXT_PAIR(T, N)    \
  virtual T Get##N() = 0;       \
  virtual void Set##N(const T& AValue) = 0;
  // Each pair takes two slots, so adding, removing or moving one shifts the operations after it.
  ZV_COLEXT_PAIR(TZvUserDefColType, ColumnType)
  ZV_COLEXT_PAIR(TZvUserDefColDisplayType, DisplayType)
  ZV_COLEXT_PAIR(UnicodeString, FieldName)
  ZV_COLEXT_PAIR(UnicodeString, Expression)
  ZV_COLEXT_PAIR(UnicodeString, DisplayLinkedField)
  ZV_COLEXT_PAIR(bool, Active)
  ZV_COLEXT_PAIR(UnicodeString, DisplayMask)
  ZV_COLEXT_PAIR(UnicodeString, ColumnID)
  ZV_COLEXT_PAIR(bool, IsSystem)
  ZV_COLEXT_PAIR(bool, IsDesign)
  ZV_COLEXT_PAIR(bool, ConditionalFormat)
  ZV_COLEXT_PAIR(UnicodeString, Condition)
  ZV_COLEXT_PAIR(bool, IsCondForeColor)
  ZV_COLEXT_PAIR(int, CondForeColor)
  ZV_COLEXT_PAIR(bool, IsCondBackColor)
  ZV_COLEXT_PAIR(int, CondBackColor)
  ZV_COLEXT_PAIR(UnicodeString, ExpressionBackColor)
  ZV_COLEXT_PAIR(bool, BackFillRectangle)
  ZV_COLEXT_PAIR(bool, CondBold)
  ZV_COLEXT_PAIR(bool, CondItalic)
  ZV_COLEXT_PAIR(bool, IsForeColor)
  ZV_COLEXT_PAIR(int, ForeColor)
  ZV_COLEXT_PAIR(bool, IsBackColor)
  ZV_COLEXT_PAIR(int, BackColor)
  ZV_COLEXT_PAIR(bool, Bold)
  ZV_COLEXT_PAIR(bool, Italic)
  ZV_COLEXT_PAIR(bool, DisplayPercent)
  ZV_COLEXT_PAIR(bool, IsOver100Color)
  ZV_COLEXT_PAIR(int, Over100Color)
  virtual TPersistent* GetInstance() = 0;
  // Stands after GetInstance, outside the block above; joining it to the other pairs would change
  // the slot of GetInstance.
  ZV_COLEXT_PAIR(UnicodeString, BusinessObjectCLSID)
#undef ZV_COLEXT_PAIR
};

// What an extender may ask of its column.
struct IZvColumnToColExtenderConnector : public virtual IInterface {
  static constexpr TGUID IID{0x433F2F92, 0xA198, 0x4998, {0xB2, 0x3B, 0x04, 0x90, 0x14, 0x95, 0xFC, 0xE7}};
  virtual IRef<IZvGridToColumnConnector> GetGrid() = 0;
  virtual UnicodeString GetFieldName() = 0;
  virtual void SetFieldName(const UnicodeString& AValue) = 0;
  virtual TAlignment GetAlignment() = 0;
  virtual void SetAlignment(TAlignment Value) = 0;
  virtual int GetIndex() = 0;
  virtual void SetIndex(int Value) = 0;
  // Typed as TColumn, so VCL column members can be used without the cast that the TObject from the
  // grid's GetInstance needs.
  virtual TColumn* GetInstance() = 0;
};

// Separate from IZvColExtender, so code that holds an extender has to ask for this interface to
// read or change the column it belongs to.
struct IZvColExtenderExt : public virtual IInterface {
  static constexpr TGUID IID{0x8544715E, 0x9B6E, 0x415D, {0x8A, 0xAC, 0xBF, 0xE7, 0xD2, 0x93, 0x95, 0x80}};
  virtual IRef<IZvColumnToColExtenderConnector> GetColumn() = 0;
  virtual void SetColumn(const IRef<IZvColumnToColExtenderConnector>& AValue) = 0;
};

// One column of a saved layout (defined by the layout manager service; the
// names are ours): its identifier, visibility, width, place and caption.
struct IZvGridLayoutItem : public virtual IInterface {
  static constexpr TGUID IID{0xBD1BC82E, 0x1FC4, 0x462A, {0x9E, 0xE8, 0x72, 0xB3, 0xE1, 0x3C, 0x46, 0x51}};
  virtual UnicodeString GetColumnID() = 0;
  virtual void SetColumnID(const UnicodeString& AValue) = 0;
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool AValue) = 0;
  virtual int GetWidth() = 0;
  virtual void SetWidth(int AValue) = 0;
  virtual void Assign(const IRef<IZvGridLayoutItem>& ASource) = 0;
};

// One saved arrangement of columns.
struct IZvGridLayout : public virtual IInterface {
  static constexpr TGUID IID{0xAA5931D3, 0xC625, 0x4275, {0xB4, 0x63, 0xD6, 0x62, 0x82, 0x75, 0x1F, 0x51}};
  virtual UnicodeString GetName() = 0;
  virtual void SetName(const UnicodeString& AValue) = 0;
  virtual bool GetGlobal() = 0;
  virtual void SetGlobal(bool AValue) = 0;
  virtual int GetCount() = 0;
  virtual IRef<IZvGridLayoutItem> GetItem(int AIndex) = 0;
  virtual bool GetIsDefault() = 0;
  virtual void SetIsDefault(bool AValue) = 0;
  virtual UnicodeString GetTag() = 0;
  virtual void SetTag(const UnicodeString& AValue) = 0;
  // New and Add are separate steps: the item from New is filled in and then handed to Add, which
  // answers its index. The null layout gives nil and -1 for them.
  virtual IRef<IZvGridLayoutItem> New() = 0;
  virtual int Add(const IRef<IZvGridLayoutItem>& AItem) = 0;
  virtual void Delete(int AIndex) = 0;
  virtual void Clear() = 0;
  virtual void Assign(const IRef<IZvGridLayout>& ASource) = 0;
  virtual void AssignColumns(const IRef<IZvGridLayout>& ASource) = 0;
  virtual void Use() = 0;
  virtual void LoadFromPackedColumns(const UnicodeString& AValue) = 0;
  virtual UnicodeString SaveToPackedColumns() = 0;
  virtual int IndexOf(const UnicodeString& AColID) = 0;
};

// A list of layouts.
struct IZvGridLayouts : public virtual IInterface {
  static constexpr TGUID IID{0x759899A6, 0x9BBF, 0x45B1, {0xAD, 0xDA, 0x54, 0xC8, 0x50, 0x1B, 0x35, 0xDC}};
  virtual int GetCount() = 0;
  virtual IRef<IZvGridLayout> GetItem(int AIndex) = 0;
  // A layout enters the list through Add, not through New; the null manager uses New alone to make
  // layouts it keeps outside the list.
  virtual IRef<IZvGridLayout> New() = 0;
  virtual int Add(const IRef<IZvGridLayout>& ALayout) = 0;
  virtual void Delete(int AIndex) = 0;
  // The name alone is not enough: a global and a non-global layout may bear the same name, so
  // AGlobal picks between them.
  virtual int IndexOf(const UnicodeString& AName, bool AGlobal) = 0;
  virtual void UnsetDefault() = 0;
  virtual IRef<IZvGridLayout> GetDefaultLayout() = 0;
  virtual void Clear() = 0;
};

// Where layouts are kept.
struct IZvGridLayoutsStorage : public virtual IInterface {
  static constexpr TGUID IID{0x1A0CA7F9, 0xB285, 0x43AA, {0xB8, 0xC7, 0x68, 0xB3, 0xEA, 0x7F, 0x17, 0x12}};
  // Call this first: Save, Delete and the loads name neither site nor grid, so they rely on what
  // was given here.
  virtual void Prepare(const IRef<IZvContext>& AContext, const TGUID& ASiteCLSID, const TGUID& AGridID) = 0;
  virtual void Prepare(const IRef<IZvContext>& AContext, const TGUID& ASiteCLSID, const TGUID& AGridID,
                       const UnicodeString& AUserID) = 0;
  virtual void Save(const IRef<IZvGridLayout>& ALayout) = 0;
  virtual void Delete(const IRef<IZvGridLayout>& ALayout) = 0;
  virtual void SaveDefault(const IRef<IZvGridLayout>& ALayout) = 0;
  virtual void DeleteDefault() = 0;
  virtual void Load(const IRef<IZvGridLayouts>& ALayouts) = 0;
  virtual void LoadDefault(const IRef<IZvGridLayouts>& ALayouts) = 0;
};

// The grid's layout manager.
struct IZvGridManager : public virtual IInterface {
  static constexpr TGUID IID{0xDE03856D, 0x670B, 0x4B62, {0xB2, 0x1C, 0x55, 0x55, 0x72, 0x62, 0x36, 0x9C}};
  // Comes before the column calls and RefillFromGrid, which name no grid and so work on the one
  // given here.
  virtual void Init(const IRef<IZvGrid>& AGrid) = 0;
  // GetSupportsEdit tells whether this has anything to show; in the null manager that is false and
  // this does nothing.
  virtual void EditDialog() = 0;
  virtual bool GetSupportsEdit() = 0;
  virtual TGUID GetGridID() = 0;
  virtual TGUID GetSiteCLSID() = 0;
  virtual void SetSiteCLSID(const TGUID& ACLSID) = 0;
  virtual IRef<IZvGridLayoutsStorage> GetLayoutStorage() = 0;
  virtual IRef<IZvGridLayouts> GetLayouts() = 0;
  virtual IRef<IZvGridLayouts> GetVolatileLayouts() = 0;
  virtual void RefillFromGrid(const IRef<IZvGridLayout>& ALayout) = 0;
  virtual void RecreateFactoryLayout() = 0;
  virtual IRef<IZvGridLayout> GetFactoryLayout() = 0;
  virtual IRef<IZvGridLayout> GetCloseLayout() = 0;
  virtual IRef<IZvGridLayout> GetUnsavedColumnsLayout() = 0;
  // The active and processing layouts may be nil, as they are in the null manager, whereas it does
  // give objects for the factory, close and unsaved-columns layouts.
  virtual IRef<IZvGridLayout> GetActiveLayout() = 0;
  virtual IRef<IZvGridLayout> GetProcessingLayout() = 0;
  // AParamName is the key inside AParams; loading and saving must use the same one for a layout to
  // come back.
  virtual void LoadAgendaInitialLayout(const UnicodeString& AParamName, TZvParameters* AParams) = 0;
  virtual void SaveAgendaFinalLayout(const UnicodeString& AParamName, TZvParameters* AParams) = 0;
  virtual void ColumnsChanged() = 0;
  virtual void Reset() = 0;
  // The way to tell the null manager, which answers true, from a working one.
  virtual bool IsDummy() = 0;
  // A flag, not a counter: nested code should read it first and put the old value back, or it ends
  // the outer caller's block early.
  virtual void SetDisableActiveLayoutChange(const bool AValue) = 0;
  virtual bool GetDisableActiveLayoutChange() = 0;
  virtual IRef<IZvGridColumn> GetColumn(int AIndex) = 0;
  virtual int GetColumnCount() = 0;
  virtual void DeleteColumn(int AIndex) = 0;
  // Takes an identifier as IZvGridColumn::GetIdentificator gives it; the null manager answers -1.
  virtual int IndexOfColumn(const UnicodeString& AIdentificator) = 0;
};

// The class identifier of the layout manager service.
inline constexpr TGUID CLSID_ZvGridManager{0x22D38CFF, 0x0433, 0x4335, {0xA5, 0xAD, 0xBC, 0xD8, 0x50, 0xE5, 0xA7, 0x62}};
