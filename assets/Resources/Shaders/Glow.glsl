// Bloom, as three full-screen passes of one material (see GlowControl):
//   pass 0: the picture into a quarter-size image, keeping what is brighter than _Threshold;
//   pass 1: that image into a half-size one, blurred over _BlurAmount texels;
//   pass 2: the picture with the blurred image _BloomTex added in _BloomColor x _BloomAmount.
// _Texture is the pass's source and _Texture_TexelSize its texel size, set by the blit.
//! queue overlay
//! blend off
//! zwrite off
//! ztest always
//! cull off
//! passes 3

uniform sampler2D _Texture;
uniform vec4 _Texture_TexelSize = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D _BloomTex;
uniform float _BlurAmount = 2.0;
uniform vec4 _BloomColor = vec4(1.0);
uniform float _BloomAmount = 1.0;
uniform float _Threshold = 0.2;

#ifdef VERTEX
in vec3 inPosition;
in vec2 inUV;
out vec2 vUV;
void main() {
    // A blit draws with identity matrices: the positions are already in clip space.
    vUV = inUV;
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
out vec4 fragColor;

#if PASS == 0
void main() {
    // Four bilinear taps cover the 4x4 source texels behind one quarter-size texel.
    vec2 d = _Texture_TexelSize.xy;
    vec3 c = texture(_Texture, vUV + vec2(-d.x, -d.y)).rgb + texture(_Texture, vUV + vec2(d.x, -d.y)).rgb +
             texture(_Texture, vUV + vec2(-d.x, d.y)).rgb + texture(_Texture, vUV + vec2(d.x, d.y)).rgb;
    fragColor = vec4(max(c * 0.25 - vec3(_Threshold), vec3(0.0)), 1.0);
}
#elif PASS == 1
void main() {
    // A 3x3 tent, spread _BlurAmount texels apart.
    vec2 d = _Texture_TexelSize.xy * _BlurAmount;
    vec3 c = texture(_Texture, vUV).rgb * 4.0;
    c += (texture(_Texture, vUV + vec2(d.x, 0.0)).rgb + texture(_Texture, vUV - vec2(d.x, 0.0)).rgb +
          texture(_Texture, vUV + vec2(0.0, d.y)).rgb + texture(_Texture, vUV - vec2(0.0, d.y)).rgb) * 2.0;
    c += texture(_Texture, vUV + d).rgb + texture(_Texture, vUV - d).rgb +
         texture(_Texture, vUV + vec2(d.x, -d.y)).rgb + texture(_Texture, vUV + vec2(-d.x, d.y)).rgb;
    fragColor = vec4(c / 16.0, 1.0);
}
#else
void main() {
#ifdef DG_SMOOTH_EDGES
    // A one-sample picture (see Renderer::ScreenSamples): its edges are smoothed here, on
    // the way to the screen, in place of multisampling.
    vec4 c = DgSmoothEdges(_Texture, vUV, _Texture_TexelSize.xy);
#else
    // The picture is the size of the target: read its texel as it stands, with no filtering.
    vec4 c = texelFetch(_Texture, ivec2(gl_FragCoord.xy), 0);
#endif
    fragColor = vec4(c.rgb + texture(_BloomTex, vUV).rgb * _BloomColor.rgb * _BloomAmount, c.a);
}
#endif
#endif
