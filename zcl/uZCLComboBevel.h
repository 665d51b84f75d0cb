// A framework panel showing one caption in an inner label: a frame with a
// title on forms. The panel's own text stays empty, so it never shows its
// component name; the caption is set by code at run time.
#pragma once

#include "uZCLLabel.h"
#include "uZCLPanel.h"

class TZCLCustComboBevel : public TZCLCustPanel {
 public:
  explicit TZCLCustComboBevel(TComponent* AOwner);

  TZCLLabel* Label() const { return fLabel; }
  UnicodeString Caption() const { return fLabel->Caption(); }
  void SetCaption(const UnicodeString& AValue) { fLabel->SetCaption(AValue); }
  void Clear() { SetCaption(u""); }
  UnicodeString LabelCaption() const { return Caption(); }
  void SetLabelCaption(const UnicodeString& AValue) { SetCaption(AValue); }
  TAlignment LabelAlignment() const { return fLabel->Alignment(); }
  void SetLabelAlignment(TAlignment AValue) { fLabel->SetAlignment(AValue); }
  TColor LabelColor() const { return fLabel->Color(); }
  void SetLabelColor(TColor AValue) { fLabel->SetColor(AValue); }
  TFont& LabelFont() { return fLabel->Font(); }
  TTextLayout LabelLayout() const { return fLabel->Layout(); }
  void SetLabelLayout(TTextLayout AValue) { fLabel->SetLayout(AValue); }

  void SetName(const UnicodeString& AValue) override;
  void Resize() override;

 protected:
  void Loaded() override;

 private:
  TZCLLabel* fLabel = nullptr;
};

class TZCLComboBevel : public TZCLCustComboBevel {
 public:
  using TZCLCustComboBevel::TZCLCustComboBevel;
};

class TZvComboBevel : public TZCLComboBevel {
 public:
  using TZCLComboBevel::TZCLComboBevel;
};

// Registers the combo bevels' classes with their published label settings.
void uZCLComboBevelInitialization();
void uZCLComboBevelFinalization();
