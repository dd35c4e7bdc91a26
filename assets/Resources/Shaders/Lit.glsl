// Lit surface, metallic/roughness style: base colour _Color x _Texture x vertex
// colour, one directional light, ambient light and reflections, distance fog.
//
// Light: _LightDirection (towards the light, w = 0) and _LightColor (colour x
// intensity), set by the scene's directional light; _AmbientColor by an ambient light.
// The level lighting adds its ambient term as nine spherical-harmonic coefficients
// packed in _RuzizoSHAr ... _RuzizoSHC, and its environment cube map _RuzizoEnvMap
// for reflections; both read zero when nothing sets them.
//! queue geometry

uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _WorldToView;
uniform mat4 _ViewToClip;
uniform float _CurvePower = 2.0;        // the world bend (CurveManager): view-space x and y
uniform vec4 _CurveMultiplier = vec4(0.0);  // move by depth^_CurvePower times these
uniform vec3 _CameraPosition;

uniform vec4 _Color = vec4(1.0);
uniform sampler2D _Texture;
uniform vec4 _Texture_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform float _Metallic = 0.0;
uniform float _Roughness = 0.5;

uniform vec4 _LightDirection = vec4(0.0, 1.0, 0.0, 0.0);
uniform vec4 _LightColor = vec4(0.0);
uniform vec4 _AmbientColor = vec4(0.0);
uniform vec4 _RuzizoSHAr = vec4(0.0);
uniform vec4 _RuzizoSHAg = vec4(0.0);
uniform vec4 _RuzizoSHAb = vec4(0.0);
uniform vec4 _RuzizoSHBr = vec4(0.0);
uniform vec4 _RuzizoSHBg = vec4(0.0);
uniform vec4 _RuzizoSHBb = vec4(0.0);
uniform vec4 _RuzizoSHC = vec4(0.0);
uniform samplerCube _RuzizoEnvMap;

uniform vec4 _FogColor = vec4(0.0);
uniform vec4 _FogRange = vec4(0.0);

#ifdef VERTEX
vec4 Bend(vec4 viewPos) {
    viewPos.xy += pow(max(viewPos.z, 0.0), _CurvePower) * _CurveMultiplier.xy;
    return viewPos;
}
in vec3 inPosition;
in vec3 inNormal;
in vec2 inUV;
in vec4 inColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = _ObjectToWorld * vec4(inPosition, 1.0);
    vWorld = world.xyz;
    vNormal = _NormalMatrix * inNormal;
    vUV = inUV * _Texture_ST.xy + _Texture_ST.zw;
    vColor = inColor;
    gl_Position = _ViewToClip * Bend(_WorldToView * world);
}
#endif

#ifdef FRAGMENT
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

const float PI = 3.14159265;

// Irradiance over pi of the packed coefficients. The packing keeps L0,0 apart from the
// L2,0 term, so that term's basis is the whole 3z^2 - 1.
vec3 ShadeSH(vec3 n) {
    vec4 n4 = vec4(n, 1.0);
    vec3 x1 = vec3(dot(_RuzizoSHAr, n4), dot(_RuzizoSHAg, n4), dot(_RuzizoSHAb, n4));
    vec4 vB = vec4(n.x * n.y, n.y * n.z, 3.0 * n.z * n.z - 1.0, n.z * n.x);
    vec3 x2 = vec3(dot(_RuzizoSHBr, vB), dot(_RuzizoSHBg, vB), dot(_RuzizoSHBb, vB));
    vec3 x3 = _RuzizoSHC.rgb * (n.x * n.x - n.y * n.y);
    return max(x1 + x2 + x3, vec3(0.0));
}

// x^5 as products: pow() is two transcendental functions on a CPU rasterizer.
float Pow5(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}

void main() {
    vec4 base = texture(_Texture, vUV) * _Color * vColor;
    vec3 albedo = base.rgb;
    float metallic = clamp(_Metallic, 0.0, 1.0);
    float rough = clamp(_Roughness, 0.04, 1.0);
    float a2 = rough * rough * rough * rough;

    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 V = normalize(_CameraPosition - vWorld);
    vec3 L = normalize(_LightDirection.xyz);
    vec3 H = normalize(L + V);
    float NdotL = max(dot(N, L), 0.0);
    float NdotV = max(dot(N, V), 1e-4);
    float NdotH = max(dot(N, H), 0.0);
    float VdotH = max(dot(V, H), 0.0);

    vec3 F0 = mix(vec3(0.04), albedo, metallic);
    // GGX distribution, Schlick-GGX geometry, Schlick Fresnel.
    float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
    float D = a2 / (PI * d * d);
    float k = (rough + 1.0) * (rough + 1.0) / 8.0;
    float G = (NdotL / (NdotL * (1.0 - k) + k)) * (NdotV / (NdotV * (1.0 - k) + k));
    vec3 F = F0 + (1.0 - F0) * Pow5(1.0 - VdotH);
    vec3 spec = D * G * F / max(4.0 * NdotL * NdotV, 1e-4);
    vec3 kd = (1.0 - F) * (1.0 - metallic);
    // Scaled by pi so that a white light straight on a white matte surface gives white.
    vec3 direct = (kd * albedo / PI + spec) * _LightColor.rgb * NdotL * PI;

    vec3 ambient = ShadeSH(N) + _AmbientColor.rgb;
    vec3 R = reflect(-V, N);
    vec3 Fr = F0 + (max(vec3(1.0 - rough), F0) - F0) * Pow5(1.0 - NdotV);
    vec3 env = textureLod(_RuzizoEnvMap, R, rough * 7.0).rgb + ShadeSH(R) + _AmbientColor.rgb;
    vec3 color = direct + ambient * albedo * (1.0 - metallic) + env * Fr;

    if (_FogRange.y > _FogRange.x) {
        float f = clamp((_FogRange.y - distance(vWorld, _CameraPosition)) / (_FogRange.y - _FogRange.x), 0.0, 1.0);
        color = mix(_FogColor.rgb, color, f);
    }
    fragColor = vec4(color, base.a);
}
#endif
