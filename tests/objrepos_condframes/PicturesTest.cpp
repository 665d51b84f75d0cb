// The condition frames and the definition forms painted with the pinned
// fonts against their reviewed pictures, under the system and the
// framework style.
#include "CondFramesFixture.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "fDateFormat.h"
#include "fDateTimeFormat.h"
#include "iFormatSettings.h"
#include "rDynCombo.h"
#include "rDynDate.h"
#include "rDynDateFromTo.h"
#include "rDynDateTimes.h"
#include "rDynICText.h"
#include "rDynNumbers.h"
#include "uZvDateEdit.h"
#include "uZvListBox.h"
#include "uZvPageControl.h"
#include "uZvRadioGroup.h"
#include "uZvTimeEdit.h"

namespace {

// Each test here stands a frame on the fixture's form, fills it from a link and compares its
// painted look with a picture named after the frame, its state and the style. Whatever could
// change the painting from one machine to another has to be fixed in the setup.
struct FramePictures : CondFramesTest {
  TZvPictureFonts fonts;
  TModalRun modal;

  void SetUp() override {
    // Dates and times appear in the pictures, so their format is fixed first, before the base
    // setup creates anything. The slash in a format stands for the date separator, so 15 May 2024
    // is written 15.05.2024.
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DateSeparator = u'.';
    fs.TimeSeparator = u':';
    fs.ShortDateFormat = u"dd/mm/yyyy";
    fs.LongTimeFormat = u"hh:nn:ss";
    ZRLFormatSettings::SetThreadSettings(fs);
    CondFramesTest::SetUp();
    modal.Start();
  }
  void TearDown() override {
    // Teardown runs in the reverse order of setup: the modal run stops while the fixture is still
    // up, and the thread's formats are reset last so that the next test doesn't inherit them.
    modal.Stop();
    CondFramesTest::TearDown();
    ZRLFormatSettings::ResetThread();
  }
  // A frame standing alone on the form, loaded from the link.
  template <class F>
  F* Standing(TRecCndLink* ALink, int AHeight = 0) {
    // The cast is unchecked, so F has to be the very class that is created. The caller deletes the
    // frame.
    auto* f = static_cast<F*>(TConditionListFrameNew(ZvClassInfo<F>()));
    f->SetParent(form.get());
    f->LoadDataFromLink(IRef<IZvConditionLink>(ALink));
    // The height is read after loading because a link's options can add rows to a frame. An
    // AHeight of 0 means the frame's own height.
    f->SetBounds(0, 0, f->Width(), AHeight ? AHeight : f->FrameHeight());
    ZvPump();
    return f;
  }
  TZvConditionListFrame* TConditionListFrameNew(TZvConditionListFrameClass AClass) {
    return TZvConditionListFrame::New(AClass, form.get());
  }
  // These names go both to SwitchMode and into the picture names, so renaming one also changes
  // which picture is expected.
  static std::vector<const char*> Modes() { return {"system", "custom"}; }
};

TEST_F(FramePictures, TheValueFrames) {
  frames->Names = {u"Ano", u"Ne"};
  frames->Values = {u"'A'", u"'N'"};
  for (const char* mode : Modes()) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TRecCndLink* numbers = Link(u"N", {u"MultiSetupOnly=1", u"ForceSupportNegation=1"}, ctInteger);
    numbers->SetUsedKind(ckRange);
    numbers->SetValue(u"10");
    numbers->SetValueHigh(u"250");
    auto* n = Standing<TZvDynNumbersFrame>(numbers);
    ZvExpectPicture(n, std::string("numbers-") + mode);
    // The frame goes before the next one is placed at the same corner of the same form.
    delete n;

    TRecCndLink* text = Link(u"T", {u"IgnoreCase=1", u"FulltextAllow=1"}, ctString);
    text->SetUsedKind(ckSingle);
    text->SetValue(u"'O''Brien'");
    // The case box shows the opposite of this entry, so false paints it checked.
    BagBoolean(text, u"{IGNORECASE}", false);
    auto* t = Standing<TZvDynICTextFrame>(text);
    ZvExpectPicture(t, std::string("text-") + mode);
    delete t;

    TRecCndLink* choice = Link(u"B", {}, ctBoolean);
    auto* c = Standing<TZvDynComboFrame>(choice);
    ZvExpectPicture(c, std::string("choice-") + mode);
    delete c;
  }
}

TEST_F(FramePictures, TheDateFrames) {
  for (const char* mode : Modes()) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TRecCndLink* single = Link(u"D", {u"SingleSetupOnly=1"}, ctDateTime);
    // The kind marks the link as used; the day itself is in the value bag, not in the link's
    // value.
    single->SetUsedKind(ckRange);
    single->GetValueBag()->GetOrCreateParam(dtDateTime, u"DATE")->SetAsDateTime(EncodeDate(2024, 5, 15));
    auto* d = Standing<TZvDynDateFrame>(single);
    ZvExpectPicture(d, std::string("date-") + mode);
    delete d;

    TRecCndLink* range = Link(u"R", {}, ctDateTime);
    range->SetUsedKind(ckRange);
    range->GetValueBag()->GetOrCreateParam(dtDateTime, u"DATEFROM")->SetAsDateTime(EncodeDate(2024, 5, 1));
    range->GetValueBag()->GetOrCreateParam(dtDateTime, u"DATETO")->SetAsDateTime(EncodeDate(2024, 5, 31));
    auto* r = Standing<TZvDynDateFromToFrame>(range);
    ZvExpectPicture(r, std::string("daterange-") + mode);
    delete r;

    // The bag holds the same times in both rounds and only the flag differs, giving for example
    // datetimes-system and datetimes-times-system.
    for (bool withTime : {false, true}) {
      TRecCndLink* times = Link(u"T", {u"IncludeTime=1"}, ctDateTime);
      times->SetUsedKind(ckRange);
      TZvParameter* bag = times->GetValueBag();
      bag->GetOrCreateParam(dtDateTime, u"DATEFROM")->SetAsDateTime(EncodeDate(2024, 5, 1));
      bag->GetOrCreateParam(dtDateTime, u"DATETO")->SetAsDateTime(EncodeDate(2024, 5, 31));
      bag->GetOrCreateParam(dtDateTime, u"TIMEFROM")->SetAsDateTime(EncodeTime(8, 30, 0, 0));
      bag->GetOrCreateParam(dtDateTime, u"TIMETO")->SetAsDateTime(EncodeTime(17, 0, 0, 0));
      Bag(times, u"{DATESWITHTIME}", withTime ? u"1" : u"0");
      auto* t = Standing<TZvDynDateTimesFrame>(times);
      ZvExpectPicture(t, std::string("datetimes-") + (withTime ? "times-" : "") + mode);
      delete t;
    }
  }
}

TEST_F(FramePictures, TheDefinitionForms) {
  for (const char* mode : Modes()) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TZvParameters bag;
    bag.GetOrCreateParam(dtInteger, u"SINGLEDATEFILTERTYPE")->SetAsInteger(dftToday);
    // Popup is modal, so the hook has to be set beforehand and do its work while the form is open.
    // One opening yields two pictures, first the list as opened and then the own setting; mrCancel
    // ends it.
    ZvSetModalHook([mode](TCustomForm* f) {
      auto* form = static_cast<TZvDateFiltersForm*>(f);
      ZvExpectPicture(form, std::string("dateform-list-") + mode);
      TZvDateFilterSet& d = form->Date();
      form->SetFilterType(dftOwnSetting);
      for (TZvDateFilterPart& part : d.Parts) part.SetDepend(true);
      d.Parts[0].nedInc->SetValue(1);
      d.ApplySkipPanel();
      d.chkSkip[5]->SetChecked(true);
      ZvPump();
      ZvExpectPicture(form, std::string("dateform-custom-") + mode);
      form->SetModalResult(mrCancel);
    });
    TZvDateFiltersForm::Popup(form.get(), &bag, TRect{});

    TZvParameters range;
    range.GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftOwnSetting);
    for (const char16_t* end : {u"DATEFROM", u"DATETO"}) {
      // The names are joined from end and part, such as DATEFROMDAYDEPEND, which makes six flags;
      // each end also gets a day of -1.
      for (const char16_t* part : {u"DAYDEPEND", u"MONTHDEPEND", u"YEARDEPEND"})
        range.GetOrCreateParam(dtBoolean, UnicodeString(end) + part)->SetAsBoolean(true);
      range.GetOrCreateParam(dtInteger, UnicodeString(end) + u"DAY")->SetAsInteger(-1);
    }
    range.GetOrCreateParam(dtInteger, u"TIMETOHOUR")->SetAsInteger(23);
    // This form needs its own hook, since the one above casts to TZvDateFiltersForm.
    ZvSetModalHook([mode](TCustomForm* f) {
      ZvExpectPicture(static_cast<TWinControl*>(f), std::string("datetimeform-custom-") + mode);
      static_cast<TForm*>(f)->SetModalResult(mrCancel);
    });
    TZvDateTimeFiltersForm::Popup(form.get(), &range, TRect{});
  }
}

}  // namespace
