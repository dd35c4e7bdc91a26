// make-models: writes the game's generated low-poly models and their materials.
#include <iostream>
#include <string>

#include "content/CarModels.h"
#include "content/EffectModels.h"
#include "content/HatModels.h"
#include "content/ModelMaterials.h"
#include "content/ModelWriter.h"
#include "content/RailModels.h"
#include "content/TargetModels.h"
#include "content/WheelModels.h"

// Groups all models into one list first, so the writer gets the complete set of models and
// materials in a single call.
int main(int argc, char** argv) {
    const char* help =
        "usage: make-models RESOURCES_DIR\n"
        "Writes the cars, wheels, hats, targets, effect and rail meshes under\n"
        "RESOURCES_DIR/Models/<Category>/ (.mesh, and a .json with materials and anchors),\n"
        "and their materials under RESOURCES_DIR/Models/Materials/. The output is committed:\n"
        "run it as  make-models assets/Resources  after changing a model.\n";
    // The argc test comes first, so argv[1] is read only when it exists. A request for help prints
    // to stdout and returns 0, while a wrong argument count prints the same text to stderr and
    // returns 2.
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        (argc == 2 ? std::cout : std::cerr) << help;
        return argc == 2 ? 0 : 2;
    }
    std::vector<Content::Model> models;
    // The braced list holds function addresses, and auto* deduces only if all of them have one
    // type, so a new group's All needs the same signature.
    for (auto* group : {&Content::CarModels::All, &Content::WheelModels::All, &Content::HatModels::All,
                        &Content::TargetModels::All, &Content::EffectModels::All, &Content::RailModels::All})
        for (auto& m : group()) models.push_back(std::move(m));
    std::string error;
    if (!Content::ModelWriter::Write(argv[1], models, Content::ModelMaterials::All(), &error)) {
        std::cerr << "make-models: " << error << "\n";
        return 1;
    }
    std::cout << "make-models: wrote " << models.size() << " models\n";
    return 0;
}
