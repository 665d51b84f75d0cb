// The repository storage of the dynamic-SQL tests: the test object factory
// with its storages in the process context (the program-point look-ups and
// the condition check read through it), and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "TestBackend.h"
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uDynamicSQLDescriptors.h"
#include "ZvErrorSupport.h"
#include "uError.h"

struct DynSqlStore : ::testing::Test {
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  DynSqlStore() {
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
    CFxDynSql::FreeProgPoints();
  }
  ~DynSqlStore() override {
    CFxDynSql::FreeProgPoints();
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvObjectFactoryACe::IID, true);
  }
  IRef<IZvApplicationContext> ctx() { return AppContext(); }
  TTestStorageData& local() { return *factory->LocalStorage; }
};

// The message of what the procedure raises; empty when it raises nothing.
inline std::string DynSqlRaised(const std::function<void()>& AProc) {
  try {
    AProc();
  } catch (const Exception& e) {
    return S8(e.Message());
  }
  return std::string();
}

inline TGUID DynSqlGuid(uint32_t AN) { return TGUID{AN, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}}; }
