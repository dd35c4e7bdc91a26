// The song selection's car carousel over the shipped cars (Coupe, Buggy, Retro): which cars
// stand where for a scroll position, the wrap at both ends, and the scenery treadmill,
// including the shapes of set that must do nothing rather than loop.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "flow/garage/LevelSelectionGarage.h"
#include "gameplay/drive/look/Trail.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

using DriveGame::LevelSelectionGarage;

namespace {

// Makes a real carousel from its template and calls Startup once by hand, so each test begins at
// scroll position 0 with the three shipped cars around it.
class LevelSelectionGarageTest : public testsupport::HeadlessGameTest {
protected:
    LevelSelectionGarageTest() : HeadlessGameTest("carousel") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlowWithShippedCatalogue();
        // The catalogue, the bound record and the user data are all in place before the carousel
        // starts.
        testsupport::BindLocalRecord();
        app->SetupUserData();
        auto t = engine::Resources::Load<engine::Template>("DriveGame/CarCarousel");
        ASSERT_TRUE(t);
        engine::Object* o = platform->world().Instantiate(*t);
        set = o->GetComponent<LevelSelectionGarage>();
        ASSERT_NE(set, nullptr);
        set->Startup();
    }

    // The live cars by name with their local Z.
    std::multiset<std::string> CarNames() const {
        // A multiset keeps duplicates, so a car shown twice is noticed. References whose car is
        // gone are skipped, which makes this count fall below that of GetCars.
        std::multiset<std::string> names;
        for (const auto& c : set->GetCars())
            if (DriveGame::Car* car = c.Get()) names.insert(car->gameObject()->name());
        return names;
    }
    std::vector<float> SegmentZ() const {
        // The heights along Z come in the order of envSegments, unsorted, so the treadmill tests
        // check the order of the list along with the positions.
        std::vector<float> z;
        for (const auto& s : set->envSegments) z.push_back(s->transform().localPosition().z);
        return z;
    }
    // The instances carry this suffix in their object names, while GetActiveCarName and
    // FindExistingCar work with the bare catalogue names.
    static std::string Clone(const std::string& name) { return name + "(Clone)"; }

    LevelSelectionGarage* set = nullptr;
};

TEST_F(LevelSelectionGarageTest, TheScrollPositionPicksTheCarAndItsNeighboursWrappingAtBothEnds) {
    EXPECT_EQ(set->GetActiveCarName(), "Coupe");
    // At position 0 the slot behind would be index -1, which wraps to the last car, the Retro.
    EXPECT_EQ(CarNames(), (std::multiset<std::string>{Clone("Retro"), Clone("Coupe"), Clone("Buggy")}));
    struct Case {
        float position;
        const char* active;
    };
    // carDistance 15: halves go to the even car (7.5 to 0, 22.5 to 2).
    for (const Case& c : {Case{7.5f, "Coupe"}, Case{7.6f, "Buggy"}, Case{22.5f, "Retro"}, Case{-15, "Retro"},
                          Case{-30, "Buggy"}, Case{45, "Coupe"}, Case{0, "Coupe"}}) {
        // The position divided by 15 and rounded gives a slot, wrapped over the three cars: -15 is
        // slot -1 and so index 2, the Retro; -30 is slot -2 and index 1, the Buggy; 45 is slot 3
        // and index 0, the Coupe.
        set->SetCameraPosition(c.position);
        EXPECT_EQ(set->GetActiveCarName(), c.active) << c.position;
        EXPECT_EQ(set->GetCars().size(), 3u) << c.position;
        EXPECT_EQ(CarNames().size(), 3u) << c.position;
    }
}

TEST_F(LevelSelectionGarageTest, ACarStayingInTheWindowIsMovedNotMadeAgain) {
    // With three cars each step keeps all three: the one behind moves ahead.
    engine::Ref<DriveGame::Car> retro(set->FindExistingCar("Retro"));
    engine::Ref<DriveGame::Car> coupe(set->FindExistingCar("Coupe"));
    ASSERT_TRUE(retro.Get() && coupe.Get());
    // The window moves from Retro at -15, Coupe at 0, Buggy at 15 to Coupe at 0, Buggy at 15,
    // Retro at 30.
    set->SetCameraPosition(15);
    EXPECT_EQ(set->GetActiveCarName(), "Buggy");
    // Comparing pointers is what proves the reuse; a car made anew would have the same name.
    EXPECT_EQ(set->FindExistingCar("Coupe"), coupe.Get());
    EXPECT_EQ(set->FindExistingCar("Retro"), retro.Get());
    // A car stands half its length past its slot, hence 30 plus half the Retro's length.
    EXPECT_FLOAT_EQ(retro->gameObject()->transform().localPosition().z, 30 + retro->length / 2)
        << "the car behind went ahead of the Buggy";
    EXPECT_EQ(CarNames(), (std::multiset<std::string>{Clone("Retro"), Clone("Coupe"), Clone("Buggy")}));
}

TEST_F(LevelSelectionGarageTest, CarsOnTheCarouselLeaveNoTrail) {
    // A car without any trail passes here, as the inner loop then has nothing to check.
    for (const auto& c : set->GetCars())
        for (DriveGame::Trail* t : c->gameObject()->GetComponentsInChildren<DriveGame::Trail>(true))
            EXPECT_FALSE(t->isActive) << c->gameObject()->name();
}

TEST_F(LevelSelectionGarageTest, TheTreadmillKeepsTheSceneryUnderTheTravelledPointBothWays) {
    const float L = set->envSegmentLength;
    ASSERT_GT(L, 0);
    const std::vector<float> laid = SegmentZ();
    ASSERT_EQ(laid.size(), 3u);
    // Standing still moves nothing.
    set->UpdateEnvironment(0);
    EXPECT_EQ(SegmentZ(), laid);
    // Forward the segment 30 behind goes ahead; backward the one 30 ahead comes back.
    set->UpdateEnvironment(1);
    EXPECT_EQ(SegmentZ(), (std::vector<float>{laid[1], laid[2], laid[0] + 3 * L}));
    // This step undoes the one before, yet the layout does not return to the laid one: the row now
    // starts one segment earlier, at laid[0] - L. Which segments have gone round depends on the
    // direction of travel as well as on the distance.
    set->UpdateEnvironment(-1);
    EXPECT_EQ(SegmentZ(), (std::vector<float>{laid[0] - L, laid[0], laid[1]}));
    // Long runs either way: the segments stay in a row, joined end to start, around the
    // travelled distance and never more than 30 units short of it behind.
    for (float m : {500.0f, 37.5f, -1200.0f, -3.0f, 4000.0f}) {
        set->UpdateEnvironment(m);
        const std::vector<float> z = SegmentZ();
        for (size_t i = 1; i < z.size(); ++i) EXPECT_FLOAT_EQ(z[i], z[i - 1] + L) << m;
        // The loop above shows a row without gaps, so these two bounds together mean that some
        // segment always lies under the travelled point.
        EXPECT_LE(z.front(), set->GetEnvPosition()) << m;
        EXPECT_GE(z.back() + L, set->GetEnvPosition()) << m;
    }
}

TEST_F(LevelSelectionGarageTest, ASetWithoutSceneryOrWithALengthOfZeroRunsWithoutLooping) {
    struct Case {
        const char* what;
        float length;
        bool keepSegments;
    };
    // Sending a segment round shifts it by a multiple of the length. With 0 it would land where it
    // was, and with a negative length on the wrong side, so repeating the move until the row
    // catches up would never end. The cases share one carousel, and the one that clears the
    // segments comes last because nothing puts them back.
    for (const Case& c :
         {Case{"length 0", 0, true}, Case{"negative length", -5, true}, Case{"no segments", 128, false}}) {
        set->envSegmentLength = c.length;
        if (!c.keepSegments) set->envSegments.clear();
        const std::vector<float> before = SegmentZ();
        set->UpdateEnvironment(1000);
        set->UpdateEnvironment(-5000);
        set->SetCameraPosition(-300);
        // Without segments both lists are empty, so that case only shows that the three calls
        // return.
        EXPECT_EQ(SegmentZ(), before) << c.what;
    }
}

TEST_F(LevelSelectionGarageTest, AnEmptyOrSmallCatalogueShowsEachCarAtMostOnce) {
    struct Case {
        std::vector<std::string> cars;
        size_t shown;
    };
    for (const Case& c : {Case{{}, 0}, Case{{"Coupe"}, 1}, Case{{"Coupe", "Buggy"}, 2}}) {
        // A copy of the full catalogue, put back at the end of the round so that the next case can
        // pick its cars from all three.
        Catalogue cat = app->GetCatalogue();
        Catalogue only;
        only.wheels = cat.wheels;
        only.hats = cat.hats;
        only.gameParams = cat.gameParams;
        std::string error;
        for (const auto& name : c.cars) ASSERT_TRUE(only.cars.Add(*cat.cars.Find(name), &error)) << error;
        app->SetCatalogue(std::move(only));
        set->Startup();
        // With two cars the slots on both sides of the active one wrap to the same car: at
        // position 0, indexes -1 and 1 both mean the Buggy, which may stand in only one of them.
        // With a single car all three slots mean that car.
        for (float p : {0.0f, 15.0f, -15.0f, 30.0f}) {
            set->SetCameraPosition(p);
            EXPECT_EQ(set->GetCars().size(), c.shown) << c.cars.size() << " cars at " << p;
            const std::multiset<std::string> names = CarNames();
            // As many distinct names as entries in GetCars means that no car stands there twice.
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), c.shown);
        }
        app->SetCatalogue(std::move(cat));
    }
}

TEST_F(LevelSelectionGarageTest, TheRunningShowDrivesTheViewAndTheTreadmillByRunSpeed) {
    const float start = set->viewRoot->transform().localPosition().z;
    const float env = set->GetEnvPosition();
    // The show is already running after Startup; nothing here calls SetRunning(true).
    ASSERT_TRUE(RunUntil([&] { return set->viewRoot->transform().localPosition().z > start + 1; }));
    const float moved = set->viewRoot->transform().localPosition().z - start;
    // View and scenery must advance by the same distance, or the view would drift off the segments
    // laid under it.
    EXPECT_FLOAT_EQ(set->GetEnvPosition() - env, moved);
    set->SetRunning(false);
    const float stopped = set->viewRoot->transform().localPosition().z;
    platform->Tick();
    platform->Tick();
    // Compared exactly, since a stopped show must not touch the position at all.
    EXPECT_EQ(set->viewRoot->transform().localPosition().z, stopped);
}

}  // namespace
