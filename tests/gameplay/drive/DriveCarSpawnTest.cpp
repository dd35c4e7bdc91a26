// The car of the garage: the catalogue's car with its saved colour, finish, wheel and hat, the
// start events, and the fallbacks when the catalogue or the templates lack one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/drive/DriveRig.h"
#include "services/analytics/TrackingManager.h"
#include "flow/Catalogue.h"

namespace {

using drivetest::DriveRig;
using drivetest::Json;

class DriveCarSpawnTest : public DriveRig {
protected:
    // The base SetUp comes first because it prepares the rig that these templates and the
    // catalogue are added to.
    void SetUp() override {
        DriveRig::SetUp();
        // The hat pivot and the two wheel points refer to named children of the car. Parts are
        // mounted under these, which is where ChildNames looks for them.
        AddTemplate("DriveGame/Cars/Zoom",
                    Json{{"objects",
                          {{{"name", "Zoom"},
                            {"components",
                             {{{"type", "Rigidbody"}, {"isKinematic", true}},
                              {{"type", "DriveGame.Car"},
                               {"hatPivot", {{"ref", "Zoom/Hat"}}},
                               {"wheelAttachPoints", {{{"ref", "Zoom/W0"}}, {{"ref", "Zoom/W1"}}}}}}},
                            {"children", {{{"name", "Hat"}}, {{"name", "W0"}}, {{"name", "W1"}}}}}}}});
        AddTemplate("DriveGame/Wheels/Slick", Json{{"objects", {{{"name", "Slick"}}}}});
        AddTemplate("DriveGame/Wheels/Knobby", Json{{"objects", {{{"name", "Knobby"}}}}});
        AddTemplate("DriveGame/Hats/Cap", Json{{"objects", {{{"name", "Cap"}}}}});
    }

    // Cars "Zoom" (its default wheel is Slick) or, as the default, "Phantom" without a
    // template; wheels 1 Slick, 2 Knobby, 3 Gone (no template); hats 0 Cap, 5 Lost (none).
    void SetCatalogue(bool phantomIsDefault) {
        // Exactly one of the two cars is the default, chosen by the argument. Phantom gets no
        // default wheel and has no template registered.
        Catalogue c;
        std::string error;
        auto wheel = [&](int id, const char* name) {
            WheelData w;
            w.id = id;
            w.name = name;
            c.wheels.Add(w, &error);
        };
        wheel(1, "Slick");
        wheel(2, "Knobby");
        wheel(3, "Gone");
        for (auto [id, name] : {std::pair{0, "Cap"}, std::pair{5, "Lost"}}) {
            HatData h;
            h.id = id;
            h.name = name;
            c.hats.Add(h, &error);
        }
        CarData zoom;
        zoom.id = 1;
        zoom.name = "Zoom";
        zoom.isDefault = !phantomIsDefault;
        // Share looks the wheel up by id, so the wheels have to be in the catalogue before the car
        // is built.
        zoom.defaultWheel = c.wheels.Share(1);
        c.cars.Add(zoom, &error);
        CarData phantom;
        phantom.id = 2;
        phantom.name = "Phantom";
        phantom.isDefault = phantomIsDefault;
        c.cars.Add(phantom, &error);
        app->SetCatalogue(std::move(c));
    }

    // Looks only at the car's direct children for the pivot of that name and lists what hangs
    // there. Objects already marked destroyed are left out, so a part that was replaced is not
    // counted. The car must exist.
    std::vector<std::string> ChildNames(const char* path) const {
        std::vector<std::string> out;
        for (const auto& child : Car()->gameObject()->children())
            if (child->name() == path)
                for (const auto& c : child->children())
                    if (!c->destroyed()) out.push_back(c->name());
        return out;
    }
    std::vector<std::pair<std::string, std::string>> StartEvents() const {
        std::vector<std::pair<std::string, std::string>> out;
        // The size test comes first because size() - 6 would wrap around for a shorter name. The
        // queue's order is kept, so the expected list also checks the order of the events.
        for (const auto& e : Orvane::SDK::TrackingManager::Instance()->GetQueue())
            if (e.eventName.size() > 6 && e.eventName.compare(e.eventName.size() - 6, 6, "_start") == 0)
                out.emplace_back(e.eventName, e.value);
        return out;
    }
    void StartGarageLevel() {
        // In a JSON merge patch null removes the key, so the level has no car template of its own
        // and the car has to come from the catalogue. The single note, at 60 s, is far beyond
        // these tests.
        MakeLevel(Map("60000,point,1,0\n"), {{"carTemplate", nullptr}});
        Start();
    }
};

TEST_F(DriveCarSpawnTest, TheGarageCarComesWithItsSavedLook) {
    SetCatalogue(false);
    CarSave save;
    // Reported in decimal: 0xFF8000 is 255 * 65536 + 128 * 256 = 16744448.
    save.color = 0xFF8000;
    save.finishType = 1;
    save.wheel = 2;
    // Id 0 is a real hat, the Cap, and must not be taken for "no hat".
    save.hat = 0;
    app->SaveCar("Zoom", save);
    StartGarageLevel();
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(Car()->name(), "Zoom(Clone)");
    using E = std::pair<std::string, std::string>;
    EXPECT_EQ(StartEvents(), (std::vector<E>{{"car_start", "Zoom"},
                                             {"color_start", "16744448"},
                                             {"pfinish_start", "1"},
                                             {"wheel_start", "2"},
                                             {"hat_start", "0"}}));
    // Comparing the whole list also proves that the default Slick was not left beside the saved
    // wheel.
    EXPECT_EQ(ChildNames("W0"), (std::vector<std::string>{"Knobby(Clone)"}));
    EXPECT_EQ(ChildNames("W1"), (std::vector<std::string>{"Knobby(Clone)"}));
    EXPECT_EQ(ChildNames("Hat"), (std::vector<std::string>{"Cap(Clone)"}));
}

TEST_F(DriveCarSpawnTest, AWheelOrHatThatCannotBeFoundFallsBackToTheDefault) {
    struct Case {
        int wheel, hat;
    };
    // Not in the catalogue, and in it without a template.
    for (const Case c : {Case{99, 42}, Case{3, 5}}) {
        // The framework has already run SetUp once and runs TearDown after the body, so this order
        // keeps the calls paired while giving each case a new rig.
        TearDown();
        SetUp();
        SetCatalogue(false);
        CarSave save;
        save.wheel = c.wheel;
        save.hat = c.hat;
        app->SaveCar("Zoom", save);
        // Has to exist before the start, when the fallback messages are logged.
        engine::LogCapture log;
        StartGarageLevel();
        ASSERT_NE(Car(), nullptr);
        EXPECT_EQ(ChildNames("W0"), (std::vector<std::string>{"Slick(Clone)"})) << c.wheel;
        // A wheel has a default to fall back to, a hat has none, so the pivot stays empty.
        EXPECT_TRUE(ChildNames("Hat").empty()) << c.hat;
        EXPECT_TRUE(log.Contains("its default wheel \"Slick\" is used instead")) << c.wheel;
        EXPECT_TRUE(log.Contains("the car drives without a hat")) << c.hat;
        EXPECT_EQ(game->GetState(), Game::State::RUN);
    }
}

TEST_F(DriveCarSpawnTest, ACarWithoutATemplateRefusesTheStartWhenNoOtherCanDrive) {
    // Zoom has a template and is in the catalogue, yet it is not picked in place of the default
    // Phantom.
    SetCatalogue(true);
    engine::LogCapture log;
    StartGarageLevel();
    EXPECT_TRUE(level->HasBeginFailed());
    EXPECT_EQ(Car(), nullptr);
    EXPECT_TRUE(log.Contains("the car \"Phantom\" has no template"));
    EXPECT_TRUE(log.Contains("there is no car to drive"));
}

}  // namespace
