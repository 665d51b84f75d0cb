// The image-list extension without a visual layer: it holds no images and
// records the calls it gets (reloads and colour-list selectors). Programs
// without the component layer register it; the component layer's GUI
// project registers its registry of named lists instead.
#pragma once

#include <atomic>

#include "iZvImageListACe.h"
#include "uAppContext.h"

class TZvHeadlessImageListACe : public TZvApplicationContextExtension, public virtual IZvImageListACeBase {
 public:
  TZvHeadlessImageListACe() { Expose<IZvImageListACeBase>(); }
  void ReLoadComponentImages() override { fReloads.fetch_add(1); }
  void SetColorForACL(int32_t AValue) override { fColorForACL.store(AValue); }
  int32_t ReloadCount() const { return fReloads.load(); }
  int32_t ColorForACL() const { return fColorForACL.load(); }

 private:
  std::atomic<int32_t> fReloads{0};
  std::atomic<int32_t> fColorForACL{0};
};
