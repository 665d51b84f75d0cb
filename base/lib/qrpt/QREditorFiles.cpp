// The layout editor's clipboard (one stream per process), deletion,
// pasting, and the layout files: written as one component stream, read
// back as one or, failing that, as the component resource of a form.
// Reading makes only the report units' classes and binds no event names.
#include <cstdio>
#include <mutex>

#include "DB.h"
#include "Filer.h"
#include "Forms.h"
#include "QRCtrls.h"
#include "QREditor.h"
#include "iZCLMessageBox.h"
#include "iZRLScope.h"
#include "uLogs.h"
#include "uPrinterIndexFix.h"
#include "uZRLMemoryStream.h"

namespace {

constexpr int64_t kMaxLayoutBytes = int64_t(64) << 20;

std::mutex gClipboardLock;
TZRLMemoryStream* gClipboard = nullptr;

// The clipboard under its lock for the duration of one use.
struct TClipboardHold {
  std::lock_guard<std::mutex> Guard{gClipboardLock};
  TZRLMemoryStream*& Stream = gClipboard;
};

TComponent* QRTakeOwnership(TComponent* AComponent, TComponent* ANewOwner) {
  if (AComponent->Owner()) AComponent->Owner()->RemoveComponent(AComponent);
  if (ANewOwner) ANewOwner->InsertComponent(AComponent);
  return AComponent;
}

void QRWriteComponent(TStream& AStream, TComponent* AComponent) {
  TWriter writer(AStream);
  writer.WriteRootComponent(AComponent);
}

}  // namespace

bool QRLayoutClassAllowed(StringView AClassName) {
  TZvClassRef info = GetClass(AClassName);
  if (!info) return false;
  for (TZvClassRef c : QREditorControlClasses())
    if (c == info) return true;
  for (const char16_t* base : {u"TQRBasePanel", u"TQRPrintable", u"TCustomQuickRep", u"TQRCustomController"})
    if (TZvClassRef b = ZvFindClassInfoByName(base); b && info->InheritsFrom(b)) return true;
  return info == ZvClassInfo<TDataSource>();
}

TComponent* QRReadLayoutComponent(TStream& AStream, TComponent* AScope) {
  if (AStream.Size() > kMaxLayoutBytes)
    throw EReadError(u"Layout stream of " + IntToStr(AStream.Size()) + u" bytes refused (at most 64 MiB)");
  TReader reader(AStream);
  reader.BindMethods = false;
  reader.ReferenceScope = AScope;
  UnicodeString refused = reader.FirstRefusedClass(QRLayoutClassAllowed);
  if (!refused.empty()) throw EClassNotFound(u"Class " + refused + u" refused in a report layout");
  return reader.ReadRootComponent(nullptr);
}

int64_t QRClipboardSize() {
  TClipboardHold hold;
  return hold.Stream ? hold.Stream->Size() : -1;
}

// ---------------------------------------------------------------------------
// Copying

void TSelectionList::Copy(TStream*& Stream) {
  delete Stream;
  Stream = nullptr;
  auto* fresh = new TZRLMemoryStream;
  Stream = fresh;
  UnselectChildren();
  for (int i = 0; i < ControlList->GetCount(); ++i) {
    TControl* c = ControlList->GetItem(i);
    auto* w = dynamic_cast<TWinControl*>(c);
    std::vector<TControl*> children;
    if (w)
      for (int k = 0; k < w->ControlCount(); ++k) children.push_back(w->Controls(k));
    for (TControl* child : children) QRTakeOwnership(child, c);
    TZvScopeExit atEnd([&] { for (TControl* child : children) QRTakeOwnership(child, c->Owner()); });
    QRWriteComponent(*Stream, c);
  }
}

void TCustomEditor::CopySelected() {
  {
    TClipboardHold hold;
    if (FSelectionList->Count() > 0) {
      TStream* s = hold.Stream;
      TZvScopeExit atEnd([&] { hold.Stream = static_cast<TZRLMemoryStream*>(s); });
      FSelectionList->Copy(s);
    }
    FClipboardAvailable = hold.Stream && hold.Stream->Size() > 0;
  }
  if (OnClipboardStateChange) OnClipboardStateChange(this);
}

void TCustomEditor::CutSelected() {
  CopySelected();
  DeleteSelected();
}

void TCustomEditor::DeleteSelected() {
  // Freeing a control takes it out of the selection (Notification); the
  // walk runs over a copy, and a control freed with an earlier one (a
  // label on a deleted band) is no longer selected when its turn comes.
  std::vector<TControl*> doomed = FSelectionList->ControlList->ToArray();
  for (TControl* c : doomed)
    if (FSelectionList->IsSelected(c)) {
      FSelectionList->Remove(c);
      delete c;
    }
  FSelectionList->Clear();
}

// ---------------------------------------------------------------------------
// Pasting

void TCustomEditor::Paste() {
  TWinControl* target = FMainControl;
  if (FSelectionList->Count() == 1)
    if (auto* w = dynamic_cast<TWinControl*>(FSelectionList->GetItem(0))) target = w;
  auto* band = dynamic_cast<TQRCustomBand*>(target);
  if (!band) return;
  FSelectionList->Clear();
  std::vector<TControl*> pasted;
  auto selectPasted = [&] {
    for (size_t i = 0; i < pasted.size(); ++i) Select(pasted[i], i > 0);
  };
  try {
    TClipboardHold hold;
    if (hold.Stream && hold.Stream->Size() > 0) {
      hold.Stream->SetPosition(0);
      while (hold.Stream->Position() < hold.Stream->Size() - 1) {
        TComponent* read = QRReadLayoutComponent(*hold.Stream, band->ParentReport());
        if (auto* child = dynamic_cast<TQRChildBand*>(read)) {
          child->SetParentReport(band->ParentReport());
          band->InsertAndAssignChild(child);
          delete child;
          pasted.push_back(band);
        } else if (auto* other = dynamic_cast<TQRCustomBand*>(read)) {
          band->AssignBand(other);
          delete other;
          pasted.push_back(band);
        } else {
          Add(read, band);
          if (auto* c = dynamic_cast<TControl*>(read)) pasted.push_back(c);
        }
      }
    }
  } catch (...) {
    selectPasted();
    throw;
  }
  SetEvents(this);
  SetModified(true);
  selectPasted();
}

// ---------------------------------------------------------------------------
// Clearing, saving, loading

void TCustomEditor::ClearAll() {
  UnselectAll();
  FSelectionList->FocusList->Clear();
  FSelectionList->FreeMainFrame();
  while (ControlCount() > 0) delete Controls(0);
  FMainControl = nullptr;
}

void TCustomEditor::SaveToStream(TStream* Stream) {
  UnselectAll();
  std::vector<TComponent*> moved;
  TFocusFrame* main = FSelectionList->MainFrame();
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (c == FMainControl || c == main || dynamic_cast<TFocusFrame*>(c) || dynamic_cast<TGrabHandle*>(c)) continue;
    moved.push_back(c);
  }
  if (FMainControl)
    for (TComponent* c : moved) QRTakeOwnership(c, FMainControl);
  if (FMainControl) QRWriteComponent(*Stream, FMainControl);
}

void TCustomEditor::Save(const UnicodeString& Filename) {
  // Written into a side file and put in place only when whole; the user
  // reads why it could not be in Czech.
  QRWriteWholeFile(Filename, u"Rozvržení sestavy nelze uložit: ", [this](TStream& AFile) { SaveToStream(&AFile); });
}

void TCustomEditor::LoadFromStream(TStream* Stream) {
  ClearAll();
  Stream->SetPosition(0);
  while (Stream->Position() < Stream->Size() - 1) {
    TComponent* read = QRReadLayoutComponent(*Stream);
    Add(read, this);
  }
  SetEvents(this);
  if (ControlCount() > 0) FMainControl = dynamic_cast<TWinControl*>(Controls(0));
  SetModified(true);
}

void TCustomEditor::Load(const UnicodeString& Filename) {
  // The design in the editor is kept until the file has been read: a file
  // of neither kind, or one cut short, gives it back, and the user's
  // unsaved work is not lost to a file that could not be opened.
  TZRLMemoryStream kept;
  SaveToStream(&kept);
  const bool wasModified = FModified;
  FMainControl = nullptr;
  try {
    TFileStream file(Filename, fmOpenRead | fmShareDenyNone);
    LoadFromStream(&file);
    return;
  } catch (const Exception& e) {
    CFxLog::Log(ZvPrintLog(), llWarning, u"Report layout \"" + Filename + u"\" is no component stream: " + e.Message());
  }
  try {
    TForm* form = new TForm(Application());
    TZvScopeExit atEnd([&] { delete form; });
    ReadComponentResFile(Filename, form, QRLayoutClassAllowed, false);
    TWinControl* main = nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* r = dynamic_cast<TQuickRep*>(form->Components(i))) main = r;
    if (main) {
      while (form->ComponentCount() > 0) {
        TComponent* c = form->Components(0);
        QRTakeOwnership(c, c == main ? nullptr : main);
      }
      FMainControl = main;
      Add(main, this);
      SetEvents(this);
    }
  } catch (const Exception& e) {
    CFxLog::Log(ZvPrintLog(), llException, u"Report layout \"" + Filename + u"\" not read: " + e.Message());
    LoadFromStream(&kept);
    SetModified(wasModified);
    ZCLMessageBox::ShowSimpleMessage(u"error", nullptr);
  }
}

namespace {

// The editor of a control whose report sits in one.
TCustomEditor* QREditorOfControl(TControl* AControl) {
  auto* report = AControl ? dynamic_cast<TQuickRep*>(AControl->Owner()) : nullptr;
  if (!report && AControl) report = dynamic_cast<TQuickRep*>(AControl);
  return report ? dynamic_cast<TCustomEditor*>(report->Parent()) : nullptr;
}

// The clipboard goes with the process.
struct TClipboardEnd {
  ~TClipboardEnd() {
    std::lock_guard<std::mutex> g(gClipboardLock);
    delete gClipboard;
    gClipboard = nullptr;
  }
} gClipboardEnd;

}  // namespace

void QREditorInitialization() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZvSetQRSelectionProbe([](TControl* AControl, bool& ASelected, int& ACount) {
      TCustomEditor* editor = QREditorOfControl(AControl);
      if (!editor || !editor->SelectionList()) return false;
      ASelected = editor->SelectionList()->IsSelected(AControl);
      ACount = editor->SelectionList()->Count();
      return true;
    });
    ZvSetQRFocusFrameHook([](TControl* AControl) {
      TCustomEditor* editor = QREditorOfControl(AControl);
      if (editor && editor->SelectionList()) editor->SelectionList()->UpdateFocusFrame(AControl);
    });
    QRCtrlsInitialization();
    RegisterEditorControl(ZvClassInfo<TQRLabel>());
    RegisterEditorControl(ZvClassInfo<TQRExpr>());
    ZvRegisterDataSourceClass();
  });
}
