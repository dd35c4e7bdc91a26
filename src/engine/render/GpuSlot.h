#pragma once
// Where a backend keeps its objects for a mesh, texture or shader. The CPU-side
// resource owns the slot, so the GPU objects go when the resource goes; copying a
// resource gives an empty slot (the copy uploads its own data when first drawn).
#include <cstdint>
#include <memory>

namespace engine {

class GpuSlot {
public:
    // A backend's per-resource objects; its destructor releases them.
    class Data {
    public:
        virtual ~Data() = default;
        uint64_t uploadedVersion = 0;
    };

    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) {
        data_.reset();
        return *this;
    }
    GpuSlot(GpuSlot&&) noexcept = default;
    GpuSlot& operator=(GpuSlot&&) noexcept = default;

    Data* Get() const { return data_.get(); }
    void Set(std::unique_ptr<Data> d) const { data_ = std::move(d); }
    void Reset() const { data_.reset(); }

private:
    // Mutable: uploading is a cache fill that leaves the resource's meaning unchanged.
    mutable std::unique_ptr<Data> data_;
};

}  // namespace engine
