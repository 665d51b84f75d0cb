/*
 * Finds the image lists for a button by name and hands them to the parent tool bar. The two name
 * getters fall back from the button's own name to the bar's, and SetImageIndex looks both results
 * up in the registry before it stores the index. Registration is counted, so a nested start adds
 * no second class entry.
 */
#include "uZvToolButton.h"

#include "TypInfo.h"
#include "iImageListACe.h"
#include "uZCLImageList.h"
#include "uZvToolBar.h"

UnicodeString TZvToolButton::ImageListName() const {
  if (!fImageListName.empty()) return fImageListName;
  auto* bar = dynamic_cast<TZvToolBar*>(Parent());
  return bar ? bar->ImageListName() : UnicodeString();
}

UnicodeString TZvToolButton::DisableImageListName() const {
  if (!fDisableImageListName.empty()) return fDisableImageListName;
  auto* bar = dynamic_cast<TZvToolBar*>(Parent());
  return bar ? bar->DisableImageListName() : UnicodeString();
}

void TZvToolButton::SetImageIndex(int AValue) {
  // List names and parent must be set before the index: a name set later does not reach the bar by
  // itself, and repeating the same index ends here.
  if (AValue == ImageIndex()) return;
  auto* bar = dynamic_cast<TZvToolBar*>(Parent());
  IRef<IZvImageListACe> registry = ZvImageListACe();
  auto take = [&](const UnicodeString& AName, bool ADisabled) {
    if (AName.empty() || AValue < 0 || !registry) return;
    TZCLImageList* list = registry->GetImageList(AName);
    // With 16 images, index 15 installs the list, while 16 leaves the bar's present one in place.
    if (!list || AValue >= list->Count() || !bar) return;
    if (ADisabled)
      bar->SetDisabledImages(list);
    else
      bar->SetImages(list);
  };
  take(ImageListName(), false);
  take(DisableImageListName(), true);
  TToolButton::SetImageIndex(AValue);
}

namespace {
int gZvToolButtonStarts = 0;
}

void uZvToolButtonInitialization() {
  uZCLToolButtonInitialization();
  if (gZvToolButtonStarts++ > 0) return;
  TZvClassBuilder<TZvToolButton>(u"TZvToolButton", ZvClassInfo<TZCLToolButton>())
      .Owned()
      .Prop(u"ImageListName", &TZvToolButton::ImageListName, &TZvToolButton::SetImageListName)
      .Prop(u"DisableImageListName", &TZvToolButton::DisableImageListName, &TZvToolButton::SetDisableImageListName)
      .Prop(u"ImageIndex", &TZvToolButton::ImageIndex, &TZvToolButton::SetImageIndex)
      .Default(-1);
}

void uZvToolButtonFinalization() {
  if (gZvToolButtonStarts > 0) --gZvToolButtonStarts;
  uZCLToolButtonFinalization();
}
