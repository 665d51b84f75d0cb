// The object clipboard: the identifier store, the field catalogue's keys,
// the clipboard elements of the XML file (what a file from outside may and
// may not bring in), the firm expansion, the insertion mode and the exact
// statements over the selection table.
#include <gtest/gtest.h>

#include "DynSqlStatementSupport.h"
#include "KvorFirmExpansion.h"
#include "TestSupport.h"
#include "ZvErrorSupport.h"
#include "iZRLGuids.h"
#include "uKVORClipboard.h"
#include "uXML.h"

namespace {

const TGUID kOrders{0x0A0A0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};

// A dummy object that only names its class.
class TNamedDummy : public TZvBusinessObjectStub {
 public:
  explicit TNamedDummy(UnicodeString AName) : fName(std::move(AName)) {}
  UnicodeString GetDisplayTypeName() override { return fName; }

 private:
  UnicodeString fName;
};

// Object space that answers the two questions the clipboard asks of it in these tests: the display
// name of a class and the services of the firm business class. Everything else falls through to
// the base test space.
class TClipboardSpace : public TTestStatementSpace {
 public:
  using TTestStatementSpace::TTestStatementSpace;
  // Any class other than the firm one is named as an order, so a test that adds a third class
  // would see the order name for it too.
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APacked) override {
    return IRef<IZvBusinessObject>(MakeObj<TNamedDummy>(APacked == ZRLGuid::Pack(ZvKvorFirmClsid) ? u"Firma" : u"Objednávka"));
  }
  // The lookup is by the firm business class, a different constant from the firm CLSID that keys
  // the clipboard.
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override {
    if (ACLSID == ZvKvorFirmBusinessClass) return IRef<IZvObjectSpaceClassServices>(FirmServices);
    return TTestStatementSpace::GetClassServices(ACLSID);
  }
  // Must stay declared before FirmServices, whose initializer wraps this object; members are
  // initialized in declaration order. Being public, it also lets a test read how often expansion
  // ran.
  IRef<TFirmExpansion> Expansion = MakeObj<TFirmExpansion>();
  IRef<TTestStatementClassServices> FirmServices =
      MakeObj<TTestStatementClassServices>(Log, IRef<IZvBusinessClass>(Expansion));
};

// A list of identifiers written in place.
struct TOidList : TStringList {
  TOidList(std::initializer_list<const char16_t*> AItems) {
    for (const char16_t* s : AItems) Add(s);
  }
};

class KVORClipboard : public ::testing::Test {
 protected:
  // Copies the identifiers out in stored order, so a comparison checks sequence as well as
  // content.
  static std::vector<UnicodeString> OIDs(const TZvKVORClipboard* C) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < C->GetOIDCount(); ++i) r.push_back(C->GetOID(i));
    return r;
  }
  // Asks the wrapper on every call instead of caching a pointer; the first call creates the
  // clipboard and later ones reach the same contents.
  TZvKVORClipboard* Orders() { return wrapper->GetOrCreateClipboard(os, orders); }
  TZvKVORClipboard* Firms() { return wrapper->GetOrCreateClipboard(os, firms); }
  // A document with the root the dialogs write.
  static IRef<IZvXMLDOMDocument> Doc() {
    auto doc = ZvCreateXMLDOMDocument();
    doc->CreateEmpty(u"KVORClipboard", u"");
    doc->OpenRoot();
    return doc;
  }
  // AElement counts from zero while FindElement takes a one-based occurrence, so 1 selects the
  // second KVORClipboards element. Working on a clone leaves the caller's document where it stood,
  // so one document can be loaded repeatedly. A failed ASSERT_TRUE returns from this helper but
  // does not stop the calling test.
  void Load(const IRef<IZvXMLDOMDocument>& ADoc, int AElement, TZvKvorClipboardUpdateMethod AMethod) {
    IRef<IZvXMLDOMDocument> at = ADoc->Clone();
    at->OpenRoot();
    ASSERT_TRUE(at->FindElement(u"KVORClipboards", false, AElement + 1));
    wrapper->LoadClipboardFromXML(os, at, AMethod);
  }

  TTestAppContext app;
  // Built from the context of app, so app has to stay declared above it; os below is in turn made
  // from this pointer.
  IRef<TClipboardSpace> space = MakeObj<TClipboardSpace>(app.Context());
  IRef<IZvObjectSpace> os{space};
  IRef<TZvKVORClipboardWrapper> wrapper = MakeObj<TZvKVORClipboardWrapper>();
  UnicodeString orders = ZRLGuid::Pack(kOrders);
  UnicodeString firms = ZRLGuid::Pack(ZvKvorFirmClsid);
};

TEST_F(KVORClipboard, IdentifiersAreAnOrderedSet) {
  TZvKVORClipboard* c = Orders();
  EXPECT_EQ(c->BusinessClassName(), u"Objednávka");
  EXPECT_EQ(wrapper->FindClipboard(orders), c);
  // Without an object space a clipboard that does not exist yet is not created, and the result is
  // null.
  EXPECT_EQ(wrapper->GetOrCreateClipboard(nullptr, firms), nullptr);
  // The second 0000000003 is dropped and the first keeps its place, giving 3, 1, 2 rather than a
  // sorted list.
  TOidList in{u"0000000003", u"0000000001", u"0000000003", u"0000000002"};
  c->AddOIDs(&in);
  EXPECT_EQ(OIDs(c), (std::vector<UnicodeString>{u"0000000003", u"0000000001", u"0000000002"}));
  // 0000000009 is not stored; removing it is ignored and the remaining order is unchanged.
  TOidList gone{u"0000000001", u"0000000009"};
  c->RemoveOIDs(&gone);
  EXPECT_EQ(OIDs(c), (std::vector<UnicodeString>{u"0000000003", u"0000000002"}));
  // Ready here follows the contents: true with two identifiers left, false once replacing with an
  // empty list has cleared them.
  EXPECT_TRUE(wrapper->IsClipboardReady(orders));
  TOidList none{};
  c->ReplaceOIDs(&none);
  EXPECT_EQ(c->GetOIDCount(), 0);
  EXPECT_FALSE(wrapper->IsClipboardReady(orders));
  EXPECT_TRUE(TZvKVORClipboardWrapper::IsBannedToShow({0xFA579F6A, 0x0C3B, 0x494C, {0xBE, 0x2E, 0xF1, 0xB6, 0xC0, 0x1C, 0x20, 0x8D}}));
  EXPECT_FALSE(TZvKVORClipboardWrapper::IsBannedToShow(kOrders));
  EXPECT_EQ(wrapper->ImportantClasses().Count(), 13);
  EXPECT_EQ(wrapper->ImportantClasses().Strings(0), firms);
}

TEST_F(KVORClipboard, CatalogueKeysAndCaptions) {
  TZvKVORClipboardFields* f = Orders()->Fields();
  TZvKVORClipboardField* cls = f->AddClassItem(firms, u"Firma");
  ASSERT_NE(cls, nullptr);
  // A key starts with three packed class ids of 26 characters: the class, the collection and the
  // source class, followed by the field name. A class item has just the first, so 52 zeros fill
  // the other two places and no name follows.
  EXPECT_EQ(cls->GetKey(), firms + UnicodeString(52, u'0'));
  TZvKVORClipboardField* link =
      f->AddField(firms, u"Firma", u"Zákazník", u"Customer", u"12", orders, u"", u"", orders);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->CollectionClsidStr, UnicodeString(26, u'0'));  // no parent: no collection
  // Caption and the code 13 differ from the first field, but neither is part of the key, so this
  // counts as a duplicate: null is returned and the count stays at 2.
  EXPECT_EQ(f->AddField(firms, u"Firma", u"Jiný", u"Customer", u"13", orders, u"", u"", orders), nullptr);
  EXPECT_EQ(f->GetCount(), 2);
  TZvKVORClipboardField* found = nullptr;
  // Searching by the bare class id finds the class item, not the link field that shares the class.
  EXPECT_TRUE(f->Find(firms, found));
  EXPECT_EQ(found, cls);
  // A failed search must leave the output argument alone, so it is preset to a pointer that can be
  // recognised afterwards.
  TZvKVORClipboardField* untouched = link;
  EXPECT_FALSE(f->Find(orders, untouched));
  EXPECT_EQ(untouched, link);
  EXPECT_EQ(f->CountByClsid(firms), 2);
  EXPECT_EQ(link->GetCaptionForSaving(), u"Zákazník ze záznamů Objednávka");
  EXPECT_EQ(link->GetCaptionForUsingClipboard(), u"Podle položky Zákazník");

  UnicodeString a, b, c, d;
  // The short form carries a class id alone, and the other three outputs come back empty. The
  // longer form below carries a whole field key, which is split back into its four parts.
  CFxKvorClipboard::DecodeMenuItemName(u"miAC_" + firms, a, b, c, d);
  EXPECT_EQ(a, firms);
  EXPECT_EQ(b + c + d, u"");
  CFxKvorClipboard::DecodeMenuItemName(u"miACS3_" + link->GetKey(), a, b, c, d);
  EXPECT_EQ(std::vector<UnicodeString>({a, b, c, d}),
            std::vector<UnicodeString>({firms, UnicodeString(26, u'0'), orders, u"Customer"}));
}

TEST_F(KVORClipboard, SavedElementsAreSiblingsAndEmptyItemsEmptyTheTarget) {
  TOidList in{u"0000000001", u"0000000002"};
  Orders()->AddOIDs(&in);
  // Called for its side effect: it creates the firm clipboard, still empty, so that there is one
  // to save.
  Firms();
  auto doc = Doc();
  wrapper->SaveClipboardToXML(doc, orders);
  wrapper->SaveClipboardToXML(doc, firms);
  // The carriage returns are kept as character references.
  const std::string text = S8(doc->SaveToText(65001));
  // The search resumes from the previous match, so the parts must occur in this order. That proves
  // the second KVORClipboards element follows the first as a sibling instead of being nested in
  // it.
  size_t at = 0;
  for (const std::string& part :
       {"<KVORClipboards><CLSID>" + S8(orders) + "</CLSID><ClassTypeName>Objednávka</ClassTypeName><Items>0000000001&#xD;",
        std::string("0000000002&#xD;"), "</Items></KVORClipboards><KVORClipboards><CLSID>" + S8(firms)}) {
    at = text.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << text;
  }
  EXPECT_NE(text.find("<Items></Items>"), std::string::npos) << text;

  // The empty firm clipboard read into a filled one with replace.
  TOidList some{u"0000000007"};
  Firms()->AddOIDs(&some);
  // Element 1 is the empty firm clipboard; replacing with no items clears the target rather than
  // leaving 0000000007 in it.
  Load(doc, 1, acuReplace);
  EXPECT_EQ(Firms()->GetOIDCount(), 0);
  // The order clipboard appended and removed.
  TOidList other{u"0000000009"};
  Orders()->ReplaceOIDs(&other);
  // Append keeps the existing 9 in front and adds 1 and 2; the removal after it takes those two
  // out again and leaves 9.
  Load(doc, 0, acuAppend);
  EXPECT_EQ(OIDs(Orders()), (std::vector<UnicodeString>{u"0000000009", u"0000000001", u"0000000002"}));
  Load(doc, 0, acuRemove);
  EXPECT_EQ(OIDs(Orders()), (std::vector<UnicodeString>{u"0000000009"}));
}

TEST_F(KVORClipboard, AFileFromOutsideBringsOnlyIdentifiers) {
  auto doc = ZvCreateXMLDOMDocument();
  // The items mix CRLF, LF and a lone CR as separators. Of the five lines the SQL fragment, the
  // short abc and the ten-character one with a lower-case letter are dropped, which leaves 1 and
  // 2.
  const std::string xml = "<KVORClipboard><KVORClipboards><CLSID>" + S8(orders) +
                          "</CLSID><Items>0000000001\r\n' or 1=1 --\r\nabc\n000000000a\r0000000002</Items>"
                          "</KVORClipboards><KVORClipboards><CLSID>not-a-class</CLSID><Items>0000000005</Items>"
                          "</KVORClipboards></KVORClipboard>";
  doc->LoadFromBytes(TBytes(xml.begin(), xml.end()), true);
  Load(doc, 0, acuReplace);
  EXPECT_EQ(OIDs(Orders()), (std::vector<UnicodeString>{u"0000000001", u"0000000002"}));
  // An element whose CLSID cannot be read as a class is skipped without error and must not add a
  // clipboard.
  const int before = wrapper->GetCount();
  Load(doc, 1, acuReplace);
  EXPECT_EQ(wrapper->GetCount(), before);
  EXPECT_THROW(Load(doc, 0, acuUnknown), EAssertionFailed);
}

TEST_F(KVORClipboard, FirmsAreStoredExpanded) {
  auto doc = ZvCreateXMLDOMDocument();
  const std::string xml = "<KVORClipboard><KVORClipboards><CLSID>" + S8(firms) +
                          "</CLSID><Items>F000000001\r\nF000000002\r\n</Items></KVORClipboards></KVORClipboard>";
  doc->LoadFromBytes(TBytes(xml.begin(), xml.end()), true);
  Load(doc, 0, acuReplace);
  // Every firm is directly followed by the identifier the expansion adds for it, so two loaded
  // items become four. The line break after the last item adds no empty entry.
  EXPECT_EQ(OIDs(Firms()), (std::vector<UnicodeString>{u"F000000001", u"B000000001", u"F000000002", u"B000000002"}));
  // Other classes are not expanded.
  TOidList l{u"0000000001"};
  TZvKVORClipboardWrapper::ExpandFirmOIDs(orders, &l, os);
  EXPECT_EQ(l.Count(), 1);
  // The single call comes from the load above; the order list did not reach the expansion at all.
  EXPECT_EQ(space->Expansion->Calls, 1);
}

TEST_F(KVORClipboard, FillingAskesOnlyWhenTheClipboardHoldsSome) {
  // The seams are shared by the whole program, so they are copied here and put back at the end.
  auto saved = ZvKVORClipboardSeams();
  std::vector<TZvKvorClipboardUpdateMethod> answers;
  int asked = 0, waits = 0;
  // Answers are used up from the front, one per question. The list must hold an answer before any
  // fill that is expected to ask, because front() on an empty vector is undefined.
  ZvKVORClipboardSeams().AskUpdateMethod = [&](TCustomForm*) {
    ++asked;
    TZvKvorClipboardUpdateMethod m = answers.front();
    answers.erase(answers.begin());
    return m;
  };
  // Start adds one and stop takes one away, so a final zero shows that each wait was closed,
  // including in the cancelled fill.
  ZvKVORClipboardSeams().WaitStart = [&](const UnicodeString& AText) {
    EXPECT_EQ(AText, u"Provádím plnění Kvor schránky");
    ++waits;
  };
  ZvKVORClipboardSeams().WaitStop = [&] { --waits; };

  TOidList a{u"0000000001", u"0000000002"};
  // An empty clipboard is filled without a question, which is why no answer has been prepared yet.
  EXPECT_TRUE(wrapper->FillClipboard(nullptr, Orders(), &a, os));
  EXPECT_EQ(asked, 0);
  // Consumed in this order by the four fills below: cancel keeps 1 and 2, remove takes out 2,
  // append gives 1 and 3, replace leaves 3.
  answers = {acuUnknown, acuRemove, acuAppend, acuReplace};
  TOidList b{u"0000000002"};
  EXPECT_FALSE(wrapper->FillClipboard(nullptr, Orders(), &b, os));  // cancelled
  EXPECT_EQ(Orders()->GetOIDCount(), 2);
  EXPECT_FALSE(wrapper->FillClipboard(nullptr, Orders(), &b, os));  // removed, yet false
  EXPECT_EQ(OIDs(Orders()), (std::vector<UnicodeString>{u"0000000001"}));
  TOidList c{u"0000000003"};
  EXPECT_TRUE(wrapper->FillClipboard(nullptr, Orders(), &c, os));
  EXPECT_TRUE(wrapper->FillClipboard(nullptr, Orders(), &c, os));
  EXPECT_EQ(OIDs(Orders()), (std::vector<UnicodeString>{u"0000000003"}));
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(waits, 0);
  // Firms enter expanded, and the caller's list shows it.
  TOidList f{u"F000000001"};
  // The firm clipboard is still empty, so nothing is asked although the answers are used up. The
  // caller's list itself grows from one entry to two.
  EXPECT_TRUE(wrapper->FillClipboard(nullptr, Firms(), &f, os));
  EXPECT_EQ(f.Count(), 2);
  // The installed lambdas refer to local variables of this test and must not outlive it. Keep to
  // EXPECT checks above, since a failing ASSERT would return before this line.
  ZvKVORClipboardSeams() = saved;
}

TEST_F(KVORClipboard, SelectionStatementsExactly) {
  EXPECT_EQ(ZvKvorSQL::Link(u"Customer", u"Orders", u"0000000042"),
            u"select Customer from Orders where Exists(select 1 from SelDat where Sel_ID = '0000000042' and Obj_ID = ID)");
  // The two user field statements run in opposite directions: this one matches the stored value
  // against the selection and returns the record ID, the next matches the ID and returns the
  // value. Doubled spaces and the @{ } macro are part of the compared text.
  EXPECT_EQ(ZvKvorSQL::UserFieldId(1000005, u"P", u"0000000042"),
            u"select UD.ID from UserData UD where UD.FieldCode = 1000005 and UD.CLSID = 'P' and   Exists(select 1 from "
            u"SelDat where Sel_ID = '0000000042' and @{ unicodeNvarcharCast(\"Obj_ID\", 10)} = UD.StringFieldValue)");
  EXPECT_EQ(ZvKvorSQL::UserFieldValue(1000005, u"P", u"0000000042"),
            u"select UD.StringFieldValue from UserData UD where UD.FieldCode = 1000005 and UD.CLSID = 'P' and   "
            u"Exists(select 1 from SelDat where Sel_ID = '0000000042' and Obj_ID = UD.ID)");
  // Firms without a linked firm are filtered out, so the result holds no nulls.
  EXPECT_EQ(ZvKvorSQL::Firm(u"0000000042"),
            u"select   F.Firm_ID from Firms F   join Seldat SLD on SLD.OBJ_ID = F.ID where SLD.SEL_ID = '0000000042' "
            u"and F.Firm_ID is not null");
  EXPECT_EQ(ZvKvorSQL::RowLink(u"Firm_ID", u"OrderRows", u"0000000042", u"Parent_ID"),
            u"select Firm_ID from OrderRows where Exists(select 1 from SelDat where Sel_ID = '0000000042' and Obj_ID = "
            u"Parent_ID)");
  // The reverse of Link: it returns the orders whose Customer is in the selection, where Link
  // returns the customers of selected orders.
  EXPECT_EQ(ZvKvorSQL::Id(u"Orders", u"0000000042", u"Customer"),
            u"select ID from Orders where Exists(select 1 from SelDat where Sel_ID = '0000000042' and Obj_ID = Customer)");
  // Nothing but identifiers and numbers reaches the text.
  for (auto bad : std::vector<std::function<void()>>{
           [] { ZvKvorSQL::Link(u"Customer", u"Orders", u"1' or '1'='1"); },
           [] { ZvKvorSQL::Link(u"Customer; drop table X", u"Orders", u"0000000042"); },
           [] { ZvKvorSQL::UserFieldId(1, u"P' or 1=1 --", u"0000000042"); }})
    EXPECT_THROW(bad(), EAssertionFailed);
}

}  // namespace
