// Interface text from a signed-distance atlas: _Texture's alpha is 0.5 on a glyph's
// outline and runs to 0 and 1 one padding (the font's) outside and inside it. The
// face is vertex colour x _Color; _FaceDilate (-1..1) thins or thickens it. An
// outline of _OutlineWidth (0..1 of the padding) in _OutlineColor surrounds the
// face, and a shadow in _ShadowColor lies _ShadowOffset atlas texels away (x right,
// y up), softened by _ShadowSoftness; both must stay within the padding. Edges are
// anti-aliased over one screen pixel at any size. _ClipRect as in UI.glsl.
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
uniform vec4 _Texture_TexelSize = vec4(1.0 / 512.0, 1.0 / 512.0, 512.0, 512.0);
uniform vec4 _ClipRect = vec4(-1e30, -1e30, 1e30, 1e30);
uniform float _FaceDilate = 0.0;
uniform vec4 _OutlineColor = vec4(0.0, 0.0, 0.0, 1.0);
uniform float _OutlineWidth = 0.0;
uniform vec4 _ShadowColor = vec4(0.0, 0.0, 0.0, 0.5);
uniform vec4 _ShadowOffset = vec4(0.0);
uniform float _ShadowSoftness = 0.0;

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

// Straight-alpha "a over b".
vec4 over(vec4 a, vec4 b) {
    float alpha = a.a + b.a * (1.0 - a.a);
    if (alpha <= 0.0) return vec4(0.0);
    return vec4((a.rgb * a.a + b.rgb * b.a * (1.0 - a.a)) / alpha, alpha);
}

void main() {
    if (vWorld.x < _ClipRect.x || vWorld.y < _ClipRect.y || vWorld.x > _ClipRect.z || vWorld.y > _ClipRect.w)
        discard;
    float d = texture(_Texture, vUV).a;
    float aa = max(fwidth(d) * 0.75, 1e-4);
    float faceEdge = clamp(0.5 - _FaceDilate * 0.5, 0.0, 1.0);
    float outlineEdge = clamp(faceEdge - _OutlineWidth * 0.5, 0.0, 1.0);
    float face = smoothstep(faceEdge - aa, faceEdge + aa, d);
    float outer = smoothstep(outlineEdge - aa, outlineEdge + aa, d);
    vec4 faceColor = vColor;
    vec4 body = _OutlineWidth > 0.0 ? vec4(mix(_OutlineColor.rgb, faceColor.rgb, face),
                                           mix(_OutlineColor.a, faceColor.a, face) * outer)
                                    : vec4(faceColor.rgb, faceColor.a * face);
    vec4 result = body;
    if (_ShadowColor.a > 0.0 && (_ShadowOffset.x != 0.0 || _ShadowOffset.y != 0.0 || _ShadowSoftness > 0.0)) {
        float ds = texture(_Texture, vUV - _ShadowOffset.xy * _Texture_TexelSize.xy).a;
        float soft = aa + _ShadowSoftness * 0.5;
        float sh = smoothstep(outlineEdge - soft, outlineEdge + soft, ds);
        result = over(body, vec4(_ShadowColor.rgb, _ShadowColor.a * sh * vColor.a));
    }
    fragColor = result * _Color;
}
#endif
