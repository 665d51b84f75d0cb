// The help menu: context help, the help index and the news, the assistant
// over the site's controls, the inspector.
#include "CommandsRig.h"
#include "fAssistant.h"
#include "uZvComboButton.h"
#include "uZvMemo.h"
#include "uZvPanel.h"

using namespace sitecommands;

namespace {

class SiteHelp : public CommandsRig {
 protected:
  void SetUp() override {
    CommandsRig::SetUp();
    Application()->HelpLog.clear();
  }
};

// The inspector of the host.
class TInspector : public TZvApplicationContextExtension, public virtual IZvInspectorACe {
 public:
  TInspector() { Expose<IZvInspectorACe>(); }
  bool Visible = false;
  bool GetVisible() override { return Visible; }
  void SetVisible(bool AValue) override { Visible = AValue; }
};

TEST_F(SiteHelp, TheHelpCommandsAskTheViewer) {
  TTestSiteForm* form = Open();
  form->actHelpIndex->Execute();
  form->actHelpNews->Execute();
  const std::vector<std::pair<UINT, NativeInt>> expected{{11, 0}, {1, 12}};
  EXPECT_EQ(Application()->HelpLog, expected);
  // The menu items and tool buttons run the same actions.
  EXPECT_EQ(form->miHelpIndex->Action(), form->actHelpIndex);
  EXPECT_EQ(form->tbHelpIndex->Action(), form->actHelpIndex);
  EXPECT_EQ(S8(form->actHelpContext->Hint()), "F1 - Okamžitá nápověda");
  EXPECT_EQ(S8(form->tbContextualhelp->Hint()), "Okamžitá nápověda (F1)");
  EXPECT_EQ(S8(form->actHelpAssistant->Caption()), "Pomocník");
  EXPECT_EQ(S8(form->actKvorSupportOpen->Category()), "KvorHelpdesk");
}

TEST_F(SiteHelp, TheInspectorSwitchesBetweenShownAndHidden) {
  auto inspector = MakeObj<TInspector>();
  App.Register(IZvInspectorACe::IID, IRef<IZvApplicationContextExtension>(inspector));
  TTestSiteForm* form = Open();
  form->actHelpShowHideInspector->Execute();
  EXPECT_TRUE(inspector->Visible);
  form->actHelpShowHideInspector->Execute();
  EXPECT_FALSE(inspector->Visible);
}

TEST_F(SiteHelp, ATaggedPanelIsTheRecordButtonsPanelAndTheLastMatchWins) {
  TTestSiteForm* form = Open();
  auto* panel = new TZvPanel(form);
  UnicodeString text;
  int32_t context = 0;
  EXPECT_FALSE(form->GetAssistantTextForControl(panel, text, context));
  panel->SetTag(5774);
  ASSERT_TRUE(form->GetAssistantTextForControl(panel, text, context));
  EXPECT_EQ(S8(text), "Panel s tlačítky pro výběr záznamu");
  EXPECT_EQ(context, 512);
  auto* memo = new TZvMemo(form);
  ASSERT_TRUE(form->GetAssistantTextForControl(memo, text, context));
  EXPECT_EQ(S8(text), "Poznámky");
  EXPECT_EQ(context, 507);
  auto* combo = new TZvComboButton(form);
  ASSERT_TRUE(form->GetAssistantTextForControl(combo, text, context));
  EXPECT_EQ(context, 518);
}

TEST_F(SiteHelp, TheAssistantListsTheControlsTheFocusedOneLastAndTheFooter) {
  TTestSiteForm* form = Open();
  Dock()->Show();
  ZvPump();
  auto* panel = new TZvPanel(form);
  panel->SetParent(form->pnSite);
  panel->SetTag(5774);
  panel->SetBounds(0, 0, 100, 30);
  auto* memo = new TZvMemo(form);
  memo->SetParent(form->pnSite);
  memo->SetBounds(0, 40, 100, 60);
  ZvPump();
  memo->SetFocus();
  ZvPump();
  ASSERT_TRUE(memo->Focused());
  form->actHelpAssistant->Execute();
  // Newest first: the footer, the focused memo, the panel.
  TStringList& entries = ZvAssistantEntries();
  ASSERT_EQ(entries.Count(), 3);
  EXPECT_EQ(S8(entries.Strings(0)), "Zobrazit úplný seznam témat nápovědy=-1");
  EXPECT_EQ(S8(entries.Strings(1)), "Poznámky=507");
  EXPECT_EQ(S8(entries.Strings(2)), "Panel s tlačítky pro výběr záznamu=512");
}

}  // namespace
