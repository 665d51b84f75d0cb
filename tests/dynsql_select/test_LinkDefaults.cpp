// Loading repairs of stored roll links (replaced firms, IDs no longer
// allowed), default values and display texts by type and subtype.
#include "PrepRig.h"
#include "iBOExtensions.h"
#include "SiteHostFakes.h"

namespace {

using LinkDefaults = PrepRig;

// Names the combo items A, B, C with the values 1, 2, 3.
class TextController : public TTestDynSqlController {
 public:
  // Values are the positions counted from 1, so a value of "3" selects the third name. Names is
  // read at each call, and a test may exchange it between two texts.
  void FillComboValues(const IRef<IZvConditionLink>&, TStrings* ANames, TStrings* AValues) override {
    for (size_t i = 0; i < Names.size(); ++i) {
      ANames->Add(Names[i]);
      AValues->Add(IntToStr(static_cast<int>(i + 1)));
    }
  }
  std::vector<UnicodeString> Names{u"A", u"B", u"C"};
};

// The first half uses SecurityMask=0 and looks at replacement alone: kI9 survives there although
// the roll does not list it. The second half uses SecurityMask=3, where the same ID is dropped.
TEST_F(LinkDefaults, LoadReplacesFirmsAndDropsIDsNoLongerAllowed) {
  firms->Replaced = {{kI1, kI2}};
  IRef<IZvConditionLink> l = RollLink(0, {u"SecurityMask=0"});
  TZvParameters stored;
  stored.NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckSingle);
  stored.NewFromDataType(dtList, u"Values")->NewFromDataType(dtString, u"{:VALUE}")->SetAsString(Q(kI1));
  l->LoadFromParam(&stored);
  EXPECT_EQ(l->GetValue(), Q(kI2));
  // Loading repairs the stored parameters too, not just the link, so saving them again would keep
  // the new firm.
  EXPECT_EQ(stored.ParamByName(u"Values")->GetParam(0)->GetAsString(), Q(kI2));
  // Two IDs in a single value, of which only kI1 has a replacement. The other must come through
  // unchanged and in its place.
  stored.ParamByName(u"Values")->GetParam(0)->SetAsString(Q(kI1) + u"," + Q(kI3));
  l->LoadFromParam(&stored);
  EXPECT_EQ(l->GetValue(), Q(kI2) + u"," + Q(kI3)) << "each ID quoted on its own";
  firms->Replaced[kI3] = kI9;
  stored.ParamByName(u"Values")->GetParam(0)->SetAsString(Q(kI1) + u"," + Q(kI3));
  l->LoadFromParam(&stored);
  EXPECT_EQ(l->GetValue(), Q(kI2) + u"," + Q(kI9)) << "both replaced";
  EXPECT_EQ(stored.ParamByName(u"Values")->GetParam(0)->GetAsString(), Q(kI2) + u"," + Q(kI9));
  // Empties the replacements; otherwise kI3 would still turn into kI9 and the next part would not
  // show the roll's correction by itself.
  firms->Replaced.clear();

  // The roll's correction drops an ID it no longer allows.
  IRef<IZvConditionLink> s = RollLink(0, {u"SecurityMask=3"}, u"R2");
  TZvParameters list;
  list.NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckList);
  list.NewFromDataType(dtList, u"Values");
  // A stored value list is one text with a line per ID, split at CR LF.
  list.NewFromDataType(dtString, u"ValueList")->SetAsString(Q(kI3) + u"\r\n" + Q(kI9));
  s->LoadFromParam(&list);
  EXPECT_EQ(Lines(s), std::vector<UnicodeString>{Q(kI3)});
}

TEST_F(LinkDefaults, DefaultsByType) {
  IRef<IZvConditionLink> text = Link(Desc(u"T", ctString, {{ckSingle, u"A.N = {:VALUE}"}}, {u"AlwaysUsed=1"}));
  text->SetDefaultValues();
  EXPECT_EQ(text->GetValue(), u"'*'");
  text->SetValue(u"'x'");
  // Clearing this link, marked AlwaysUsed, brings back the default instead of leaving it without a
  // value.
  text->Clear();
  EXPECT_EQ(text->GetValue(), u"'*'");

  IRef<IZvConditionLink> number = Link(Desc(u"I", ctInteger, {{ckRange, u"A.N BETWEEN {:LOW} AND {:HIGH}"}}));
  number->SetDefaultValues();
  EXPECT_EQ(number->GetValues(0), u"0");
  EXPECT_EQ(number->GetValues(1), u"999999999");

  IRef<IZvConditionLink> date = Link(Desc(u"D", ctDateTime, {{ckRange, u"A.D >= {:LOW} AND A.D < {:HIGH}"}}));
  date->SetDefaultValues();
  TZvParameter* bag = date->GetValueBag();
  EXPECT_EQ(bag->ParamByName(u"DATEFILTERTYPE")->GetAsInteger(), 0);
  // Day numbers of TDateTime: 45292 is 1 January 2024 and 45427 is 15 May 2024. The default range
  // thus runs from the start of the year to the day of the rig's fixed clock, without its noon
  // part.
  EXPECT_EQ(bag->ParamByName(u"DATEFROM")->GetAsFloat(), 45292);
  EXPECT_EQ(bag->ParamByName(u"DATETO")->GetAsFloat(), 45427);

  UnicodeString marks;
  // Builds {:V0} to {:V15}, which gives the link its sixteen values.
  for (int i = 0; i < 16; ++i) marks += u"{:V" + IntToStr(i) + u"}";
  IRef<IZvConditionLink> masks = Link(Desc(u"M", ctSpecial, {{ckSpecial, marks}}, {}, 2));
  masks->SetDefaultValues();
  ASSERT_EQ(masks->GetValueCount(), 16);
  EXPECT_EQ(masks->GetValues(15), u"'" + UnicodeString(256, u'_') + u"'");

  IRef<IZvConditionLink> object = Link(Desc(u"O", ctSpecial, {{ckSingle, u"A.O = {:VALUE}"}}, {}, 4));
  object->SetDefaultValues();
  EXPECT_EQ(object->GetValue(), u"'0000000000'");
  // "Žádné vybrané" means "none selected": the default ID of ten zeros is shown as no choice, not
  // as an ID.
  EXPECT_EQ(object->GetDisplayText(), u"Žádné vybrané");

  IRef<IZvConditionLink> period =
      Link(Desc(u"P", ctSpecial, {{ckSingle, u"A.P = {:VALUE}"}, {ckList, u"A.P IN ({:VALUE})"}}, {}, 16));
  period->SetDefaultValues();
  // The description offers a single value and a list, and this subtype starts with the list.
  EXPECT_EQ(period->GetUsedKind(), ckList);
}

TEST_F(LinkDefaults, DisplayTextsByTypeAndSubtype) {
  IRef<IZvConditionLink> text =
      Link(Desc(u"T", ctString, {{ckRange, u"A.N BETWEEN {:LOW} AND {:HIGH}"}}, {u"MultiSetupOnly=1"}));
  text->SetUsedKind(ckRange);
  text->SetValues(0, u"'a'");
  text->SetValues(1, u"'b'");
  EXPECT_EQ(text->GetDisplayText(), u"Od a do b") << "the texts as typed, not their literals";

  IRef<IZvConditionLink> real = Link(Desc(u"E", ctExtended, {{ckRange, u"A.N BETWEEN {:LOW} AND {:HIGH}"}}));
  real->SetUsedKind(ckRange);
  real->SetValues(0, u"1.5");
  real->SetValues(1, u"2");
  // Real numbers are shown with a decimal comma and two places, so 2 becomes 2,00.
  EXPECT_EQ(real->GetDisplayText(), u"Od 1,50 do 2,00");

  IRef<IZvConditionLink> bytes = Link(Desc(u"S", ctSpecial, {{ckRange, u"A.N BETWEEN {:LOW} AND {:HIGH}"}}, {}, 24));
  bytes->SetUsedKind(ckRange);
  bytes->SetValues(0, u"1024");
  // 3145728 is 3 * 1024 * 1024, hence 3 MB, while 1024 gives 1 kB.
  bytes->SetValues(1, u"3145728");
  EXPECT_EQ(bytes->GetDisplayText(), u"Od 1 kB do 3 MB");
  // 1000 is below 1024 and stays in bytes. The new bound shows without the display text cache
  // being cleared.
  bytes->SetValues(1, u"1000");
  EXPECT_EQ(bytes->GetDisplayText(), u"Od 1 kB do 1000 B");

  IRef<IZvConditionLink> objects = Link(Desc(u"O", ctSpecial, {{ckList, u"A.O IN ({:VALUE})"}}, {}, 4));
  objects->SetUsedKind(ckList);
  std::vector<UnicodeString> lines;
  UnicodeString names;
  for (int i = 0; i < 15; ++i) {
    // Pads to two digits, giving IDs from AAAAAAAA00 to AAAAAAAA14, each ten characters long.
    const UnicodeString id = u"AAAAAAAA" + UnicodeString(i < 10 ? u"0" : u"") + IntToStr(i);
    lines.push_back(Q(id));
    names += (i ? u"; " : u"") + id;
  }
  SetLines(objects, lines);
  EXPECT_EQ(objects->GetDisplayText(), u"(15): " + names);
  // kI1 equals the second line already present, yet the count rises to 16, so duplicates are
  // counted. At 15 entries the names are still listed; at 16 only the number is shown ("Podle
  // výběru", by selection).
  lines.push_back(Q(kI1));
  SetLines(objects, lines);
  objects->ClearDisplayTextCacheBuffer();
  EXPECT_EQ(objects->GetDisplayText(), u"Podle výběru (16)");

  // Decorations come on every call.
  IRef<IZvConditionLink> neg = Link(Desc(u"N", ctString, {{ckSingle, u"A.N = {:VALUE}"}}));
  neg->SetUsedKind(ckSingle);
  neg->SetValue(u"'x'");
  // The negation is a string "1" in the value bag, whereas the two flags below are Booleans.
  neg->GetValueBag()->GetOrCreateParam(dtString, u"{ISNEGATION}")->SetAsString(u"1");
  neg->GetValueBag()->GetOrCreateParam(dtBoolean, u"{EXCLUDEIFEMPTY}")->SetAsBoolean(true);
  EXPECT_EQ(neg->GetDisplayText(), u"(Inverze výběru) x [nepoužít nevyplněné]");
  // The flag is added after a text has already been produced and must appear without clearing the
  // cache. Its mark stands before the one for empty values, although it was set later.
  neg->GetValueBag()->GetOrCreateParam(dtBoolean, u"{QUERRYVALUES}")->SetAsBoolean(true);
  EXPECT_EQ(neg->GetDisplayText(), u"(Inverze výběru) x [dotázat se] [nepoužít nevyplněné]");
}

// An object whose field Name holds its text; a name of "!" fails to read.
class NamedObject : public TZvBusinessObjectStub, public TZvBusinessDataStub {
 public:
  explicit NamedObject(const UnicodeString& AName) : fName(AName) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvBusinessData::IID) {
      *obj = static_cast<IZvBusinessData*>(this);
      _AddRef();
      return S_OK;
    }
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  TZvParameter* CreateFieldParamRec(const UnicodeString& AName) override {
    // Checks that the field read is the one named by DisplayField in the link's parameters.
    EXPECT_EQ(AName, u"Name");
    return TZvParameter::CreateFromDataType(dtString, AName);
  }
  void GetFieldValueRec(TZvParameter* AParam, TZvDataTypes, bool) override {
    // Throws only when the value is read. The object itself loads normally, which makes this case
    // different from a missing object.
    if (fName == u"!") throw Exception(u"unreadable");
    AParam->SetAsString(fName);
  }

 private:
  UnicodeString fName;
};

class TestGuidNames : public TZvApplicationContextExtension, public virtual IZvGuidNames {
 public:
  TestGuidNames() { Expose<IZvGuidNames>(); }
  UnicodeString GetGuidName(const TGUID& AGuid) override { return u"name of " + ZRLGuid::Pack(AGuid); }
};

TEST_F(LinkDefaults, BusinessObjectAndGuidNameTexts) {
  // kI2 is left out of Stored on purpose of the check below: its look-up fails and the ID itself
  // has to appear.
  space->Stored[kI1] = IRef<IZvBusinessObject>(MakeObj<NamedObject>(u"Alpha Trading Company Ltd"));
  space->Stored[kI3] = IRef<IZvBusinessObject>(MakeObj<NamedObject>(u"!"));
  space->Stored[kI9] = IRef<IZvBusinessObject>(MakeObj<NamedObject>(u"Beta"));
  const UnicodeString packed = ZRLGuid::Pack(ZvFirmRollCLSID);
  IRef<IZvConditionLink> l = Link(Desc(u"B", ctSpecial, {{ckSingle, u"A.O = {:VALUE}"}, {ckList, u"A.O IN ({:VALUE})"}},
                                       {u"ClassID=" + packed, u"DisplayField=Name"}, 13));
  l->SetUsedKind(ckList);
  SetLines(l, {Q(kI1), Q(kI2), Q(kI3), Q(kI9)});
  // The first 20 characters of the field, a missing object by its ID, an
  // unreadable one left out.
  EXPECT_EQ(l->GetDisplayText(), u"Alpha Trading Compan ;" + kI2 + u" ;Beta ;");
  // One look-up per ID in the order of the lines, including the missing object and the unreadable
  // one.
  EXPECT_EQ(space->Looked, (std::vector<UnicodeString>{packed + u"/" + kI1, packed + u"/" + kI2, packed + u"/" + kI3, packed + u"/" + kI9}));

  IRef<IZvConditionLink> shorter = Link(Desc(u"B2", ctSpecial, {{ckSingle, u"A.O = {:VALUE}"}},
                                             {u"ClassID=" + packed, u"DisplayField=Name", u"DisplayLength=5"}, 13));
  // DisplayLength=5 replaces the 20 characters used above, which cuts the name to "Alpha".
  shorter->SetUsedKind(ckSingle);
  shorter->SetValue(Q(kI1));
  EXPECT_EQ(shorter->GetDisplayText(), u"Alpha ;");
  shorter->SetValue(Q(kI3));
  shorter->ClearDisplayTextCacheBuffer();
  EXPECT_EQ(shorter->GetDisplayText(), u"Žádné vybrané") << "nothing readable";

  std::vector<UnicodeString> many;
  for (int i = 0; i < 21; ++i) many.push_back(Q(u"XXXXXXXX" + UnicodeString(i < 10 ? u"0" : u"") + IntToStr(i)));
  SetLines(l, many);
  l->ClearDisplayTextCacheBuffer();
  // Forgets the earlier look-ups, so that the check below covers this one text: with 21 IDs only
  // the number is shown and no object is loaded.
  space->Looked.clear();
  EXPECT_EQ(l->GetDisplayText(), u"Podle výběru (21)");
  EXPECT_TRUE(space->Looked.empty());

  // Subtype 19 names the GUID between the apostrophes of value 0.
  IRef<IZvConditionLink> guid = Link(Desc(u"G", ctSpecial, {{ckSingle, u"A.G = {:VALUE}"}}, {}, 19));
  guid->SetUsedKind(ckSingle);
  guid->SetValue(Q(packed));
  EXPECT_EQ(guid->GetDisplayText(), u"") << "no naming service";
  app.Register(IZvGuidNames::IID, MakeObj<TestGuidNames>());
  // The empty text was produced before the service existed. Clearing the cache makes the link
  // build it again and ask the service.
  guid->ClearDisplayTextCacheBuffer();
  EXPECT_EQ(guid->GetDisplayText(), u"name of " + packed);
}

// Names each ID "N:<id>" and records its initialisation.
class TextRollMaster : public sitefakes::TRollMasterStub {
 public:
  void Init(const IRef<IZvContext>&, const TGUID& AClass, int32_t AMask, const UnicodeString& AText,
            const UnicodeString& ADisplay) override {
    Inits.push_back(ZRLGuid::Pack(AClass) + u" " + IntToStr(AMask) + u" " + AText + u" " + ADisplay);
  }
  UnicodeString GetDisplayText(TZvParameters* AIDs) override {
    UnicodeString r;
    for (int32_t i = 0; i < AIDs->Count(); ++i) r += (i ? u", N:" : u"N:") + AIDs->GetParam(i)->GetAsString();
    return r;
  }
  IRef<IZvRoll> GetRoll() override { return nullptr; }
  // Static because the link obtains its roll master through the factory and the test never holds
  // the object. It keeps its contents between tests and so is cleared before use.
  static inline std::vector<UnicodeString> Inits;
  static IRef<IZvRollMaster> Make() { return IRef<IZvRollMaster>(MakeObj<TextRollMaster>()); }
};

TEST_F(LinkDefaults, RollTextsThroughTheRollMaster) {
  // The factory is set globally, so it must be taken back before the test ends. The null set
  // further down does that and serves the last check as well.
  ZvSetRollMasterFactory(&TextRollMaster::Make);
  TextRollMaster::Inits.clear();
  IRef<IZvConditionLink> l = RollLink(8, {u"SecurityMask=3", u"DisplayField=Name"});
  l->SetUsedKind(ckSingle);
  l->SetValue(Q(kI1));
  l->GetValueBag()->GetOrCreateParam(dtString, u"{WITHCHILDREN}")->SetAsString(u"1");
  EXPECT_EQ(l->GetDisplayText(), u"(Včetně podřízených) N:" + kI1);
  // The 3 comes from SecurityMask and Name from DisplayField. One text has led to exactly one
  // initialisation.
  EXPECT_EQ(TextRollMaster::Inits, std::vector<UnicodeString>{ZRLGuid::Pack(ZvFirmRollCLSID) + u" 3 Code Name"});
  // A "0" counts as off, so the prefix "(Včetně podřízených)", including subordinates, disappears.
  l->GetValueBag()->GetOrCreateParam(dtString, u"{WITHCHILDREN}")->SetAsString(u"0");
  l->ClearDisplayTextCacheBuffer();
  EXPECT_EQ(l->GetDisplayText(), u"N:" + kI1);
  ZvSetRollMasterFactory(nullptr);
  // Forces the text to be built anew, which without a factory ends in ENotImplemented.
  l->ClearDisplayTextCacheBuffer();
  EXPECT_THROW(l->GetDisplayText(), ENotImplemented);
}

TEST_F(LinkDefaults, MultipleChoiceTexts) {
  IRef<TextController> texts = MakeObj<TextController>();
  // Built directly, because Link() would pass the rig's own controller instead of the one that
  // supplies the names.
  IRef<IZvConditionLink> l = TZvConditionLink::New(
      IRef<IZvDynamicSQLResolver>(resolver), Desc(u"M", ctSpecial, {{ckSingle, u"{:VALUE}"}}, {}, 14),
      IRef<IZvSelectionManager>(manager), IRef<IZvObjectSpace>(space), IRef<IZvDynamicSQLController>(texts),
      app.Context(), IRef<IZvDynamicSQL>(statement));
  l->SetUsedKind(ckSingle);
  // The values are separated by semicolons and matched with the combo's values: 1 and 3 give A and
  // C.
  l->SetValue(u"1;3");
  EXPECT_EQ(l->GetDisplayText(), u"A; C");
  texts->Names.clear();
  for (int i = 0; i < 12; ++i) texts->Names.push_back(u"N" + IntToStr(i));
  // Eleven of the twelve names are chosen, and the text changes from names to their number.
  l->SetValue(u"1;2;3;4;5;6;7;8;9;10;11");
  EXPECT_EQ(l->GetDisplayText(), u"Podle výběru (11)");
  // This link was never added to the resolver's Links, so the fixture does not dispose of it.
  Dispose<IZvConditionLink>::Now(l);
}

}  // namespace
