/*
 * Holds the shader text for meshes, sprites, the sky, the shadow map and the scaled picture. The
 * mesh and sprite fragment shaders come as a head and a body: the head must come first because it
 * opens with the version line, and the fog functions must go between them because the body calls
 * ApplyFog. The shadow pair records depth as the sun sees it, and the mesh shader compares against
 * that. The sky and picture shaders build one large triangle from gl_VertexID and need no vertex
 * data. Uniforms are found by name, so renaming one here means changing its lookup as well.
 */
#pragma once
// Internal to the renderer: the GLSL 3.30 programs. World space is the
// game's left-handed one; lighting is a sun (direction it travels), a
// hemisphere ambient term, a Blinn highlight and up to eight local point
// and spot lights per draw (lamps, headlights); fog by distance.
namespace engine::gl::shaders {

// The factor f is the share of the original colour that is left. Linear fog from 100 to 300 gives
// 0.5 at distance 200; squared exponential fog with density 0.01 gives exp(-1), about 0.37, at
// distance 100. The floor of 0.001 avoids a division by zero when start and end are equal. In mode
// 0 f stays 1, so the colour passes through.
inline constexpr const char* kFogFunctions = R"(
uniform int uFogMode;      // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
vec3 ApplyFog(vec3 color, float dist) {
  float f = 1.0;
  if (uFogMode == 1) f = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
  else if (uFogMode == 2) f = exp(-uFogParams.z * dist);
  else if (uFogMode == 3) { float d = uFogParams.z * dist; f = exp(-d * d); }
  return mix(uFogColor, color, f);
}
)";

// The attribute locations are fixed here, and DrawMeshes relies on the colour being number 3 when
// it switches that attribute off. The normal is passed on without normalising, since interpolation
// would change its length anyway; the fragment shader does it.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// SunVisibility returns 1 for fully lit, which is also the answer outside the map, where nothing
// is known. The taps are centred on the point: 2 a side lie 0.75 texels either way, 3 a side lie
// at -1.5, 0 and 1.5. Over the outer 6 percent of the map the shadow fades, so at 0.03 from an
// edge it has half its strength and no hard border shows. The small depth bias and the push along
// the normal keep a surface from shadowing itself.
inline constexpr const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uEmission;
uniform float uAlphaCutoff;
// Local lights: position and range; colour × intensity and the spot cone's
// outer cosine (-2 for a point light); spot direction and inner cosine.
uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec4 uLightColorCos[8];
uniform vec4 uLightDirCos[8];
uniform int uShadowTaps;          // 0: no sun shadows; 2 or 3: taps along each side
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;       // world to the shadow map's 0..1 texture space
uniform float uShadowTexel;       // one texel of the map, in texture space
out vec4 fragColor;

// How much of the sun reaches this point: the shadow map compared over a
// few taps (each a 2x2 filtered compare), faded out at the map's edges.
float SunVisibility(vec3 n) {
  if (uShadowTaps == 0) return 1.0;
  // Pushed off the surface a little against shadow acne.
  vec4 p = uShadowMatrix * vec4(vWorld + n * 0.06, 1.0);
  vec3 c = p.xyz / p.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float lit = 0.0;
  float mid = float(uShadowTaps - 1) * 0.5;
  for (int i = 0; i < uShadowTaps; ++i)
    for (int j = 0; j < uShadowTaps; ++j) {
      vec2 o = (vec2(float(i), float(j)) - mid) * uShadowTexel * 1.5;
      lit += texture(uShadowMap, vec3(c.xy + o, c.z - 0.0015));
    }
  lit /= float(uShadowTaps * uShadowTaps);
  vec2 e = min(c.xy, 1.0 - c.xy);
  float edge = smoothstep(0.0, 0.06, min(e.x, e.y));
  return mix(1.0, lit, edge);
}
)";

// The normal is turned round on back faces, so double-sided surfaces are lit from both sides; this
// depends on the front face DrawMeshes picks for mirrored meshes. The shadow map is read only
// where the sun can reach. A local light falls to 0.75 squared, about 0.56, at half its range and
// to 0 at the full range. For spots the outer cosine must be below the inner one, or smoothstep is
// undefined. The wrap leaves a surface edge-on to a light 0.35 / 1.35, about 0.26, of it.
inline constexpr const char* kMeshFragmentBody = R"(
void main() {
  vec4 base = texture(uTexture, vUv) * uColor * vColor;
  if (base.a < uAlphaCutoff) discard;
  vec3 color = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -uSunDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 h = normalize(toLight + toEye);
    float specularTerm = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
    if (diffuse > 0.0) {
      float sun = SunVisibility(n);
      diffuse *= sun;
      specularTerm *= sun;
    }
    // Light from the sky above, a little bounced from the ground below.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 local = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 d = uLightPosRange[i].xyz - vWorld;
      float dist = length(d);
      float x = dist / uLightPosRange[i].w;
      if (x >= 1.0) continue;
      vec3 l = d / max(dist, 0.0001);
      float att = 1.0 - x * x;
      att *= att;
      float cosOuter = uLightColorCos[i].w;
      if (cosOuter > -1.5) att *= smoothstep(cosOuter, uLightDirCos[i].w, dot(-l, uLightDirCos[i].xyz));
      // Wrapped, so light grazing the road ahead of a headlight still shows.
      float ndl = max((dot(n, l) + 0.35) / 1.35, 0.0);
      local += uLightColorCos[i].rgb * (ndl * att);
    }
    color = color * (ambient + uSunColor * diffuse + local) + uSunColor * specularTerm;
  }
  color += uEmission;
  color = ApplyFog(color, length(vWorld - uCameraPosition));
  fragColor = vec4(color, base.a);
}
)";

// Billboards, strips, 3D text and the 2D overlay: textured, vertex-coloured,
// unlit. uShape 1 turns the quad into a soft round puff (particles).
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Must stay in step with UseSprite, which fills in the shape, the light, the camera position and
// the fog. The texture is sampled only when the shape is neither 1 nor 2.
inline constexpr const char* kSpriteFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uShape;
uniform vec3 uCameraPosition;
uniform vec3 uLight;  // smoke and marks take the scene's light; 1 = as given
out vec4 fragColor;
)";

// A puff keeps its full alpha out to 0.35 of the radius and reaches 0 at 1, so the corners of the
// quad, at about 1.41, never show. For the contact shadow, d is 0 over the inner half of the quad
// and 1 at the middle of each side, where the alpha ends. Almost invisible pixels are discarded
// before the light and fog are worked out.
inline constexpr const char* kSpriteFragmentBody = R"(
void main() {
  vec4 c = vColor;
  if (uShape == 1) {
    float r = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.35, 1.0, r);
  } else if (uShape == 2) {
    // A contact shadow: a rounded box, darkest in the middle, soft edges.
    vec2 q = abs(vUv * 2.0 - 1.0);
    float d = length(max(q - vec2(0.5), 0.0)) / 0.5;
    c.a *= (1.0 - smoothstep(0.0, 1.0, d)) * (0.75 + 0.25 * (1.0 - max(q.x, q.y)));
  } else {
    c *= texture(uTexture, vUv);
  }
  if (c.a <= 0.002) discard;
  c.rgb *= uLight;
  c.rgb = ApplyFog(c.rgb, length(vWorld - uCameraPosition));
  fragColor = c;
}
)";

// The sky: one triangle over the viewport at the far plane, drawn after the
// opaque meshes so only the pixels they leave uncovered are shaded; each
// pixel's view direction picks the gradient, the sun, stars and mountains.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is taken back to a point on the far plane, and subtracting the camera position leaves
// its view direction. Layers go on from back to front: gradient, sun, stars, far ridge, near
// ridge, then fog, so the mountains replace the sun and stars behind them. With sharpness 2, a
// direction with y = 0.5 is 0.75 of the way to the zenith colour. Ridge stays between 0.08 and
// 1.02, so uMountainHeight is close to the highest peak as an angle in radians. Fog covers 85
// percent at the horizon and is gone at y = 0.18.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uSunGlow;
uniform float uStars;
uniform int uMountains;
uniform vec3 uMountainColor;
uniform float uMountainHeight;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Ridge(float a, float scale, float phase) {
  return 0.55 + 0.22 * sin(a * 3.0 * scale + phase) + 0.14 * sin(a * 7.0 * scale + 2.0 * phase)
       + 0.07 * sin(a * 17.0 * scale + 0.5) + 0.04 * sin(a * 41.0 * scale + phase);
}

void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float y = dir.y;
  vec3 color;
  if (y >= 0.0) {
    float t = 1.0 - pow(1.0 - y, uSharpness);
    color = mix(uHorizon, uZenith, t);
  } else {
    color = mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
  }
  // Sun (or moon) disc and glow, above the horizon only.
  vec3 toSun = -uSunDirection;
  float cosA = dot(dir, toSun);
  if (uSunSize > 0.0 && toSun.y > -0.1) {
    float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.85), cosA);
    float glow = pow(max(cosA, 0.0), 48.0) * uSunGlow + pow(max(cosA, 0.0), 6.0) * uSunGlow * 0.25;
    float above = smoothstep(-0.02, 0.02, y);
    color += uSunColor * (disc + glow) * above;
  }
  if (uStars > 0.0 && y > 0.0) {
    vec3 cell = floor(dir * 260.0);
    float h = Hash(cell);
    float star = step(1.0 - 0.012 * uStars, h) * smoothstep(0.0, 0.25, y);
    color += vec3(star * (0.6 + 0.4 * Hash(cell + 7.0)));
  }
  if (uMountains == 1) {
    float a = atan(dir.x, dir.z);
    float elevation = asin(clamp(y, -1.0, 1.0));
    float farRidge = uMountainHeight * Ridge(a, 1.0, 0.7);
    float nearRidge = uMountainHeight * 0.6 * Ridge(a + 1.3, 1.7, 2.1);
    vec3 farColor = mix(uMountainColor, uHorizon, 0.45);
    if (elevation < farRidge && elevation > -0.05) {
      float snow = smoothstep(farRidge * 0.82, farRidge * 0.9, elevation);
      color = mix(farColor, vec3(0.93, 0.95, 0.98), snow * 0.8);
    }
    if (elevation < nearRidge && elevation > -0.05)
      color = uMountainColor * (0.85 + 0.15 * elevation / max(nearRidge, 0.001));
  }
  if (uFog == 1) color = mix(color, uFogColor, (1.0 - smoothstep(0.0, 0.18, y)) * 0.85);
  fragColor = vec4(color, 1.0);
}
)";

// Depth only, from the sun: the shadow map.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// The main is empty because the rasteriser writes the depth by itself and no colour is wanted. No
// texture is read, so a cut-out surface drawn with it casts the shadow of its whole triangles.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The 3D picture drawn at its own size, stretched over the window.
inline constexpr const char* kPictureVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is forced to 1, because blending in the 3D passes can leave other values in the picture's
// alpha and the window should receive an opaque image.
inline constexpr const char* kPictureFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

}  // namespace engine::gl::shaders
