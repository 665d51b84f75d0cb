// The profiling areas over a fresh process context whose repository is the
// test storage: a class "Firma" and its persist class "TFirma" under one
// packed identifier, and under a second one a class of empty name beside
// the persist class "TFirma".
#pragma once

#include <gtest/gtest.h>

#include "TestBackend.h"
#include "iZRLGuids.h"
#include "uAppContext.h"
#include "uProfilerACe.h"
#include "uProfilerMathodCallData.h"
#include "uRepObj.h"

inline const TGUID kAreasFirma{0x1E2D3C4B, 0x5A69, 0x4788, {0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0, 0x01}};
inline const TGUID kAreasUnnamed{0x2F3E4D5C, 0x6B7A, 0x4899, {0xA7, 0xB6, 0xC5, 0xD4, 0xE3, 0xF2, 0x01, 0x12}};

class AreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DisposeAppContext();
    CreateAppContext();
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    StoreClass(kAreasFirma, u"Firma");
    StoreClass(kAreasUnnamed, u"");
    for (const TGUID& id : {kAreasFirma, kAreasUnnamed}) {
      TZvPersistSQLClassDescriptor d(AppContext());
      ASSERT_TRUE(d.Open(id, toWriteOnly));
      d.Name = u"TFirma";
      if (id == kAreasFirma) {
        d.SetCmdClassAction(5, u"select 1");
        d.SetCmdClassActionName(5, u"Načti");
        d.SetCmdObjectAction(2, u"select 2");
      }
      d.BeginUpdate();
      d.EndUpdate();
    }
  }
  void TearDown() override {
    DisposeAppContext();
    CreateAppContext();
  }
  static void StoreClass(const TGUID& AID, const UnicodeString& AName) {
    TZvClassDescriptor d(AppContext());
    ASSERT_TRUE(d.Open(AID, toWriteOnly));
    d.Name = AName;
    d.BeginUpdate();
    d.EndUpdate();
  }
  static IRef<IZvProfilerMathodCallData> Call(const UnicodeString& AArea, const UnicodeString& AClass,
                                              const UnicodeString& AMethod) {
    return MakeObj<TZvProfilerMathodCallData>(AArea, AClass, AMethod, 1);
  }
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
};
