// Events of controls and forms as method pointers: compared, stored in a
// component stream by method name and bound again to the reading form's
// methods; the controls' class information under their real parents.
#include <gtest/gtest.h>

#include <memory>

#include "Filer.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "WindowsFixture.h"

namespace {

// Streams a form whose events are bound to its own methods and checks which bindings survive. Each
// handler logs its name and its sender into Calls, so a test sees which form instance an event
// reached. RegisterStreamedForm publishes two of the three handlers; the third stands for a method
// the stream cannot name. WriteForm yields plain bytes, which a TReader turns back into a form or
// which are compared directly with another form's.
class TStreamedForm : public TForm {
 public:
  explicit TStreamedForm(TComponent* AOwner) : TForm(AOwner) {}
  std::vector<std::string> Calls;
  void EditChanged(TObject* Sender) { Calls.push_back("EditChanged " + U8(static_cast<TComponent*>(Sender)->Name())); }
  void BoxClicked(TObject* Sender) { Calls.push_back("BoxClicked " + U8(static_cast<TComponent*>(Sender)->Name())); }
  void Unpublished(TObject*) { Calls.push_back("Unpublished"); }
};

// Control classes come first because the builder needs TForm's class information as the parent.
// The fixture calls this before each test, so the early return keeps the class from being built
// and registered twice.
void RegisterStreamedForm() {
  ZvRegisterControlClasses();
  if (ZvClassInfo<TStreamedForm>()) return;
  TZvClassBuilder<TStreamedForm>(u"TStreamedForm", ZvClassInfo<TForm>())
      .Owned()
      .Method<&TStreamedForm::EditChanged>(u"EditChanged")
      .Method<&TStreamedForm::BoxClicked>(u"BoxClicked");
  RegisterClass(ZvClassInfo<TStreamedForm>());
}

TBytes WriteForm(TComponent* AForm) {
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(AForm);
  return m.Bytes();
}

class FormStreamTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    RegisterStreamedForm();
  }
};

TEST(ControlEvents, MethodPointersCompareAndClosuresStayThemselves) {
  TStreamedForm a(nullptr), b(nullptr);
  using E = TZvNotifyEvent;
  E onA = E::Bind<TStreamedForm, &TStreamedForm::EditChanged>(&a);
  EXPECT_EQ(onA, (E::Bind<TStreamedForm, &TStreamedForm::EditChanged>(&a)));
  // Equality takes both halves of the pointer: the same method on another object differs, and so
  // does another method on the same object.
  EXPECT_NE(onA, (E::Bind<TStreamedForm, &TStreamedForm::EditChanged>(&b)));
  EXPECT_NE(onA, (E::Bind<TStreamedForm, &TStreamedForm::BoxClicked>(&a)));
  int runs = 0;
  E closure = [&runs](TObject*) { ++runs; };
  E copy = closure;
  EXPECT_EQ(copy, closure);
  // The same lambda text written again is a separate closure; only a copy compares equal.
  EXPECT_NE(closure, E([&runs](TObject*) { ++runs; }));
  // The copy shares the captured reference, so running it raises the one counter.
  copy(nullptr);
  EXPECT_EQ(runs, 1);
  // An empty function is an empty event.
  EXPECT_FALSE(E(TNotifyEvent()));
  EXPECT_FALSE(E(nullptr));
  EXPECT_TRUE(onA);
}

TEST(ControlClasses, EachClassStandsUnderItsRealParent) {
  ZvRegisterControlClasses();
  // Each pair reads class first, then the parent it must have.
  const std::pair<TZvClassRef, TZvClassRef> chain[] = {
      {ZvClassInfo<TWinControl>(), ZvClassInfo<TControl>()},
      {ZvClassInfo<TCustomControl>(), ZvClassInfo<TWinControl>()},
      {ZvClassInfo<TEdit>(), ZvClassInfo<TCustomEdit>()},
      {ZvClassInfo<TCustomEdit>(), ZvClassInfo<TWinControl>()},
      {ZvClassInfo<TCheckBox>(), ZvClassInfo<TCustomCheckBox>()},
      {ZvClassInfo<TCustomCheckBox>(), ZvClassInfo<TButtonControl>()},
      {ZvClassInfo<TLabel>(), ZvClassInfo<TCustomLabel>()},
      {ZvClassInfo<TCustomLabel>(), ZvClassInfo<TGraphicControl>()},
      {ZvClassInfo<TForm>(), ZvClassInfo<TCustomForm>()},
      {ZvClassInfo<TCustomForm>(), ZvClassInfo<TScrollingWinControl>()},
      {ZvClassInfo<TCustomListControl>(), ZvClassInfo<TCustomControl>()},
      {ZvClassInfo<TCustomMultiSelectListControl>(), ZvClassInfo<TCustomListControl>()},
      {ZvClassInfo<TCustomListBox>(), ZvClassInfo<TCustomMultiSelectListControl>()},
      {ZvClassInfo<TListBox>(), ZvClassInfo<TCustomListBox>()},
      {ZvClassInfo<TCustomCombo>(), ZvClassInfo<TCustomListControl>()},
      {ZvClassInfo<TCustomComboBox>(), ZvClassInfo<TCustomCombo>()},
      {ZvClassInfo<TComboBox>(), ZvClassInfo<TCustomComboBox>()},
  };
  for (auto& [cls, parent] : chain) {
    // Checked first because the lines below dereference it; an unregistered class would give null
    // here.
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->Parent, parent) << U8(cls->ClassName);
    EXPECT_EQ(GetClass(cls->ClassName), cls) << "known to streams by name";
  }
  // Inherited, not declared again.
  EXPECT_TRUE(ZvClassInfo<TEdit>()->Props.empty());
  EXPECT_NE(ZvClassInfo<TEdit>()->FindProp(u"OnClick"), nullptr);
  // FindProp climbs to the parents, so both lookups end at the same entry, the one declared on
  // TControl.
  EXPECT_EQ(ZvClassInfo<TEdit>()->FindProp(u"OnClick"), ZvClassInfo<TControl>()->FindProp(u"OnClick"));
}

TEST_F(FormStreamTest, AFormWithItsEventsStreamsOutAndIn) {
  TStreamedForm source(nullptr);
  source.SetName(u"Payments");
  source.SetCaption(u"Payments");
  source.SetBounds(0, 0, 320, 200);
  auto* edit = new TEdit(&source);
  edit->SetName(u"Edit1");
  edit->SetParent(&source);
  edit->SetBounds(8, 8, 120, 21);
  edit->SetText(u"CZ65 0800");
  edit->OnChange = TZvNotifyEvent::Bind<TStreamedForm, &TStreamedForm::EditChanged>(&source);
  auto* box = new TCheckBox(&source);
  box->SetName(u"Box1");
  box->SetParent(&source);
  box->SetBounds(8, 40, 120, 17);
  box->SetCaption(u"&Active");
  box->SetChecked(true);
  box->OnClick = TZvNotifyEvent::Bind<TStreamedForm, &TStreamedForm::BoxClicked>(&source);
  // Neither a closure nor a method the form does not publish is stored.
  source.OnResize = [](TObject*) {};
  // This method belongs to the form but was not given to the class builder, so there is no name to
  // store for it.
  box->OnDblClick = TZvNotifyEvent::Bind<TStreamedForm, &TStreamedForm::Unpublished>(&source);
  // Start from an empty log, so that the last check of the test can show that no event of the copy
  // reached the source.
  source.Calls.clear();

  TMemoryStream in(WriteForm(&source));
  TReader r(in);
  std::unique_ptr<TComponent> read(r.ReadRootComponent(nullptr));
  auto* form = dynamic_cast<TStreamedForm*>(read.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), u"Payments");
  auto* edit2 = dynamic_cast<TEdit*>(form->FindComponent(u"Edit1"));
  auto* box2 = dynamic_cast<TCheckBox*>(form->FindComponent(u"Box1"));
  ASSERT_NE(edit2, nullptr);
  ASSERT_NE(box2, nullptr);
  EXPECT_EQ(edit2->Parent(), form);
  EXPECT_EQ(box2->Parent(), form);
  // Left 8 + width 120 = 128 and top 8 + height 21 = 29.
  EXPECT_EQ(edit2->BoundsRect(), Rect(8, 8, 128, 29));
  EXPECT_EQ(edit2->Text(), u"CZ65 0800");
  EXPECT_EQ(box2->Caption(), u"&Active");
  EXPECT_TRUE(box2->Checked());
  EXPECT_TRUE(form->Calls.empty()) << "reading the state is no click";
  // The events are the reading form's methods, by name.
  EXPECT_EQ(edit2->OnChange, (TZvNotifyEvent::Bind<TStreamedForm, &TStreamedForm::EditChanged>(form)));
  EXPECT_FALSE(form->OnResize);
  EXPECT_FALSE(box2->OnDblClick);
  // Byte equality covers the order of components, the property values and the event names
  // together. The two events that were not stored do not disturb it, as they are absent from both
  // streams.
  EXPECT_EQ(WriteForm(form), WriteForm(&source)) << "written again, the same stream";
  edit2->SetText(u"CZ65 0800 0000");
  // The box was read as checked, so this is a real change and fires OnClick. Setting it to true
  // would change nothing.
  box2->SetChecked(false);
  EXPECT_EQ(form->Calls, (std::vector<std::string>{"EditChanged Edit1", "BoxClicked Box1"}));
  // The handlers ran on the form that was read, although the bindings were made on the source.
  EXPECT_TRUE(source.Calls.empty());
}

TEST_F(FormStreamTest, AnEventNamingNoMethodOfTheRootIsAnError) {
  TStreamedForm source(nullptr);
  source.SetName(u"Source");
  auto* edit = new TEdit(&source);
  edit->SetName(u"Edit1");
  edit->SetParent(&source);
  edit->OnChange = TZvNotifyEvent::Bind<TStreamedForm, &TStreamedForm::EditChanged>(&source);
  TMemoryStream in(WriteForm(&source));
  TReader r(in);
  TForm plain(nullptr);  // publishes no EditChanged
  try {
    // Reading into an existing form makes that form the root, so EditChanged is looked up among
    // the methods of TForm, where it is not published.
    r.ReadRootComponent(&plain);
    FAIL() << "read";
  } catch (const EReadError& e) {
    // The message has to name the missing method, so that whoever reads the error can tell which
    // event failed to bind.
    EXPECT_NE(U8(e.Message()).find("EditChanged"), std::string::npos) << U8(e.Message());
  }
}

}  // namespace
