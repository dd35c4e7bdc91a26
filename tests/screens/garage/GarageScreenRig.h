#pragma once
// The garage screen opened over the shipped catalogue, with a local player record, once its
// car stands on the stand and the fade has ended.
#include <gtest/gtest.h>

#include "flow/garage/Garage.h"
#include "screens/garage/GarageView.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace garagetest {

class GarageScreenRig : public testsupport::HeadlessGameTest {
protected:
    using HeadlessGameTest::HeadlessGameTest;

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlowWithShippedCatalogue();
        testsupport::BindLocalRecord();
        GarageView::GotoDetailView = false;
        game->OpenGarage();
        ASSERT_TRUE(RunUntil([&] {
            view = UIManager::Instance()->GetActiveView<GarageView>(UILayer::FOREGROUND);
            return view && view->GetGarage() && view->GetGarage()->GetCar() && !game->IsGarageFadeRunning();
        }));
    }

    GarageView* view = nullptr;
};

}  // namespace garagetest
