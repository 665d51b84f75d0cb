// The typed condition frames on a condition list: real links of the
// statement rig, a controller that fills choice lists and keeps the
// validations it hears, typing through the pump and leaving to a second
// edit of the form.
#pragma once

#include "../objrepos_condlist/CondListFixture.h"
#include "../support/ModalRunSupport.h"
#include "DateUtils.h"
#include "iOrderByDialog.h"
#include "uZCLMessageBoxForm.h"
#include "uZvCheckBox.h"
#include "uZvEdit.h"
#include "uZvNumEdit.h"

class TFramesController : public TTestDynSqlController {
 public:
  void FillComboValues(const IRef<IZvConditionLink>&, TStrings* ANames, TStrings* AValues) override {
    for (const UnicodeString& n : Names) ANames->Add(n);
    for (const UnicodeString& v : Values) AValues->Add(v);
  }
  void DoBeforeValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters*, TZvValidate AType) override {
    Validations.push_back(u"Before " + ALink->GetID() + u" " + IntToStr(static_cast<int>(AType)));
    AResult = BeforeAnswer;
  }
  void DoAfterValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters*, TZvValidate AType) override {
    Validations.push_back(u"After " + ALink->GetID() + u" " + IntToStr(static_cast<int>(AType)));
  }
  std::vector<UnicodeString> Names, Values, Validations;
  bool BeforeAnswer = true;
};

// The resolver leads back to its statement, as a real one does.
class TFramesResolver : public TTestDynSqlResolver {
 public:
  IRef<IZvDynamicSQL> GetDynSQL() override { return Statement; }
  IRef<IZvDynamicSQL> Statement;
};

// The statement's ordering text is the test's.
class TFramesStatement : public TCndStatement {
 public:
  UnicodeString GetOrderByDisplayText() override { return OrderText; }
  UnicodeString OrderText;
};

// The order-by dialog service: keeps its calls and may change the ordering.
class TRecOrderByDialog : public TInterfacedObject, public virtual IZvOrderByDialog {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvOrderByDialog)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  bool Execute(const IRef<IZvDynamicSQL>& ADynSQL, TCustomForm* AParentForm, TWinControl* AParentControl, TStrings*,
               const UnicodeString&) override {
    Calls.push_back({ADynSQL.get(), AParentForm, AParentControl});
    if (OnExecute) OnExecute();
    return Answer;
  }
  bool Execute(const IRef<IZvDatasetProvider>&, const IRef<IZvObjectSpace>&, TCustomForm*, TWinControl*, TStrings*,
               const UnicodeString&) override {
    return false;
  }
  bool ExecuteMemoryDialog(const IRef<IZvContext>&, UnicodeString&, bool&, TStringList*, TWinControl*) override {
    return false;
  }
  struct Call {
    IZvDynamicSQL* Sql;
    TCustomForm* Form;
    TWinControl* Anchor;
  };
  std::vector<Call> Calls;
  std::function<void()> OnExecute;
  bool Answer = false;
};

// The message boxes shown while it lives, as (caption, text); the boxes are
// answered as the scripted hook answers them.
class TShownBoxes {
 public:
  TShownBoxes() {
    ZvSetModalHook([this](TCustomForm* AForm) {
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm)) Boxes.push_back({box->Caption(), box->ScriptInfo.Text});
      ZvScriptedModalHook(AForm);
    });
  }
  ~TShownBoxes() { ZvSetModalHook(&ZvScriptedModalHook); }
  // Shown alone, and no failure stood behind it.
  void ExpectOnly(const UnicodeString& ACaption, const UnicodeString& AText) const {
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].first, ACaption);
    EXPECT_EQ(Boxes[0].second, AText);
    EXPECT_EQ(Application()->HandledExceptions.size(), fHandled) << "a failure behind the box";
  }
  std::vector<std::pair<UnicodeString, UnicodeString>> Boxes;

 private:
  size_t fHandled = Application()->HandledExceptions.size();
};

// The program's object factory offers no order-by dialog.
inline void ZvOfferNoOrderByDialog(TTestDynSqlClassRegistry& AClasses) {
  std::erase_if(AClasses.Makers, [](const auto& AMaker) { return AMaker.first == CLSID_ZvOrderByDialog; });
}

// Counts the link's data-change notifications.
class TCountingLink : public TRecCndLink {
 public:
  void DoOnDataChanged() override {
    ++DataChanged;
    TRecCndLink::DoOnDataChanged();
  }
  int DataChanged = 0;
};

struct CondFramesTest : CondListTest {
  IRef<TFramesController> frames = MakeObj<TFramesController>();
  IRef<TFramesResolver> framesResolver = MakeObj<TFramesResolver>();
  IRef<TFramesStatement> framesStatement = MakeObj<TFramesStatement>();
  IRef<TRecOrderByDialog> orderBy = MakeObj<TRecOrderByDialog>();
  TEdit* other = nullptr;

  void SetUp() override {
    controller = frames;
    resolver = framesResolver;
    statement = framesStatement;
    CondListTest::SetUp();
    classes->Makers.emplace_back(CLSID_ZvOrderByDialog, [this] { return IRef<IInterface>(orderBy); });
    framesResolver->Statement = IRef<IZvDynamicSQL>(statement);
    form->Show();
    other = new TEdit(form.get());
    other->SetName(u"other");
    other->SetParent(form.get());
    other->SetBounds(310, 560, 80, 21);
    ZvPump();
  }
  void TearDown() override {
    framesResolver->Statement = nullptr;
    CondListTest::TearDown();
  }
  // A link counting its notifications, as Link makes one.
  TCountingLink* Counting(const UnicodeString& AID, const std::vector<UnicodeString>& AParams,
                          TZvDynamicConditionDataType AType) {
    Link(AID, AParams, AType);
    IRef<TCountingLink> l = MakeObj<TCountingLink>();
    l->Connect(IRef<IZvDynamicSQLResolver>(resolver), descs.back().get(), nullptr, IRef<IZvObjectSpace>(space),
               IRef<IZvDynamicSQLController>(controller), app.Context(), IRef<IZvDynamicSQL>(statement));
    resolver->Links.back() = IRef<IZvConditionLink>(l);
    links.back() = l;
    return l.get();
  }
  // The row of the link shown with its frame, as a user checks it.
  template <class F>
  F* Open(TRecCndLink* ALink) {
    Fill({ALink});
    Check(ALink->GetCaption());
    auto* f = dynamic_cast<F*>(Row(ALink->GetCaption())->Frame());
    EXPECT_NE(f, nullptr) << "no frame of the expected class";
    return f;
  }
  static void Type(TWinControl* AControl, const UnicodeString& AText) {
    if (!AControl->Focused()) {
      AControl->SetFocus();
      ZvPump();
    }
    for (char16_t c : AText) {
      ZvSimulateText(StringView(&c, 1));
      ZvPump();
    }
  }
  static void Key(uint16_t AKey) {
    ZvSimulateKey(AKey);
    ZvPump();
  }
  // Focus goes to the form's other edit: the control left runs its exit.
  void Leave() {
    other->SetFocus();
    ZvPump();
  }
  void Save() { list->SaveActiveFrame(); }
  static std::string Value(TRecCndLink* ALink) { return U8(ALink->GetValue()); }
  static std::string High(TRecCndLink* ALink) { return U8(ALink->GetValueHigh()); }
};
