#pragma once
// A sample record with every kind of field a JSON record can hold; nothing in the game
// reads or writes one.
#include <string>
#include <vector>

struct Customer {
    int Id = 0;
    std::string Name;
    int Age = 0;
    std::vector<std::string> Phones;
    bool IsActive = false;

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("Name", Name);
        v("Age", Age);
        v("Phones", Phones);
        v("IsActive", IsActive);
    }
};
