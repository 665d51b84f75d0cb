// dsql-probe FILE...: each file is a repository subtree in the test
// storage's file format, loaded at the top of the repository. For every
// definition under \DYNSQL\DYNSQLS\ the tool builds the statement on a
// Firebird-typed object space and prints, for each data set with every one
// of its fields requested:
//   == <definition name> <packed identifier>
//   -- <data set>
//   <prepared SQL>
//   ! <error line of the preparation, or the error that stopped it>
// "--sample FILE" writes a file with one definition (a MAIN data set with
// a field, a condition and a key) to start from. The exit code is 1 when a
// file cannot be read or a definition fails to prepare.
#include <cstdio>
#include <iostream>
#include <string>

#include "DynSqlStatementSupport.h"
#include "TestStorage.h"
#include "UnitInit.h"
#include "iDBTypes.h"

namespace {

constexpr const char16_t* kDefinitions = u"\\DYNSQL\\DYNSQLS";

struct TProbe {
  TTestAppContext app;
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  IRef<TTestStatementSpace> space = MakeObj<TTestStatementSpace>(app.Context());
  TProbe() {
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    classes->Makers.emplace_back(ZvDefaultDynSqlControllerCLSID,
                                 [] { return IRef<IInterface>(MakeObj<TTestStatementController>()); });
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
  }
  TTestStorage Storage() { return TTestStorage(classes->LocalStorage, false); }
};

// Lines end with a line feed alone.
void Print(const UnicodeString& AText) {
  std::cout << StringToUTF8(StringReplace(AText, u"\r\n", u"\n", rfReplaceAll)) << "\n";
}

bool ProbeDefinition(TProbe& AProbe, const TGUID& AID) {
  IRef<IZvDynamicSQL> s;
  bool ok = true;
  try {
    s = TZvDynamicSQL::New(AID, IRef<IZvObjectSpace>(AProbe.space), TTestDynSqlDataSetFactory::Class(), false);
    Print(u"== " + s->GetDescriptor()->Name + u" " + ZRLGuid::Pack(AID));
    TZvParameters map;
    for (int32_t i = 0; i < s->GetDataSetCount(); ++i) {
      TZvDynamicSQLDatasetDesc* d = s->GetDataSet(i) ? s->GetDataSetDesc(i) : nullptr;
      if (!d) continue;
      UnicodeString fields;
      for (int f = 0; f < d->FieldCount(); ++f) fields += d->Fields(f)->FieldName + u"\r\n";
      map.NewFromDataType(dtString, d->Name)->SetAsString(fields);
    }
    TStringList errors;
    s->Prepare(&map, &errors);
    for (int32_t i = 0; i < s->GetDataSetCount(); ++i) {
      if (!s->GetDataSet(i)) continue;
      Print(u"-- " + s->GetDataSetDesc(i)->Name);
      TZvInputRowBuffer* in = s->GetSQLAction(i)->GetInputParams();
      for (int32_t c = 0; c < in->Structure().FieldCount(); ++c)
        if (in->Structure().Fields(c).fFieldName == u"@{SQL}") Print(in->GetStrData(c));
    }
    for (int i = 0; i < errors.Count(); ++i) Print(u"! " + errors.Get(i));
  } catch (const std::exception& e) {
    std::cout << "! " << e.what() << "\n";
    ok = false;
  }
  if (s) ::Dispose<IZvDynamicSQL>::Now(s);
  return ok;
}

int WriteSample(TProbe& AProbe, const std::string& AFile) {
  const TGUID id{0x0D5A0001, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x01}};
  TZvDynamicSQLDescriptor d(AProbe.app.Context());
  if (!d.Open(id, toWriteOnly)) return 1;
  d.Name = u"Sample";
  TZvDynamicSQLDatasetDesc* main = d.NewDataSet();
  main->Name = u"MAIN";
  main->SQL = u"SELECT {FIELDS} FROM DefRollData A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}";
  TZvDynamicSQLFieldDesc* f = main->NewField();
  f->FieldName = u"ID";
  f->Expression = u"A.ID";
  TZvDynamicSQLConditionDesc* c = d.NewCondition();
  c->ID = u"Code";
  c->Caption = u"Kód";
  c->Alias = u"A";
  TStringList sql;
  sql.SetText(u"{ALIAS}.Code = {:VALUE}");
  c->NewKindParams(ckSingle)->SetSQL(sql);
  TZvDynamicSQLKeyDesc* k = d.NewKey();
  k->ID = u"Code";
  k->SQL = u"A.Code";
  d.Flush();
  TTestStorage storage = AProbe.Storage();
  return storage.OpenKey(u"\\", false) && storage.SaveKey(U16(AFile)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  InitializeUnits();
  TProbe probe;
  if (argc == 3 && std::string(argv[1]) == "--sample") return WriteSample(probe, argv[2]);
  if (argc < 2) {
    std::cerr << "usage: dsql-probe FILE... | --sample FILE\n";
    return 2;
  }
  int rc = 0;
  for (int a = 1; a < argc; ++a) {
    TTestStorage storage = probe.Storage();
    if (!storage.OpenKey(u"\\", true) || !storage.LoadKey(U16(argv[a]))) {
      std::cerr << "dsql-probe: cannot read " << argv[a] << "\n";
      rc = 1;
    }
  }
  TTestStorageData::Node* folder = probe.classes->LocalStorage->Resolve(ROOT, kDefinitions, false);
  for (size_t i = 0; folder && i < folder->Keys.size(); ++i)
    if (!ProbeDefinition(probe, ZRLGuid::Unpack(folder->Keys[i]->Name))) rc = 1;
  return rc;
}
