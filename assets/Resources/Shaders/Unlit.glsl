// Unlit colour and texture: _Texture (window _Texture_ST) x _Color x vertex colour,
// with the scene's distance fog.
//! queue geometry

uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToView;
uniform mat4 _ViewToClip;
uniform float _CurvePower = 2.0;        // the world bend (CurveManager): view-space x and y
uniform vec4 _CurveMultiplier = vec4(0.0);  // move by depth^_CurvePower times these
uniform vec3 _CameraPosition;
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _Texture;
uniform vec4 _Texture_ST = vec4(1.0, 1.0, 0.0, 0.0);
// Fog, set as globals: colour, and (start, end) distances in x and y; off while end <= start.
uniform vec4 _FogColor = vec4(0.0);
uniform vec4 _FogRange = vec4(0.0);

#ifdef VERTEX
vec4 Bend(vec4 viewPos) {
    viewPos.xy += pow(max(viewPos.z, 0.0), _CurvePower) * _CurveMultiplier.xy;
    return viewPos;
}
in vec3 inPosition;
in vec2 inUV;
in vec4 inColor;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = _ObjectToWorld * vec4(inPosition, 1.0);
    vWorld = world.xyz;
    vUV = inUV * _Texture_ST.xy + _Texture_ST.zw;
    vColor = inColor;
    gl_Position = _ViewToClip * Bend(_WorldToView * world);
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec4 c = texture(_Texture, vUV) * _Color * vColor;
    if (_FogRange.y > _FogRange.x) {
        float f = clamp((_FogRange.y - distance(vWorld, _CameraPosition)) / (_FogRange.y - _FogRange.x), 0.0, 1.0);
        c.rgb = mix(_FogColor.rgb, c.rgb, f);
    }
    fragColor = c;
}
#endif
