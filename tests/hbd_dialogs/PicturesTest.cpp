// The MultiCash settings dialog as the user sees its three pages under the
// framework's style, against reviewed pictures.
#include "../zcl_base/ZclBaseFixture.h"
#include "PictureCompare.h"
#include "fMultiCashProperties.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uParams.h"
#include "uZvComboBox.h"
#include "uZvPageControl.h"

namespace {

// Loads the dialog straight from a parameter list, with no driver or export in between, then shows
// it and compares each page with its picture.
class SettingsDialogPictures : public ZclBaseTest {};

TEST_F(SettingsDialogPictures, TheThreePagesUnderTheFrameworksStyle) {
  SwitchMode("custom");
  std::unique_ptr<TZvMultiCashPropertiesDialog> d(
      TZvCustomModalDialog::Create<TZvMultiCashPropertiesDialog>(nullptr));
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamInt(*p, HBDKey::Bank, hbbTatra_SK);
  HBDSetParamInt(*p, HBDKey::Version, 2);
  HBDSetParamStr(*p, HBDKey::ImportPath, u"/data/vypisy");
  HBDSetParamStr(*p, HBDKey::ExportPath, u"/data/prikazy");
  HBDSetParamInt(*p, HBDKey::StatementFileAfterProcess, 1);
  HBDSetParamStr(*p, HBDKey::StatementFileMoveToDirectory, u"/data/hotovo");
  d->LoadingProperties(p.get());
  // A fixed position at the corner, set before the dialog is shown, so its place does not depend
  // on the screen.
  d->SetPosition(poDesigned);
  d->SetLeft(0);
  d->SetTop(0);
  d->Show();
  struct {
    TZvTabSheet* Page;
    const char* Name;
  } pages[] = {{d->tabImport, "settings-statements"}, {d->tabExport, "settings-orders"},
               {d->TabGeneral, "settings-general"}};
  for (auto& page : pages) {
    d->pgcMain->SetActivePage(page.Page);
    // Pending messages are handled after the page switch, so the picture is taken of the new page
    // and not of the one before.
    ZvPump();
    ZvExpectPicture(d.get(), page.Name);
  }
  d->Hide();
}

}  // namespace
