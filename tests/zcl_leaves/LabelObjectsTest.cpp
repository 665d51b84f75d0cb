// The expression label over an object data set of test firms in a real
// object space: the value, a protected value, an evaluation error, a label
// without an object space, and the report channel it drops when it goes.
#include "../support/FirmRowsSupport.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uEvalObj.h"
#include "uMonikerStandaloneData.h"
#include "uRepChnl.h"
#include "uZvLabel.h"
#include "iReportFunctionLibrary.h"

namespace {

// Rows bound to the firms given, with their Code.
class TLabelRows : public TTestFirmRows<TTestFirm> {
 public:
  TLabelRows(IRef<IZvObjectSpace> ASpace, std::vector<IRef<TTestFirm>> AFirms)
      : TTestFirmRows<TTestFirm>(std::move(ASpace), std::move(AFirms), {u"Code"}) {}
};

class LabelObjects : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    app.Register(IZvRepChnlACe::IID, ZvNewReportChannelsACe());
    app.Register(IZvReportFunctionLibrary::IID, ZvNewReportFunctionLibraryACe());
    channels = ZvGetExtension<IZvRepChnlACe>(app.Context());
    for (const char16_t* name : {u"Alfa", u"Beta"}) {
      IRef<TTestFirm> f = NewFirm();
      std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"v"));
      p->SetAsString(name);
      f->Values[1] = std::move(p);
      f->SetStateForTest(0);
      firms.push_back(f);
    }
    rows = std::make_unique<TLabelRows>(IRef<IZvObjectSpace>(space), firms);
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(rows.get());
    rows->Open();
  }
  void TearDown() override {
    source.reset();
    rows.reset();
    firms.clear();
    channels = nullptr;
    BusObjFixture::TearDown();
  }
  std::unique_ptr<TZvLabel> NewLabel(bool AWithSpace = true) {
    auto l = std::make_unique<TZvLabel>(nullptr);
    if (AWithSpace) l->OnGetObjectSpace = [this](TObject*) { return IRef<IZvObjectSpace>(space); };
    l->SetDataSource(source.get());
    return l;
  }
  IRef<IZvRepChnlACe> channels;
  std::vector<IRef<TTestFirm>> firms;
  std::unique_ptr<TLabelRows> rows;
  std::unique_ptr<TDataSource> source;
};

TEST_F(LabelObjects, TheCaptionIsTheValueTheProtectedMarkOrTheError) {
  auto l = NewLabel();
  l->SetExpression(u"[Name]");
  EXPECT_EQ(l->Caption(), u"Alfa");
  firms[0]->ProtectName = true;
  l->Evaluate();
  EXPECT_EQ(l->Caption(), u"*****");
  firms[0]->ProtectName = false;
  // An expression that does not parse: the evaluation's error text.
  l->SetExpression(u"[Name] +");
  TZvEvalDisplayResult r =
      l->Evaluator()->EvalDisplay(IRef<IZvBusinessObject>(firms[0]), nullptr, u"[Name] +", u"");
  ASSERT_EQ(r.ExceptionType, ZvEvETException);
  EXPECT_FALSE(r.ExceptionError.empty());
  EXPECT_EQ(l->Caption(), r.ExceptionError);
  // The next record's object.
  l->SetExpression(u"[Name]");
  rows->Next();
  l->Evaluate();
  EXPECT_EQ(l->Caption(), u"Beta");
}

TEST_F(LabelObjects, WithoutAnObjectSpaceTheCaptionEmpties) {
  auto l = NewLabel(false);
  l->SetCaption(u"Titulek");
  l->SetExpression(u"[Name]");
  EXPECT_EQ(l->Caption(), u"");
  EXPECT_EQ(l->Evaluator(), nullptr);
}

TEST_F(LabelObjects, TheLabelDropsTheChannelItMade) {
  auto l = NewLabel();
  l->SetExpression(u"[Name]");
  ASSERT_NE(l->Evaluator(), nullptr);
  const UnicodeString channel = l->Evaluator()->ReportChannel();
  ASSERT_NE(channels->ChannelByID(channel), nullptr);
  l.reset();
  EXPECT_EQ(channels->ChannelByID(channel), nullptr);
}

}  // namespace
