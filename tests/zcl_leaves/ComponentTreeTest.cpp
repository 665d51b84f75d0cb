// The virtual tree adapter and the component tree view: visible children
// and their callbacks, texts and images, adding with default children and
// the parent check, deleting, moving by keyboard command and by dragging,
// the styled colours, column visibility, the expand triangles, the
// keyboard and style-change repaints, pictures of the tree with its lines
// and its scroll bar, and editing a node's text in place.
#include <filesystem>
#include <fstream>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "Clock.h"
#include "PictureCompare.h"
#include "WinApi.h"
#include "ZRLMessageBox.h"
#include "iZCLDialogs.h"
#include "iZCLMessages.h"
#include "uError.h"
#include "uZCLTreeView.h"
#include "uZALVirtualStringTree.h"
#include "uZvComponentTreeView.h"

namespace {

// A component of the test model: a caption, images, and the rules a test
// sets; frees count into a shared counter.
class TA : public TZvHierarchicalComponent {
 public:
  explicit TA(TComponent* AOwner) : TZvHierarchicalComponent(AOwner) {}
  ~TA() override {
    if (Freed) ++*Freed;
  }
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TA>(); }
  UnicodeString GetDisplayName() override { return Caption.empty() ? ClassName() : Caption; }
  int GetImageIndex() override { return Image; }
  int GetStateIndex() override { return State; }
  bool CanDelete() override { return Deletable; }
  bool CanChangePosition() override { return Movable; }
  bool CanMove(TZvHierarchicalComponent* ANewParent) override { return ANewParent != Refused; }

  UnicodeString Caption;
  int Image = 3, State = 7;
  bool Deletable = true, Movable = true;
  TZvHierarchicalComponent* Refused = nullptr;
  int* Freed = nullptr;
};

// Refuses a TA as its parent.
class TB : public TA {
 public:
  using TA::TA;
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override { return !dynamic_cast<TA*>(AParent) ||
                                                                            dynamic_cast<TB*>(AParent); }
};

// Comes with two default children.
class TWithDefaults : public TA {
 public:
  using TA::TA;
  void AppendChildComponents(TZvHierarchicalComponentClassArray& AClasses) override {
    AClasses = {ZvHierarchicalClassOf<TA>(), ZvHierarchicalClassOf<TA>()};
  }
};

class TTestTreeView : public TZvComponentTreeView {
 public:
  using TZvComponentTreeView::TZvComponentTreeView;
  using TZvComponentTreeView::DoGetImageIndex;
};

class ZclComponentTree : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    uZvComponentTreeViewInitialization();
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook(&ZvScriptedModalHook);
    form = ZclMakeForm(300, 260);
    root = std::make_unique<TA>(nullptr);
    root->Caption = u"Výpis";
    tree = new TTestTreeView(form.get());
    tree->SetName(u"tree");
    tree->SetBounds(10, 10, 240, 200);
    tree->SetParent(form.get());
  }
  void TearDown() override {
    form.reset();
    root.reset();
    ZvHeadlessDialogs().Reset();
    uZvComponentTreeViewFinalization();
    ZclBoxesTest::TearDown();
  }
  // A child of AParent named ACaption, owned by the root.
  TA* Child(TZvHierarchicalComponent* AParent, const char16_t* ACaption) {
    auto* c = new TA(root.get());
    c->Caption = ACaption;
    AParent->Add(c);
    return c;
  }
  // The display names of the shown nodes, each indented by its level.
  std::vector<std::string> Shown() {
    std::vector<std::string> r;
    for (PVirtualNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n))
      r.push_back(std::string(tree->GetNodeLevel(n), ' ') + U8(tree->Text(n)));
    return r;
  }
  // The model's names in the same form.
  static void Model(TZvHierarchicalComponent* C, int ALevel, std::vector<std::string>& R) {
    R.push_back(std::string(ALevel, ' ') + U8(C->GetDisplayName()));
    for (int i = 0; i < C->Count(); ++i) Model(C->GetItem(i), ALevel + 1, R);
  }
  std::vector<std::string> Model() {
    std::vector<std::string> r;
    Model(root.get(), 0, r);
    return r;
  }
  void Focus(TZvHierarchicalComponent* C) {
    PVirtualNode n = tree->FindNode(C);
    ASSERT_NE(n, nullptr);
    tree->SetFocusedNode(n);
  }
  // Three children a, b, c; b with one child b1.
  void LoadSample() {
    a = Child(root.get(), u"a");
    b = Child(root.get(), u"b");
    b1 = Child(b, u"b1");
    c = Child(root.get(), u"c");
    tree->Load(root.get());
    tree->FullExpand();
  }
  std::unique_ptr<TForm> form;
  std::unique_ptr<TA> root;
  TTestTreeView* tree = nullptr;
  TA *a = nullptr, *b = nullptr, *b1 = nullptr, *c = nullptr;
};

TEST_F(ZclComponentTree, LoadShowsTheVisibleChildrenWithTheirTextsAndImages) {
  LoadSample();
  tree->OnNodeIsHidden = [&](TZvComponentTreeView*, TZvHierarchicalComponent* C, bool& R) { R = C == c; };
  tree->Load(root.get());
  PVirtualNode top = tree->GetFirst();
  EXPECT_EQ(tree->RootNodeCount(), 1u);
  EXPECT_EQ(tree->NodeComponent(top), root.get());
  EXPECT_TRUE(tree->Expanded(top));
  EXPECT_EQ(top->ChildCount, 2u);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Výpis", " a", " b"}));
  // b keeps its button until a test says it has no children.
  PVirtualNode nb = tree->FindNode(b);
  EXPECT_TRUE(tree->HasChildren(nb));
  EXPECT_FALSE(tree->HasChildren(tree->FindNode(a)));
  tree->OnNodeHasChildren = [&](TZvComponentTreeView*, TZvHierarchicalComponent* C, bool& R) { R = C != b; };
  tree->Load(root.get());
  nb = tree->FindNode(b);
  EXPECT_FALSE(tree->HasChildren(nb));
  tree->SetExpanded(nb, true);
  EXPECT_EQ(nb->ChildCount, 0u);
  EXPECT_EQ(tree->GetVisibleChildCount(b), 0);
  // Images of the main column by kind.
  b->Image = 5;
  b->State = 9;
  EXPECT_EQ(tree->DoGetImageIndex(nb, ikNormal, NoColumn), 5);
  EXPECT_EQ(tree->DoGetImageIndex(nb, ikSelected, 0), 5);
  EXPECT_EQ(tree->DoGetImageIndex(nb, ikState, NoColumn), 9);
  EXPECT_EQ(tree->DoGetImageIndex(nb, ikOverlay, NoColumn), -1);
  EXPECT_EQ(tree->DoGetImageIndex(nb, ikNormal, 1), -1);
}

TEST_F(ZclComponentTree, AddingCreatesUnderTheRootWithDefaultChildren) {
  LoadSample();
  std::vector<std::string> log;
  tree->AfterCreateComponent = [&](TZvComponentTreeView*, TZvHierarchicalComponent*& C) {
    log.push_back("create " + U8(C->ClassName()));
  };
  tree->AfterAddComponent = [&](TZvComponentTreeView* T, PVirtualNode& N) {
    log.push_back("add " + U8(T->NodeComponent(N)->GetDisplayName()));
  };
  EXPECT_EQ(tree->AddComponentToFocusedNode(ZvHierarchicalClassOf<TA>()), nullptr);  // nothing focused
  Focus(a);
  PVirtualNode n = tree->AddComponentToFocusedNode(ZvHierarchicalClassOf<TWithDefaults>());
  ASSERT_NE(n, nullptr);
  auto* made = dynamic_cast<TWithDefaults*>(tree->NodeComponent(n));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner(), root.get());
  EXPECT_EQ(made->Parent(), a);
  ASSERT_EQ(made->Count(), 2);
  EXPECT_EQ(n->ChildCount, 2u);
  EXPECT_EQ(tree->FocusedNode(), n);
  EXPECT_TRUE(tree->Selected(n));
  EXPECT_EQ(tree->SelectedCount(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"create TWithDefaults", "add TWithDefaults", "create TA", "add TA",
                                           "create TA", "add TA"}));
  EXPECT_EQ(std::unique_ptr<TZvHierarchicalComponent>(tree->LastInsertedClass()(nullptr))->ClassName(), u"TA");
  // Read-only adds nothing.
  tree->SetReadOnly(true);
  EXPECT_EQ(tree->AddComponentToNode(tree->GetFirst(), ZvHierarchicalClassOf<TA>()), nullptr);
  tree->SetReadOnly(false);
  // A class refusing the parent names both classes and creates nothing.
  const int owned = root->ComponentCount(), children = a->Count();
  try {
    tree->AddComponentToNode(tree->FindNode(a), ZvHierarchicalClassOf<TB>());
    ADD_FAILURE() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 2603);
    EXPECT_EQ(e.Message(), u"Třídu TB není možné zařadit do třídy TA!");
  }
  EXPECT_EQ(root->ComponentCount(), owned);
  EXPECT_EQ(a->Count(), children);
  // The assertions name the unit and line.
  try {
    tree->AddComponentToFocusedNode(nullptr);
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(u"uZvComponentTreeView"), UnicodeString::npos);
    EXPECT_NE(e.Message().find(u"83"), UnicodeString::npos);
  }
  EXPECT_THROW(tree->AddComponentToNode(nullptr, ZvHierarchicalClassOf<TA>()), EAssertionFailed);
}

TEST_F(ZclComponentTree, DeletingSparesTheTopNodeAndRefusingComponents) {
  LoadSample();
  int freed = 0;
  b->Freed = b1->Freed = &freed;
  tree->SetFocusedNode(tree->GetFirst());
  tree->DeleteFocusedNode();
  EXPECT_EQ(Shown().size(), 5u);
  b->Deletable = false;
  Focus(b);
  tree->DeleteFocusedNode();
  EXPECT_EQ(Shown().size(), 5u);
  EXPECT_EQ(freed, 0);
  b->Deletable = true;
  tree->DeleteFocusedNode();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Výpis", " a", " c"}));
  EXPECT_EQ(Model(), Shown());
  EXPECT_EQ(freed, 2);  // with its child
}

TEST_F(ZclComponentTree, MovesByDirectionKeepTreeAndModelInStep) {
  struct Case {
    const char* Name;
    TZvMoveDirection Direction;
    bool Moved;
    std::vector<std::string> After;
  };
  const std::vector<std::string> start{"Výpis", " a", " b", "  b1", " c"};
  const Case cases[] = {
      {"a", mdUp, false, start},
      {"a", mdLeft, false, start},
      {"c", mdDown, false, start},
      {"a", mdDown, true, {"Výpis", " b", "  b1", " a", " c"}},
      {"c", mdUp, true, {"Výpis", " a", " c", " b", "  b1"}},
      {"c", mdRight, true, {"Výpis", " a", " b", "  b1", "  c"}},
      {"b1", mdLeft, true, {"Výpis", " a", " b", " b1", " c"}},
      {"b1", mdUp, false, start},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.Name) + " " + std::to_string(k.Direction));
    root->Clear();
    ZvHeadlessDialogs().Reset();
    LoadSample();
    TA* which = std::string(k.Name) == "a" ? a : std::string(k.Name) == "c" ? c : b1;
    Focus(which);
    EXPECT_EQ(tree->MoveFocusedNode(k.Direction), k.Moved);
    tree->FullExpand();
    EXPECT_EQ(Shown(), k.After);
    EXPECT_EQ(Model(), k.After);
    EXPECT_EQ(tree->NodeComponent(tree->FocusedNode()), which);
    auto boxes = ZvHeadlessDialogs().Boxes();
    if (k.Moved) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].Info.Caption, u"Upozornění");
      EXPECT_EQ(boxes[0].Info.Text, u"Požadovaný přesun není možné provést.");
      EXPECT_EQ(boxes[0].Info.Type, mdWarning);
      EXPECT_EQ(boxes[0].Info.ParentForm, form.get());
    }
  }
  // The component's own refusals: CanMove and CanChangePosition.
  root->Clear();
  ZvHeadlessDialogs().Reset();
  LoadSample();
  c->Refused = b;
  Focus(c);
  EXPECT_FALSE(tree->MoveFocusedNode(mdRight));
  c->Movable = false;
  EXPECT_FALSE(tree->MoveFocusedNode(mdUp));
  EXPECT_EQ(Model(), start);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 2u);
  // Read-only warns as well.
  tree->SetReadOnly(true);
  EXPECT_FALSE(tree->MoveFocusedNode(mdDown));
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 3u);
}

TEST_F(ZclComponentTree, DraggingMovesInsideTheTreeAndAboveTheRootMeansFirstChild) {
  LoadSample();
  ZvPump();
  const int h = static_cast<int>(tree->DefaultNodeHeight());
  auto drag = [&](PVirtualNode AFrom, int AToRow, int AWithin) {
    TRect from = tree->GetDisplayRect(AFrom);
    TPoint p = tree->ClientToScreen(TPoint{60, from.Top + h / 2});
    TPoint q = tree->ClientToScreen(TPoint{60, AToRow * h + AWithin});
    ZvSimulateMouseDown(mbLeft, p.X, p.Y);
    ZvSimulateMouseMove(p.X, p.Y + 8);
    ZvSimulateMouseMove(q.X, q.Y);
    ZvSimulateMouseUp(mbLeft, q.X, q.Y);
    ZvPump();
  };
  // c above the root's node (row 0, its top quarter): the root's first child.
  drag(tree->FindNode(c), 0, 1);
  EXPECT_EQ(Model(), (std::vector<std::string>{"Výpis", " c", " a", " b", "  b1"}));
  tree->FullExpand();
  EXPECT_EQ(Shown(), Model());
  // a onto b (row 3 now, its middle): b's last child.
  drag(tree->FindNode(a), 3, h / 2);
  tree->FullExpand();
  EXPECT_EQ(Model(), (std::vector<std::string>{"Výpis", " c", " b", "  b1", "  a"}));
  EXPECT_EQ(Shown(), Model());
  // c below a (row 4, its bottom quarter): after a, inside b.
  drag(tree->FindNode(c), 4, h - 2);
  tree->FullExpand();
  EXPECT_EQ(Model(), (std::vector<std::string>{"Výpis", " b", "  b1", "  a", "  c"}));
  EXPECT_EQ(Shown(), Model());
  // A component that may not move stays, and no warning is shown.
  c->Movable = false;
  drag(tree->FindNode(c), 1, h / 2);
  EXPECT_EQ(Model(), (std::vector<std::string>{"Výpis", " b", "  b1", "  a", "  c"}));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  c->Movable = true;
  // Back to the order of the checks below: c first, a under b.
  drag(tree->FindNode(c), 0, 1);
  tree->FullExpand();
  ASSERT_EQ(Model(), (std::vector<std::string>{"Výpis", " c", " b", "  b1", "  a"}));
  // The root's node does not drag, nor anything while read-only.
  drag(tree->GetFirst(), 4, h / 2);
  tree->SetReadOnly(true);
  drag(tree->FindNode(c), 4, h / 2);
  EXPECT_EQ(Model(), (std::vector<std::string>{"Výpis", " c", " b", "  b1", "  a"}));
  // A drop without this tree's data object is left alone.
  tree->SetReadOnly(false);
  uint32_t effect = DROPEFFECT_COPY;
  tree->OnDragDrop(tree, nullptr, nullptr, {CF_VIRTUALTREE}, 0, TPoint{}, effect, dmOnNode);
  EXPECT_EQ(effect, static_cast<uint32_t>(DROPEFFECT_COPY));
}

TEST_F(ZclComponentTree, StyledColoursComeFromTheStyleManager) {
  // The shipped colour lists lack the selection colours of records: a
  // copy of the styles folder with them added.
  const std::filesystem::path dir = std::filesystem::path(OLVAR_BINARY_DIR) / "tree-styles";
  std::filesystem::remove_all(dir);
  std::filesystem::copy(OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles", dir);
  {
    std::ofstream acl(dir / "default.acl", std::ios::app);
    acl << "\nacl_ActiveSelectedRecordWithoutFocusBack = #D9D9D9\nacl_ActiveRecordHavingFocusFont = #102030\n"
           "acl_ActiveRecordWithoutFocusFont = #203040\n";
  }
  TZvKvorStyleManagerACe::SetStylesFolder(U16(dir.string() + "/"));
  Styles->SetKvorStyle();
  // Trees ask the process's application context.
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(Impl.get()));
  SwitchMode("off");
  TVTColors* colors = tree->Colors();
  EXPECT_EQ(colors->FocusedSelectionColor(), clHighlight);
  EXPECT_EQ(colors->SelectionTextColor(), clHighlightText);
  SwitchMode("custom");
  struct Row {
    int Index;
    TColor Expected;
  } const rows[] = {{3, Named(u"acl_ActiveRecordHavingFocusBack")},
                    {1, Named(u"acl_ActiveRecordHavingFocusBack")},
                    {13, Named(u"acl_ActiveRecordHavingFocusBack")},
                    {6, Named(u"acl_ActiveSelectedRecordWithoutFocusBack")},
                    {10, Named(u"acl_ActiveSelectedRecordWithoutFocusBack")},
                    {15, Named(u"acl_ActiveRecordHavingFocusFont")},
                    {16, Named(u"acl_ActiveRecordWithoutFocusFont")},
                    {4, StyleServices()->GetSystemColor(clBtnFace)},
                    {7, StyleServices()->GetSystemColor(clBtnFace)},
                    {5, StyleServices()->GetSystemColor(clBtnShadow)},
                    {0, StyleServices()->GetSystemColor(clGrayText)},
                    {14, StyleServices()->GetStyleFontColor(sfHeaderSectionTextNormal)},
                    {8, tree->Font().Color()}};
  for (const Row& r : rows) EXPECT_EQ(colors->GetColor(r.Index), r.Expected) << r.Index;
  EXPECT_NE(Named(u"acl_ActiveRecordHavingFocusBack"), clHighlight);
  SwitchMode("off");
  internals->UnregisterExtension(IZvKvorStyleManagerACe::IID, false);
}

TEST_F(ZclComponentTree, ColumnsPropertiesAndTheStyleHook) {
  EXPECT_EQ(tree->DefaultNodeHeight(), 18u);
  EXPECT_EQ(tree->Indent(), 18u);
  EXPECT_EQ(tree->Margin(), 4);
  EXPECT_EQ(tree->TextMargin(), 4);
  EXPECT_EQ(tree->NodeDataSize(), 8u);
  EXPECT_FALSE(tree->ReadOnly());
  EXPECT_NE(dynamic_cast<TStringTreeOptions*>(tree->TreeOptions()), nullptr);
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TZALVirtualStringTree", u"TVclStyleScrollBarsHook"));
  tree->Header().AddColumn(u"Název");
  tree->Header().AddColumn(u"Typ");
  tree->SetColumnVisible(1, false);
  EXPECT_FALSE(tree->Header().Column(1)->Options() & coVisible);
  tree->SetColumnVisible(1, true);
  EXPECT_TRUE(tree->Header().Column(1)->Options() & coVisible);
  for (auto [position, line] : {std::pair{2, u"263"}, std::pair{-1, u"264"}}) {
    try {
      tree->SetColumnVisible(position, false);
      ADD_FAILURE() << position;
    } catch (const EAssertionFailed& e) {
      EXPECT_NE(e.Message().find(u"uZALVirtualStringTree"), UnicodeString::npos);
      EXPECT_NE(e.Message().find(line), UnicodeString::npos) << U8(e.Message());
    }
  }
  // Texts outside the header's columns only.
  LoadSample();
  EXPECT_EQ(tree->Text(tree->FindNode(a), 0), u"Node");
  EXPECT_EQ(tree->Text(tree->FindNode(a), 2), u"a");
  // The hook's registration lasts while the unit runs (starts counted).
  auto registered = [] {
    return TStyleEngine::IsStyleHookRegistered(u"TZALVirtualStringTree", u"TVclStyleScrollBarsHook");
  };
  uZvComponentTreeViewInitialization();
  uZvComponentTreeViewFinalization();
  EXPECT_TRUE(registered());
  // Every tree unit above the string tree starts it (the process's start,
  // the fixture's, the other layers' trees): its last end unregisters.
  int ends = 0;
  while (registered() && ends < 8) {
    uZALVirtualStringTreeFinalization();
    ++ends;
  }
  EXPECT_FALSE(registered());
  EXPECT_GE(ends, 1);
  for (int i = 0; i < ends; ++i) uZALVirtualStringTreeInitialization();
  EXPECT_TRUE(registered());
}

TEST_F(ZclComponentTree, TheButtonsAreTheFrameworksTriangles) {
  tree->UpdateButtonBitmaps();
  struct Row {
    TBitmap* Bitmap;
    bool Expanded, Hot;
  } const rows[] = {{tree->PlusBM(), false, false}, {tree->MinusBM(), true, false},
                    {tree->HotPlusBM(), false, true}, {tree->HotMinusBM(), true, true}};
  for (const Row& r : rows) {
    TBitmap expected(r.Bitmap->Width(), r.Bitmap->Height());
    ZvTreeViewPaintButton(&expected, r.Expanded, false, r.Hot);
    ASSERT_GT(r.Bitmap->Width(), 0);
    for (int y = 0; y < expected.Height(); ++y)
      for (int x = 0; x < expected.Width(); ++x)
        ASSERT_EQ(r.Bitmap->Pixel(x, y), expected.Pixel(x, y)) << r.Expanded << r.Hot << " " << x << "," << y;
  }
  // Plus and minus differ (the triangle turns).
  bool differ = false;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) differ |= tree->PlusBM()->Pixel(x, y) != tree->MinusBM()->Pixel(x, y);
  EXPECT_TRUE(differ);
}

TEST_F(ZclComponentTree, VerticalKeysRepaintAtOnceAndTheStyleMessageInvalidates) {
  LoadSample();
  tree->SetFocus();
  tree->SetFocusedNode(tree->FindNode(a));
  ZvPump();
  auto paintedNow = [&](uint16_t AKey) {
    ZvPump();
    ZvClearPaintLog();
    tree->Perform(WM_KEYDOWN, AKey, 0);
    for (const std::string& l : ZvPaintLog())
      if (l.rfind("Paint tree ", 0) == 0) return true;
    return false;
  };
  for (uint16_t key : {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_UP, VK_DOWN}) EXPECT_TRUE(paintedNow(key)) << key;
  for (uint16_t key : {VK_LEFT, VK_RIGHT}) EXPECT_FALSE(paintedNow(key)) << key;
  // Down and Home move the focus.
  tree->SetFocusedNode(tree->FindNode(a));
  tree->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(tree->NodeComponent(tree->FocusedNode()), b);
  tree->Perform(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(tree->FocusedNode(), tree->GetFirst());
  ZvPump();
  TRect r;
  EXPECT_FALSE(GetUpdateRect(tree->Handle(), r));
  tree->Perform(WM_ZV_STYLECHANGED, 0, 0);
  EXPECT_TRUE(GetUpdateRect(tree->Handle(), r));
}

TEST_F(ZclComponentTree, ThePictureOfTheTreeWithItsTriangles) {
  LoadSample();
  Child(b1, u"b11");
  tree->Load(root.get());
  tree->SetExpanded(tree->FindNode(b), true);
  tree->SetFocus();
  Focus(b);
  tree->SetSelected(tree->FindNode(b), true);
  ZvPump();
  ZvExpectPicture(form.get(), "component-tree");
}

// A long list scrolls: the bar shows while the rows do not fit, a press
// on its lower arrow moves one row, and it goes when they fit again. The
// pictures show the lines and the bar, plain and under the custom style.
TEST_F(ZclComponentTree, TheBarScrollsALongTreeAndGoesWhenItFits) {
  for (int i = 0; i < 12; ++i) Child(root.get(), i == 4 ? u"čtvrtý" : u"položka");
  Child(root->GetItem(2), u"vnořená");
  tree->SetBounds(10, 10, 160, 120);
  tree->Load(root.get());
  tree->FullExpand();
  ZvPump();
  const int h = static_cast<int>(tree->DefaultNodeHeight());
  ASSERT_TRUE(GetWindowLongPtrW(tree->Handle(), GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(tree->Handle(), SB_VERT, si));
  EXPECT_EQ(si.nMax + 1, 14 * h);
  EXPECT_EQ(static_cast<int>(si.nPage), tree->ClientHeight());
  EXPECT_EQ(tree->ClientWidth(), tree->Width() - GetSystemMetrics(SM_CXVSCROLL));
  // The lower arrow: the bar's last square.
  const TPoint arrow = tree->ClientToScreen(TPoint{tree->ClientWidth() + 8, tree->ClientHeight() - 8});
  ZvSimulateMouseDown(mbLeft, arrow.X, arrow.Y);
  ZvSimulateMouseUp(mbLeft, arrow.X, arrow.Y);
  ZvPump();
  EXPECT_EQ(tree->OffsetY(), h);
  EXPECT_EQ(tree->GetNodeAt(20, 2), tree->FindNode(root->GetItem(0)));
  // An open edit moves with its node when the wheel scrolls.
  tree->TreeOptions()->SetMiscOptions(tree->TreeOptions()->MiscOptions() | toEditable);
  PVirtualNode fourth = tree->FindNode(root->GetItem(4));
  ASSERT_TRUE(tree->EditNode(fourth, NoColumn));
  const TPoint middle = tree->ClientToScreen(TPoint{40, 40});
  ZvSimulateMouseWheel(-120, middle.X, middle.Y);
  ZvPump();
  EXPECT_EQ(tree->OffsetY(), 4 * h);
  EXPECT_EQ(tree->EditLink()->Top(), tree->GetDisplayRect(fourth).Top);
  tree->CancelEditNode();
  ZvSimulateMouseWheel(120, middle.X, middle.Y);
  ZvPump();
  EXPECT_EQ(tree->OffsetY(), h);
  for (const char* mode : {"off", "custom"}) {
    SwitchMode(mode);
    ZvPump();
    ZvExpectPicture(form.get(), std::string("component-tree-bar-") + mode);
  }
  SwitchMode("off");
  // Collapsed to one row, the bar goes and the top row comes back.
  tree->SetExpanded(tree->GetFirst(), false);
  ZvPump();
  EXPECT_FALSE(GetWindowLongPtrW(tree->Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(tree->OffsetY(), 0);
  EXPECT_EQ(tree->ClientWidth(), tree->Width());
}

// Editing a node's text: F2 opens the edit over the node with its text
// selected, typing replaces it, Enter stores it in the component, Escape
// leaves it as it was (neither key reaches the form's default and cancel
// buttons), a click elsewhere in the tree keeps what was typed, a node
// deleted under its edit takes the edit with it, and a read-only view
// opens nothing.
TEST_F(ZclComponentTree, NodeTextIsEditedInPlace) {
  LoadSample();
  tree->TreeOptions()->SetMiscOptions(tree->TreeOptions()->MiscOptions() | toEditable);
  std::vector<std::string> stored;
  tree->OnNewText = [&](TBaseVirtualTree*, PVirtualNode ANode, TColumnIndex, const UnicodeString& AText) {
    stored.push_back(U8(AText));
    static_cast<TA*>(tree->NodeComponent(ANode))->Caption = AText;
  };
  int buttonClicks = 0;
  for (bool isDefault : {true, false}) {
    auto* button = new TButton(form.get());
    button->SetBounds(400, 220, 80, 24);  // outside the picture
    button->SetParent(form.get());
    if (isDefault) button->SetDefault(true);
    else button->SetCancel(true);
    button->OnClick = [&](TObject*) { ++buttonClicks; };
  }
  ZvPump();
  tree->SetFocus();
  auto open = [&](TA* AComponent) {
    tree->ClearSelection();
    Focus(AComponent);
    ZvSimulateKey(VK_F2);
    ZvPump();
  };
  open(a);
  ASSERT_TRUE(tree->IsEditing());
  TVTEdit* edit = tree->EditLink();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(U8(edit->Text()), "a");
  EXPECT_EQ(U8(edit->SelText()), "a");
  const TRect row = tree->GetDisplayRect(tree->FindNode(a));
  EXPECT_EQ(edit->Top(), row.Top);
  EXPECT_GT(edit->Left(), static_cast<int>(tree->Indent()));
  ZvExpectPicture(form.get(), "component-tree-editing");
  // Typed over the selection, with a space and a letter taken back.
  ZvSimulateText(u"alfa x");
  ZvSimulateKey(VK_BACK);
  ZvSimulateText(u"č");
  ZvSimulateKey(VK_RETURN);
  ZvPump();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_TRUE(tree->Focused());
  EXPECT_FALSE(edit->Visible());
  EXPECT_EQ(U8(a->Caption), "alfa č");
  EXPECT_EQ(U8(tree->Text(tree->FindNode(a))), "alfa č");
  EXPECT_EQ(stored, std::vector<std::string>{"alfa č"});

  open(b);
  ZvSimulateText(u"zahozeno");
  ZvSimulateKey(VK_ESCAPE);
  ZvPump();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(U8(b->Caption), "b");
  EXPECT_EQ(stored.size(), 1u);
  // The form stays open: Escape was the edit's.
  EXPECT_TRUE(form->Visible());

  open(c);
  ZvSimulateText(u"cé");
  const TRect first = tree->GetDisplayRect(tree->GetFirst());
  const TPoint p = tree->ClientToScreen(TPoint{60, first.Top + first.Height() / 2});
  ZvSimulateClick(p.X, p.Y);
  ZvPump();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(U8(c->Caption), "cé");
  EXPECT_EQ(tree->FocusedNode(), tree->GetFirst());
  EXPECT_EQ(buttonClicks, 0);

  b1->Caption = u"b1";
  open(b1);
  ZvSimulateText(u"pryč");
  tree->DeleteFocusedNode();
  ZvPump();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(tree->EditingNode(), nullptr);
  ZvSimulateKey(VK_RETURN);
  ZvPump();
  EXPECT_EQ(stored.size(), 2u);

  tree->SetReadOnly(true);
  open(a);
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(Model(), (std::vector<std::string>{"Výpis", " alfa č", " b", " cé"}));
}

// A second, slow click on the focused node opens its edit once the edit
// delay has passed; the first click, a click that moves on before the
// delay, and a double click open nothing.
TEST_F(ZclComponentTree, ASlowClickOnTheFocusedNodeEditsIt) {
  TManualClock clock;
  LoadSample();
  tree->TreeOptions()->SetMiscOptions(tree->TreeOptions()->MiscOptions() | toEditable);
  tree->SetEditDelay(500);
  ZvPump();
  auto click = [&](TA* AComponent) {
    const TRect r = tree->GetDisplayRect(tree->FindNode(AComponent));
    const TPoint p = tree->ClientToScreen(TPoint{r.Left + 60, r.Top + r.Height() / 2});
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
  };
  auto wait = [&](uint64_t AMs) {
    clock.Advance(AMs);
    ZvPump();
  };
  click(a);
  wait(2000);
  EXPECT_FALSE(tree->IsEditing()) << "the click that focuses";
  click(a);
  wait(499);
  EXPECT_FALSE(tree->IsEditing()) << "before the delay";
  wait(1);
  ASSERT_TRUE(tree->IsEditing());
  EXPECT_EQ(tree->EditingNode(), tree->FindNode(a));
  ZvSimulateKey(VK_ESCAPE);
  ZvPump();
  wait(2000);
  click(a);
  wait(100);
  click(b);
  wait(2000);
  EXPECT_FALSE(tree->IsEditing()) << "moved on to another node";
  click(b);
  click(b);
  wait(2000);
  EXPECT_FALSE(tree->IsEditing()) << "a double click";
  EXPECT_EQ(U8(a->Caption), "a");
}

}  // namespace
