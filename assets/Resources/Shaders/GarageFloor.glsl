// The garage's mirror floor: its colour mixed with the planar reflection image, which the
// reflection camera drew with the main camera's view mirrored in the floor, so it is
// sampled at the fragment's own place on the screen.
//! queue geometry

uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToClip;
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _PlanarReflectionTex;
uniform float _Reflectivity = 0.5;

#ifdef VERTEX
in vec3 inPosition;
in vec4 inColor;
out vec4 vClip;
out vec4 vColor;
void main() {
    vec4 world = _ObjectToWorld * vec4(inPosition, 1.0);
    vClip = _WorldToClip * world;
    vColor = inColor;
    gl_Position = vClip;
}
#endif

#ifdef FRAGMENT
in vec4 vClip;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 uv = vClip.xy / vClip.w * 0.5 + 0.5;
    vec4 base = _Color * vColor;
    vec3 mirror = texture(_PlanarReflectionTex, uv).rgb;
    fragColor = vec4(mix(base.rgb, mirror, _Reflectivity), 1.0);
}
#endif
