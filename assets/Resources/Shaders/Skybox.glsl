// The scene's sky: the cube map _Texture tinted by _Tint, drawn behind everything.
//! queue background
//! zwrite off
//! ztest lequal
//! cull off

uniform mat4 _WorldToView;  // rotation only for the sky
uniform mat4 _ViewToClip;
uniform samplerCube _Texture;
uniform vec4 _Tint = vec4(1.0);

#ifdef VERTEX
in vec3 inPosition;
out vec3 vDir;
void main() {
    vDir = inPosition;
    vec4 p = _ViewToClip * vec4(mat3(_WorldToView) * inPosition, 1.0);
    gl_Position = p.xyww;  // on the far plane
}
#endif

#ifdef FRAGMENT
in vec3 vDir;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_Texture, normalize(vDir)).rgb * _Tint.rgb, 1.0); }
#endif
