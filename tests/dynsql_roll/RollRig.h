// Shared pieces of the roll-filter tests: a selection service that records
// what it stores, client settings with a chosen list limit, and filter data
// built in one line per parameter.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StringList.h"
#include "SysUtils.h"
#include "iFormatSettings.h"
#include "TestBackend.h"
#include "ObjectSpaceSupport.h"
#include "TestSupport.h"
#include "iDynamicSQLInternals.h"
#include "iGenericsCollections.h"
#include "uParams.h"
#include "RollClientSettings.h"

// The statement raises AType with exactly AMessage.
#define EXPECT_THROW_MSG(AStatement, AType, AMessage) \
  do {                                                \
    try {                                             \
      AStatement;                                     \
      ADD_FAILURE() << "no " #AType;                  \
    } catch (const AType& e) {                        \
      EXPECT_EQ(e.Message(), UnicodeString(AMessage)); \
    }                                                 \
  } while (0)

// A decimal comma on this thread while it lives.
struct CommaLocale {
  // The settings apply to the calling thread only, so an instance has to be destroyed on the
  // thread that created it; otherwise the comma stays in force there.
  CommaLocale() {
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = u',';
    ZRLFormatSettings::SetThreadSettings(fs);
  }
  ~CommaLocale() { ZRLFormatSettings::ResetThread(); }
};

class RecordingSelection : public TInterfacedObject, public virtual IZvSelectionData {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvSelectionData)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  // Copies the texts, so a record stays valid after the caller changes or frees its list. Both
  // overloads append to the same Calls, which keeps the order of calls across them, and both
  // return the fixed name "S" that expected SQL can rely on.
  UnicodeString CreateSelection(const IRef<IZvList<UnicodeString>>& ASelection) override {
    std::vector<UnicodeString> v;
    for (int32_t i = 0; i < ASelection->GetCount(); ++i) v.push_back(ASelection->GetItem(i));
    Calls.push_back(v);
    return u"S";
  }
  UnicodeString CreateSelection(TStrings* ASelection) override {
    std::vector<UnicodeString> v;
    for (int i = 0; i < ASelection->Count(); ++i) v.push_back(ASelection->Get(i));
    Calls.push_back(v);
    return u"S";
  }
  // One entry per call, with the items in list order. An empty list still adds an empty entry, so
  // the size is the number of calls.
  std::vector<std::vector<UnicodeString>> Calls;
};

struct RollRig : ::testing::Test {
  // Members are initialized before this body runs, so settings already exists. The context
  // receives that same object, and a test can therefore change the settings later through the
  // member.
  RollRig() { app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings)); }

  TZvParameter* AddString(const UnicodeString& AName, const UnicodeString& AValue) {
    auto* p = filters.New<TZvStringParameter>(AName);
    p->SetAsString(AValue);
    return p;
  }
  TZvParameter* AddFloat(const UnicodeString& AName, double AValue) {
    auto* p = filters.New<TZvFloatParameter>(AName);
    p->SetAsFloat(AValue);
    return p;
  }

  // Declared first and so destroyed last, after the fixture's own references to the settings and
  // the selection are released.
  TTestAppContext app;
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();
  IRef<RecordingSelection> selection = MakeObj<RecordingSelection>();
  TZvParameters filters;
};
