// The restriction-definition store over the fake host, beside the
// statement tests' rig (its repository holds the program points and its
// statements give real dynamic-SQL state), with a form for the dialogs
// and the message boxes recorded by the headless dialog service.
#pragma once

#include "Dialogs.h"
#include "Forms.h"
#include "ResDefHostSupport.h"
#include "StatementRig.h"
#include "ZRLMessageBox.h"
#include "uResDefFunc.h"

inline const TGUID kResP1{0x7E570001, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x01}};
inline const TGUID kResP2{0x7E570002, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x02}};
inline constexpr TZvResDefKind kResKind = cResDef_DynSiteRestriction;

struct ResDefRig : StatementRig {
  resdefhost::TFakeHost fake{app.Context()};
  resdefhost::THost& host = fake.Host;
  IRef<IZvContext> ctx = fake.Ctx();
  const UnicodeString U1 = host.CurrentUser, U2 = u"U000000002", U3 = u"U000000003";
  TForm* form = new TForm(nullptr);

  ResDefRig() {
    ZvHeadlessDialogs().Reset();
    ZvFileDialogScript::Reset();
  }
  ~ResDefRig() override {
    delete form;
    ZvHeadlessDialogs().Reset();
    ZvFileDialogScript::Reset();
  }
  static std::vector<TZvHeadlessDialogService::TBoxRecord> Boxes() { return ZvHeadlessDialogs().Boxes(); }
  // "caption|text" of each box shown.
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> r;
    for (const auto& b : Boxes()) r.push_back(S8(b.Info.Caption) + "|" + S8(b.Info.Text));
    return r;
  }
  // The state a statement saves of itself, as bytes.
  static TBytes StateOf(const IRef<IZvDynamicSQL>& AStatement) {
    TZvParameters state;
    AStatement->SaveToParam(&state);
    return state.SaveToBytes();
  }
  // What a call raised, "" for nothing.
  static std::string Raised(const std::function<void()>& AProc) {
    try {
      AProc();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};
