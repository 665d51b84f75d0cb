// A definable panel over firms that carry user fields: the main data set of
// firms in memory, the panel's own data set over the same class, user-field
// definitions registered with the class's structure, and the user-fields
// dialog answering from a script.
#pragma once

#include <map>

#include "../objrepos_defpanel/DefPanelFirmsFixture.h"
#include "iDefinablePanelFieldsDialogs.h"
#include "uBusObj.h"
#include "uMovablePanels.h"
#include "uObjectDataSet.h"

// A user field's definition as the host would read it from the database.
class TPanelUserField : public TInterfacedObject, public virtual IZvUserFieldDef2 {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvUserFieldDef2)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  UnicodeString GetFlags() override { return {}; }
  UnicodeString GetFieldRollCLSID() override { return RollCLSID; }
  int32_t GetEditMethod() override { return Method; }
  UnicodeString GetEnumeration() override { return Enumeration; }
  UnicodeString GetDefaultValue() override { return {}; }
  int32_t GetFieldPrecision() override { return Precision; }
  int32_t GetFirstValue() override { return FirstValue; }
  UnicodeString GetTextField() override { return TextField; }
  UnicodeString GetFieldName() override { return Name; }
  UnicodeString GetFieldPrefix() override { return Prefix; }
  UnicodeString GetFieldSuffix() override { return Suffix; }
  TZvDataType GetFieldDataType() override { return Type; }
  UnicodeString GetFieldDisplayLabel() override { return Label; }
  UnicodeString GetFieldDisplayHint() override { return Hint; }
  int32_t GetFieldDisplayWidth() override { return Width; }
  int32_t GetFieldSize() override { return Size; }
  bool GetShowTime() override { return ShowTime; }
  bool GetHasHistory() override { return History; }
  bool GetIsReadOnly() override { return ReadOnly; }
  double GetMinValueFloat() override { return MinFloat; }
  double GetMaxValueFloat() override { return MaxFloat; }
  UnicodeString Name, Prefix, Suffix, Label, Hint, RollCLSID, Enumeration, TextField;
  TZvDataType Type = dtString;
  int32_t Method = emDefault, Precision = 0, FirstValue = 0, Width = 10, Size = 40;
  bool ShowTime = false, History = false, ReadOnly = false;
  double MinFloat = 0, MaxFloat = 0;
};

// The user-fields dialog: the lists it was given, the lists it answers.
class TNewFieldsDialog : public TInterfacedObject, public virtual IZvNewFieldsDialog {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvNewFieldsDialog)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  TStringList* UserFields() override { return &Fields; }
  TStringList* SectionHeadings() override { return &Headings; }
  void Prepare(const IRef<IZvContext>&, const UnicodeString& AClassID) override { Prepared = DefPanelText(AClassID); }
  int32_t ShowModal(TWinControl*) override {
    Given = DefPanelText(Fields.Text()) + "|" + DefPanelText(Headings.Text());
    if (Result == 1 && OnOk) OnOk(*this);
    return Result;
  }
  TStringList Fields, Headings;
  std::function<void(TNewFieldsDialog&)> OnOk;
  int32_t Result = 1;
  std::string Prepared, Given;
};

class UserFieldsTest : public TWithPanelFirms<DefPanelTest> {
 protected:
  void SetUp() override {
    TWithPanelFirms::SetUp();
    Host->Factory->Makers[DefPanelText(ZRLGuid::ToString(CLSID_ZvNewFieldsDialog))] = [this] {
      return IRef<IInterface>(static_cast<IZvNewFieldsDialog*>(Dialog.get()));
    };
    Panel->SetContext(Host->Ctx());
    Panel->CreateOwnDataSet();
  }
  // A user field of the firms with its definition, kept in the class's own
  // structure (the user-field codes and "U_" names go to the object space's
  // structure service, which the in-memory space has not).
  TPanelUserField& Define(const char16_t* AName, TZvDataType AType, int32_t AMethod = emDefault,
                          const char16_t* ALabel = u"Pole") {
    IRef<TPanelUserField> def = MakeObj<TPanelUserField>();
    def->Name = AName;
    def->Type = AType;
    def->Method = AMethod;
    def->Label = ALabel;
    def->Hint = u"Nápověda";
    TZvBusinessFieldDescRecord r;
    r.Name = AName;
    r.Code = 700 + static_cast<int32_t>(Defs.size());
    r.DataType = AType;
    r.Size = 40;
    r.Kind = ZvFieldKinds({fkPersistent});
    r.SetDisplayLabel(ALabel);
    r.UserFieldDef2 = IRef<IInterface>(static_cast<IZvUserFieldDef2*>(def.get()));
    TTestFirm::TheClass().RegisterFieldStructure(kTestFirmClass, r);
    Defs.push_back(def);
    return *def;
  }
  IRef<IZvUserFieldDef2> Def(size_t AIndex) { return IRef<IZvUserFieldDef2>(static_cast<IZvUserFieldDef2*>(Defs[AIndex].get())); }
  TZvObjectDataSet* Own() { return Panel->OwnDataSet(); }
  template <class T = TZvComponentsBackGroundPanel>
  T* Item(const char16_t* AName) {
    return dynamic_cast<T*>(Panel->FindComponent(AName));
  }

  std::vector<IRef<TPanelUserField>> Defs;
  IRef<TNewFieldsDialog> Dialog = MakeObj<TNewFieldsDialog>();
};
