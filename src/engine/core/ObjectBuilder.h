#pragma once
// Engine internal: makes object trees from their JSON descriptions (scene files,
// templates) and copies live trees, for the world's scene loading and instantiating.
//
// Building is two passes so that a reference may name an object later in the file:
// Create makes every object and component and notes where each component is described,
// then LoadFields sets the fields. Nothing is awoken here; the world does that once the
// tree is placed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class ObjectBuilder {
public:
    // fileName names the file in every error.
    explicit ObjectBuilder(std::string fileName);

    // The object described by d and its children; null (an error) when d is not an object.
    std::unique_ptr<Object> Create(const Json& d);
    // Sets the fields of every component made so far.
    void LoadFields();
    void AddError(std::string error) { ctx_.errors.push_back(std::move(error)); }
    bool Failed() const { return !ctx_.errors.empty(); }
    const std::vector<std::string>& Errors() const { return ctx_.errors; }
    void LogErrors() const;
    static void LogErrors(const std::vector<std::string>& errors);

    // A copy of a live tree, destroyed parts left out, with references that point inside
    // the tree remapped to the copy; its root is named "<name>(Clone)".
    static std::unique_ptr<Object> Copy(const Object& original);
    // An instance of a template's prepared copy: the same as building the template's
    // description again (poses copied exactly as read, fields as loaded).
    static std::unique_ptr<Object> Instance(const Object& prepared);

private:
    // Resolves {"ref": "path:Type"} inside the file being built. A path is looked up first
    // under the top-level object that holds the reference, then from the file's top level;
    // an empty path names that top-level object.
    class Context : public LoadContext {
    public:
        Handled* ResolveRef(const std::string& ref) override;
        std::map<std::string, Object*> paths;
        std::string holderTop;
    };
    struct PendingComponent {
        Component* c;
        const Json* desc;
        std::string top;
    };

    std::unique_ptr<Object> Create(const Json& d, const std::string& parentPath, const std::string& top);
    void ReadTransform(const Json& t, Object& o);
    void CreateComponents(const Json& cs, Object& o, const std::string& top);
    // exactPose: the pose's numbers as they are (a live object's go through the setters).
    static std::unique_ptr<Object> CloneTree(const Object& src, CopyContext& ctx,
                                             std::vector<std::pair<const Component*, Component*>>& pairs,
                                             bool exactPose);
    static std::unique_ptr<Object> CopyTree(const Object& original, bool exactPose);

    Context ctx_;
    std::vector<PendingComponent> comps_;
};

}  // namespace engine
