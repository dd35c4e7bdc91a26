/*
 * Implements the vector, quaternion, colour and matrix arithmetic, with the scalar helpers they
 * share in Mathf at the end. Angles cross the interface in degrees and become radians only around
 * the trigonometric calls. Matrices are stored by column and multiply column vectors, so in a
 * product the right-hand factor acts first. Rotations are built from an axis and angle, from Euler
 * angles or from a basis, and Rotate turns them into matrices for TRS and View. Degenerate input
 * such as a zero-length quaternion or a singular matrix mostly takes an early return with a
 * fallback value instead of dividing by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstring>

namespace engine {

Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    // The zero test matters for a negative maxDelta, which moves away from the target: with both
    // points equal there is no direction to divide out.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 normal) {
    float sq = normal.SqrLength();
    if (sq < kEpsilon) return v;
    // Dividing by the squared length lets the normal have a length other than 1: v = (1,2,0) with
    // normal (0,2,0) gives 4/4, removes (0,2,0) and leaves (1,0,0).
    return v - normal * (Dot(v, normal) / sq);
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.SqrLength() * to.SqrLength());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos would return
    // NaN.
    float d = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = Angle(from, to);
    Vec3 c = Cross(from, to);
    // Sign gives 1 for zero, so parallel and opposite vectors, whose cross product vanishes, get a
    // non-negative angle.
    float s = Mathf::Sign(Dot(axis, c));
    return a * s;
}

Vec3 Vec3::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

// A unit quaternion stores the sine and cosine of half the angle, hence the 0.5. The axis may have
// a length other than 1.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    Quat qx = AngleAxis(d.x, Vec3::Right());
    Quat qy = AngleAxis(d.y, Vec3::Up());
    Quat qz = AngleAxis(d.z, Vec3::Forward());
    // EulerAngles takes angles apart in exactly this order, so the two must change together.
    return qy * qx * qz;
}

namespace {
// Expects three perpendicular unit vectors. The branches pick the largest quaternion component to
// take the root of, which keeps the divisor s well away from zero. For a half turn about x the
// diagonal is 1, -1, -1 and the trace -1, so the second branch runs: s = 4, x = 1 and w = 0.
Quat FromBasis(Vec3 x, Vec3 y, Vec3 z) {
    // Columns x, y, z of a rotation matrix.
    float m00 = x.x, m01 = y.x, m02 = z.x;
    float m10 = x.y, m11 = y.y, m12 = z.y;
    float m20 = x.z, m21 = y.z, m22 = z.z;
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = forward.Normalized();
    if (z.SqrLength() < kEpsilon) return Identity();
    Vec3 x = Vec3::Cross(up, z);
    if (x.SqrLength() < kEpsilon) {
        // forward parallel to up: pick any perpendicular
        x = Vec3::Cross(std::fabs(z.y) < 0.99f ? Vec3::Up() : Vec3::Right(), z);
    }
    x = x.Normalized();
    // Recomputing y from z and x means up need not be perpendicular to forward; it only settles
    // the roll.
    Vec3 y = Vec3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 f = from.Normalized(), t = to.Normalized();
    float d = Vec3::Dot(f, t);
    if (d >= 1.0f - 1e-6f) return Identity();
    // For opposite directions both the cross product and 1 + d below shrink to nothing, so a half
    // turn about a perpendicular axis is used. The second cross product covers f lying along
    // Right.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), f);
        if (axis.SqrLength() < kEpsilon) axis = Vec3::Cross(Vec3::Up(), f);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(f, t);
    // Normalizing the cross product together with 1 + d halves the angle without trigonometry: at
    // 90 degrees the parts are 1 and 1, which become 0.707 each, the sine and cosine of 45.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < kEpsilon) return Identity();
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative makes the blend take the shorter way round.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches zero and the weights lose precision, while a
    // normalized straight blend is practically the same.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The absolute value treats a quaternion and its negative as equal. The dot product is the
    // cosine of half the angle, hence the doubling: 0.7071 gives 45 and so 90 degrees.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = Angle(from, to);
    // Equal rotations would divide by zero below. Otherwise the step is a fraction of the angle:
    // 30 degrees out of 90 gives t = 1/3. A negative step is clamped by Slerp and stays at from.
    if (a == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sx = 2.0f * (w * x - y * z);
    Vec3 e;
    // At a pitch of 90 degrees up or down, yaw and roll turn about the same axis and cannot be
    // told apart, so roll is set to zero and yaw carries the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        e.x = std::copysign(90.0f, sx);
        float m20 = 2.0f * (x * z - w * y), m00 = 1.0f - 2.0f * (y * y + z * z);
        e.y = std::atan2(-m20, m00) * kRad2Deg;
        e.z = 0;
    } else {
        e.x = std::asin(sx) * kRad2Deg;
        e.y = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        e.z = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    for (int i = 0; i < 3; i++) {
        e[i] = Mathf::Repeat(e[i], 360.0f);
        // Repeat can return 360 itself: -0.000001 + 360 rounds to 360 in a float. This keeps the
        // range at 0 up to but not including 360.
        if (e[i] >= 360.0f) e[i] = 0.0f;
    }
    return e;
}

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Red sits in the high byte: 0xFF8000 gives r = 1, g = 128/255, b = 0, with alpha set to 1.
Color Color::FromRGB24(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

uint32_t Color::ToRGB24() const {
    // Rounding to nearest, not truncating, brings a value from FromRGB24 back to the same byte.
    // Components outside 0 to 1 are clamped first, and alpha is dropped.
    auto c = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// Accepts # followed by six or eight hex digits in either case, and leaves out untouched on
// failure. In "#FF000080" the last two digits are alpha: the colour is 0xFF0000 and a = 128/255.
bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    uint32_t v = 0;
    for (size_t i = 0; i < n; i++) {
        char ch = text[1 + i];
        int d;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    if (n == 6) {
        out = FromRGB24(v);
    } else {
        out = FromRGB24(v >> 8);
        out.a = (v & 0xFF) / 255.0f;
    }
    return true;
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    float d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue, and d would be a zero divisor below, so hue is reported as 0.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2 + (c.b - c.r) / d;
    else
        h = 4 + (c.r - c.g) / d;
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5/6, about -0.083, which wraps
    // to 0.917.
    if (h < 0) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // A tiny negative hue can round up to a full turn and give 6 here; the remainder folds that
    // back to sector 0, which is red. A hue of 1/3 lands in sector 2 with f = 0, giving green.
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    // Elements 12 to 14 are the top of the fourth column, which multiplies w.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion, since the formulas below leave out any division by its length;
// another length would distort the matrix.
Mat4 Mat4::Rotate(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

// Points are scaled first, then rotated, then moved, so the scale follows the object's own axes.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) { return Translate(t) * Rotate(q) * Scale(s); }

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
    // Entries not set below must be zero, above all at(3, 3): w has to come from z alone.
    std::memset(r.m, 0, sizeof r.m);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    // With the entry above, this maps depth n to -1 and f to 1 after the divide by w = z. For n =
    // 1 and f = 3 the entries are 2 and -3: z = 1 gives -1/1, z = 3 gives 3/3. The view therefore
    // looks along positive z.
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;
    return r;
}

// Maps the box linearly to -1 to 1 on each axis. With l = 0 and rt = 800, x is multiplied by 2/800
// and shifted by -1, so 0 goes to -1 and 800 to 1. Opposite bounds must differ, as their
// difference is a divisor.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// Undoes the camera's placement in reverse: the position is subtracted first, then the rotation is
// turned back. Scale has no part in it.
Mat4 Mat4::View(Vec3 pos, Quat rot) { return Rotate(Quat::Inverse(rot.Normalized())) * Translate(-pos); }

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; c++)
        for (int rr = 0; rr < 4; rr++) {
            float s = 0;
            for (int k = 0; k < 4; k++) s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // Performs the perspective divide. A point whose w is practically zero has no finite image and
    // is returned undivided.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the divide by w, so the result is right for matrices built from moves, turns and scales
// but not for a perspective projection.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    // With w = 0 the translation column drops out, as suits directions and offsets.
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) r.at(i, j) = at(j, i);
    return r;
}

// Builds the transposed cofactors and divides them by the determinant.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along one row, reusing the cofactors already computed. A near-zero result returns a
    // default Mat4, and the caller gets no other sign that the matrix could not be inverted.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; i++) r.m[i] = inv[i] / det;
    return r;
}

float Mat4::Determinant() const {
    Mat4 t = *this;
    const float* a = t.m;
    // The four cofactors are the same expressions as inv[0], inv[4], inv[8] and inv[12] in
    // Inverse.
    float c0 = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
               a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    float c1 = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
               a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    float c2 = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
               a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    float c3 = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
               a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    return a[0] * c0 + a[1] * c1 + a[2] * c2 + a[3] * c3;
}

namespace Mathf {
// A NaN fails both comparisons and passes through unchanged.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for falling ranges too: from 10 to 0, a v of 2.5 gives -7.5/-10 = 0.75. An empty range
// gives 0.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down, so negatives wrap upwards: -30 with length 360 gives -30 + 360 = 330. The
    // clamp absorbs rounding error, so the result can equal length.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of a double-length cycle back: with length 3, t = 4 gives 3 - |4 - 3|
    // = 2.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Picks the shorter way, within -180 to 180: from 350 to 10 the difference wraps to 20, while
    // from 10 to 350 it is 340 and becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Steps towards the nearest equivalent of target and does not wrap the result: 358 towards 10
    // by 5 aims at 370 and returns 363. Within reach, the line above returns target as given.
    return MoveTowards(current, current + d, maxDelta);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ is flat at both ends: t = 0.25 gives 0.156, a slow start.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Steps a critically damped spring. The caller keeps velocity between calls and passes it back
// each time, one variable per smoothed value.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The limited distance also moves the working target closer, which caps the speed; originalTo
    // keeps the real one for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Going from 0 to 10, an output of 10.2 makes both sides true: the target was passed, so the
    // value stops on it.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float a, float b) {
    // The tolerance grows with the values: 0.001 at 1000. The tiny constant takes over next to
    // zero, where a relative tolerance would vanish.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f * 8);
}
double RoundHalfEven(double v) { return std::nearbyint(v); }  // default FE_TONEAREST is half to even
double RoundHalfAwayFromZero(double v) { return std::round(v); }
double Truncate(double v) { return std::trunc(v); }
// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToIntHalfEven(double v) { return static_cast<int>(RoundHalfEven(v)); }
// The floor comes before the cast because a cast alone cuts towards zero: -1.5 gives -2 here, not
// -1.
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

}  // namespace engine
