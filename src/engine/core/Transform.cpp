/*
 * Keeps an object's local pose and works out its world pose on demand. Setters write local values
 * and call MarkDirty, which reaches the whole subtree; the next read of localToWorldMatrix
 * rebuilds the matrix from the top dirty ancestor down. World-space setters turn their input into
 * the parent's space first, so only local values are ever stored. The hierarchy calls move the
 * owning Object between child lists and scene roots, then repair pose, active state and walk
 * order.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Goes on into children that are dirty already, because version_ has to rise for every change
// above them.
void Transform::MarkDirty() {
    dirty_ = true;
    version_++;
    for (auto& c : owner_->children_) c->transform_.MarkDirty();
}

uint64_t Transform::version() const { return version_; }

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    MarkDirty();
}

// A clean transform has clean ancestors: reading it cleans them all, and MarkDirty on an ancestor
// dirties it again. Testing its own flag is therefore enough.
const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
        // The determinant and inverse are dropped here and not in MarkDirty, so their getters must
        // call localToWorldMatrix before they test the valid flags.
        determinantValid_ = false;
        inverseValid_ = false;
    }
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    const Mat4& m = localToWorldMatrix();
    if (!inverseValid_) {
        inverse_ = m.Inverse();
        inverseValid_ = true;
    }
    return inverse_;
}

float Transform::worldDeterminant() const {
    const Mat4& m = localToWorldMatrix();
    if (!determinantValid_) {
        determinant_ = m.Determinant();
        determinantValid_ = true;
    }
    return determinant_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    // Elements 12 to 14 hold the translation of the world matrix.
    return {m.m[12], m.m[13], m.m[14]};
}

// Multiplies local rotations up the parent chain instead of taking the matrix apart, so scale and
// mirroring do not disturb the result.
Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so under a rotated
// child of an unevenly scaled parent it is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(p->localScale_, s);
    return s;
}

void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    Transform* par = parent();
    // Solves parent * local = q for local.
    SetLocalRotation(par ? Quat::Inverse(par->rotation()) * q : q);
}

// Stores both values before one MarkDirty, so the subtree is walked once and version_ rises by
// one.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    Transform* par = parent();
    if (par) {
        localPosition_ = par->InverseTransformPoint(p);
        localRotation_ = (Quat::Inverse(par->rotation()) * q).Normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.Normalized();
    }
    MarkDirty();
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at almost the same point gives no direction, so the rotation stays as it is.
    if (d.SqrLength() < kEpsilon) return;
    SetRotation(Quat::LookRotation(d, up));
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Object* np = newParent ? newParent->owner_ : nullptr;
    if (np == owner_->parent_) return;
    if (np && (np == owner_ || newParent->IsChildOf(this))) return;  // would make a cycle
    // The world pose and active state depend on the parent chain, so they are read before the
    // object is detached.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();

    // Holds ownership between the two lists. When neither a parent nor a scene gives the object
    // up, nothing has changed yet and the call ends.
    std::unique_ptr<Object> self;
    if (owner_->parent_)
        self = owner_->parent_->DetachChild(owner_);
    else if (owner_->scene_)
        self = owner_->scene_->RemoveRoot(owner_);
    if (!self) return;
    if (np) {
        np->AdoptChild(std::move(self));
    } else {
        Scene* s = owner_->scene_ ? owner_->scene_ : World::Get()->activeScene();
        s->AddRoot(std::move(self));
        owner_->parent_ = nullptr;
    }
    // Without worldPositionStays the local values are kept and the object moves with its new
    // parent.
    if (worldPositionStays) {
        Transform* p = parent();
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
        localRotation_ = p ? (Quat::Inverse(p->rotation()) * wr).Normalized() : wr;
        Vec3 ps = p ? p->lossyScale() : Vec3::One();
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes a
        // local 3. On an axis where the parent's scale is 0, the world scale is stored as it is.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    MarkDirty();
    if (World* w = World::Get()) {
        bool nowActive = owner_->activeInHierarchy();
        if (wasActive != nowActive) w->ApplyActiveChange(owner_, nowActive);
    }
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return &owner_->children_[static_cast<size_t>(i)]->transform_;
}

// Goes down one name at a time and takes the first match that is not destroyed. An empty part is
// looked up like any name, so "a/" asks for a child of "a" whose name is empty.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        const Transform* next = nullptr;
        for (auto& c : cur->owner_->children_) {
            if (!c->destroyed() && c->name() == part) {
                next = &c->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        start = end + 1;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots();
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    std::unique_ptr<Object> self;
    if (owner_->parent_) {
        Object* p = owner_->parent_;
        auto& list = p->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == owner_; });
        if (it == list.end()) return;
        // The tree takes its new place in the walk: out of the lists, moved, back in.
        World* w = owner_->inWorld_ ? World::Get() : nullptr;
        if (w) w->TreeLeaving(owner_);
        self = std::move(*it);
        list.erase(it);
        // The list is one shorter here, so its size is the last valid place: among 3 children,
        // index 5 becomes 2.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, std::move(self));
        if (w) w->TreeEntered(owner_);
    } else if (owner_->scene_) {
        self = owner_->scene_->RemoveRoot(owner_);
        owner_->scene_->AddRoot(std::move(self), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

}  // namespace engine
