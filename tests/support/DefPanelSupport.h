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

inline std::string DefPanelText(const UnicodeString& AText) { return StringToUTF8(AText); }

class TDefPanelDouble : public TZvScrollBox, public virtual IZvDefinablePanel, public virtual IZvDefPanelColorSet {
 public:
  explicit TDefPanelDouble(TComponent* AOwner) : TZvScrollBox(AOwner) {
    SetBounds(0, 0, 640, 400);
    SetColor(TColor(0xE0E0E0));
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDefinablePanel, IZvDefPanelColorSet>(this, iid, obj) == S_OK) return S_OK;
    return TZvScrollBox::QueryInterface(iid, obj);
  }

  std::vector<std::string> Log;
  TZvPanelDynamicDisplay DynamicDisplay = ddFixed;
  TZvPanelDefinitionKind DefinitionKind = dkGlobal;
  bool EditMode = false;
  int LeftDistance = 100;
  bool AlignRight = false;
  TDataSource* Source = nullptr;
  TColor HeadingFor = TColor(0x660000), HeadingBck = TColor(0xF0E0D0);
  TColor ComponentFor = TColor(0x003300), ComponentBck = TColor(0xD0F0F0);
  bool HeadingDefault = false, ComponentDefault = false, HeadingUnderline = true;

  // Moves the children as a user's scrolling does (the range leaves room).
  void ScrollTo(int X, int Y) {
    HorzScrollBar().SetRange(5000);
    VertScrollBar().SetRange(5000);
    HorzScrollBar().SetPosition(X);
    VertScrollBar().SetPosition(Y);
  }
  // Every item panel among the children.
  std::vector<TZvComponentsBackGroundPanel*> Items() {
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
  void EvaluateConditionsAndSetActual(TWinControl* ASender) override {
    Log.push_back("EvaluateConditionsAndSetActual(" + DefPanelText(ASender ? ASender->Name() : u"") + ")");
  }
  void PublicTabOrders() override { Log.push_back("PublicTabOrders"); }
  UnicodeString GetSourceName(TControl* AControl) override {
    auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(AControl);
    return item && !item->GetInEdit_DataField().empty() ? item->GetInEdit_DataField() : AControl->Name();
  }
  TZvPanelDefinitionKind GetPanelDefinitionKind() override { return DefinitionKind; }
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
  void SetComponentBckClrUseDefault(bool AValue) override {
    Log.push_back("SetComponentBckClrUseDefault(" + std::to_string(AValue) + ")");
    ComponentDefault = AValue;
  }
  void SetHeadingPanelUnderline(bool AValue) override { Set("SetHeadingPanelUnderline", HeadingUnderline, AValue, 0); }
  void SetFormerColorOfItems(int32_t AColor) override {
    Log.push_back("SetFormerColorOfItems(" + std::to_string(AColor) + ")");
    for (auto* item : Items())
      if (item->GetColorSourceType() == 1) item->SetFormerColor(AColor);
  }

 private:
  template <class V>
  void Set(const char* AName, V& AField, V AValue, int ARedraw) {
    Log.push_back(std::string(AName) + "(" + std::to_string(AValue) + ")");
    AField = AValue;
    for (auto* item : Items()) item->RedrawColors(ARedraw);
  }
};

// A test item: a caption label and a framework edit right of it, the edit's
// change and exit forwarded as the members forward them.
class TTestItem : public TZvCustomEditMovablePanel {
 public:
  explicit TTestItem(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
    SetWidth(240);
    Edit = new TZvEdit(this);
    Edit->SetName(u"edInput");
    Edit->SetBounds(100, 1, 130, 21);
    Edit->SetParent(this);
    Edit->OnChange = [this](TObject* S) { InEditChange(S); };
    Edit->OnExit = [this](TObject* S) { InEditExit(S); };
  }
  TDataSource* GetInEdit_DataSource() override { return Edit->DataSource(); }
  UnicodeString GetInEdit_DataField() override { return Edit->DataField(); }
  void SetInEdit_DataSource(TDataSource* AValue) override {
    Edit->SetDataSource(AValue);
    TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
  }
  void SetInEdit_DataField(const UnicodeString& AValue) override {
    TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
    Edit->SetDataField(AValue);
  }
  bool ReEvaluatesOnChange(IZvDefinablePanel*) override { return ChangeReEvaluates; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    const bool moved = ATop != Top();
    TZvCustomEditMovablePanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (moved && OnMoved) OnMoved(this);
  }
  // The re-evaluation messages as they arrive: message, WParam, LParam.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_ZV_REEVALUATEAFTERCHANGE || Message.Msg == WM_ZV_REEVALUATEAFTEREXIT)
      Arrived.push_back({Message.Msg, Message.WParam, Message.LParam});
    TZvCustomEditMovablePanel::Dispatch(Message);
  }
  struct TArrived {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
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
    fColorSourceType = 0;
    Heading = new TZvLabel(this);
    Heading->SetName(u"lblHeading");
    Heading->SetBounds(5, 4, 100, 15);
    Heading->SetParent(this);
  }
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override {
    TZvComponentsBackGroundPanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
    AHeaderOrComponent = 0;
    return true;
  }
  bool GetPanelUnderLine() override { return Underline; }
  void SetPanelUnderLine(bool AValue) override {
    Underline = AValue;
    Invalidate();
  }
  void Paint() override {
    TZvComponentsBackGroundPanel::Paint();
    if (!Underline || !Canvas()) return;
    Canvas()->SetBrushColor(Heading->Font().Color());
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
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override { return !Refused.count(AFieldName); }
  bool AccessibleByField(TField* AField) override { return !AField || !Refused.count(AField->FieldName()); }
  std::set<UnicodeString> Refused;
};
