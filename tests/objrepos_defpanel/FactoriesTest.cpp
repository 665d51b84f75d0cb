// The dialog factories: each asks the process's registry of creatable
// objects for its class identifier; an object without the interface, or no
// registry, raises the interface-cast error; an unregistered class gives nil.
#include "DefPanelFixture.h"

namespace {

using Factories = DefPanelTest;

// An object that is none of the dialogs.
class TNotADialog : public TInterfacedObject {};

// Calls the dialog factories and compares what the registry was asked for and what came back. The
// fixture's registry notes the identifiers in Asked in the order of the calls, and its Makers
// table decides which classes can be created. A further test fixes the identifiers themselves, and
// the last one takes away first the fitting object and then the registry.
TEST_F(Factories, EachAsksItsIdentifier) {
  auto& asked = Host->Factory->Asked;
  EXPECT_TRUE(CFxDefinablePanelFieldsDialogs::CreateHiddenFieldsDialog());
  EXPECT_FALSE(CFxDefinablePanelFieldsDialogs::CreateNewFieldsDialog());
  EXPECT_TRUE(CFxFormsLayoutDialog::CreateNew());
  // The second identifier is in the list although that call returned nil: the registry was asked
  // and had nothing to create.
  EXPECT_EQ(asked, (std::vector<std::string>{"{373E850C-F452-43FE-A1AE-6690710B37EF}",
                                             "{C409528A-6632-416C-9EF5-A618425F5129}",
                                             "{C63F3398-933E-4026-BA11-300F399C38A7}"}));
}

// A mistyped digit in an identifier would still compile, so the interfaces, classes and rights are
// compared with their full text.
TEST_F(Factories, TheInterfacesIdentifiers) {
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(IZvHiddenFieldsDialog::IID)), "{ADCF8AA6-664B-44F5-B1BB-2CE0FA2E7012}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(IZvNewFieldsDialog::IID)), "{B24312D5-E887-4685-A054-8404238596EF}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(IZvFormsLayoutDialog::IID)), "{83E74A83-EFAE-4F0F-B8E2-03E7E70C1952}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(IZvInputPanelLayoutList::IID)), "{0858894C-5DFF-4EB3-82FE-5063ABD8A96B}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(CLSID_ZvInputPanelLayout)), "{06339D75-6FEE-4581-B4A1-C5CD4928BB8B}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(CLSID_ZvInputPanelLayoutList)), "{77874E87-C3E6-418A-82EF-A32B1BE0DECE}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(CLSID_ZvUser)), "{6DD78C10-363B-11D4-A0B8-001060902721}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(ZvDefPanelRightsGroup)), "{02C61BC5-53EE-484E-9BFF-3468CFAE4E91}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(ZvDefPanelEditRight)), "{79CEBCBF-DDA4-4A22-BE2E-8CDA2957A47E}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(ZvDefPanelManageRight)), "{68B2F482-1161-4AA9-A558-99E0FFD637D4}");
  EXPECT_EQ(DefPanelText(ZRLGuid::ToString(ZvDefPanelChooseRight)), "{B999C4CB-1EC6-4F64-9CA7-4F140686415F}");
}

TEST_F(Factories, AnObjectWithoutTheInterfaceOrNoRegistryRaises) {
  // The class now yields an object, but one without the dialog's interface. That is an error,
  // unlike the nil of an unregistered class.
  Host->Factory->Makers[DefPanelText(ZRLGuid::ToString(CLSID_ZvNewFieldsDialog))] = [] {
    return IRef<IInterface>(MakeObj<TNotADialog>());
  };
  EXPECT_THROW(CFxDefinablePanelFieldsDialogs::CreateNewFieldsDialog(), EIntfCastError);
  // Removed last, because from here on no factory can reach the registry, not even for the hidden
  // fields' dialog, which could be created before.
  Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  EXPECT_THROW(CFxFormsLayoutDialog::CreateNew(), EIntfCastError);
  EXPECT_THROW(CFxDefinablePanelFieldsDialogs::CreateHiddenFieldsDialog(), EIntfCastError);
}

}  // namespace
