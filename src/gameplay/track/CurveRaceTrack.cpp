/*
 * Builds a road mesh along a smooth curve through control points and finds places on it by
 * distance. CreateMesh has CreateCurve make one cubic per pair of neighbouring points, measures
 * them into distancePoints, scales both to the wanted length and lays the mesh rows. GetTransform
 * reads the same curves and table, so it follows the road only after CreateMesh has succeeded.
 * Both are in the object's local space.
 */
#include "gameplay/track/CurveRaceTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "gameplay/track/RoadMeshBuilder.h"

DG_REGISTER_COMPONENT(CurveRaceTrack)

using engine::Quat;
using engine::Vec3;

namespace {

// A cubic in t with vector coefficients: c[0] + c[1] t + c[2] t^2 + c[3] t^3.
struct Poly {
    Vec3 c[4];
};

Poly Constant(Vec3 v) {
    Poly p;
    p.c[0] = v;
    return p;
}

// ((tb - t) x + (t - ta) y) / (tb - ta), the building block of the Barry-Goldman form.
Poly Blend(const Poly& x, const Poly& y, float ta, float tb) {
    // The result is x at ta and y at tb, so the two must differ.
    const float inv = 1.0f / (tb - ta);
    Poly r;
    for (int i = 0; i < 4; i++) {
        r.c[i] += (x.c[i] * tb - y.c[i] * ta) * inv;
        // The part with t raises the power by one; dropping t^4 loses nothing, as the inputs used
        // here are at most quadratic.
        if (i + 1 < 4) r.c[i + 1] += (y.c[i] - x.c[i]) * inv;
    }
    return r;
}

// Spherical interpolation of two directions.
Vec3 SlerpDirection(Vec3 a, Vec3 b, float w) {
    a = a.Normalized();
    b = b.Normalized();
    const float d = std::clamp(Vec3::Dot(a, b), -1.0f, 1.0f);
    // Below about 1.8 degrees the sine in the divisor nears zero, so a normalised straight blend
    // is used.
    if (d > 0.9995f) return Vec3::LerpUnclamped(a, b, w).Normalized();
    const float th = std::acos(d);
    const float s = std::sin(th);
    if (s < 1e-6f) return a;  // opposite: no plane to turn in
    return (a * std::sin((1 - w) * th) + b * std::sin(w * th)) / s;
}

}  // namespace

// Scales the shape but not the knots, so a t found on the unscaled curve still marks the same
// point.
void CurveRaceTrack::CurveData::Scale(float s) {
    a *= s;
    b *= s;
    c *= s;
    d *= s;
}

CurveRaceTrack::CurveData CurveRaceTrack::CreateCurveData(const std::vector<Vec3>& positions,
                                                          const std::vector<Vec3>& ups, size_t k,
                                                          float exponent) {
    // The segment runs from q[1] to q[2], over t1 to t2; the outer two points only shape its
    // tangents.
    const Vec3 q[4] = {positions[k], positions[k + 1], positions[k + 2], positions[k + 3]};
    float knots[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; i++) {
        // With exponent 0, which CreateCurve passes, every gap is 1 and the knots are 0, 1, 2, 3;
        // with 0.5 a gap of 4 units gives a step of 2.
        float gap = std::pow((q[i + 1] - q[i]).Length(), exponent);
        if (!(gap > 1e-6f)) gap = 1;  // coincident points would divide by zero
        knots[i + 1] = knots[i] + gap;
    }
    const float t0 = knots[0], t1 = knots[1], t2 = knots[2], t3 = knots[3];
    const Poly a1 = Blend(Constant(q[0]), Constant(q[1]), t0, t1);
    const Poly a2 = Blend(Constant(q[1]), Constant(q[2]), t1, t2);
    const Poly a3 = Blend(Constant(q[2]), Constant(q[3]), t2, t3);
    const Poly b1 = Blend(a1, a2, t0, t2);
    const Poly b2 = Blend(a2, a3, t1, t3);
    const Poly c = Blend(b1, b2, t1, t2);
    CurveData s;
    s.d = c.c[0];
    s.c = c.c[1];
    s.b = c.c[2];
    s.a = c.c[3];
    s.t = {t0, t1, t2, t3};
    s.upStart = ups[k + 1];
    s.upEnd = ups[k + 2];
    return s;
}

void CurveRaceTrack::Frame(const CurveData& segment, float t, Vec3& p, Vec3& s, Vec3& u, Quat& r) {
    p = segment.GetPosition(t);
    const Vec3 f = segment.GetVelocity(t).Normalized();
    const float span = segment.T2() - segment.T1();
    const float w = span > 0 ? (t - segment.T1()) / span : 0.0f;
    const Vec3 u0 = SlerpDirection(segment.upStart, segment.upEnd, w);
    // The blended up need not be square to the road; the two cross products remove its part along
    // f.
    s = Vec3::Cross(f, u0);
    u = Vec3::Cross(s, f);
    r = Quat::LookRotation(f, u);
}

bool CurveRaceTrack::CreateCurve(bool useScale) {
    curves.clear();
    const size_t n = points.size();
    // Success with no curves; CreateMesh turns the empty list down itself.
    if (n <= 1) return true;
    std::vector<Vec3> q;
    std::vector<Vec3> ups;
    q.reserve(n + 2);
    ups.reserve(n + 2);
    // Holds the place of the lead-in point, which needs the first two points; control point i is
    // thus q[i + 1].
    q.emplace_back();
    for (size_t i = 0; i < n; i++) {
        const engine::Object* o = points[i].Get();
        if (!o) {
            engine::Log::Error("[RaceTrack] " + name() + ": control point " + std::to_string(i) +
                               " is missing");
            return false;
        }
        q.push_back(o->transform().localPosition());
        ups.push_back(o->transform().localRotation() * Vec3::Up());
    }
    const Vec3 firstForward = points.front()->transform().localRotation() * Vec3::Forward();
    const Vec3 lastForward = points.back()->transform().localRotation() * Vec3::Forward();
    // Lead-in and lead-out points: the spline's end tangents follow the end points'
    // forward directions.
    q[0] = q[2] - firstForward * (2 * (q[2] - q[1]).Length());
    // Two points at Z 0 and 10 with forward +Z give 0 + 20 = 20, so the end tangent, half of q[n +
    // 1] - q[n - 1] on even knots, is 10 along forward.
    q.push_back(q[n - 1] + lastForward * (2 * (q[n] - q[n - 1]).Length()));
    // Repeating the end ups gives n + 2 entries, in step with q.
    ups.insert(ups.begin(), ups.front());
    ups.push_back(ups.back());
    for (size_t k = 0; k + 1 < n; k++) {
        CurveData segment = CreateCurveData(q, ups, k, 0);
        if (useScale) segment.Scale(scaleFactor);
        curves.push_back(segment);
    }
    return true;
}

bool CurveRaceTrack::CreateMesh() {
    auto refuse = [this](const std::string& why) {
        engine::Log::Error("[RaceTrack] " + name() + ": " + why);
        return false;
    };
    engine::MeshRenderer* holder = meshFilter.Get();
    if (!holder) return refuse("no mesh holder");
    // A split distance of 0 or less would subdivide without end.
    if (!(splitDistance > 0)) return refuse("splitDistance must be positive");
    if (crossSectionVertices.size() < 2) return refuse("the cross-section needs at least 2 points");
    // Unscaled, so that the length measured below is free of an earlier build's scaleFactor.
    if (!CreateCurve(false)) return false;
    if (curves.empty()) return refuse("a curve needs at least 2 control points");

    // Subdivides [t1, t2] of a segment, lower half first, calling accept(mid) for every
    // interval whose ends lie within splitDistance. False past the sample limit.
    auto subdivide = [this](const CurveData& seg, auto&& accept) {
        std::vector<std::pair<float, float>> stack{{seg.T1(), seg.T2()}};
        size_t visited = 0;
        while (!stack.empty()) {
            // Halving that ends in m intervals visits 2m - 1 of them, hence twice the sample
            // limit.
            if (++visited > 2 * kMaxSamples) return false;
            auto [lo, hi] = stack.back();
            stack.pop_back();
            const float mid = (lo + hi) * 0.5f;
            const bool canSplit = mid > lo && mid < hi;  // float precision ends the halving
            if (canSplit && (seg.GetPosition(lo) - seg.GetPosition(hi)).Length() > splitDistance) {
                // With the upper half pushed first, the lower is popped first and mids come in
                // ascending t, which the table and rows rely on.
                stack.emplace_back(mid, hi);
                stack.emplace_back(lo, mid);
            } else if (!accept(mid)) {
                return false;
            }
        }
        return true;
    };

    // Arc-length table on the unscaled curve.
    distancePoints.clear();
    float total = 0;
    for (size_t k = 0; k < curves.size(); k++) {
        const CurveData& seg = curves[k];
        const int index = static_cast<int>(k);
        Vec3 prev = seg.GetPosition(seg.T1());
        bool ok = subdivide(seg, [&](float mid) {
            const Vec3 q = seg.GetPosition(mid);
            total += (q - prev).Length();
            distancePoints.push_back({index, mid, total});
            prev = q;
            return distancePoints.size() <= kMaxSamples;
        });
        if (!ok)
            return refuse("more than " + std::to_string(kMaxSamples) +
                          " samples: splitDistance is too small");
        const Vec3 q = seg.GetPosition(seg.T2());
        total += (q - prev).Length();
        // Closes the segment at its exact end, so the next one measures on from there.
        distancePoints.push_back({index, seg.T2(), total});
    }
    // Written as a negation so that a NaN total is refused too.
    if (!(total > 0)) return refuse("the control points do not span any length");

    const float length = GetLength();
    if (length > 0) {
        // A measured 50 for a wanted 200 gives 4; curves and table are both multiplied by it
        // below, so the table ends at 200.
        scaleFactor = length / total;
    } else {
        scaleFactor = 1;
        engine::Log::Error("LENGTH = " + engine::Numbers::Format(length));
    }
    for (CurveData& seg : curves) seg.Scale(scaleFactor);
    for (DistancePointData& e : distancePoints) e.distance *= scaleFactor;

    // Mesh rows on the scaled curve, each at the road distance read from the table.
    RoadMeshBuilder rows(crossSectionVertices);
    const size_t count = distancePoints.size();
    auto addRow = [&](const CurveData& seg, float t, int k, size_t i) {
        // Index i is the segment's first table entry not before t. Between entries (t 1.25,
        // distance 10) and (1.75, 30), a row at 1.5 gets 20.
        float delta = 0;
        const bool here = i < count && distancePoints[i].curveIndex == k;
        if (here) {
            float d0 = i > 0 ? distancePoints[i - 1].distance : 0.0f;
            float tStart = seg.T1();
            if (i > 0 && distancePoints[i - 1].curveIndex == k) tStart = distancePoints[i - 1].t;
            const float span = distancePoints[i].t - tStart;
            const float ratio = span > 0 ? std::clamp((t - tStart) / span, 0.0f, 1.0f) : 1.0f;
            delta = d0 + (distancePoints[i].distance - d0) * ratio;
        } else if (i > 0) {
            // The closing row has no entry left and takes the last distance, the road's end.
            delta = distancePoints[i - 1].distance;
        }
        Vec3 p, s, u;
        Quat r;
        Frame(seg, t, p, s, u, r);
        const float v = length > 0 ? textureOffsetV + textureScaleV * delta / length : textureOffsetV;
        rows.AddRow(p, r, v);
        endPosition = p;
        endRotation = r;
    };
    size_t i = 0;
    for (size_t kk = 0; kk < curves.size(); kk++) {
        const CurveData& seg = curves[kk];
        const int k = static_cast<int>(kk);
        addRow(seg, seg.T1(), k, i);
        // Subdivides anew because scaling changes the spacing: at scale 4 the splits are finer
        // than the table's, and rows fall between its entries.
        bool ok = subdivide(seg, [&](float mid) {
            while (i < count && distancePoints[i].curveIndex == k && distancePoints[i].t < mid) i++;
            addRow(seg, mid, k, i);
            return rows.RowCount() <= kMaxSamples;
        });
        if (!ok)
            return refuse("more than " + std::to_string(kMaxSamples) +
                          " mesh rows: splitDistance is too small");
        while (i < count && distancePoints[i].curveIndex == k) i++;
        // Only the last segment adds its end row; elsewhere the next segment's first row is the
        // same point.
        if (kk + 1 == curves.size()) addRow(seg, seg.T2(), k, i);
    }
    // Comes after the last refusal, so a refused build leaves the holder's mesh as it was.
    holder->mesh = rows.Build(name());
    UpdateCapMesh();
    return true;
}

void CurveRaceTrack::GetTransform(float distance, float offset, Vec3& position, Quat& rotation) const {
    // Without a built road the answer is the object's own place, and distance and offset are
    // ignored.
    if (distancePoints.empty() || curves.empty()) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    // Finds the first entry at or past distance; the search needs ascending distances, which the
    // running sum gives.
    auto it = std::lower_bound(distancePoints.begin(), distancePoints.end(), distance,
                               [](const DistancePointData& e, float d) { return e.distance < d; });
    // Beyond the end the last entry is used and the clamped ratio below holds the result at the
    // road's end; a negative distance likewise gives the start.
    if (it == distancePoints.end()) --it;
    const size_t j = static_cast<size_t>(it - distancePoints.begin());
    const DistancePointData& e = *it;
    // CreateCurve can rebuild curves without the table, so an old index may lie outside them.
    if (e.curveIndex < 0 || static_cast<size_t>(e.curveIndex) >= curves.size()) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    const CurveData& seg = curves[static_cast<size_t>(e.curveIndex)];
    const float d0 = j > 0 ? distancePoints[j - 1].distance : 0.0f;
    const float tStart =
        (j > 0 && distancePoints[j - 1].curveIndex == e.curveIndex) ? distancePoints[j - 1].t : seg.T1();
    const float ratio = e.distance > d0 ? std::clamp((distance - d0) / (e.distance - d0), 0.0f, 1.0f) : 1.0f;
    const float t = tStart + (e.t - tStart) * ratio;
    Vec3 p, s, u;
    Quat r;
    Frame(seg, t, p, s, u, r);
    // The offset runs along the road's own right, so it is applied before the object's transform.
    position = transform().TransformPoint(p + r * Vec3{offset, 0, 0});
    rotation = transform().rotation() * r;
}
