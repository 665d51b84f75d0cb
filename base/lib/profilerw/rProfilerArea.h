// The base of the profiling areas that show the detail of a recorded call in
// the profiling window, and the base of their detail forms. The window makes
// an area's form once, moves the form's content panel into its own detail
// place and from then on shows, hides and fills that panel; the form itself
// is never shown.
#pragma once

#include "Forms.h"
#include "TypInfo.h"
#include "iProfilerOutput.h"
#include "iRepository.h"
#include "iZRLGuids.h"
#include "uProfilerArea.h"

struct TZvProfilerAreaRow;
class TZCLPanel;
class TZCLLabel;
struct IZvMethodStatistics;

class TZvProfilerAreaFrame : public TZvProfilerArea, public virtual IZvProfilerAreaFrame {
 public:
  // An area outside the table of areas: its code and full name, the
  // window's colour.
  using TZvProfilerArea::TZvProfilerArea;
  // The area of the table's row ACode (iProfilerAreas.cpp): its caption and
  // colour are the row's.
  explicit TZvProfilerAreaFrame(const char16_t* ACode);
  TForm* CreateForm(TComponent* AOwner) override;

 protected:
  TColor DoGetColor() override;
  // The class of the area's detail form (registered with owned construction).
  virtual TZvClassRef GetFormClass();

 private:
  explicit TZvProfilerAreaFrame(const TZvProfilerAreaRow& ARow);

  const TZvProfilerAreaRow* fRow = nullptr;  // none outside the table
};

class TZvProfilerAreaForm : public TForm {
 public:
  explicit TZvProfilerAreaForm(TComponent* AOwner);
  ~TZvProfilerAreaForm() override;

  void SetProfilerArea(const IRef<IZvProfilerAreaFrame>& AArea) { fProfilerArea = AArea; }
  const IRef<IZvProfilerAreaFrame>& ProfilerArea() const { return fProfilerArea; }
  // Moves the content panel into AControl and lets the form's own window go.
  void SetDockTo(TWinControl* AControl);
  TWinControl* GetDockTo() const;
  void ActivateFrameForm();
  void DeactivateFrameForm();
  // Shows the detail of one method's statistics (they must be given).
  void UpdateData(const IRef<IZvMethodStatistics>& AStatistics);

  // Runs once, right after the area made the form and handed it the area.
  virtual void InitializeForm() {}
  // The control the window's detail label focuses; none here.
  virtual TWinControl* GetFocusControl() { return nullptr; }

  TZCLPanel* pnFrame = nullptr;
  TZCLLabel* lblDescription = nullptr;

 protected:
  virtual void DoUpdateData(const IRef<IZvMethodStatistics>&) {}

 private:
  IRef<IZvProfilerAreaFrame> fProfilerArea;
};

// The registry entry of a detail form class, registered on first use (the
// registry may have been emptied since).
template <class F>
TZvClassRef ZvProfilerFormClass(const char16_t* AClassName, TZvClassRef AParent) {
  if (TZvClassRef r = ZvFindClassInfo(typeid(F))) return r;
  return TZvClassBuilder<F>(AClassName, AParent).Owned().Info();
}
TZvClassRef ZvProfilerAreaFormClass();

// Opens the descriptor of a recorded packed identifier read-only. A text that
// unpacks to no identifier opens nothing: a descriptor opened on the null
// identifier reads nothing and would answer with what its last open held.
template <class D>
bool ZvProfilerOpenDescriptor(D& ADesc, const UnicodeString& APacked) {
  const TGUID id = ZRLGuid::Unpack(APacked);
  return !ZRLGuid::IsNull(id) && ADesc.Open(id, toReadOnly);
}

// A platform colour value from its red, green and blue parts.
constexpr TColor ZvProfilerRGB(int R, int G, int B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }

// An area of the table with the default captions: its detail form and its
// class.
#define ZV_PROFILER_AREA_FORM(FormClass)                  \
  class FormClass : public TZvProfilerAreaForm {           \
   public:                                                 \
    using TZvProfilerAreaForm::TZvProfilerAreaForm;        \
  }
#define ZV_PROFILER_PLAIN_AREA(AreaClass)                  \
  class AreaClass : public TZvProfilerAreaFrame {          \
   public:                                                 \
    AreaClass();                                           \
                                                           \
   protected:                                              \
    TZvClassRef GetFormClass() override;                   \
  }
// The form class of an area.
#define ZV_PROFILER_AREA_FORM_CLASS(AreaClass, FormClass)                                   \
  TZvClassRef AreaClass::GetFormClass() {                                                   \
    return ZvProfilerFormClass<FormClass>(u"" #FormClass, ZvProfilerAreaFormClass());       \
  }
// The area of the table's row Code, with its form class.
#define ZV_PROFILER_PLAIN_AREA_IMPL(AreaClass, FormClass, Code) \
  AreaClass::AreaClass() : TZvProfilerAreaFrame(u"" Code) {}   \
  ZV_PROFILER_AREA_FORM_CLASS(AreaClass, FormClass)
