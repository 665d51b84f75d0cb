#include "uMessageBoxWhenErrorProject.h"

#include "uDLLProject.h"

// The marker of a box without an owner form (the top-most parent marker
// of the component layer, aligned as an object would be).
static TForm* const kNoParentForm = reinterpret_cast<TForm*>(static_cast<uintptr_t>(0xDFFFFFF0));

void TZvMessageBoxWhenErrorProject::DoOnError(const IRef<IZvProject>& AProject, const std::exception* E,
                                              const UnicodeString& AMessage) {
  TZvProjectExtension::DoOnError(AProject, E, AMessage);
  ShowErrorMessage(AProject, AMessage);
}

void TZvMessageBoxWhenErrorProject::DoOnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                                                           const UnicodeString& AMessage) {
  TZvProjectExtension::DoOnUnhandledException(AProject, E, AMessage);
  ShowErrorMessage(AProject, AMessage);
}

void TZvMessageBoxWhenErrorProject::ShowErrorMessage(const IRef<IZvProject>& AProject, const UnicodeString& AMessage) {
  auto interactive = ZvGetExtension<IZvInteractiveACe>(GetAppContext());
  if (!interactive->GetIsInteractive()) return;
  UnicodeString caption;
  try {
    caption = AProject->ApplicationTitle();
  } catch (const Exception&) {
    // A library project has no application title; its name stands in.
    if (auto* project = dynamic_cast<TZvDLLProject*>(AProject.get())) caption = project->ProjectName();
  }
  ZRLMessageBox::ShowMessage(caption, AMessage, mdStop, false, kNoParentForm, 0);
}
