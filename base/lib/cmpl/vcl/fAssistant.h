// The assistant: site forms collect up to ten help topics while the user
// works (newest first), and a tool button opens a balloon under itself that
// lists them five at a time; choosing one opens its help topic.
#pragma once

#include "uZALOffice97Balloon.h"
#include "uZvBevel.h"

class TStringList;

// The balloon's own message: rebuild the page from the index in LParam.
inline constexpr UINT WM_ZV_ASSISTANT_PAGE = WM_USER + 333;

class TAssistantForm : public TZvOffice97Balloon {
 public:
  explicit TAssistantForm(TComponent* AOwner);
  // Frees what the last page made and builds the page from AStart; the
  // height the balloon needs.
  int BuildPage(int AStart);
  TZvBevel* Bevel1 = nullptr;
  TZvOffice97Button* btnCancel = nullptr;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  TZvOffice97Button* NewButton(int AControlType, const UnicodeString& ACaption, int ATop);
  void PageButtonClick(TObject* Sender);
  void TopicClick(TObject* Sender);
};

// Adds a topic (nothing when its name is listed); the oldest beyond ten goes.
void ZvAssistantAddText(const UnicodeString& AName, int AHelpContext);
void ZvAssistantClear();
// The entries, "name=context", newest first.
TStringList& ZvAssistantEntries();
// Shows the balloon under the button; true when it closes with OK.
bool ZvShowAssistant(TControl* AButton);

void fAssistantInitialization();
void fAssistantFinalization();
