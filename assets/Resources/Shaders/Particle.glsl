// Particles, blended by alpha: _Texture (window _Texture_ST) x the particle's colour x _TintColor.
// Quads face the camera: each vertex carries the particle's centre and, in the
// normal's x and y, its corner offset, spread in view space here.
//! queue transparent
//! blend alpha
//! zwrite off
//! cull off

uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToView;
uniform mat4 _ViewToClip;
uniform float _CurvePower = 2.0;        // the world bend (CurveManager): view-space x and y
uniform vec4 _CurveMultiplier = vec4(0.0);  // move by depth^_CurvePower times these
uniform sampler2D _Texture;
uniform vec4 _Texture_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _TintColor = vec4(1.0);

#ifdef VERTEX
vec4 Bend(vec4 viewPos) {
    viewPos.xy += pow(max(viewPos.z, 0.0), _CurvePower) * _CurveMultiplier.xy;
    return viewPos;
}
in vec3 inPosition;
in vec3 inNormal;
in vec2 inUV;
in vec4 inColor;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 viewPos = _WorldToView * (_ObjectToWorld * vec4(inPosition, 1.0));
    viewPos.xy += inNormal.xy;
    vUV = inUV * _Texture_ST.xy + _Texture_ST.zw;
    vColor = inColor;
    gl_Position = _ViewToClip * Bend(viewPos);
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(_Texture, vUV) * vColor * _TintColor; }
#endif
