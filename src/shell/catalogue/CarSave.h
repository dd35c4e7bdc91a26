#pragma once
// The garage customisation of one car, kept on the device as JSON in the preferences
// store under "car_save_" + the car's name. The JSON keys are the fields in this order:
//   {"color":16711680,"finishType":1,"unlockedWheels":[2,5],"wheel":5,"unlockedHats":[],"hat":-1}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CarSave {
    int color = 0;  // packed 0xRRGGBB
    int finishType = 0;
    std::vector<int> unlockedWheels;
    int wheel = 0;
    std::vector<int> unlockedHats;
    int hat = -1;  // -1 for none

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("finishType", finishType);
        v("unlockedWheels", unlockedWheels);
        v("wheel", wheel);
        v("unlockedHats", unlockedHats);
        v("hat", hat);
    }

    std::string ToJson() const;
    // Nothing (with the reason) for text that is not such an object.
    static std::optional<CarSave> FromJson(std::string_view text, std::string* error = nullptr);
};
