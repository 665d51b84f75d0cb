// Data links with the Enabled switch, the component helper's link
// operations and the label bound to a field, over the in-memory table.
#include <set>

#include "RxMemDS.h"
#include "ZclBaseFixture.h"
#include "iDataSet.h"
#include "iDatasetDataProtection.h"
#include "iZCLMessages.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"

namespace {

// ID (integer), Name (wide string), Born (date); rows 1..3, and a set of
// field names the current user may not see.
class TLinksTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  TLinksTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"ID", ftInteger);
    FieldDefs().Add(u"Name", ftWideString, 20);
    FieldDefs().Add(u"Born", ftDate);
    Open();
    AppendRecord({Variant(1), Variant(u"one"), Variant(EncodeDate(2020, 1, 2))});
    AppendRecord({Variant(2), Variant(u"two"), Variant(TDateTime(0))});
    AppendRecord({Variant(3), Variant(u"three"), Variant(EncodeDate(2021, 3, 4))});
    First();
  }
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override { return !Hidden.count(AFieldName); }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
  std::set<UnicodeString> Hidden;
};

class TOpenFieldLink : public TZvFieldDataLink {
 public:
  using TZvFieldDataLink::FocusControl;
};

class ZclLinks : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Source.SetDataSet(&Table);
  }
  TLinksTable Table;
  TDataSource Source{nullptr};
};

TEST_F(ZclLinks, AFieldLinkCatchesUpWhenEnabledAgain) {
  TOpenFieldLink link;
  std::vector<std::string> events;
  link.OnDataChange = [&](TObject*) { events.push_back("data " + U8(link.Field() ? link.Field()->AsString() : u"")); };
  link.OnEditingChange = [&](TObject*) { events.push_back("editing"); };
  link.SetDataSource(&Source);
  link.SetFieldName(u"Name");
  events.clear();
  link.SetEnabled(false);
  Table.Next();
  Table.Edit();
  Table.Cancel();
  EXPECT_TRUE(events.empty()) << "a disabled link tells nothing";
  EXPECT_EQ(link.Field(), Table.FieldByName(u"Name")) << "the binding is kept meanwhile";
  link.SetEnabled(false);
  link.SetEnabled(true);
  EXPECT_EQ(events, (std::vector<std::string>{"data two", "editing"}));
  events.clear();
  link.SetEnabled(true);
  EXPECT_TRUE(events.empty()) << "setting the switch to its value fires nothing";

  // A focus request for another field keeps the reference.
  auto form = ZclMakeForm(100, 100);
  auto* control = new TCustomControl(form.get());
  control->SetParent(form.get());
  link.SetControl(control);
  TField* asked = Table.FieldByName(u"ID");
  link.FocusControl(&asked);
  EXPECT_EQ(asked, Table.FieldByName(u"ID"));
  // Its own field: the control takes the focus and the request is served.
  asked = Table.FieldByName(u"Name");
  link.FocusControl(&asked);
  EXPECT_EQ(asked, nullptr);
  EXPECT_TRUE(control->Focused());
  IZvDataSetDataLink* face = &link;
  EXPECT_EQ(face->_AddRef(), -1) << "not counted";
  EXPECT_EQ(face->_Release(), -1);
}

TEST_F(ZclLinks, AGeneralLinkReplaysDataSetChangedThenEditing) {
  TZvDataLink link;
  std::vector<std::string> events;
  link.OnDataSetChanged = [&](TObject*) { events.push_back("changed"); };
  link.OnEditingChanged = [&](TObject*) { events.push_back("editing"); };
  link.OnDataSetScrolled = [&](int d) { events.push_back("scrolled " + std::to_string(d)); };
  link.SetDataSource(&Source);
  events.clear();
  Table.Next();
  // The platform's scroll reports a data-set change first.
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "scrolled 1"}));
  link.SetEnabled(false);
  events.clear();
  Table.Next();
  EXPECT_TRUE(events.empty());
  link.SetEnabled(true);
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "editing"}));
}

TEST_F(ZclLinks, ComponentHelpersOnLinks) {
  TComponent owner(nullptr);
  owner.SetName(u"Label1");
  TZvFieldDataLink field;
  EXPECT_FALSE(TComponentHelper::DBAwareIsActive(&owner, nullptr));
  field.SetDataSource(&Source);
  EXPECT_FALSE(TComponentHelper::DBAwareIsActive(&owner, &field)) << "an empty field name";
  field.SetFieldName(u"Name");
  EXPECT_TRUE(TComponentHelper::DBAwareIsActive(&owner, &field));
  EXPECT_TRUE(TComponentHelper::DBAwareGetEnabled(&owner, &field));
  TComponentHelper::DBAwareSetEnabled(&owner, &field, false);
  EXPECT_FALSE(field.GetEnabled());

  EXPECT_FALSE(TComponentHelper::DfmStoreProperty(&owner, nullptr, u"label1")) << "the name in other letters";
  EXPECT_FALSE(TComponentHelper::DfmStoreProperty(&owner, nullptr, u""));
  EXPECT_TRUE(TComponentHelper::DfmStoreProperty(&owner, nullptr, u"Caption"));
  EXPECT_FALSE(TComponentHelper::DfmStoreProperty(&owner, &field, u"Caption")) << "a bound control";

  TDataLink plain;
  EXPECT_THROW(TComponentHelper::DBAwareGetReadOnly(&owner, &plain, false), EInvalidCast);
  EXPECT_THROW(TComponentHelper::DBAwareSetReadOnly(&owner, &plain, true), EInvalidCast);
  EXPECT_TRUE(TComponentHelper::DBAwareGetReadOnly(&owner, nullptr, true));
  TComponentHelper::DBAwareSetReadOnly(&owner, &field, true);
  EXPECT_TRUE(TComponentHelper::DBAwareGetReadOnly(&owner, &field, false));

  EXPECT_TRUE(TComponentHelper::DataProtectionAccessible(&owner, &field));
  Table.Hidden.insert(u"Name");
  EXPECT_FALSE(TComponentHelper::DataProtectionAccessible(&owner, &field));
}

TEST_F(ZclLinks, BookmarksAndTypedFieldValues) {
  EXPECT_THROW(
      {
        try {
          CFxBookmark::BookmarkToObject(TBytes(7));
        } catch (const EZvDataSetException& e) {
          EXPECT_EQ(e.Message(), u"Data bookmarku nemají odpovídající velikost.");
          throw;
        }
      },
      EZvDataSetException);
  TZvBookmarks marks;
  marks.push_back(TBytes{3});
  marks.push_back(TBytes{1});
  marks.push_back(TBytes{2});
  marks.Sort([](const TBytes& a, const TBytes& b) { return a[0] - b[0]; });
  EXPECT_EQ(marks[0][0], 1);
  EXPECT_EQ(marks[2][0], 3);
  TFieldToEvaluatorData born = TFieldToEvaluatorData::Create(Table.FieldByName(u"Born"));
  EXPECT_EQ(born.DataType, ftDate);
  EXPECT_EQ(born.DataString, Table.FieldByName(u"Born")->AsString());
  EXPECT_DOUBLE_EQ(born.DataDouble, EncodeDate(2020, 1, 2));
}

TEST_F(ZclLinks, ABoundLabelShowsTheFieldItMaySee) {
  auto form = ZclMakeForm(200, 100);
  auto* label = new TZCLLabel(form.get());
  label->SetParent(form.get());
  EXPECT_TRUE(label->ShowAccelChar());
  label->SetDataSource(&Source);
  label->SetDataField(u"Name");
  EXPECT_FALSE(label->ShowAccelChar());
  EXPECT_EQ(label->Caption(), u"one");
  Table.Next();
  EXPECT_EQ(label->Caption(), u"two");
  label->SetDataField(u"Born");
  EXPECT_EQ(label->Caption(), u"") << "a date of 0 shows nothing";
  label->SetDataField(u"");
  EXPECT_FALSE(label->ShowAccelChar()) << "clearing the field leaves accelerators off";
  Table.Hidden.insert(u"Name");
  label->SetDataField(u"Name");
  EXPECT_EQ(label->Caption(), u"*****");
  EXPECT_TRUE(label->IsDataLinkActive());
  EXPECT_EQ(label->Perform(CM_GETDATALINK), reinterpret_cast<LRESULT>(label->DataLink()));
  label->SetDataLinkEnabled(false);
  EXPECT_FALSE(label->GetDataLinkEnabled());
  Table.Next();
  EXPECT_EQ(label->Caption(), u"*****") << "a disabled link hears nothing";

  // In a control grid (a fixed data source) AutoSize cannot be switched on.
  label->SetAutoSize(false);
  label->DataLink()->SetDataSourceFixed(true);
  EXPECT_THROW(
      {
        try {
          label->SetAutoSize(true);
        } catch (const EDatabaseError& e) {
          EXPECT_NE(e.Message().find(u"Operation not allowed in a DBCtrlGrid"), UnicodeString::npos);
          throw;
        }
      },
      EDatabaseError);
  // The data source going away unbinds the label.
  label->DataLink()->SetDataSourceFixed(false);
  {
    TDataSource gone(nullptr);
    gone.SetDataSet(&Table);
    label->SetDataSource(&gone);
  }
  EXPECT_EQ(label->DataSource(), nullptr);
  EXPECT_EQ(label->Perform(CM_GETDATALINK), 0);
}

TEST_F(ZclBaseTest, ALabelTakesItsLookFromItsPanelAndItsStyle) {
  auto form = ZclMakeForm(200, 100);
  auto* gray = new TZCLPanel(form.get());
  gray->SetPanelColor(TZCLCustPanel::pcTabSheetGray);
  gray->SetParent(form.get());
  auto* label = new TZCLLabel(form.get());
  label->Font().SetColor(clRed);
  label->SetParent(gray);
  EXPECT_EQ(label->Font().Color(), clWindowText) << "at re-parenting";
  {
    TComponentLoading loading(form.get());
    auto* loaded = new TZCLLabel(form.get());
    loaded->Font().SetColor(clRed);
    loaded->SetParent(gray);
    loaded->Font().SetColor(clRed);
    loading.Finish();
    EXPECT_EQ(loaded->Font().Color(), clWindowText) << "at load";
  }
  label->SetStyle(TZCLCustLabel::lsLink);
  EXPECT_EQ(label->Cursor(), crHandPoint);
  EXPECT_TRUE(label->Font().Style().Contains(fsUnderline));
  EXPECT_EQ(label->Font().Color(), Named(u"acl_LabelLink"));
  label->Font().SetColor(clRed);
  label->Perform(WM_ZV_STYLECHANGED);
  EXPECT_EQ(label->Font().Color(), Named(u"acl_LabelLink")) << "again after the style changed";
  label->SetStyle(TZCLCustLabel::lsDefault);
  EXPECT_EQ(label->Font().Color(), Named(u"acl_LabelLink")) << "the default style changes nothing";

  // Vertical: as wide as its text is high.
  auto* vertical = new TZCLLabel(form.get());
  vertical->SetCaption(u"Vertical");
  vertical->SetParent(form.get());
  vertical->SetVerticalDown(true);
  vertical->SetVerticalUp(true);
  EXPECT_FALSE(vertical->VerticalDown());
  EXPECT_EQ(vertical->Font().Orientation(), 900);
  TFont upright = vertical->Font();
  upright.SetOrientation(0);
  EXPECT_EQ(vertical->Width(), ZvTextMetrics().TextHeight(upright));
  EXPECT_EQ(vertical->Height(), ZvTextMetrics().TextWidth(upright, u"Vertical"));
}

}  // namespace
