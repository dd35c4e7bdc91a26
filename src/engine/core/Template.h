#pragma once
// A template: an object tree kept as data (a JSON file under assets/Resources),
// instantiated at run time. The file holds {"objects": [ one root object ]}.
//
// The description is built into objects once, on the first instance: that tree (the
// prepared copy) stays out of the world, is never awoken, and every instance is a copy
// of it, which costs a small part of building from the JSON again. A description with
// errors keeps them, and each instance that is asked for logs them again and is not made.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

namespace engine {

class Object;

class Template : public Asset {
public:
    Template();
    ~Template() override;

    Json root;  // the root object's description; read when the first instance is made
    static std::shared_ptr<Template> LoadResource(const std::string& path);
    // Parses text; null (with a log line naming the file) when it is not a template.
    static std::shared_ptr<Template> FromText(const std::string& text, const std::string& fileName);

    // The prepared copy (built now if it has not been), or null with the errors of the
    // description in errors.
    const Object* Prepared(std::vector<std::string>* errors = nullptr) const;

private:
    mutable std::unique_ptr<Object> prepared_;
    mutable std::vector<std::string> errors_;
    mutable bool tried_ = false;
};

}  // namespace engine
