// Computed columns over an object data set of test firms (and over a memory
// data set): the firms' object space, the real report channels, the host's
// shared user fields, and a grid to add computed columns to.
#pragma once

#include <filesystem>
#include <map>
#include <unistd.h>

#include "ExtenderObjects.h"
#include "ZvDBGridFixture.h"
#include "iBOExtensions.h"
#include "iTCPComm.h"
#include "uEvalObj.h"
#include "uObjects.h"
#include "uRepChnl.h"
#include "uZvMemoryData.h"

// The host's shared user fields: a non-nil answer for the classes listed.
class TExtSharedFields : public TZvApplicationContextExtension, public virtual IZvSharedUserFieldsACe {
 public:
  TExtSharedFields() { Expose<IZvSharedUserFieldsACe>(); }
  IRef<IInterface> FindSharedUserFields(const TGUID& AClass) override {
    Asked.push_back(AClass);
    return Shared.count(ZRLGuid::Pack(AClass)) ? IRef<IInterface>(this) : nullptr;
  }
  std::set<UnicodeString> Shared;
  std::vector<TGUID> Asked;
};

class ZvExtenderTest : public ZvDBGridTest {
 protected:
  void SetUp() override {
    ZvDBGridTest::SetUp();
    TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
    Internals->RegisterExtension(IZvRepChnlACe::IID, ZvNewReportChannelsACe());
    Grid = NewGrid(-1, 480, 260);
    Grid->OnGetObjectSpace = [this](TObject*) { return IRef<IZvObjectSpace>(ExtSpace); };
  }
  void TearDown() override {
    Grid = nullptr;
    fForm.reset();
    fExtSource.reset();
    Rows.reset();
    Memory.reset();
    Firms.clear();
    Internals->UnregisterExtension(IZvRepChnlACe::IID, false);
    SetCacheSize(150);
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
    ZvDBGridTest::TearDown();
  }
  // Rows of firms "0000000001", ... with the names given, versions 1.
  void UseFirms(std::vector<UnicodeString> ANames, std::vector<UnicodeString> AFields = {u"Name", u"Code"}) {
    for (size_t i = 0; i < ANames.size(); ++i) {
      IRef<TExtFirm> f = MakeObj<TExtFirm>(ExtSpace.get(), kTestFirmClass);
      const UnicodeString n = IntToStr(static_cast<int>(i + 1));
      f->Oid = UnicodeString(10 - n.size(), u'0') + n;
      f->Put(1, dtString, u"Name", ANames[i]);
      f->Put(5, dtString, u"Code", u"C" + IntToStr(static_cast<int>(i + 1)));
      f->SetStateForTest(0);
      Firms.push_back(f);
    }
    Rows = std::make_unique<TExtRows>(IRef<IZvObjectSpace>(ExtSpace), Firms, std::move(AFields));
    Attach(Rows.get());
    Rows->Open();
  }
  // The grid multi-selecting, with the rows of these numbers (from 1) marked.
  void MarkRows(std::initializer_list<int> ARows) {
    Grid->SetMultiSelect(true);
    ZvPump();
    for (int r : ARows) {
      Rows->First();
      Rows->MoveBy(r - 1);
      Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
  }
  void Attach(TDataSet* ADataSet) {
    fExtSource = std::make_unique<TDataSource>(nullptr);
    fExtSource->SetDataSet(ADataSet);
    Grid->SetDataSource(fExtSource.get());
  }
  // A memory data set with the fields given (name, type), not yet opened.
  TZvMemoryDataset* NewMemory(std::initializer_list<std::pair<const char16_t*, TFieldType>> AFields) {
    Memory = std::make_unique<TZvMemoryDataset>(nullptr);
    for (const auto& [name, type] : AFields)
      Memory->FieldDefs().Add(name, type, type == ftWideString ? 20 : 0);
    return Memory.get();
  }
  // A new active computed column.
  TZvColExtender* NewColumn(TZvUserDefColType AType, TZvUserDefColDisplayType ADisplay, const UnicodeString& AText) {
    TZvColumn* c = Grid->ZvColumns()->Items(Grid->ZvColumns()->Add()->Index());
    TZvColExtender* e = c->ColExtender();
    e->SetActive(true);
    e->SetColumnType(AType);
    e->SetDisplayType(ADisplay);
    if (AType == udtLinked)
      e->SetFieldName(AText);
    else
      e->SetExpression(AText);
    return e;
  }
  // The configured cache size ("UserDefinedColumnsCache" of the client
  // section), written to a configuration file and loaded.
  void SetCacheSize(int ASize) {
    const std::string d = "/tmp/olvar_ext_cfg_" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    const UnicodeString dir = UTF8ToString(d) + u"/";
    std::unique_ptr<TStringList> cfg = std::make_unique<TStringList>();
    cfg->SetText(u"[Client]\r\nUserDefinedColumnsCache=" + IntToStr(ASize) + u"\r\n[Server]\r\n");
    cfg->SaveToFile(dir + u"ZELVO.CFG");
    LoadConfiguration(dir);
    ASSERT_EQ(ZvSettings().UserDefinedColumnsCache, ASize);
  }
  // The names the grid's evaluator read since the first call (the data
  // set must be attached: it decides the evaluator's kind).
  int64_t Reads() {
    if (!Counter) {
      Counter = MakeObj<TExtCounter>();
      Grid->GetEvaluator()->VariableEvaluators()->Insert(0, IRef<TZvQREvaluator::IZvCalculateVariable>(Counter));
    }
    return Counter->Count;
  }
  IRef<TExtCounter> Counter;

  IRef<TExtSpace> ExtSpace = MakeObj<TExtSpace>();
  TZvDBGrid* Grid = nullptr;
  std::vector<IRef<TExtFirm>> Firms;
  std::unique_ptr<TExtRows> Rows;
  std::unique_ptr<TZvMemoryDataset> Memory;
  std::unique_ptr<TDataSource> fExtSource;
};
