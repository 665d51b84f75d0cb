// What the tests of the definable panels' items stand on: a recording
// definable panel (a framework scroll box with the panel's two interfaces,
// its scroll positions settable, every call written to its log), a test
// item (a caption label and a framework edit), a heading test item with the
// underline, and a memory data set whose data protection refuses chosen
// fields.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "iBOExtensions.h"
#include "iDatasetDataProtection.h"
#include "iDefinablePanel.h"
#include "iZCLMessages.h"
#include "iPanelUnderlining.h"
#include "uMovablePanels.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvMemoryData.h"
#include "uZvScrollBox.h"
#include "BusinessObjectStubs.h"
#include "iDefinablePanelFieldsDialogs.h"
#include "iFormsLayoutDialog.h"
#include "iInputPanelLayouts.h"
#include "iZRLGuids.h"
#include "uAppContext.h"
#include "uMixFunc.h"
#include "uMovablePanels2.h"
#include "uObjectSpaces.h"
#include "uZvObjects.h"
#include "uZvSecurity.h"
#include <map>
#include <memory>

inline std::string DefPanelText(const UnicodeString& AText) { return StringToUTF8(AText); }

class TDefPanelDouble : public TZvScrollBox, public virtual IZvDefinablePanel, public virtual IZvDefPanelColorSet {
 public:
  explicit TDefPanelDouble(TComponent* AOwner) : TZvScrollBox(AOwner) {
    SetBounds(0, 0, 640, 400);
    SetColor(TColor(0xE0E0E0));
  }
  // The panel's two interfaces are tried first; an identifier they do not answer goes on to the
  // scroll box, so its own interfaces stay reachable.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDefinablePanel, IZvDefPanelColorSet>(this, iid, obj) == S_OK) return S_OK;
    return TZvScrollBox::QueryInterface(iid, obj);
  }

  // Calls in the order they came, arguments in brackets. Plain property setters such as
  // SetEditMode or SetDataSource only store their value and leave no entry.
  std::vector<std::string> Log;
  TZvPanelDynamicDisplay DynamicDisplay = ddFixed;
  TZvPanelDefinitionKind DefinitionKind = dkGlobal;
  bool EditMode = false;
  int LeftDistance = 100;
  bool AlignRight = false;
  // Only the pointer is kept; the panel does not free the data source.
  TDataSource* Source = nullptr;
  TColor HeadingFor = TColor(0x660000), HeadingBck = TColor(0xF0E0D0);
  TColor ComponentFor = TColor(0x003300), ComponentBck = TColor(0xD0F0F0);
  bool HeadingDefault = false, ComponentDefault = false, HeadingUnderline = true;

  // Moves the children as a user's scrolling does (the range leaves room).
  void ScrollTo(int X, int Y) {
    // The ranges come before the positions, because a scroll bar limits a position to the range in
    // force when it is set.
    HorzScrollBar().SetRange(5000);
    VertScrollBar().SetRange(5000);
    HorzScrollBar().SetPosition(X);
    VertScrollBar().SetPosition(Y);
  }
  // Every item panel among the children.
  std::vector<TZvComponentsBackGroundPanel*> Items() {
    // The list is built anew on each call from the direct children, in their Controls order.
    // Children of other classes are skipped, and the pointers carry no ownership.
    std::vector<TZvComponentsBackGroundPanel*> r;
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* p = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i))) r.push_back(p);
    return r;
  }

  // IZvDefinablePanel
  void ReArrangePanels() override { Log.push_back("ReArrangePanels"); }
  void RePositionPanels() override { Log.push_back("RePositionPanels"); }
  void MoveTabOrderMinus(int ATabOrder) override { Log.push_back("MoveTabOrderMinus(" + std::to_string(ATabOrder) + ")"); }
  void MoveTabOrderPlus(int ATabOrder) override { Log.push_back("MoveTabOrderPlus(" + std::to_string(ATabOrder) + ")"); }
  // The context is kept by the scroll box, not by a field of the double: this reads it there and
  // SetContext puts it there through InitContext.
  IRef<IZvContext> GetContext() override { return TZvScrollBox::GetContext(); }
  void SetContext(const IRef<IZvContext>& AContext) override { InitContext(AContext); }
  int GetDefaultLeftDistance() override { return LeftDistance; }
  void SetDefaultLeftDistance(int AValue) override { LeftDistance = AValue; }
  TZvPanelDynamicDisplay GetDynamicDisplay() override { return DynamicDisplay; }
  void SetDynamicDisplay(TZvPanelDynamicDisplay AValue) override { DynamicDisplay = AValue; }
  bool GetAlignLabelsToRight() override { return AlignRight; }
  void SetAlignLabelsToRight(bool AValue) override { AlignRight = AValue; }
  TDataSource* GetDataSource() override { return Source; }
  void SetDataSource(TDataSource* AValue) override { Source = AValue; }
  bool GetEditMode() override { return EditMode; }
  void SetEditMode(bool AValue) override { EditMode = AValue; }
  // No condition is evaluated; the call is only recorded with the sender's name. A null sender is
  // allowed and gives empty brackets.
  void EvaluateConditionsAndSetActual(TWinControl* ASender) override {
    Log.push_back("EvaluateConditionsAndSetActual(" + DefPanelText(ASender ? ASender->Name() : u"") + ")");
  }
  void PublicTabOrders() override { Log.push_back("PublicTabOrders"); }
  // An item bound to a field is known by its field name. An item with an empty data field, like a
  // control that is no item, is known by its component name. AControl must not be null, since its
  // name is read in the second case.
  UnicodeString GetSourceName(TControl* AControl) override {
    auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(AControl);
    return item && !item->GetInEdit_DataField().empty() ? item->GetInEdit_DataField() : AControl->Name();
  }
  TZvPanelDefinitionKind GetPanelDefinitionKind() override { return DefinitionKind; }
  // AFocused keeps the value the caller passed in, so a caller starting with false learns that
  // nothing took the focus.
  void FocusControl(TDataSource*, const UnicodeString& AFieldName, bool& AFocused) override {
    Log.push_back("FocusControl(" + DefPanelText(AFieldName) + ")");
    AFocused = AFocused || false;
  }
  void Activate() override { Log.push_back("Activate"); }
  void Deactivate() override { Log.push_back("Deactivate"); }

  // IZvDefPanelColorSet: the setters redraw the items as the definable
  // panel does (text colours with 1, backgrounds with 2, the rest with 0).
  int32_t GetHeadingForColor() override { return HeadingFor; }
  int32_t GetHeadingBckColor() override { return HeadingBck; }
  bool GetHeadingBckClrUseDefault() override { return HeadingDefault; }
  int32_t GetComponentForColor() override { return ComponentFor; }
  int32_t GetComponentBckColor() override { return ComponentBck; }
  bool GetComponentBckClrUseDefault() override { return ComponentDefault; }
  bool GetHeadingPanelUnderline() override { return HeadingUnderline; }
  void SetHeadingForColor(int32_t AValue) override { Set("SetHeadingForColor", HeadingFor, AValue, 1); }
  void SetHeadingBckColor(int32_t AValue) override { Set("SetHeadingBckColor", HeadingBck, AValue, 2); }
  void SetHeadingBckClrUseDefault(bool AValue) override { Set("SetHeadingBckClrUseDefault", HeadingDefault, AValue, 0); }
  void SetComponentForColor(int32_t AValue) override { Set("SetComponentForColor", ComponentFor, AValue, 1); }
  void SetComponentBckColor(int32_t AValue) override { Set("SetComponentBckColor", ComponentBck, AValue, 2); }
  // Logs and stores directly instead of through Set, so the items get no RedrawColors from this
  // call.
  void SetComponentBckClrUseDefault(bool AValue) override {
    Log.push_back("SetComponentBckClrUseDefault(" + std::to_string(AValue) + ")");
    ComponentDefault = AValue;
  }
  void SetHeadingPanelUnderline(bool AValue) override { Set("SetHeadingPanelUnderline", HeadingUnderline, AValue, 0); }
  void SetFormerColorOfItems(int32_t AColor) override {
    Log.push_back("SetFormerColorOfItems(" + std::to_string(AColor) + ")");
    // Only items whose colour source type is 1 receive the former colour. A TTestHeadingItem sets
    // its type to 0 and is therefore passed over.
    for (auto* item : Items())
      if (item->GetColorSourceType() == 1) item->SetFormerColor(AColor);
  }

 private:
  // Shared body of the colour setters. V is deduced from both the field and the value, so the two
  // must have the same type. SetHeadingForColor(255), for example, logs "SetHeadingForColor(255)",
  // stores 255 and calls RedrawColors(1) on the items; a bool is logged as 1 or 0.
  template <class V>
  void Set(const char* AName, V& AField, V AValue, int ARedraw) {
    Log.push_back(std::string(AName) + "(" + std::to_string(AValue) + ")");
    // The field changes before the items redraw, so an item that asks the panel for its colours
    // during the redraw gets the new value.
    AField = AValue;
    for (auto* item : Items()) item->RedrawColors(ARedraw);
  }
};

// A test item: a caption label and a framework edit right of it, the edit's
// change and exit forwarded as the members forward them.
class TTestItem : public TZvCustomEditMovablePanel {
 public:
  // Edit has no value until the constructor's body creates it, so SetBounds, which a width change
  // can reach earlier, must not touch it.
  explicit TTestItem(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
    SetWidth(240);
    // The item is both owner and parent of the edit, so the edit is freed with the item and the
    // handlers below, which capture the item, do not outlive it.
    Edit = new TZvEdit(this);
    Edit->SetName(u"edInput");
    Edit->SetBounds(100, 1, 130, 21);
    Edit->SetParent(this);
    Edit->OnChange = [this](TObject* S) { InEditChange(S); };
    Edit->OnExit = [this](TObject* S) { InEditExit(S); };
  }
  TDataSource* GetInEdit_DataSource() override { return Edit->DataSource(); }
  UnicodeString GetInEdit_DataField() override { return Edit->DataField(); }
  // The edit takes the source before the base class hears of it, so GetInEdit_DataSource already
  // answers with the new source while the base method runs.
  void SetInEdit_DataSource(TDataSource* AValue) override {
    Edit->SetDataSource(AValue);
    TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
  }
  // Here the base class goes first: while its method runs, GetInEdit_DataField still answers with
  // the old field name, because the getter reads the edit.
  void SetInEdit_DataField(const UnicodeString& AValue) override {
    TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
    Edit->SetDataField(AValue);
  }
  // The panel passed in is ignored; the test decides the answer through the ChangeReEvaluates
  // switch.
  bool ReEvaluatesOnChange(IZvDefinablePanel*) override { return ChangeReEvaluates; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    // Compared before the base call, which overwrites Top. Only a new top counts as a move: a
    // change of left, width or height alone does not fire OnMoved. The handler runs after the new
    // bounds are applied.
    const bool moved = ATop != Top();
    TZvCustomEditMovablePanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (moved && OnMoved) OnMoved(this);
  }
  // The re-evaluation messages as they arrive: message, WParam, LParam.
  void Dispatch(TMessage& Message) override {
    // The message is noted before the base class handles it, so it stays in Arrived even if the
    // handling throws. It is passed on in either case, so recording does not alter the item's
    // behaviour.
    if (Message.Msg == WM_ZV_REEVALUATEAFTERCHANGE || Message.Msg == WM_ZV_REEVALUATEAFTEREXIT)
      Arrived.push_back({Message.Msg, Message.WParam, Message.LParam});
    TZvCustomEditMovablePanel::Dispatch(Message);
  }
  struct TArrived {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    // Equality over the three values lets a test compare the whole Arrived list with an expected
    // one.
    bool operator==(const TArrived& o) const { return Msg == o.Msg && WParam == o.WParam && LParam == o.LParam; }
  };
  std::vector<TArrived> Arrived;
  // As the form designer holds it.
  void SetDesignState(bool AOn) { AOn ? IncludeState(csDesigning) : ExcludeState(csDesigning); }
  std::function<void(TTestItem*)> OnMoved;
  bool ChangeReEvaluates = true;
  TZvEdit* Edit;
};

// A heading item: one label, the heading colours and the underline.
class TTestHeadingItem : public TZvComponentsBackGroundPanel, public virtual IZvPanelUnderlining {
 public:
  explicit TTestHeadingItem(TComponent* AOwner) : TZvComponentsBackGroundPanel(AOwner) {
    SetBounds(0, 0, 240, 22);
    // Type 0 marks the item as one that takes no former colour: SetFormerColorOfItems of the panel
    // acts only on type 1.
    fColorSourceType = 0;
    Heading = new TZvLabel(this);
    Heading->SetName(u"lblHeading");
    Heading->SetBounds(5, 4, 100, 15);
    Heading->SetParent(this);
  }
  // The base class fills in the two colours and its result is dropped. The kind is then forced to
  // 0, heading, and the answer to true, whatever the base method said.
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override {
    TZvComponentsBackGroundPanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
    AHeaderOrComponent = 0;
    return true;
  }
  bool GetPanelUnderLine() override { return Underline; }
  // Paint reads the flag, so the item has to be invalidated for the line to appear or vanish.
  void SetPanelUnderLine(bool AValue) override {
    Underline = AValue;
    Invalidate();
  }
  void Paint() override {
    TZvComponentsBackGroundPanel::Paint();
    // The line is drawn after the base painting so that it lies on top. Without a canvas there is
    // nothing to draw on.
    if (!Underline || !Canvas()) return;
    Canvas()->SetBrushColor(Heading->Font().Color());
    // The right and bottom edges are not filled, so the line is one pixel high. At the initial
    // size of 240 x 22 it runs from x = 2 up to 238 in the pixel row y = 19, in the colour of the
    // label's font.
    Canvas()->FillRect(Rect(2, Height() - 3, Width() - 2, Height() - 2));
  }
  bool Underline = false;
  TZvLabel* Heading;
};

// A memory data set whose protection of personal data hides the fields
// named in Refused.
class TProtectedMemory : public TZvMemoryDataset, public virtual IZvDatasetDataProtection {
 public:
  using TZvMemoryDataset::TZvMemoryDataset;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDatasetDataProtection>(this, iid, obj) == S_OK) return S_OK;
    return TZvMemoryDataset::QueryInterface(iid, obj);
  }
  // The second argument plays no part; only the field name is looked up. While Refused is empty,
  // every field is accessible.
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override { return !Refused.count(AFieldName); }
  // A null field counts as accessible, so the name is read only when there is a field.
  bool AccessibleByField(TField* AField) override { return !AField || !Refused.count(AField->FieldName()); }
  std::set<UnicodeString> Refused;
};

// ---------------------------------------------------------------------------
// The host of a definable panel's variants in memory: variants with their
// definition rows kept as records (a rolled-back transaction restores them
// whole), live objects saved back into the records and counted, the listing
// class services, the session user's company cache, the rights of the
// panel's access group as switches, and the panel's three dialogs
// registered under their class identifiers with scripted answers.
namespace defpanelhost {

// One definition row as plain values. An empty User means a row that belongs to no user;
// TDefinitionRow shows it as a null moniker.
struct TRowRec {
  UnicodeString User;
  TZvPanelDynamicDisplay Mode = ddFixed;
  UnicodeString Text;
};
// A variant with its rows, held by value throughout. Copying a TStore therefore copies everything
// in it, which is what the rollback of TSpace relies on.
struct TLayoutRec {
  UnicodeString OID, Site, Panel, Name, Expression;
  int32_t Order = 0;
  std::vector<TRowRec> Rows;
};
struct TStore {
  std::vector<TLayoutRec> Layouts;
  // Returns the first variant with that identifier, or null. The pointer leads into the vector, so
  // it must not be kept across an added variant or a rollback, which can move or replace the
  // elements.
  TLayoutRec* Find(const UnicodeString& AOID) {
    for (auto& l : Layouts)
      if (l.OID == AOID) return &l;
    return nullptr;
  }
};

class THost;

// Carries only a user's identifier, with no object behind it. It is null exactly when the
// identifier equals SZvNullUserID.
class TUserMoniker : public TZvBusinessMonikerStub {
 public:
  explicit TUserMoniker(const UnicodeString& AOID) : fOID(AOID) {}
  UnicodeString GetOID() override { return fOID; }
  TGUID GetCLSID() override { return CLSID_ZvUser; }
  bool GetIsNull() override { return fOID == SZvNullUserID; }

 private:
  UnicodeString fOID;
};

// A live row over its own copy of a TRowRec. Edits reach the store only when the layout that holds
// the row is saved.
class TDefinitionRow : public TZvBusinessObjectStub, public virtual IZvInputPanelDefinition {
 public:
  TRowRec R;
  // The same text for each row, so rows cannot be told apart by identifier;
  // TLayout::TryGetDefinition tells them apart by user.
  UnicodeString GetOID() override { return u"ROW"; }
  IRef<IZvBusinessMoniker> GetUser_ID() override {
    // A new moniker is made on each call, so compare identifiers and not references. Null stands
    // for an empty user, and SetUser_ID turns null back into the empty text.
    return R.User.empty() ? nullptr : IRef<IZvBusinessMoniker>(MakeObj<TUserMoniker>(R.User));
  }
  void SetUser_ID(const IRef<IZvBusinessMoniker>& AValue) override { R.User = AValue ? AValue->GetOID() : u""; }
  TZvPanelDynamicDisplay GetDynamicDisplay() override { return R.Mode; }
  void SetDynamicDisplay(TZvPanelDynamicDisplay AValue) override { R.Mode = AValue; }
  void SetFieldsDef(const UnicodeString& AValue) override { R.Text = AValue; }
  UnicodeString GetFieldsDefinitionAsString() override { return R.Text; }
};

// Overrides a method of the collection interface with one that throws ENotImplemented. A test that
// strays beyond the few supported methods thus fails at the call instead of working with a made-up
// answer.
#define DEFPANEL_NI(sig) \
  sig override { throw ENotImplemented(u"rows"); }
class TRows : public TInterfacedObject, public virtual IZvBusinessMonikerCollection {
 public:
  std::vector<IRef<TDefinitionRow>> Items;
  int32_t GetCount() override { return static_cast<int32_t>(Items.size()); }
  // The checked access throws std::out_of_range for a bad index; a negative one becomes a huge
  // unsigned number and is caught the same way.
  IRef<IZvBusinessObject> GetBusinessObject(int32_t AIndex) override { return IRef<IZvBusinessObject>(Items.at(AIndex)); }
  // The new row has no user, an empty text and ddFixed. The collection and the caller share the
  // object, so what the caller sets afterwards is seen by the next Save of the layout.
  IRef<IZvBusinessObject> AddNewObject() override {
    Items.push_back(MakeObj<TDefinitionRow>());
    return IRef<IZvBusinessObject>(Items.back());
  }
  void Clear() override { Items.clear(); }
  DEFPANEL_NI(void Remove(int32_t))
  DEFPANEL_NI(void RemoveAll())
  DEFPANEL_NI(IRef<IZvBusinessMonikerEnumerator> GetEnumerator(const TZvBusinessMonikerFilter&))
  DEFPANEL_NI(bool GetConnected())
  DEFPANEL_NI(IRef<IZvObjectSpace> GetObjectSpace())
  DEFPANEL_NI(void ConnectToObjectSpace(const IRef<IInterface>&))
  DEFPANEL_NI(TGUID GetCLSID())
  DEFPANEL_NI(void Unbind(int32_t))
  DEFPANEL_NI(void UnbindAll())
  DEFPANEL_NI(void Save(int32_t))
  DEFPANEL_NI(void SaveAll())
  DEFPANEL_NI(void DeleteAll())
  DEFPANEL_NI(void MarkForDeleteAll())
  DEFPANEL_NI(int32_t GetCountOfNotDeleted())
  DEFPANEL_NI(bool GetExistsNotDeleted())
  DEFPANEL_NI(int32_t AddOID(const UnicodeString&))
  DEFPANEL_NI(int32_t AddObject(const IRef<IZvBusinessObject>&))
  DEFPANEL_NI(int32_t AddMoniker(const IRef<IZvBusinessMoniker>&))
  DEFPANEL_NI(IRef<IZvBusinessObject> AddNewObjectWithoutIdentity())
  DEFPANEL_NI(int32_t AddRecord(const TZvCustomRowBuffer*))
  DEFPANEL_NI(int32_t AddEntityValues(const IRef<IEntityValues>&))
  DEFPANEL_NI(int32_t AddParams(const TZvParameters*))
  DEFPANEL_NI(int32_t AddInstance(TZvCOMObject*))
  DEFPANEL_NI(int32_t IndexOfOID(const UnicodeString&))
  DEFPANEL_NI(int32_t IndexOfObject(const IRef<IZvBusinessObject>&))
  DEFPANEL_NI(int32_t IndexOfMoniker(const IRef<IZvBusinessMoniker>&))
  DEFPANEL_NI(int32_t GetLastSender())
  DEFPANEL_NI(IRef<IZvBusinessObject> GetBusinessObjectByOID(const UnicodeString&))
  DEFPANEL_NI(IRef<IZvBusinessMoniker> GetFirstBusinessMoniker())
  DEFPANEL_NI(IRef<IZvBusinessMoniker> GetLastBusinessMoniker())
  DEFPANEL_NI(IRef<IZvBusinessObject> GetFirstBusinessObject())
  DEFPANEL_NI(IRef<IZvBusinessObject> GetLastBusinessObject())
  DEFPANEL_NI(bool ValidateAll(bool, TStrings*, int32_t&, TVec<TValidationRec>&))
  DEFPANEL_NI(void SetKeysDefinition(const IRef<IZvKeysDefinition>&))
  DEFPANEL_NI(IRef<IZvKeysDefinition> GetKeysDefinition())
  DEFPANEL_NI(bool GetHasAnyNotDeletedRow())
  DEFPANEL_NI(void DisableUnique())
  DEFPANEL_NI(void FillBusinesObjectList(const IRef<IZvInterfaceList>&))
  DEFPANEL_NI(void FillBusinesObjectListByPosition(TInterfaceList*, bool))
  DEFPANEL_NI(void FillBusinesMonikerListByKey(const UnicodeString&, TInterfaceList*, bool))
  DEFPANEL_NI(IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinesMonikerList(bool))
  DEFPANEL_NI(IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(bool))
  DEFPANEL_NI(IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(const UnicodeString&, bool))
  DEFPANEL_NI(IRef<IZvList<IRef<IZvDataRow>>> GetBusinesObjectListByPosition(bool))
  DEFPANEL_NI(IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinessMonikerListByPosition(bool))
  DEFPANEL_NI(IRef<IZvDataRow> GetFirstPositionedRow(bool))
  DEFPANEL_NI(UnicodeString GetOID(int32_t))
  DEFPANEL_NI(bool GetBinded(int32_t))
  DEFPANEL_NI(bool GetIsNull(int32_t))
  DEFPANEL_NI(UnicodeString GetDisplayName(int32_t))
  DEFPANEL_NI(IRef<IZvBusinessMoniker> GetBusinessMoniker(int32_t))
  DEFPANEL_NI(TMaybe<IRef<IEntityQuery>> GetEntityQuery())
  DEFPANEL_NI(void SetEntityQuery(const TMaybe<IRef<IEntityQuery>>&))
  DEFPANEL_NI(bool IsChange())
  DEFPANEL_NI(bool IsAnyBinded())
};
#undef DEFPANEL_NI

// A live variant between the code under test and the store. Its rows count in fRows; R.Rows is
// just the copy left from Fill, and THost::Save does not use it. The host is held by a plain
// pointer and must outlive the object.
class TLayout : public TZvBusinessObjectStub, public virtual IZvInputPanelLayout {
 public:
  explicit TLayout(THost* AHost) : fHost(AHost), fRows(MakeObj<TRows>()) {}
  TLayoutRec R;
  bool Changed = false;
  // Replaces the values and makes new row objects, so a row fetched earlier is no longer part of
  // the layout. Changed is left as it was.
  void Fill(const TLayoutRec& ARec) {
    R = ARec;
    fRows->Items.clear();
    for (const TRowRec& row : ARec.Rows) {
      fRows->Items.push_back(MakeObj<TDefinitionRow>());
      fRows->Items.back()->R = row;
    }
  }
  UnicodeString GetOID() override { return R.OID; }
  UnicodeString GetSiteClassID() override { return R.Site; }
  void SetSiteClassID(const UnicodeString& A) override { R.Site = A; }
  UnicodeString GetPanelName() override { return R.Panel; }
  void SetPanelName(const UnicodeString& A) override { R.Panel = A; }
  int32_t GetLayoutOrder() override { return R.Order; }
  void SetLayoutOrder(int32_t A) override { R.Order = A; }
  UnicodeString GetLayoutName() override { return R.Name; }
  // The name is what marks the layout as changed for NeedSave; the other setters and edits of the
  // rows leave the flag alone.
  void SetLayoutName(const UnicodeString& A) override {
    R.Name = A;
    Changed = true;
  }
  UnicodeString GetLayoutExpression() override { return R.Expression; }
  void SetLayoutExpression(const UnicodeString& A) override { R.Expression = A; }
  IRef<IZvBusinessMonikerCollection> GetRows() override { return IRef<IZvBusinessMonikerCollection>(fRows); }
  bool TryGetDefinition(const UnicodeString& AUserID, IRef<IZvInputPanelDefinition>& ADefinition) override {
    // The first row of that user wins, and an empty identifier finds a row without a user. When
    // nothing matches, ADefinition is left untouched.
    for (auto& row : fRows->Items)
      if (row->R.User == AUserID) {
        ADefinition = IRef<IZvInputPanelDefinition>(row);
        return true;
      }
    return false;
  }
  void New() override;
  // Takes the fixed default identifier, so no number of the host's counter is used up.
  void NewWithoutIdentity() override { R.OID = SZvDefaultLayoutOID; }
  void Save() override;
  bool NeedSave() override { return Changed; }
  IRef<IZvBusinessMoniker> CreateMoniker() override;

 private:
  THost* fHost;
  IRef<TRows> fRows;
};

class TLayoutMoniker : public TZvBusinessMonikerStub {
 public:
  // With an object given, the moniker keeps it alive and hands out that very object. Without one,
  // it asks the host by identifier when the object is first needed.
  TLayoutMoniker(THost* AHost, const UnicodeString& AOID, IRef<TLayout> AObject = nullptr)
      : fHost(AHost), fOID(AOID), fObject(std::move(AObject)) {}
  UnicodeString GetOID() override { return fOID; }
  TGUID GetCLSID() override { return CLSID_ZvInputPanelLayout; }
  bool GetIsNull() override { return false; }
  IRef<IZvBusinessObject> GetBusinessObject() override;

 private:
  THost* fHost;
  UnicodeString fOID;
  IRef<TLayout> fObject;
};

class THost {
 public:
  TStore Store;
  std::unique_ptr<TStore> Snapshot;
  std::vector<std::string> Log;
  UnicodeString CurrentUser = u"U000000001";
  // Saves also counts attempts that fail. Loads counts the objects built by Object, not a repeated
  // request for a live one nor those of FreshObject. Next supplies the numbers for NewOID.
  int Next = 1, Saves = 0, Loads = 0, Listings = 0;
  bool FailSave = false;
  // The rollback is refused as the database refuses one after a trigger
  // ended the transaction itself.
  bool FailRollBack = false;
  // The layout objects handed out (a moniker gives the same object again).
  std::map<UnicodeString, IRef<TLayout>> Live;

  // Writes the record straight into the store, without a live object, a log entry or a counted
  // save.
  UnicodeString AddLayout(const UnicodeString& AName, const UnicodeString& AExpression = u"",
                          const UnicodeString& ASite = u"SITE", const UnicodeString& APanel = u"pnDef") {
    TLayoutRec r;
    r.OID = NewOID();
    r.Name = AName;
    r.Expression = AExpression;
    r.Site = ASite;
    r.Panel = APanel;
    // The order number is the count of variants already stored, over all sites and panels: the
    // first gets 0, the second 1.
    r.Order = static_cast<int32_t>(Store.Layouts.size());
    Store.Layouts.push_back(r);
    return r.OID;
  }
  void AddRow(const UnicodeString& ALayout, const UnicodeString& AUser, const UnicodeString& AText,
              TZvPanelDynamicDisplay AMode = ddFixed) {
    // The layout must be in the store, as the result of Find is used unchecked. Dropping the live
    // object makes the next request rebuild it with the new row; a reference already held
    // elsewhere keeps the old rows.
    Store.Find(ALayout)->Rows.push_back({AUser, AMode, AText});
    Live.erase(ALayout);
  }
  UnicodeString NewOID() {
    UnicodeString n = IntToStr(Next++);
    // Pads the number with zeros to nine digits behind the letter: 1 gives L000000001 and 12 gives
    // L000000012. The length is subtracted unsigned, so the number must not grow beyond nine
    // digits.
    return u"L" + UnicodeString(9 - n.size(), u'0') + n;
  }
  IRef<TLayout> Object(const UnicodeString& AOID) {
    auto it = Live.find(AOID);
    if (it != Live.end()) return it->second;
    auto o = MakeObj<TLayout>(this);
    // An identifier missing from the store still yields an object, but an empty one with no
    // identifier of its own. It is counted as a load and kept in Live like the others.
    if (TLayoutRec* r = Store.Find(AOID)) o->Fill(*r);
    ++Loads;
    Live[AOID] = o;
    return o;
  }
  // A fresh object of a stored variant, not the one handed out.
  IRef<TLayout> FreshObject(const UnicodeString& AOID) {
    // Neither counted in Loads nor put into Live, so it shows what is stored even while the live
    // object has unsaved edits. The identifier must exist in the store.
    auto o = MakeObj<TLayout>(this);
    o->Fill(*Store.Find(AOID));
    return o;
  }
  void Save(TLayout* AObject) {
    // The attempt is counted and logged before FailSave is looked at, so a refused save is visible
    // too. It leaves the store as it was and Changed still set.
    ++Saves;
    Log.push_back("save " + DefPanelText(AObject->R.OID));
    if (FailSave) throw Exception(u"Uložení selhalo");
    TLayoutRec r = AObject->R;
    // The rows copied along with R date from the last Fill. They are dropped and collected again
    // from the live row objects, which hold the current values.
    r.Rows.clear();
    auto rows = AObject->GetRows();
    for (int i = 0; i < rows->GetCount(); ++i)
      if (auto* row = dynamic_cast<TDefinitionRow*>(rows->GetBusinessObject(i).get())) r.Rows.push_back(row->R);
    // A known identifier replaces its record in place and keeps its position in listings; a new
    // one goes to the end. The saved object is not entered in Live, so a moniker from a listing
    // may give another object for the same record.
    if (TLayoutRec* old = Store.Find(r.OID))
      *old = r;
    else
      Store.Layouts.push_back(r);
    AObject->Changed = false;
  }
  // Looks at what is stored, not at live objects. Null means an unknown layout or no row for that
  // user. The pointer holds only until the store next changes.
  const TRowRec* Row(const UnicodeString& ALayout, const UnicodeString& AUser) {
    TLayoutRec* l = Store.Find(ALayout);
    if (!l) return nullptr;
    for (auto& row : l->Rows)
      if (row.User == AUser) return &row;
    return nullptr;
  }
};

// These bodies stand here because they need the complete THost, which the classes above know only
// by its forward declaration. New just assigns an identifier; the store learns of the layout on
// Save.
inline void TLayout::New() { R.OID = fHost->NewOID(); }
inline void TLayout::Save() { fHost->Save(this); }
inline IRef<IZvBusinessMoniker> TLayout::CreateMoniker() {
  // The moniker carries this object itself, so whoever opens it sees unsaved changes as well, and
  // a layout not stored yet can be reached.
  return IRef<IZvBusinessMoniker>(MakeObj<TLayoutMoniker>(fHost, R.OID, IRef<TLayout>(this)));
}
inline IRef<IZvBusinessObject> TLayoutMoniker::GetBusinessObject() {
  return IRef<IZvBusinessObject>(fObject ? fObject : fHost->Object(fOID));
}

class TListing : public TInterfacedObject, public virtual IZvBusinessClass, public virtual IZvInputPanelLayoutList {
 public:
  explicit TListing(THost* AHost) : fHost(AHost) {}
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return UnicodeString(); }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return UnicodeString(); }
  // Reads the store at the time of the call and matches site and panel exactly. The result follows
  // the order in the store, not LayoutOrder. The monikers hold no object, so a listing alone loads
  // nothing.
  std::vector<IRef<IZvBusinessMoniker>> GetLayouts(const UnicodeString& ASite, const UnicodeString& APanel) override {
    ++fHost->Listings;
    std::vector<IRef<IZvBusinessMoniker>> r;
    for (auto& l : fHost->Store.Layouts)
      if (l.Site == ASite && l.Panel == APanel) r.push_back(IRef<IZvBusinessMoniker>(MakeObj<TLayoutMoniker>(fHost, l.OID)));
    return r;
  }

 private:
  THost* fHost;
};

// Serves as both the object space and the company cache of the session, so both views share one
// transaction state and one host.
class TSpace : public TZvObjectSpaceStub, public virtual IZvCompanyCache {
 public:
  explicit TSpace(THost* AHost) : fHost(AHost), Listing(MakeObj<TListing>(AHost)) {}
  bool FailCommit = false;
  // The home currency, which currency items show.
  UnicodeString GetCurrencyCode() override { return u"CZK"; }
  // The business objects of other classes come from this space.
  IRef<IZvObjectSpace> Other;
  IRef<IZvBusinessObject> CreateObject(const TGUID& ACLSID) override {
    if (ACLSID != CLSID_ZvInputPanelLayout) {
      if (Other) return Other->CreateObject(ACLSID);
      throw Exception(u"Neznámá třída");
    }
    // A new layout is known only to the caller: it has no identifier until New or
    // NewWithoutIdentity and is in neither Live nor the store.
    return IRef<IZvBusinessObject>(MakeObj<TLayout>(fHost));
  }
  // A packed identifier is not compared with the layout class; it goes to Other whatever it names,
  // and throws when Other is not set.
  IRef<IZvBusinessObject> CreateObject(const UnicodeString& APacked) override {
    if (Other) return Other->CreateObject(APacked);
    throw Exception(u"Neznámá třída");
  }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& ACLSID) override {
    if (Other) return Other->GetDummyObject(ACLSID);
    throw ENotImplemented(u"GetDummyObject");
  }
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override {
    return ACLSID == CLSID_ZvInputPanelLayoutList ? IRef<IZvBusinessClass>(Listing) : nullptr;
  }
  // The copy of the store doubles as the transaction flag: it exists from StartTransaction until
  // Commit or RollBack succeeds in dropping it.
  bool GetInTransaction() override { return fSnapshot != nullptr; }
  void StartTransaction(TZvTransactionType) override {
    fHost->Log.push_back("start");
    // There is one copy only, so transactions do not nest: a second start replaces the earlier
    // state to return to.
    fSnapshot = std::make_unique<TStore>(fHost->Store);
  }
  void Commit() override {
    // Thrown before the log entry and before the copy is dropped, so after a failed commit the
    // transaction is still open and can be rolled back.
    if (FailCommit) throw Exception(u"Commit selhal");
    fHost->Log.push_back("commit");
    fSnapshot.reset();
  }
  void RollBack() override {
    fHost->Log.push_back("rollback");
    // Puts back the records alone. Live objects keep their edits, and the host's counters go on,
    // so an identifier given out during the transaction is not used again. Without an open
    // transaction the store stays as it is.
    if (fSnapshot) fHost->Store = *fSnapshot;
    fSnapshot.reset();
    // Comes last on purpose: even when the rollback reports an error, the records are restored and
    // GetInTransaction already answers false.
    if (fHost->FailRollBack) throw Exception(u"cannot rollback - no transaction is active");
  }
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return fHost->CurrentUser; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString&, TZvParameters*) override {}
  void SaveProperties(const UnicodeString&, TZvParameters*) override {}
  void DeleteProperties(const UnicodeString&) override {}

 private:
  THost* fHost;
  std::unique_ptr<TStore> fSnapshot;

 public:
  IRef<TListing> Listing;
};

// The panel's access group with its three rights, each a switch.
struct TSecurityPoint : TInterfacedObject, IZvSecurityPoint {
  UnicodeString Get_Name() override { return u"Variantní panely"; }
  UnicodeString Get_GroupName() override { return u"Obecné"; }
  // The numbers 0, 1 and 2 are the ones TSecurity::PointAccessCheck turns into masks, so the two
  // methods have to change together. An unknown operation gives -1.
  int32_t GetOperationID(const TGUID& AOperation) override {
    if (AOperation == ZvDefPanelEditRight) return 0;
    if (AOperation == ZvDefPanelManageRight) return 1;
    if (AOperation == ZvDefPanelChooseRight) return 2;
    return -1;
  }
};
struct TSecurity : TInterfacedObject, IZvSecurityManager, IZvSecurityDefinitionManager {
  bool Edit = true, Manage = true, Choose = true;
  // Only the panel's rights group has a point, made anew for each call; another identifier gives
  // null.
  IRef<IZvSecurityPoint> GetPoint(const UnicodeString& APointID) override {
    return APointID == ZRLGuid::Pack(ZvDefPanelRightsGroup) ? IRef<IZvSecurityPoint>(MakeObj<TSecurityPoint>())
                                                             : nullptr;
  }
  // The mask is compared as a whole, not bit by bit: it must equal the mask of one right to reach
  // that right's switch, and anything else is refused. Which user or point is asked about makes no
  // difference.
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t AMask) override {
    if (static_cast<uint32_t>(AMask) == ZvCreateMask(0)) return Edit;
    if (static_cast<uint32_t>(AMask) == ZvCreateMask(1)) return Manage;
    if (static_cast<uint32_t>(AMask) == ZvCreateMask(2)) return Choose;
    return false;
  }
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString&) override { return true; }
  bool GetTableAcces(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
};
// One TSecurity object answers as both managers, so flipping a switch shows at once through either
// of them.
struct TCentral : TInterfacedObject, IZvCentralCache {
  IRef<TSecurity> Security = MakeObj<TSecurity>();
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(Security.get()); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(Security.get());
  }
  TGUID GetConnectionGUID() override { return TGUID{}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
};

class TContext : public TInterfacedObject, public virtual IZvContext {
 public:
  explicit TContext(IRef<TSpace> ASpace) : Space(std::move(ASpace)) {}
  IRef<TSpace> Space;
  IRef<TCentral> Central = MakeObj<TCentral>();
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(Central); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return IRef<IZvCompanyCache>(Space); }
  IRef<IInterface> GetObjectSpace() override { return IRef<IInterface>(static_cast<IZvObjectSpace*>(Space.get())); }
  // The clone is the same context, so it shares the space, the transaction and the rights. Changes
  // made through it show in the original.
  IRef<IZvContext> Clone(bool) override { return IRef<IZvContext>(this); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
};

class TUserMonikers : public TZvApplicationContextExtension, public virtual IZvBusinessMonikerFactory {
 public:
  TUserMonikers() { Expose<IZvBusinessMonikerFactory>(); }
  // The class identifier is ignored: while this factory is registered, each moniker it makes is a
  // user moniker for the given identifier.
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID&, const UnicodeString& AOID) override {
    return IRef<IZvBusinessMoniker>(MakeObj<TUserMoniker>(AOID));
  }
};

// The hidden items' dialog: the rows it was given and the answers it gives.
class THiddenDialog : public TInterfacedObject, public virtual IZvHiddenFieldsDialog {
 public:
  struct TRow {
    int32_t Index;
    std::string Group, Source;
    bool ByUser, ByProgram;
    int32_t TabOrder;
  };
  // Rows pile up over repeated openings, as nothing here clears them. A test that opens the dialog
  // twice has to clear them itself to see the second set alone.
  std::vector<TRow> Rows;
  // Filled by the test beforehand with the indexes to report as hidden; an index not listed is
  // reported as visible.
  std::set<int32_t> AnswerHidden;
  int32_t Result = 1;
  bool HasContext = false;
  void SetContext(const IRef<IZvContext>& AContext) override { HasContext = AContext != nullptr; }
  int32_t ShowModal(TWinControl*) override { return Result; }
  void AddItem(int32_t AIndex, const UnicodeString& AGroup, const UnicodeString& ASource, bool AByUser, bool AByProgram,
               int32_t ATabOrder) override {
    Rows.push_back({AIndex, DefPanelText(AGroup), DefPanelText(ASource), AByUser, AByProgram, ATabOrder});
  }
  bool GetHidden(int32_t AIndex) override { return AnswerHidden.count(AIndex) > 0; }
};

// The variant editor: shown N times with the scripted results; on OK it
// may change the variants first.
class TLayoutDialog : public TInterfacedObject, public virtual IZvFormsLayoutDialog {
 public:
  // One result for each showing, in order. Once they run out, the dialog answers 2, cancel: with
  // {1} the first showing is confirmed and the second cancelled.
  std::vector<int32_t> Results;
  std::vector<IRef<IZvBusinessMoniker>> Layouts;
  std::function<void(std::vector<IRef<IZvBusinessMoniker>>&)> OnOk;
  std::string Prepared;
  int Shown = 0;
  void Prepare(const IRef<IZvContext>&, const UnicodeString& AClassID, const std::vector<IRef<IZvBusinessMoniker>>& ALayouts,
               const UnicodeString& ASite, const UnicodeString& APanel) override {
    Layouts = ALayouts;
    Prepared = DefPanelText(AClassID + u" " + ASite + u" " + APanel);
  }
  void GetLayouts(std::vector<IRef<IZvBusinessMoniker>>& ALayouts) override { ALayouts = Layouts; }
  int32_t ShowModal(TWinControl*) override {
    const int32_t r = Shown < static_cast<int>(Results.size()) ? Results[Shown] : 2;
    ++Shown;
    // OnOk receives the dialog's own list by reference, so variants it adds, removes or reorders
    // are what GetLayouts returns afterwards.
    if (r == 1 && OnOk) OnOk(Layouts);
    return r;
  }
};

// The registry of creatable objects: what each class identifier makes, and
// which identifiers were asked for.
class TObjectFactory : public TZvApplicationContextExtension, public virtual IZvObjectFactoryACe {
 public:
  TObjectFactory() { Expose<IZvObjectFactoryACe>(); }
  // Keyed by the text form of the class identifier in UTF-8. Entries must be made with the same
  // conversion that CreateObject uses, or they are not found.
  std::map<std::string, std::function<IRef<IInterface>()>> Makers;
  std::vector<std::string> Asked;
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    const std::string key = DefPanelText(ZRLGuid::ToString(AClassID));
    // Noted before the lookup, so identifiers without a maker are listed too; for those the caller
    // gets null.
    Asked.push_back(key);
    auto it = Makers.find(key);
    return it == Makers.end() ? nullptr : it->second();
  }
};

// The whole host, its extensions on the process context while it lives.
struct TFakeHost {
  TFakeHost() {
    // The space keeps the address of the Host member, and the makers below capture this, so a
    // TFakeHost has to stay where it was built and must not be copied.
    Space = MakeObj<TSpace>(&Host);
    Context = MakeObj<TContext>(Space);
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    // An extension already registered under the identifier is taken off first, so that this host's
    // factory is the one found. The same is done for the object factory.
    internals->UnregisterExtension(IZvBusinessMonikerFactory::IID, false);
    internals->RegisterExtension(IZvBusinessMonikerFactory::IID, IRef<IZvApplicationContextExtension>(Monikers));
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    // The maker returns the one Hidden object each time instead of a new dialog. That is how a
    // test can script the answers beforehand and read the rows afterwards; the editor below works
    // the same way.
    Factory->Makers[DefPanelText(ZRLGuid::ToString(CLSID_ZvHiddenFieldsDialog))] = [this] {
      return IRef<IInterface>(static_cast<IZvHiddenFieldsDialog*>(Hidden.get()));
    };
    Factory->Makers[DefPanelText(ZRLGuid::ToString(CLSID_ZvFormsLayoutDialog))] = [this] {
      return IRef<IInterface>(static_cast<IZvFormsLayoutDialog*>(Editor.get()));
    };
  }
  // The makers point into this host, so the factory must leave the process context before the host
  // is gone. Extensions that were there before the host are not put back.
  ~TFakeHost() {
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvBusinessMonikerFactory::IID, false);
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  }
  // Declared first and therefore destroyed last: the space, the listing and the layouts hold plain
  // pointers to it.
  THost Host;
  IRef<TSpace> Space;
  IRef<TContext> Context;
  IRef<TUserMonikers> Monikers = MakeObj<TUserMonikers>();
  IRef<TObjectFactory> Factory = MakeObj<TObjectFactory>();
  IRef<THiddenDialog> Hidden = MakeObj<THiddenDialog>();
  IRef<TLayoutDialog> Editor = MakeObj<TLayoutDialog>();
  IRef<IZvContext> Ctx() { return IRef<IZvContext>(Context); }
  // The switches of the live session, returned by reference: Rights().Edit = false takes effect at
  // the next access check.
  TSecurity& Rights() { return *Context->Central->Security; }
};

}  // namespace defpanelhost
