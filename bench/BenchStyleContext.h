// The framework's style the styled benchmarks run under: an application
// context of their own with the registry of named image lists and the
// shipped style manager (the styles read from the module's folder) in the
// style slot, the framework's style chosen and the style manager's own
// style left off until a benchmark turns it on. Everything is put back at
// the end.
#pragma once

#include "Themes.h"
#include "UnitInit.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uImageListACe.h"
#include "uKvorStylesACe.h"

struct TBenchStyleContext {
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvKvorStyleManagerACe> Impl = MakeObj<TZvKvorStyleManagerACe>();
  TBenchStyleContext() {
    InitializeUnits();
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->RegisterExtension(IZvImageListACeBase::IID, MakeObj<TZvImageListACe>());
    internals->RegisterExtension(IZvKvorStyleManagerACe::IID, Impl);
    CurrentStyle() = Supports<IZvStyle>(Context);
    ZvGetExtension<IZvKvorStyleManagerACe>(Context)->SetKvorStyle();
    TStyleManager::SetStyle(nullptr);
  }
  ~TBenchStyleContext() {
    CurrentStyle() = nullptr;
    TStyleManager::SetStyle(nullptr);
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
  }
  TBenchStyleContext(const TBenchStyleContext&) = delete;
  TBenchStyleContext& operator=(const TBenchStyleContext&) = delete;
};
