#pragma once
// The direction a cube-map look-up takes for a texel of a face, in GL's face order
// (+X, -X, +Y, -Y, +Z, -Z) and orientation. a runs across the face and b down it, both from
// -1 to 1; the direction is not normalised. Whatever draws a sky into a cube map or reads
// lighting back out of one must agree with the sampler on this.
namespace engine {

template <class T>
void CubeFaceDirection(int face, T a, T b, T d[3]) {
    switch (face) {
        case 0:
            d[0] = 1, d[1] = -b, d[2] = -a;
            break;
        case 1:
            d[0] = -1, d[1] = -b, d[2] = a;
            break;
        case 2:
            d[0] = a, d[1] = 1, d[2] = b;
            break;
        case 3:
            d[0] = a, d[1] = -1, d[2] = -b;
            break;
        case 4:
            d[0] = a, d[1] = -b, d[2] = 1;
            break;
        default:
            d[0] = -a, d[1] = -b, d[2] = -1;
            break;
    }
}

}  // namespace engine
