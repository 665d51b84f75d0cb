// A definable panel with one user-field item of each kind (the check list
// showing its choices, a roll) and two section headings, as a stored
// definition makes them, against a reviewed picture.
#include "FieldsFixture.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "uImageListACe.h"

namespace {

// Joins the user-field fixture with an image list and the picture fonts. Both are members with
// initialisers, so they exist before SetUp runs and last through the whole test body.
class FieldsPictures : public UserFieldsTest {
 protected:
  IRef<IZvApplicationContextExtension> ImageListExtension() override { return ImagesImpl; }
  IRef<TZvImageListACe> ImagesImpl = MakeObj<TZvImageListACe>();
  TZvPictureFonts fFonts;
};

// The fields are defined first and then placed by one definition text: a line with UserFieldName
// asks for that field's item, a line with IsUserDefined=A for a heading.
TEST_F(FieldsPictures, OneItemOfEachKindUnderTwoHeadings) {
  Panel->SetBounds(0, 0, 640, 420);
  Define(u"Pozn", dtString, emDefault, u"Poznámka");
  // Width can still change after Define has registered the field, because the class's record
  // refers to this same definition object. Type and label are also copied into the record, so they
  // go in as arguments.
  Define(u"Popis", dtMemo, emDefault, u"Popis").Width = 40;
  TPanelUserField& amount = Define(u"Castka", dtFloat, emDefault, u"Částka");
  amount.Precision = 2;
  Define(u"Datum1", dtDateTime, emDefault, u"Platí od").ShowTime = true;
  TPanelUserField& kind = Define(u"Druh", dtInteger, emCombo, u"Druh");
  kind.Enumeration = u"malý\r\nstřední\r\nvelký";
  // With a width of 0 the combo takes its size from the choices instead of a given number of
  // characters.
  kind.Width = 0;
  TPanelUserField& grade = Define(u"Stupen", dtInteger, emHorizontal, u"Stupeň");
  grade.Enumeration = u"A\r\nB\r\nC";
  Define(u"Aktiv", dtBoolean, emDefault, u"Aktivní");
  Define(u"Slozka", dtString, emDirectory, u"Složka").Width = 20;
  TPanelUserField& tags = Define(u"Znacky", dtString, emCheckListBox, u"Značky");
  tags.Enumeration = u"první\r\ndruhá";
  Define(u"Pocet", dtInteger, emDefault, u"Počet").Width = 5;
  TPanelUserField& roll = Define(u"Rolka", dtString, emRoll, u"Středisko");
  roll.TextField = u"Name";
  roll.Width = 10;
  Init();
  Panel->ApplyDefinition(
      u"Name=__DEFPANEL;\r\n"
      u"Name=hdMain;IsUserDefined=A;InLabelCaptions=Základní údaje;TabOrder=0;Left=5;Top=5;\r\n"
      u"Name=mpn_Pozn;UserFieldName=Pozn;TabOrder=1;Left=5;Top=32;\r\n"
      u"Name=mpn_Castka;UserFieldName=Castka;TabOrder=2;Left=5;Top=60;\r\n"
      u"Name=mpn_Datum1;UserFieldName=Datum1;TabOrder=3;Left=5;Top=88;\r\n"
      u"Name=mpn_Druh;UserFieldName=Druh;TabOrder=4;Left=5;Top=116;\r\n"
      u"Name=mpn_Pocet;UserFieldName=Pocet;TabOrder=5;Left=5;Top=144;\r\n"
      u"Name=mpn_Aktiv;UserFieldName=Aktiv;TabOrder=6;Left=5;Top=172;\r\n"
      u"Name=mpn_Slozka;UserFieldName=Slozka;TabOrder=7;Left=5;Top=200;\r\n"
      u"Name=hdMore;IsUserDefined=A;InLabelCaptions=Další údaje;TabOrder=8;Left=5;Top=232;\r\n"
      u"Name=mpn_Stupen;UserFieldName=Stupen;TabOrder=9;Left=5;Top=260;\r\n"
      u"Name=mpn_Znacky;UserFieldName=Znacky;TabOrder=10;Left=330;Top=260;\r\n"
      u"Name=mpn_Popis;UserFieldName=Popis;TabOrder=11;Left=330;Top=32;\r\n"
      u"Name=mpn_Rolka;UserFieldName=Rolka;TabOrder=12;Left=5;Top=320;\r\n");
  // Waiting messages are handled before the picture is taken, so that late layout or painting
  // cannot change it.
  ZvPump();
  ZvExpectPicture(Panel, "defpanel-user-fields");
}

}  // namespace
