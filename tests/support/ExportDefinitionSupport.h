// A concrete export definition for tests and benchmarks: data sets by name
// with the provider's descriptors (caption, localization, master), a
// structure, an environment, conditions evaluated on the definition's
// channel over its data sets, scripts recorded as "<node> <property>:
// <script>".
#pragma once

#include <string>
#include <vector>

#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "uExprCtrls.h"

// Supplies an export definition whose data sets and structure are plain vectors that a test fills
// directly. The definition holds provider, structure and environment as members and hands out
// their addresses, so those pointers last only as long as the definition. Conditions run through a
// real evaluator over the provider's data sets, on the channel given by SetChannel, which must be
// set first. Scripts are not executed, just appended to a list for the test to compare. Data sets
// are raw pointers that nothing here frees.
struct TTestDataset {
  TZvExportDatasetDescriptor Descriptor;
  TDataSet* DataSet;
};

class TTestProvider : public TZvExportDatasetProvider {
 public:
  std::vector<TTestDataset> Items;
  int GetDatasetCount() override { return static_cast<int>(Items.size()); }
  TDataSet* GetDataset(const UnicodeString& AName) override {
    // The comparison ignores case and the first match wins: "orders" finds "Orders", and a later
    // entry of the same name is not reached.
    for (auto& i : Items)
      if (SameText(i.Descriptor.Name, AName)) return i.DataSet;
    return nullptr;
  }
  // A bad index throws std::out_of_range; -1 turns into a huge size_t and so throws too.
  TZvExportDatasetDescriptor GetDescriptor(int AIndex) override { return Items.at(static_cast<size_t>(AIndex)).Descriptor; }
};

class TTestStructure : public TZvExportDatasetStructure {
 public:
  std::vector<TZvExportStructureEntry> Entries;
  int GetCount() override { return static_cast<int>(Entries.size()); }
  TZvExportStructureEntry GetEntry(int AIndex) override { return Entries.at(static_cast<size_t>(AIndex)); }
};

class TTestExportDefinition : public TZvCustomExportDefinition {
 public:
  using TZvCustomExportDefinition::TZvCustomExportDefinition;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TTestExportDefinition>(); }
  UnicodeString GetClassCaption() override { return u"Export"; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return Space; }
  void RunBeforeScript() override {}
  void RunAfterScript() override {}
  void FillDataSets(const IRef<IZvList<TDataSet*>>& ADataSets) override {
    // Appends in provider order without clearing, so the caller passes an empty list if it wants
    // just these.
    for (auto& i : Provider.Items) ADataSets->Add(i.DataSet);
  }
  TZvExportDatasetProvider* GetDatasetProvider() override { return &Provider; }
  TZvExportDatasetStructure* GetDatasetStructure() override { return &Structure; }
  TQREvEnvironment* GetEnvironment() override { return &Environment; }
  bool EvaluateCondition(TZvExportable* ASender, const UnicodeString& APropertyName,
                         const UnicodeString& AExpression) override {
    // A fresh evaluator for each call keeps state of one condition out of the next.
    TQREvaluator ev;
    ev.SetReportChannel(fExportChannel);
    auto list = CFxCollectionsFactory<TDataSet*>::NewList();
    FillDataSets(list);
    ev.SetDataSetsList(list);
    ev.SetEnvironment(&Environment);
    TQREvResult r = ev.Calculate(AExpression);
    // Only a boolean true counts. An expression giving the integer 1, a text or an error makes the
    // condition false, with no exception raised here.
    return r.Kind == resBool && r.booResult;
  }
  void RunScript(TZvExportable* ASender, const UnicodeString& APropertyName, const UnicodeString& AScript) override {
    // ASender is dereferenced for its name, so it must not be null.
    Scripts.push_back(StringToUTF8(ASender->GetDisplayName() + u" " + APropertyName + u": " + AScript));
  }
  TDataSet* GetDataSet(const UnicodeString& AName) override { return Provider.GetDataset(AName); }
  void AdjustPossibleDatasetNames(TStrings* AList) override {}

  void SetChannel(const UnicodeString& AID) { fExportChannel = AID; }
  void SetTime(TDateTime ATime) { fSysDataTime = ATime; }
  void SetTitle(const UnicodeString& ATitle) { fTitle = ATitle; }
  void SetEncoding(TZvExportEncodingType AEncoding) { fEncoding = AEncoding; }

  IRef<IZvObjectSpace> Space;
  TTestProvider Provider;
  TTestStructure Structure;
  TQREvEnvironment Environment;
  std::vector<std::string> Scripts;
};

