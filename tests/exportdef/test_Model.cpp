// The node model: registry, names, tree rules, inspector lists, data-set
// names of table bands, search, copies, streams.
#include "ExportFixture.h"
#include "Filer.h"

namespace {

// The registry pairs a caption with a class, and both the order and the captions are checked. Code
// that picks an entry by its index depends on this order.
TEST_F(ExportTest, RegistryHoldsTheNodeClassesInOrder) {
  IRef<IZvStrings<TZvExportableClass>> registry = ZvExportableRegistry();
  ASSERT_TRUE(registry);
  std::vector<std::string> captions;
  for (int i = 0; i < registry->GetCount(); ++i) captions.push_back(S8(registry->GetString(i)));
  EXPECT_EQ(captions, (std::vector<std::string>{"Výraz", "Data", "Text", "Tabulka", "Skupina", "Hlavička", "Patička",
                                                "Opakování", "Systémová data"}));
  // Each entry makes its class, which the stream registry knows by name.
  std::unique_ptr<TZvHierarchicalComponent> made(registry->GetDataValue(4)->Create(nullptr));
  EXPECT_NE(dynamic_cast<TZvExportableGroupBand*>(made.get()), nullptr);
  EXPECT_NE(GetClass(u"TZvExportableSystemData"), nullptr);
  EXPECT_NE(GetClass(u"TZvCustomExportDefinition"), nullptr);
  // The table is indexed by the encoding value, so the order of its entries must follow the
  // enumeration.
  EXPECT_EQ(ZvExportEncodingCodePages[eeWINDOWS_1250], 1250);
  // Spot checks at fixed positions: a name inserted or removed before one of them shifts the rest
  // of the table and fails here.
  EXPECT_EQ(S8(ZvExportPropertyNames[0]), "Unknown");
  EXPECT_EQ(S8(ZvExportPropertyNames[23]), "TableDatasetName");
  EXPECT_EQ(S8(ZvExportPropertyNames[38]), "CreateOutputFile");
}

// A prepared value replaces a setting for the export without changing the setting itself. The test
// goes through the prepared objects of the nodes and checks both sides of each.
TEST_F(ExportTest, PreparedValuesAndTheirSettings) {
  Table(u"Firms", {{u"N", ftInteger}});
  auto* band = TableBand(def.get(), u"Firms");
  auto* repetition = Add<TZvExportableRepetitionBand>(band);
  auto* group = Add<TZvExportableGroupBand>(repetition);
  auto* e = Expr(repetition, u"setting");
  auto* db = Add<TZvExportableDbText>(repetition);
  db->SetDatasetName(u"Firms");
  db->SetFieldName(u"N");
  // Every prepared value but the expression result's is stored trimmed; an
  // empty one gives the setting back.
  std::vector<std::pair<IZvExpressionPrepared*, const UnicodeString*>> trimmed{
      {band->BeforeScriptPrepared(), &band->BeforeScript()},
      {band->AfterScriptPrepared(), &band->AfterScript()},
      {band->ConditionPrepared(), &band->Condition()},
      {repetition->CountConditionPrepared(), &repetition->RepetitionCondition()},
      {group->ExpressionPrepared(), &group->Expression()}};
  // The setting shows through until a prepared value is stored. After that GetExpression gives the
  // trimmed "p", while OrigExpression still gives the setting. The last step empties the prepared
  // value again.
  for (auto& [prepared, setting] : trimmed) {
    EXPECT_EQ(prepared->GetExpression(), *setting);
    prepared->SetExpression(u"  p  ");
    EXPECT_EQ(S8(prepared->GetExpression()), "p");
    EXPECT_EQ(prepared->OrigExpression(), *setting);
    prepared->SetExpression(u"");
  }
  EXPECT_EQ(S8(e->ExpressionPrepared()->GetExpression()), "setting");
  // For the expression node the blanks are kept, unlike in the loop above.
  e->ExpressionPrepared()->SetExpression(u"  p  ");
  EXPECT_EQ(S8(e->ExpressionPrepared()->GetExpression()), "  p  ");
  EXPECT_EQ(S8(e->ExpressionPrepared()->OrigExpression()), "setting");
  IZvDataFieldPrepared* field = db->DataFieldPrepared();
  EXPECT_EQ(S8(field->DataSetName()), "Firms");
  // The field name is trimmed as well, and OrigFieldName goes on giving the name set on the node.
  field->SetFieldName(u" ID.N ");
  EXPECT_EQ(S8(field->GetFieldName()), "ID.N");
  EXPECT_EQ(S8(field->OrigFieldName()), "N");
  // The interfaces answer their identifiers.
  void* obj = nullptr;
  EXPECT_EQ(repetition->CountConditionPrepared()->QueryInterface(IZvCountConditionPrepared::IID, &obj), S_OK);
  // The count condition does not answer to the identifier of the plain condition, so a caller can
  // tell the two apart by QueryInterface.
  EXPECT_EQ(repetition->CountConditionPrepared()->QueryInterface(IZvConditionPrepared::IID, &obj), E_NOINTERFACE);
  EXPECT_EQ(field->QueryInterface(IZvDataFieldPrepared::IID, &obj), S_OK);
}

TEST_F(ExportTest, DisplayNamesFollowKindAndName) {
  Table(u"Firms", {{u"Name", ftWideString}});
  auto* e = Expr(def.get(), u"1");
  struct TCase {
    TZvItemExportKind Kind;
    const char16_t* Name;
    const char* Shown;
  };
  // A plain node shows its caption, with the item name in quotes if it has one. A tag or an
  // attribute puts its name first, in angle brackets or in quotes.
  for (const TCase& c : std::initializer_list<TCase>{{iekPlainText, u"", "Výraz"},
                                                     {iekPlainText, u"Suma", "Výraz \"Suma\""},
                                                     {iekXMLTag, u"Row", "<Row> - Výraz"},
                                                     {iekXMLAttr, u"id", "\"id\" - Výraz"}}) {
    e->SetItemKind(c.Kind);
    e->SetItemName(c.Name);
    EXPECT_EQ(S8(e->GetDisplayName()), c.Shown);
    // The state index is the number of the kind less one, so the order of the state images depends
    // on the order of TZvItemExportKind.
    EXPECT_EQ(e->GetStateIndex(), static_cast<int>(c.Kind) - 1);
  }
  auto* table = TableBand(def.get(), u"Firms");
  // The table band shows the caption of its data set, not the data set's name.
  EXPECT_EQ(S8(table->GetDisplayName()), "Tabulka \"Caption of Firms\"");
  auto* group = Add<TZvExportableGroupBand>(table);
  // Without an expression the group shows its bare caption; once set, the expression is added in
  // quotes.
  EXPECT_EQ(S8(group->GetDisplayName()), "Skupina");
  group->SetExpression(u"[Firms.Name]");
  EXPECT_EQ(S8(group->GetDisplayName()), "Skupina \"[Firms.Name]\"");
  EXPECT_EQ(S8(Add<TZvExportableRepetitionBand>(def.get())->GetDisplayName()), "Opakování");
  // The structure names a data set the provider does not know.
  def->Structure.Entries.push_back({u"Other", u"Jiné"});
  // The name is found although its case differs from the entry. With neither a provider nor a
  // structure, as in the last check, the name itself comes back.
  EXPECT_EQ(S8(ZvDatasetDisplayName(nullptr, &def->Structure, u"other")), "Jiné");
  EXPECT_EQ(S8(ZvDatasetDisplayName(&def->Provider, &def->Structure, u"firms")), "Caption of Firms");
  EXPECT_EQ(S8(ZvDatasetDisplayName(nullptr, nullptr, u"X")), "X");
}

// Covers the defaults of a new node and a new definition, and the setters that correct what they
// are given.
TEST_F(ExportTest, SettingsDefaultsAndWidth) {
  auto* t = Text(def.get(), u"x");
  EXPECT_EQ(t->Width(), -1);
  EXPECT_EQ(t->Alignment(), taLeftJustify);
  EXPECT_TRUE(t->Enabled());
  EXPECT_EQ(t->ItemKind(), iekPlainText);
  // Negative widths are brought to -1, which means no width. Zero is kept as a width of its own,
  // and ApplyWidth turns it into an empty result.
  t->SetWidth(-5);
  EXPECT_EQ(t->Width(), -1);
  t->SetWidth(0);
  EXPECT_EQ(t->Width(), 0);
  EXPECT_EQ(def->Encoding(), eeUTF_8);
  EXPECT_EQ(def->XMLEncoding(), eeUTF_8);
  EXPECT_EQ(S8(def->Name()), "ExportDefinition");
  for (const char16_t* name : {u"_1", u"  ", u""}) {
    // Another name is set first, so that the check proves the return to the default and not just a
    // name that never changed.
    def->SetName(u"Other");
    def->SetName(name);
    EXPECT_EQ(S8(def->Name()), "ExportDefinition") << S8(name);
  }
  def->SetName(u"Mine");
  EXPECT_EQ(S8(def->Name()), "Mine");
  // The encoding object is made once.
  TEncoding* first = def->GetEncodingObj();
  def->SetEncoding(eeCP_852);
  EXPECT_EQ(def->GetEncodingObj(), first);
  EXPECT_EQ(first->GetCodePage(), 65001);
}

// Checks which nodes may stand under which, which may be moved or deleted, and which image stands
// for each. The counts matter in places, such as the number of headers in the group.
TEST_F(ExportTest, TreeRules) {
  Table(u"Firms", {{u"Name", ftWideString}});
  auto* table = TableBand(def.get(), u"Firms");
  auto* group = Add<TZvExportableGroupBand>(table);
  auto* header = Add<TZvExportableGroupHeaderBand>(group);
  auto* footer = Add<TZvExportableGroupFooterBand>(group);
  auto* repetition = Add<TZvExportableRepetitionBand>(def.get());
  auto* text = Text(def.get(), u"t");

  // The list starts with a class that a group cannot hold. The group replaces it with its header
  // and footer classes, and the table band then empties the list; despite the name of the method,
  // entries already in it do not survive.
  TZvHierarchicalComponentClassArray offered{ZvHierarchicalClassOf<TZvExportableText>()};
  group->AppendChildComponents(offered);
  ASSERT_EQ(offered.size(), 2u);
  // The offered entries are called to make nodes without an owner, which the two smart pointers
  // free.
  std::unique_ptr<TZvHierarchicalComponent> a(offered[0](nullptr)), b(offered[1](nullptr));
  EXPECT_NE(dynamic_cast<TZvExportableGroupHeaderBand*>(a.get()), nullptr);
  EXPECT_NE(dynamic_cast<TZvExportableGroupFooterBand*>(b.get()), nullptr);
  table->AppendChildComponents(offered);
  EXPECT_TRUE(offered.empty());

  EXPECT_FALSE(header->CanChangePosition());
  EXPECT_FALSE(footer->CanChangePosition());
  EXPECT_TRUE(text->CanChangePosition());
  // The last header of a group must stay. A second header makes either of them deletable, while
  // the footer, still alone, is not.
  EXPECT_FALSE(header->CanDelete());
  auto* second = Add<TZvExportableGroupHeaderBand>(group);
  EXPECT_TRUE(header->CanDelete());
  EXPECT_TRUE(second->CanDelete());
  EXPECT_FALSE(footer->CanDelete());

  // Parents.
  EXPECT_TRUE(group->CanAcceptParent(table));
  EXPECT_TRUE(group->CanAcceptParent(repetition));
  // A group needs a band that repeats above it, so it is refused directly under the definition.
  EXPECT_FALSE(group->CanAcceptParent(def.get()));
  // Content goes into the header or footer, not into the group itself.
  EXPECT_FALSE(text->CanAcceptParent(group));
  EXPECT_TRUE(text->CanAcceptParent(header));
  EXPECT_FALSE(table->CanAcceptParent(group));
  EXPECT_TRUE(header->CanAcceptParent(group));
  EXPECT_FALSE(header->CanAcceptParent(table));

  // Image and state indexes.
  std::vector<int> images{table->GetImageIndex(),  group->GetImageIndex(), header->GetImageIndex(),
                          footer->GetImageIndex(), repetition->GetImageIndex(), Expr(def.get(), u"")->GetImageIndex(),
                          Add<TZvExportableDbText>(def.get())->GetImageIndex(), text->GetImageIndex(),
                          Add<TZvExportableSystemData>(def.get())->GetImageIndex(), def->GetImageIndex()};
  EXPECT_EQ(images, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
  group->SetItemKind(iekXMLTag);
  // A group gives no state image even when its kind is an XML tag, where the expression node would
  // give the number of its kind less one.
  EXPECT_EQ(group->GetStateIndex(), -1);
  EXPECT_EQ(def->GetStateIndex(), -1);
  EXPECT_EQ(def->GetItem(0), table);
}

// The published list of a class decides more than what the inspector shows: a property missing
// from it has no caption and is refused by the translation.
TEST_F(ExportTest, InspectorListsAndCaptions) {
  // Joins the names with commas, so that one comparison covers both the content and the order.
  auto list = [](TZvObjectInspectorItem* AItem) {
    TStringList names;
    AItem->GetPublishedProperties(&names);
    std::string s;
    for (int i = 0; i < names.Count(); ++i) s += (i ? "," : "") + S8(names.Get(i));
    return s;
  };
  auto* group = Add<TZvExportableGroupBand>(Add<TZvExportableTableBand>(def.get()));
  auto* db = Add<TZvExportableDbText>(def.get());
  auto* expr = Expr(def.get(), u"");
  // The group has no ItemKind in its list, while its parent, the table band, does.
  EXPECT_EQ(list(group), "AfterScript,BeforeScript,ItemName,Condition,Enabled,Expression");
  EXPECT_EQ(list(db), "AfterScript,BeforeScript,ItemKind,ItemName,Condition,Enabled,Width,Alignment,CRLF,FieldName,"
                      "Mask,NamedMask");
  // The parent comes back as a more general type, so it is cast to a node first. A missing parent
  // or another type would give null.
  EXPECT_EQ(list(group->Parent() ? static_cast<TZvObjectInspectorItem*>(dynamic_cast<TZvExportable*>(group->Parent()))
                                 : nullptr),
            "AfterScript,BeforeScript,ItemKind,ItemName,Condition,Enabled,TableDatasetName");
  struct TCase {
    TZvObjectInspectorItem* Item;
    const char16_t* Name;
    const char* Caption;
  };
  // Property names are matched without regard to case, as "beforescript" shows. The same property
  // can have different meanings for the user, so the caption is looked up for a given object.
  for (const TCase& c : std::initializer_list<TCase>{{expr, u"beforescript", "Inicializační skript"},
                                                     {expr, u"AfterScript", "Finalizační skript"},
                                                     {expr, u"ItemName", "Název"},
                                                     {expr, u"Condition", "Podmínka pro export"},
                                                     {expr, u"ResetAfterExport", "Vyčistit po vyexportování"},
                                                     {expr, u"CRLF", "Přidat konec řádku"},
                                                     {db, u"FieldName", "Data"},
                                                     {db, u"NamedMask", "Pojmenovaná maska"},
                                                     {group, u"Expression", "Výraz"},
                                                     {dynamic_cast<TZvExportable*>(group->Parent()), u"TableDatasetName",
                                                      "Tabulka"}})
    EXPECT_EQ(S8(ZvTranslatePublishedPropertyName(c.Item, c.Name)), c.Caption) << S8(c.Name);
  // Names the class does not list are refused.
  EXPECT_THAT(S8(RaisedMessage([&] { ZvTranslatePublishedPropertyName(db, u"DatasetName"); })),
              ::testing::HasSubstr("vlastnost není registrována metodou GetPublishedProperties()"));
  EXPECT_THAT(S8(RaisedMessage([&] { ZvTranslatePublishedPropertyName(group, u"ItemKind"); })),
              ::testing::HasSubstr("není registrována"));
  EXPECT_THAT(S8(RaisedMessage([&] { ZvTranslatePublishedPropertyName(nullptr, u"X"); })),
              ::testing::HasSubstr("Assertion failure"));
  EXPECT_THAT(S8(RaisedMessage([&] { db->GetPublishedProperties(nullptr); })),
              ::testing::HasSubstr("Je požadován platný objekt!"));
  // A node outside a definition has none.
  TZvExportableText loose(nullptr);
  EXPECT_THAT(S8(RaisedMessage([&] { loose.GetExportDefinition(); })), ::testing::HasSubstr("Assertion failure"));
}

TEST_F(ExportTest, DatasetNamesOfTableBands) {
  // The third argument names the master data set, the fourth a country. Items hangs on Orders,
  // given here in another case, and Notes on Firms.
  Table(u"Orders", {{u"N", ftInteger}});
  Table(u"Items", {{u"N", ftInteger}}, u"orders");
  Table(u"Firms", {{u"N", ftInteger}});
  Table(u"Slovak", {{u"N", ftInteger}}, u"", u"SK");
  Table(u"Czech", {{u"N", ftInteger}}, u"", u"CZ");
  Table(u"Notes", {{u"N", ftInteger}}, u"Firms");
  auto names = [](TZvExportableTableBand* ABand) {
    TStringList list;
    ABand->FillPossiblesDatasetNames(&list);
    return S8(list.CommaText());
  };
  auto* top = Add<TZvExportableTableBand>(def.get());
  // With no band above, the whole set is offered, details and both countries included.
  EXPECT_EQ(names(top), "Orders,Items,Firms,Slovak,Czech,Notes");
  // The list is searched without regard to case; the name is kept as given.
  top->SetDatasetName(u"orders");
  EXPECT_EQ(S8(top->DatasetName()), "orders");
  top->SetDatasetName(u"Orders");
  // Below a repetition below the band over Orders: the band above decides.
  auto* below = Add<TZvExportableTableBand>(Add<TZvExportableRepetitionBand>(top));
  // Orders is in use above and drops out, as do Slovak, for its country, and Notes, whose master
  // Firms is not the band above. Items belongs to Orders and comes after the independent sets. The
  // repetition in between changes nothing.
  EXPECT_EQ(names(below), "Firms,Czech,Items");
  below->SetDatasetName(u"Items");
  auto* third = Add<TZvExportableTableBand>(below);
  // Both bands above count, not just the nearest: neither Orders nor Items is offered again.
  EXPECT_EQ(names(third), "Firms,Czech");
  EXPECT_THAT(S8(RaisedMessage([&] { below->FillPossiblesDatasetNames(nullptr); })),
              ::testing::HasSubstr("Assertion failure"));

  // A refused name raises 10200 with the value of DatasetName.
  ZvExprError e = RaisedZvError<ZvExprError>([&] { third->SetDatasetName(u"Orders"); });
  EXPECT_EQ(e.ErrorCode(), kZvExportDatasetRefused);
  EXPECT_EQ(S8(e.Message()),
            "Není možné pracovat s datasetem \"Orders\", protože jej není možné použít vzhledem k nadřízenému nebo se "
            "jedná o cyklické použití!\r\n\r\nProblém nalezen na vlastnosti: Tabulka=.\r\n\r\nExport byl přerušen.");
  // The refused name is not stored. The message above likewise shows the current value, which is
  // empty.
  EXPECT_EQ(third->DatasetName(), u"");
}

// Setting a data set name checks it, loading does not. A definition whose data sets have changed
// can still be opened, and the wrong name is reported when it is exported.
TEST_F(ExportTest, StreamedBandWithRefusedNameLoadsAndFailsValidation) {
  TRxMemoryData& orders = Table(u"Orders", {{u"N", ftInteger}});
  // Orders needs a row, because the inner band is reached through a row of the outer one.
  orders.Append();
  orders.Post();
  Table(u"Items", {{u"N", ftInteger}}, u"Orders");
  auto* top = TableBand(def.get(), u"Orders");
  auto* inner = TableBand(top, u"Items");
  inner->SetName(u"Inner");
  top->SetName(u"Top");
  Text(inner, u"x")->SetName(u"Leaf");
  // The reader finds classes by the names in the stream, so the band and the test definition are
  // registered before reading.
  RegisterClass(ZvClassInfo<TZvExportableTableBand>());
  TZvClassBuilder<TTestExportDefinition>(u"TTestExportDefinition", ZvClassInfo<TZvCustomExportDefinition>()).Owned();
  RegisterClass(ZvClassInfo<TTestExportDefinition>());

  TMemoryStream m;
  {
    // The writer lives in a block of its own and is gone before the bytes of the stream are taken.
    TWriter w(m);
    w.WriteRootComponent(def.get());
  }
  // The inner band names its parent's data set: refused when set, read
  // back as it is.
  std::string bytes(m.Bytes().begin(), m.Bytes().end());
  // The first match must be the data set name; the names given to the nodes above do not contain
  // "Items".
  size_t at = bytes.find("Items");
  ASSERT_NE(at, std::string::npos);
  // The replacement also has five characters, so a stored length stays right and the rest of the
  // stream keeps its place.
  bytes.replace(at, 5, "Order");
  TMemoryStream edited(TBytes(bytes.begin(), bytes.end()));
  edited.SetPosition(0);
  auto copy = std::make_unique<TTestExportDefinition>(nullptr);
  // The copy gets the same object space, channel and data sets as the definition that was written.
  copy->Space = def->Space;
  copy->SetChannel(channelID);
  copy->Provider = def->Provider;
  // "Order" is not a data set either; the load must not check it.
  TReader r(edited);
  r.ReadRootComponent(copy.get());
  ASSERT_EQ(copy->Count(), 1);
  auto* readInner = dynamic_cast<TZvExportableTableBand*>(copy->GetItem(0)->GetItem(0));
  ASSERT_NE(readInner, nullptr);
  // The name was kept and the child below the band was read too, so the load did not stop at the
  // unknown name.
  EXPECT_EQ(S8(readInner->DatasetName()), "Order");
  EXPECT_EQ(S8(dynamic_cast<TZvExportableText*>(readInner->GetItem(0))->Text()), "x");

  TMemoryStream out;
  orders.First();
  // Preparing does not report the name; the export does, when it comes to the inner band.
  copy->Prepare();
  ZvExprError e = RaisedZvError<ZvExprError>([&] { copy->Export(&out, epRows); });
  copy->UnPrepare();
  EXPECT_EQ(e.ErrorCode(), kZvExportDatasetRefused);
  EXPECT_EQ(S8(e.Message()),
            "Není možné pracovat s datasetem \"Order\", protože jej není možné použít vzhledem k nadřízenému nebo se "
            "jedná o cyklické použití!\r\n\r\nProblém nalezen na vlastnosti: Tabulka=Order.\r\n\r\nExport byl "
            "přerušen.");
  EXPECT_EQ(e.ExceptionInObject(), readInner);
  EXPECT_EQ(S8(e.PropertyName()), "TableDatasetName");

  // The setter accepts an empty name, even though the band cannot be exported without one. The
  // export reports this under a code of its own.
  readInner->SetDatasetName(u"");
  e = RaisedZvError<ZvExprError>([&] { copy->Export(&out, epRows); });
  EXPECT_EQ(e.ErrorCode(), kZvExportNoDatasetName);
  EXPECT_EQ(S8(e.Message()),
            "Není vyplněna vlastnost DatasetName.\r\n\r\nProblém nalezen na vlastnosti: Tabulka=.\r\n\r\nExport byl "
            "přerušen.");
}

// Find looks through the text settings of one node and adds a result for each setting that
// matches; its return value says whether there was a hit.
TEST_F(ExportTest, Search) {
  // Empty settings are never reported by a plain search; a regular
  // expression may match them.
  auto* empty = Expr(def.get(), u"");
  TZvExportSearchResults results;
  EXPECT_FALSE(empty->Find(u"", results, {}));
  EXPECT_FALSE(empty->Find(u"x", results, {}));
  EXPECT_TRUE(results.empty());
  // The pattern matches an empty string, so each of the seven empty settings is reported, which
  // also shows the order in which they are searched.
  EXPECT_TRUE(empty->Find(u"^$", results, {foRegularExpression}));
  std::vector<std::string> hits;
  for (auto& r : results) hits.push_back(S8(r.PropName));
  EXPECT_EQ(hits, (std::vector<std::string>{"BeforeScript", "AfterScript", "Condition", "ItemName", "Expression",
                                            "Mask", "NamedMask"}));
  // Emptied so that the size checked below counts the hits of the next search alone.
  results.clear();

  auto* e = Expr(def.get(), u"A.Name + Names");
  // The setting names are not searched: "Cond" would match Condition, but not the value of any
  // setting here.
  EXPECT_FALSE(e->Find(u"Cond", results, {}));
  EXPECT_TRUE(e->Find(u"name", results, {}));
  // The expression contains the word twice and still gives one result, as results are counted by
  // setting and not by place.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(S8(results[0].PropName), "Expression");
  EXPECT_EQ(S8(results[0].Text), "Výraz");
  EXPECT_EQ(S8(results[0].PreviewText), "A.Name + Names");
  EXPECT_EQ(results[0].Instance, e);
  EXPECT_TRUE(results[0].Result);
  EXPECT_FALSE(e->Find(u"name", results, {foCaseSensitive}));

  struct TCase {
    const char16_t* Property;
    const char16_t* Search;
    TZvExportFindOptions Options;
    bool Found;
  };
  // A dot ends a word, so "Name" is a whole word in "A.Name" but not in "Names". For an empty
  // setting the expression decides: "x*" matches nothing at all and counts as a hit, "x" does not.
  // Expressions ignore case too unless foCaseSensitive is given.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"A.Name", u"Name", {foWholeWordsOnly}, true},
           {u"Names", u"Name", {foWholeWordsOnly}, false},
           {u"Names", u"Name", {}, true},
           {u"", u"^$", {foRegularExpression}, true},
           {u"", u"x*", {foRegularExpression}, true},
           {u"", u"x", {foRegularExpression}, false},
           {u"A.Name", u"^a\\.n", {foRegularExpression}, true},
           {u"", u"x", {}, false},
           {u"ABC", u"b", {foRegularExpression}, true},
           {u"ABC", u"b", {foRegularExpression, foCaseSensitive}, false},
       })
    EXPECT_EQ(TZvCustomExportable::TextMatches(c.Property, c.Search, c.Options), c.Found)
        << S8(c.Property) << " / " << S8(c.Search);
  // A pathological pattern ends at the engine's limits without a hit.
  UnicodeString subject(40, u'a');
  subject += u"!";
  EXPECT_FALSE(TZvCustomExportable::TextMatches(subject, u"^(a+)+$", {foRegularExpression}));

  // Each class reports its settings in order; a table band's data set
  // under the text "DatasetName".
  Table(u"Firms", {{u"N", ftInteger}});
  auto* band = TableBand(def.get(), u"Firms");
  // The condition is set before the script, but the results come in the order of the class, with
  // AfterScript first.
  band->SetCondition(u"Firms.N > 1");
  band->SetAfterScript(u"firms.log");
  results.clear();
  EXPECT_TRUE(band->Find(u"firms", results, {}));
  std::vector<std::string> props;
  for (auto& r : results) props.push_back(S8(r.PropName) + "/" + S8(r.Text));
  EXPECT_EQ(props, (std::vector<std::string>{"AfterScript/Finalizační skript", "Condition/Podmínka pro export",
                                             "DatasetName/DatasetName"}));
}

// Assign must rebuild the tree in another definition, with the classes, order and settings of the
// nodes and the prepared values that are in force.
TEST_F(ExportTest, AssignCopiesSettingsAndEffectiveValues) {
  Table(u"Firms", {{u"N", ftInteger}});
  auto* band = TableBand(def.get(), u"Firms");
  // The setting has blanks around it and the prepared value differs from it, so the checks can
  // tell the two apart in the copy.
  band->SetCondition(u" c ");
  band->ConditionPrepared()->SetExpression(u" prepared ");
  auto* e = Expr(band, u"1+1");
  e->SetWidth(4);
  e->SetAlignment(taCenter);
  e->SetCRLF(true);
  e->SetMask(u"0.00");
  e->SetResetAfterExport(true);
  auto* sys = Add<TZvExportableSystemData>(band);
  sys->SetSysDataType(sdtExportTitle);
  sys->SetText(u"T: ");
  band->SetEnabled(false);

  TTestExportDefinition copy(nullptr);
  // Gives the copy the same data sets, so that "Firms" is known there as well.
  copy.Provider = def->Provider;
  copy.Assign(def.get());
  ASSERT_EQ(copy.Count(), 1);
  auto* b = dynamic_cast<TZvExportableTableBand*>(copy.GetItem(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(S8(b->DatasetName()), "Firms");
  EXPECT_EQ(S8(b->Condition()), " c ");
  // The effective value is the prepared one, trimmed, and it was copied together with the
  // untouched setting " c ".
  EXPECT_EQ(S8(b->EffectiveCondition()), "prepared");
  EXPECT_FALSE(b->Enabled());
  // The casts check that each child was made again in its own class and at its old place.
  auto* ce = dynamic_cast<TZvExportableExpression*>(b->GetItem(0));
  ASSERT_NE(ce, nullptr);
  EXPECT_EQ(ce->Width(), 4);
  EXPECT_EQ(ce->Alignment(), taCenter);
  EXPECT_TRUE(ce->CRLF());
  EXPECT_EQ(S8(ce->Mask()), "0.00");
  EXPECT_TRUE(ce->ResetAfterExport());
  auto* cs = dynamic_cast<TZvExportableSystemData*>(b->GetItem(1));
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->SysDataType(), sdtExportTitle);
  EXPECT_EQ(S8(cs->Text()), "T: ");

  // Clear drops the children and the scripts with their prepared values.
  copy.SetBeforeScript(u"x");
  // With both values set, the check after Clear shows that both are gone: a remaining prepared
  // value would give "y", a remaining setting "x".
  copy.BeforeScriptPrepared()->SetExpression(u"y");
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);
  EXPECT_EQ(S8(copy.EffectiveBeforeScript()), "");
}

}  // namespace
