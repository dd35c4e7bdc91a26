// Interface images and sprites: _Texture (window _Texture_ST) x _Color x vertex
// colour, blended by alpha, drawn in submission order. _ClipRect (min x, min y,
// max x, max y in world units of the canvas) cuts away what lies outside a scroll
// view's viewport.
//! queue overlay
//! blend alpha
//! zwrite off
//! ztest always
//! cull off

uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToClip;
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _Texture;
uniform vec4 _Texture_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _ClipRect = vec4(-1e30, -1e30, 1e30, 1e30);

#ifdef VERTEX
in vec3 inPosition;
in vec2 inUV;
in vec4 inColor;
out vec2 vUV;
out vec4 vColor;
out vec2 vWorld;
void main() {
    vec4 world = _ObjectToWorld * vec4(inPosition, 1.0);
    vWorld = world.xy;
    vUV = inUV * _Texture_ST.xy + _Texture_ST.zw;
    vColor = inColor;
    gl_Position = _WorldToClip * world;
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
in vec2 vWorld;
out vec4 fragColor;
void main() {
    if (vWorld.x < _ClipRect.x || vWorld.y < _ClipRect.y || vWorld.x > _ClipRect.z || vWorld.y > _ClipRect.w)
        discard;
    fragColor = texture(_Texture, vUV) * _Color * vColor;
}
#endif
