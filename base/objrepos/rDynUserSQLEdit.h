// The condition frame of a user-typed SQL condition: the name of the saved
// expression it equals ("Žádný" without an expression, "Vyplněno
// uživatelem" for an expression of its own) and the "..." button that
// opens the SQL editor.
#pragma once

#include "rDynButton.h"

class TZvLabel;

class TZvDynUserSQLEditFrame : public TZvDynButtonFrame {
 public:
  explicit TZvDynUserSQLEditFrame(TComponent* AOwner);
  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void DoButtonClick() override;
  void UpdateInfoText();
  const UnicodeString& UserSQL() const { return fUserSQL; }
  const UnicodeString& ExpressionName() const { return fName; }
  TZvLabel* lblInfo = nullptr;

 private:
  UnicodeString fUserSQL;
  UnicodeString fName;
};

void rDynUserSQLEditInitialization();
void rDynUserSQLEditFinalization();
