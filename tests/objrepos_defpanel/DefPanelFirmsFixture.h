// A definable panel whose main data source is an object data set of firms:
// the firm "Alfa" of the in-memory join space in the data set "dsData",
// shown to the panel through a data source of that name, and the host's
// object space finding the firms there. Over any panel fixture.
#pragma once

#include <memory>
#include <vector>

#include "DatasetJoinSupport.h"
#include "DefPanelFixture.h"
#include "uObjectDataSet.h"

template <class TBase>
class TWithPanelFirms : public TBase {
 protected:
  void SetUp() override {
    TBase::SetUp();
    ZvTestRegisterJoinFirms(JoinSpace, JoinMonikers);
    Firms.push_back(ZvTestJoinFirm(JoinSpace, u"Alfa", u"OID-Alfa"));
    Main = ZvTestJoinDataSet(u"dsData", JoinSpace);
    Main->OnOpen = [this](TZvCustomDataSet*) {
      for (const IRef<TJoinFirm>& f : Firms)
        Main->AddMoniker(IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, TJoinSpace::Obj(f))));
    };
    Main->Open();
    Source = new TDataSource(this->Form.get());
    Source->SetName(u"dsData");
    Source->SetDataSet(Main.get());
    this->Panel->SetDataSource(Source);
    this->Host->Space->Other = IRef<IZvObjectSpace>(JoinSpace);
  }
  // The form (and with it the panel) goes before the data set it shows.
  void TearDown() override {
    this->Form.reset();
    Main.reset();
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
    TBase::TearDown();
  }
  IRef<TJoinSpace> JoinSpace = MakeObj<TJoinSpace>();
  IRef<TJoinMonikers> JoinMonikers = MakeObj<TJoinMonikers>();
  std::vector<IRef<TJoinFirm>> Firms;
  std::unique_ptr<TZvObjectDataSet> Main;
  TDataSource* Source = nullptr;
};
