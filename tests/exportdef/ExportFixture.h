// The world of the export-definition tests: a concrete definition over
// named memory tables (a provider with captions, localizations and masters,
// a structure, an environment, conditions evaluated on the definition's
// channel, scripts recorded), an object space that is also a company cache
// protecting fields of the classes it is told, and helpers to build trees
// and run exports.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "ExportDefinitionSupport.h"
#include "ExprSupport.h"
#include "ObjectSpaceSupport.h"
#include "RxMemDS.h"
#include "ZvErrorSupport.h"
#include "uDataset.h"
#include "uDynamicSQLDescriptors.h"
#include "uExprCtrls.h"
#include "uMixFunc.h"

// The object space of the tests; its contexts come from a test company
// cache, which is also the data-protection engine, and it names one
// display format.
class TExportSpace : public TTestReportSpace, public virtual IZvCompanyCache, public virtual IZvDisplayFormats {
 public:
  // One named number format, "Money".
  UnicodeString GetDisplayFormat(const UnicodeString& AName) override { return AName == u"Money" ? u"0.00 Kč" : u""; }
  TExportSpace() : Company(MakeObj<TTestCompanyCache>()) {}
  UnicodeString GetLoginID() override { return Company->GetLoginID(); }
  UnicodeString GetUserID() override { return Company->GetUserID(); }
  IRef<IZvContext> CreateContext() override { return Company->CreateContext(); }
  IRef<TTestCompanyCache> Company;
};

// A custom data set that is never opened: only its name, its data pointer
// (a dynamic-SQL description) and its persistent fields matter.
class TDescribedDataSet : public TZvCustomDataSet {
 public:
  explicit TDescribedDataSet(const UnicodeString& AName) : TZvCustomDataSet(nullptr) {
    SetName(AName);
    SetDataPointer(&Description);
  }
  ~TDescribedDataSet() override { Destroying(); }
  TZvParameters* GetRow() override { return nullptr; }
  TZvDynamicSQLFieldDesc* AddField(const UnicodeString& AName, const UnicodeString& AMasterClass) {
    TZvDynamicSQLFieldDesc* f = Description.NewField();
    f->FieldName = AName;
    f->MasterMonikerPCLSID = AMasterClass;
    return f;
  }
  void AddPersistentField(const UnicodeString& AName) {
    auto* f = new TIntegerField(this);
    f->SetFieldName(AName);
    f->SetDataSet(this);
  }
  TZvDynamicSQLDatasetDesc Description;
};

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    separator = std::make_unique<TSeparatorScope>(u'.');
    channels = ReportChannels();
    space = MakeObj<TExportSpace>();
    space->Context = AppContext();
    channelID = channels->CreateChannel(IRef<IZvObjectSpace>(space));
    def = std::make_unique<TTestExportDefinition>(nullptr);
    def->Space = IRef<IZvObjectSpace>(space);
    def->SetChannel(channelID);
  }
  void TearDown() override {
    def.reset();
    tables.clear();
    channels->DropChannel(channelID);
    space->Context = nullptr;
    separator.reset();
  }

  // A memory table with the given fields, registered with the provider.
  TRxMemoryData& Table(const UnicodeString& AName, std::initializer_list<std::pair<const char16_t*, TFieldType>> AFields,
                       const UnicodeString& AMaster = u"", const UnicodeString& ALocalization = u"") {
    auto t = std::make_unique<TRxMemoryData>(nullptr);
    t->SetName(AName);
    for (const auto& [name, type] : AFields) t->FieldDefs().Add(name, type, type == ftWideString ? 40 : 0);
    t->Open();
    def->Provider.Items.push_back({{AName, u"Caption of " + AName, ALocalization, AMaster}, t.get()});
    tables.push_back(std::move(t));
    return *tables.back();
  }
  // Rows of one wide-string field "G" and an integer "N" = 1, 2, ...
  TRxMemoryData& Rows(const UnicodeString& AName, std::initializer_list<const char16_t*> AGroups) {
    TRxMemoryData& t = Table(AName, {{u"G", ftWideString}, {u"N", ftInteger}});
    int n = 0;
    for (const char16_t* g : AGroups) {
      t.Append();
      t.FieldByName(u"G")->SetAsString(g);
      t.FieldByName(u"N")->SetAsInteger(++n);
      t.Post();
    }
    t.First();
    return t;
  }

  template <class T>
  static T* Add(TZvHierarchicalComponent* AParent) {
    auto* node = new T(nullptr);
    AParent->Add(node);
    return node;
  }
  static TZvExportableText* Text(TZvHierarchicalComponent* AParent, const UnicodeString& AText) {
    auto* t = Add<TZvExportableText>(AParent);
    t->SetText(AText);
    return t;
  }
  static TZvExportableExpression* Expr(TZvHierarchicalComponent* AParent, const UnicodeString& AExpression) {
    auto* e = Add<TZvExportableExpression>(AParent);
    e->SetExpression(AExpression);
    return e;
  }
  TZvExportableTableBand* TableBand(TZvHierarchicalComponent* AParent, const UnicodeString& ADataset) {
    auto* b = Add<TZvExportableTableBand>(AParent);
    b->SetDatasetName(ADataset);
    return b;
  }
  static TZvExportableGroupBand* Group(TZvHierarchicalComponent* AParent, const UnicodeString& AExpression,
                                       const UnicodeString& AHeader, const UnicodeString& AFooter) {
    auto* g = Add<TZvExportableGroupBand>(AParent);
    g->SetExpression(AExpression);
    Text(Add<TZvExportableGroupHeaderBand>(g), AHeader);
    Text(Add<TZvExportableGroupFooterBand>(g), AFooter);
    return g;
  }

  // Prepare, export in rows, unprepare; the bytes written.
  std::string Run() {
    TMemoryStream m;
    def->Prepare();
    try {
      def->Export(&m, epRows);
    } catch (...) {
      def->UnPrepare();
      throw;
    }
    def->UnPrepare();
    return std::string(m.Bytes().begin(), m.Bytes().end());
  }
  // The error an export raises.
  ZvExprError RunError() {
    return RaisedZvError<ZvExprError>([&] { Run(); });
  }

  std::unique_ptr<TSeparatorScope> separator;
  IRef<IZvRepChnlACe> channels;
  IRef<TExportSpace> space;
  UnicodeString channelID;
  std::vector<std::unique_ptr<TRxMemoryData>> tables;
  std::unique_ptr<TTestExportDefinition> def;
};
