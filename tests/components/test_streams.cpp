/*
 * Writes component trees to a binary stream, reads them back and compares values, references,
 * events and bytes. Classes are described to the streaming code through TZvClassBuilder, so
 * registration has to come before a class is written or read. Write() turns a tree into bytes; the
 * tests then inspect these, read them into a new or an existing root, or damage them to see the
 * reader refuse. TWidget covers the kinds of property, while TGauge and TNoted serve the value
 * forms and properties defined by an owner. During a read, Loaded reports names through the global
 * gLoaded.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Filer.h"
#include "NotifyMethod.h"
#include "StringList.h"
#include "TypInfo.h"
#include "ValueTypes.h"

namespace {

// Null while nobody listens. It points to a local vector of the running test and has to be set
// back before that vector goes out of scope.
std::vector<std::u16string>* gLoaded = nullptr;

class TFontish : public TPersistent {
 public:
  UnicodeString FName = u"Arial";
  // Must equal the Default(8) given in RegisterOnce. A value equal to the default is not written,
  // so after reading the field simply keeps what the constructor gave it.
  int FSize = 8;
  const UnicodeString& GetName() const { return FName; }
  void SetName(const UnicodeString& v) { FName = v; }
  int GetSize() const { return FSize; }
  void SetSize(int v) { FSize = v; }
};

class TLine : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  int FValue = 0;
  int GetValue() const { return FValue; }
  void SetValue(int v) { FValue = v; }
};

enum TColorKind { ckRed, ckGreen, ckBlue };
enum TOption { opBold, opItalic, opUnderline };

// The names stand in the order of the enum's values, since an ordinal is the index of its name. A
// new kind has to be added at the same place in both.
const TZvEnumInfo& ColorKinds() {
  static const TZvEnumInfo e{u"TColorKind", {u"ckRed", u"ckGreen", u"ckBlue"}};
  return e;
}
const TZvEnumInfo& Options() {
  static const TZvEnumInfo e{u"TOption", {u"opBold", u"opItalic", u"opUnderline"}};
  return e;
}

class TWidget : public TComponent {
 public:
  explicit TWidget(TComponent* AOwner) : TComponent(AOwner), FLines(this, &CollectionItemClassOf<TLine>) {}
  UnicodeString FCaption;
  int FWidth = 100;
  // Written only when false, by the Stored test in RegisterOnce, so a missing entry has to mean
  // this initial true.
  bool FVisible = true;
  int FColor = ckRed;
  // One bit per TOption, at the position of its ordinal.
  uint64_t FOptions = 0;
  TFontish FFont;
  TOwnedCollection FLines;
  TMethod FOnClick;
  TWidget* FBuddy = nullptr;
  // Notes whether the buddy was already set when Loaded ran, which tells whether references are
  // resolved before the Loaded calls.
  bool FBuddyAtLoaded = false;
  int FLoadedCount = 0;
  TBytes FBlob;  // a defined binary property

  const UnicodeString& GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& v) { FCaption = v; }
  int GetWidth() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  int GetColor() const { return FColor; }
  void SetColor(int v) { FColor = v; }
  uint64_t GetOptions() const { return FOptions; }
  void SetOptions(uint64_t v) { FOptions = v; }
  // Hands out the inner object itself so that the reader can fill it in place; this property has
  // no setter. The cast is needed because the getter is const.
  TFontish* GetFont() const { return const_cast<TFontish*>(&FFont); }
  TOwnedCollection* GetLines() const { return const_cast<TOwnedCollection*>(&FLines); }
  TWidget* GetBuddy() const { return FBuddy; }
  void SetBuddy(TWidget* v) { FBuddy = v; }

 protected:
  void Loaded() override {
    TComponent::Loaded();
    ++FLoadedCount;
    FBuddyAtLoaded = FBuddy != nullptr;
    if (gLoaded) gLoaded->push_back(Name());
  }
  void DefineProperties(TFiler* Filer) override {
    // On reading, the stream handed in contains just this property's data, so its size is the size
    // of the blob. The last argument keeps an empty blob out of the stream.
    Filer->DefineBinaryProperty(
        u"Blob", [this](TStream& s) { FBlob.resize(static_cast<size_t>(s.Size())); s.ReadBuffer(FBlob.data(), s.Size()); },
        [this](TStream& s) { s.WriteBuffer(FBlob.data(), static_cast<int64_t>(FBlob.size())); }, !FBlob.empty());
  }
};

// The root: its children are the widgets it owns.
class TFormish : public TComponent {
 public:
  explicit TFormish(TComponent* AOwner) : TComponent(AOwner) {}
  int Clicks = 0;
  void BtnClick(TObject*) { ++Clicks; }
  // Tells the writer which components to put under the root. They go out in the order in which
  // they were created, and this is the order the Loaded calls are later checked against.
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }

 protected:
  void Loaded() override {
    TComponent::Loaded();
    if (gLoaded) gLoaded->push_back(Name());
  }
};

// Several tests call this, in whatever order they are run; the flag makes the descriptions get
// built once per process.
void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  TZvClassBuilder<TFontish>(u"TFontish", nullptr)
      .Prop(u"Name", &TFontish::GetName, &TFontish::SetName)
      .Prop(u"Size", &TFontish::GetSize, &TFontish::SetSize)
      .Default(8);
  TZvClassBuilder<TLine>(u"TLine", nullptr).Prop(u"Value", &TLine::GetValue, &TLine::SetValue);
  TZvClassBuilder<TWidget> w(u"TWidget", nullptr);
  w.Owned()
      .Prop(u"Caption", &TWidget::GetCaption, &TWidget::SetCaption)
      .Prop(u"Width", &TWidget::GetWidth, &TWidget::SetWidth)
      .Default(100)
      .Prop(u"Visible", &TWidget::GetVisible, &TWidget::SetVisible)
      .Stored([](TWidget* x) { return !x->FVisible; })
      .EnumProp(u"Color", &ColorKinds(), &TWidget::GetColor, &TWidget::SetColor)
      .SetProp(u"Options", &Options(), &TWidget::GetOptions, &TWidget::SetOptions)
      .ObjectProp<TFontish>(u"Font", &TWidget::GetFont)
      .ObjectProp<TOwnedCollection>(u"Lines", &TWidget::GetLines)
      .ObjectProp<TWidget>(u"Buddy", &TWidget::GetBuddy, &TWidget::SetBuddy)
      .MethodProp(u"OnClick", [](TWidget* x) { return x->FOnClick; },
                  [](TWidget* x, const TMethod& m) { x->FOnClick = m; });
  // Registering BtnClick under its name is what lets an event travel as text: the name is written,
  // and the reader looks it up again on the new root.
  TZvClassBuilder<TFormish>(u"TFormish", nullptr).Owned().Method<&TFormish::BtnClick>(u"BtnClick");
  RegisterClass(ZvClassInfo<TWidget>());
}

TBytes Write(TComponent* root) {
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(root);
  return m.Bytes();
}

// Searches the raw bytes. Property names stand in the stream as plain text, so finding or missing
// one shows whether the property was written.
bool Contains(const TBytes& b, const std::string& s) {
  return std::search(b.begin(), b.end(), s.begin(), s.end()) != b.end();
}

// S1 S2: the binary form of a tree, references fixed up after the whole
// tree, then Loaded once per component in stream order.
TEST(ComponentStreams, ATreeRoundTripsWithReferencesFixedUpAndLoadedOnceAfterTheWhole) {
  RegisterOnce();
  TFormish form(nullptr);
  form.SetName(u"Form1");
  auto* a = new TWidget(&form);
  a->SetName(u"A");
  auto* b = new TWidget(&form);
  b->SetName(u"B");
  a->FCaption = u"Příliš";
  a->FWidth = 250;
  a->FVisible = false;
  a->FColor = ckBlue;
  // Bits 0 and 2, so the value is 5 and the gap at opItalic has to survive as well.
  a->FOptions = (1u << opBold) | (1u << opUnderline);
  a->FFont.FName = u"Courier";
  static_cast<TLine*>(a->FLines.Add())->FValue = 7;
  // Negative and too large for one byte, so a wider integer form gets used next to the small 7.
  static_cast<TLine*>(a->FLines.Add())->FValue = -300;
  a->FBuddy = b;  // forward: B comes later in the stream
  // FindMethod gives a function that binds the registered method to the object passed in, here the
  // form being written.
  a->FOnClick = ZvClassInfo<TFormish>()->FindMethod(u"BtnClick")(&form);
  a->FBlob = {1, 2, 3};
  TBytes bytes = Write(&form);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TPF0");
  // Defaults and properties whose stored test says no are absent.
  EXPECT_TRUE(Contains(bytes, "Width"));  // A's 250
  // The size is still 8, its default, while the name was changed; so only the name of the font is
  // stored.
  EXPECT_FALSE(Contains(bytes, "Font.Size"));
  EXPECT_TRUE(Contains(bytes, "Font.Name"));

  std::vector<std::u16string> loaded;
  gLoaded = &loaded;
  TMemoryStream in(bytes);
  TReader r(in);
  // With no root given, the reader creates one from the class name in the stream, and the caller
  // owns it.
  std::unique_ptr<TComponent> copy(r.ReadRootComponent(nullptr));
  gLoaded = nullptr;
  auto* form2 = dynamic_cast<TFormish*>(copy.get());
  ASSERT_NE(form2, nullptr);
  EXPECT_EQ(form2->Name(), u"Form1");
  ASSERT_EQ(form2->ComponentCount(), 2);
  auto* a2 = static_cast<TWidget*>(form2->FindComponent(u"A"));
  auto* b2 = static_cast<TWidget*>(form2->FindComponent(u"B"));
  ASSERT_TRUE(a2 && b2);
  EXPECT_EQ(a2->FCaption, u"Příliš");
  EXPECT_EQ(a2->FWidth, 250);
  // B's width was never in the stream; 100 comes from the constructor.
  EXPECT_EQ(b2->FWidth, 100);
  EXPECT_FALSE(a2->FVisible);
  EXPECT_TRUE(b2->FVisible);
  EXPECT_EQ(a2->FColor, ckBlue);
  EXPECT_EQ(a2->FOptions, (1u << opBold) | (1u << opUnderline));
  EXPECT_EQ(a2->FFont.FName, u"Courier");
  ASSERT_EQ(a2->FLines.Count(), 2);
  EXPECT_EQ(static_cast<TLine*>(a2->FLines.Items(1))->FValue, -300);
  EXPECT_EQ(a2->FBuddy, b2);
  EXPECT_EQ(a2->FBlob, (TBytes{1, 2, 3}));
  ASSERT_TRUE(a2->FOnClick.Code);
  // The stored method is an untyped pair of code and object, so the code has to be cast back to
  // the event's own function type before it can be called.
  TNotifyEventMethod click{reinterpret_cast<TNotifyEventMethod::TCode>(a2->FOnClick.Code), a2->FOnClick.Data};
  click(a2);
  // The click reached the copy and not the form that was written, so the event was bound anew
  // while reading.
  EXPECT_EQ(form2->Clicks, 1);
  // Loaded once each, after the whole tree (the reference stood already).
  EXPECT_EQ(loaded, (std::vector<std::u16string>{u"Form1", u"A", u"B"}));
  EXPECT_EQ(a2->FLoadedCount, 1);
  EXPECT_TRUE(a2->FBuddyAtLoaded);
  EXPECT_FALSE(a2->ComponentState().Contains(csLoading));

  // Reading into an existing root and writing again gives the same bytes.
  TFormish form3(nullptr);
  TMemoryStream in2(bytes);
  TReader r2(in2);
  r2.ReadRootComponent(&form3);
  // Equal bytes also cover what the checks above do not look at one by one.
  EXPECT_EQ(Write(&form3), bytes);
}

// S1: counts and nesting are checked; S2: a failed read calls no Loaded.
TEST(ComponentStreams, UnknownClassesAndBrokenStreamsAreRefused) {
  RegisterOnce();
  TMemoryStream m;
  TWriter w(m);
  uint8_t sig[4] = {'T', 'P', 'F', '0'};
  // A tree written by hand: signature, then class name, component name and the end of the
  // properties for the root. The child TX follows with two list ends, for its properties and its
  // children, and the last list end closes the root's children.
  w.Write(sig, 4);
  w.WriteStr(u"TFormish");
  w.WriteStr(u"F");
  w.WriteListEnd();
  w.WriteStr(u"TX");
  w.WriteStr(u"x");
  w.WriteListEnd();
  w.WriteListEnd();
  w.WriteListEnd();
  TMemoryStream in(m.Bytes());
  TReader r(in);
  TFormish root(nullptr);
  std::vector<std::u16string> loaded;
  gLoaded = &loaded;
  try {
    r.ReadRootComponent(&root);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class TX not found");
  }
  gLoaded = nullptr;
  EXPECT_TRUE(loaded.empty());
  // The root belongs to the caller and survives the failure, so the reader has to take the loading
  // state off it again.
  EXPECT_FALSE(root.ComponentState().Contains(csLoading));

  TMemoryStream bad(TBytes{'T', 'P', 'F', '1'});
  TReader rb(bad);
  EXPECT_THROW(rb.ReadRootComponent(&root), EReadError);
  // A stream cut short.
  TFormish form(nullptr);
  form.SetName(u"F");
  (new TWidget(&form))->SetName(u"W");
  TBytes bytes = Write(&form);
  // Cuts off the end of the tree, so its lists are no longer all closed.
  bytes.resize(bytes.size() - 3);
  TMemoryStream cut(bytes);
  TReader rc(cut);
  TFormish target(nullptr);
  EXPECT_THROW(rc.ReadRootComponent(&target), EReadError);

  // Children nest at most a thousand levels.
  TMemoryStream deep;
  TWriter wd(deep);
  wd.Write(sig, 4);
  wd.WriteStr(u"TFormish");
  wd.WriteStr(u"F");
  wd.WriteListEnd();
  // Each round opens a widget and ends its properties but not its children, so the next one lies a
  // level deeper. 1100 rounds go past the limit of a thousand.
  for (int i = 0; i < 1100; ++i) {
    wd.WriteStr(u"TWidget");
    wd.WriteStr(u"");
    wd.WriteListEnd();
  }
  TMemoryStream din(deep.Bytes());
  TReader rd(din);
  TFormish deepRoot(nullptr);
  EXPECT_THROW(rd.ReadRootComponent(&deepRoot), EReadError);
}

// A component with a float and two texts, for the value forms.
class TGauge : public TComponent {
 public:
  explicit TGauge(TComponent* AOwner) : TComponent(AOwner) {}
  double FScale = 0;
  UnicodeString FLabel, FHint;
  double GetScale() const { return FScale; }
  void SetScale(double v) { FScale = v; }
  const UnicodeString& GetLabel() const { return FLabel; }
  void SetLabel(const UnicodeString& v) { FLabel = v; }
  const UnicodeString& GetHint() const { return FHint; }
  void SetHint(const UnicodeString& v) { FHint = v; }
};

TBytes GaugeStream(double AScale, const UnicodeString& ALabel, const UnicodeString& AHint) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    TZvClassBuilder<TGauge>(u"TGauge", nullptr)
        .Owned()
        .Prop(u"Scale", &TGauge::GetScale, &TGauge::SetScale)
        .Prop(u"Label", &TGauge::GetLabel, &TGauge::SetLabel)
        .Prop(u"Hint", &TGauge::GetHint, &TGauge::SetHint);
  }
  TGauge g(nullptr);
  g.SetName(u"G");
  g.FScale = AScale;
  g.FLabel = ALabel;
  g.FHint = AHint;
  return Write(&g);
}

// The bytes right after a property's name.
TBytes ValueAfter(const TBytes& ABytes, const std::string& AName, size_t ACount) {
  // A name is stored with a length byte in front. Searching for both, such as 4 and then "Hint",
  // avoids a match in the middle of a longer name.
  const std::string key = std::string(1, char(AName.size())) + AName;
  auto at = std::search(ABytes.begin(), ABytes.end(), key.begin(), key.end());
  if (at == ABytes.end()) return {};
  at += static_cast<std::ptrdiff_t>(key.size());
  const size_t left = static_cast<size_t>(ABytes.end() - at);
  // Never reads past the end: fewer bytes than asked for come back when the stream stops earlier,
  // and none when the name is absent.
  return TBytes(at, at + static_cast<std::ptrdiff_t>(std::min(ACount, left)));
}

// S1: floats as doubles, texts 8-bit when ASCII and UTF-16 otherwise, and
// a count larger than the bytes left is refused before anything is made
// of that size.
TEST(ComponentStreams, ValuesHaveThePlatformsFormsAndCountsAreChecked) {
  const TBytes bytes = GaugeStream(2.5, u"Tank", u"Nádrž");
  const double scale = 2.5;
  TBytes d(1, vaDouble);
  // After the type byte come the eight bytes of the double as they lie in memory.
  d.insert(d.end(), reinterpret_cast<const uint8_t*>(&scale), reinterpret_cast<const uint8_t*>(&scale) + 8);
  EXPECT_EQ(ValueAfter(bytes, "Scale", 9), d);
  // The short form has a one-byte length, 4, and one byte per character.
  EXPECT_EQ(ValueAfter(bytes, "Label", 6), (TBytes{vaString, 4, 'T', 'a', 'n', 'k'}));
  // The accented letters force the wide form: a type byte, a four-byte count with the low byte
  // first, then two bytes per character. The count is 5, in characters and not bytes, and the
  // seven bytes taken end after the first letter.
  EXPECT_EQ(ValueAfter(bytes, "Hint", 7), (TBytes{vaWString, 5, 0, 0, 0, 'N', 0}));
  {
    TMemoryStream in(bytes);
    TReader r(in);
    std::unique_ptr<TComponent> copy(r.ReadRootComponent(nullptr));
    auto* g = dynamic_cast<TGauge*>(copy.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->FScale, 2.5);
    EXPECT_EQ(g->FLabel, u"Tank");
    EXPECT_EQ(g->FHint, u"Nádrž");
  }
  // The UTF-16 text's count raised far past the end of the stream.
  TBytes big = bytes;
  // The hex escape ends at "H" only because that is no hex digit. A name beginning with A to F
  // would have to be split into two literals.
  const std::string key = "\x04Hint";
  auto at = std::search(big.begin(), big.end(), key.begin(), key.end());
  ASSERT_NE(at, big.end());
  // One byte more than the name steps over the type byte and lands on the count.
  at += static_cast<std::ptrdiff_t>(key.size()) + 1;
  // Doubled to bytes this is 0x7FFFFFFE, which still fits in 32 signed bits. The count is
  // therefore refused for exceeding what is left and not because the arithmetic overflowed.
  const int32_t huge = 0x3FFFFFFF;
  std::memcpy(&*at, &huge, 4);
  TMemoryStream in(big);
  TReader r(in);
  EXPECT_THROW(std::unique_ptr<TComponent>(r.ReadRootComponent(nullptr)), EReadError);
}

}  // namespace

namespace {

// A string list cannot stream itself: its owner defines "Notes.Strings",
// which the reader hands to the owner once the walk into the list ends.
class TNoted : public TComponent {
 public:
  explicit TNoted(TComponent* AOwner) : TComponent(AOwner) {}
  TStringList FNotes;
  // Switched off to play an owner that does not know the property.
  bool FDefines = true;
  TStringList* GetNotes() const { return const_cast<TStringList*>(&FNotes); }

 protected:
  void DefineProperties(TFiler* Filer) override {
    if (!FDefines) return;
    Filer->DefineProperty(
        u"Notes.Strings",
        [this](TReader& R) {
          // Reading replaces the contents; without this the strings would be added to those
          // already there.
          FNotes.Clear();
          // The strings carry no count. They stand between a list begin and a list end, so the
          // loop runs until the end marker, which must be consumed afterwards for the reader to go
          // on at the right place.
          R.ReadListBegin();
          while (!R.EndOfList()) FNotes.Add(R.ReadString());
          R.ReadListEnd();
        },
        [this](TWriter& W) {
          W.WriteListBegin();
          for (int i = 0; i < FNotes.Count(); ++i) W.WriteString(FNotes.Strings(i));
          W.WriteListEnd();
        },
        FNotes.Count() > 0);
  }
};

TEST(ComponentStreams, AListThatCannotStreamItselfIsTheOwnersDefinedProperty) {
  static bool registered = [] {
    // Notes is registered as an object property, so a reader meeting "Notes.Strings" first walks
    // into the list and finds no Strings property there.
    TZvClassBuilder<TNoted>(u"TNoted", nullptr).Owned().ObjectProp<TStringList>(u"Notes", &TNoted::GetNotes);
    return true;
  }();
  (void)registered;
  TNoted noted(nullptr);
  noted.SetName(u"Noted");
  noted.FNotes.Add(u"první");
  noted.FNotes.Add(u"druhá");
  const TBytes bytes = Write(&noted);
  EXPECT_TRUE(Contains(bytes, "Notes.Strings"));
  {
    TMemoryStream in(bytes);
    TReader r(in);
    std::unique_ptr<TComponent> copy(r.ReadRootComponent(nullptr));
    auto* back = dynamic_cast<TNoted*>(copy.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->FNotes.Count(), 2);
    EXPECT_EQ(back->FNotes.Strings(1), u"druhá");
  }
  // An owner that defines nothing of the name: refused as before.
  TNoted target(nullptr);
  target.FDefines = false;
  TMemoryStream in(bytes);
  TReader r(in);
  EXPECT_THROW(r.ReadRootComponent(&target), EReadError);
  // The refusal left the list untouched.
  EXPECT_EQ(target.FNotes.Count(), 0);
}

}  // namespace
