// A motion trail (Trail), added to what is behind: _TintColor x _Texture, fading out along
// the trail (U runs from 0 at the newest section to 1.5 at the oldest) and softly across it
// (V runs 0 to 1 across an open ribbon).
//! queue transparent
//! blend additive
//! zwrite off
//! cull off

uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToView;
uniform mat4 _ViewToClip;
uniform float _CurvePower = 2.0;
uniform vec4 _CurveMultiplier = vec4(0.0);
uniform sampler2D _Texture;
uniform vec4 _TintColor = vec4(1.0);

#ifdef VERTEX
vec4 Bend(vec4 viewPos) {
    viewPos.xy += pow(max(viewPos.z, 0.0), _CurvePower) * _CurveMultiplier.xy;
    return viewPos;
}
in vec3 inPosition;
in vec2 inUV;
out vec2 vUV;
void main() {
    vUV = inUV;
    gl_Position = _ViewToClip * Bend(_WorldToView * (_ObjectToWorld * vec4(inPosition, 1.0)));
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
out vec4 fragColor;
void main() {
    float along = clamp(1.0 - vUV.x / 1.5, 0.0, 1.0);
    float across = sin(clamp(vUV.y, 0.0, 1.0) * 3.14159265);
    vec4 c = texture(_Texture, vec2(vUV.x / 1.5, vUV.y)) * _TintColor;
    fragColor = vec4(c.rgb, c.a * along * along * across);
}
#endif
