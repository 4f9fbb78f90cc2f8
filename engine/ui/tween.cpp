/*
 * Runs timed animations from one table of records keyed by a rising id. The factories end in Run,
 * which stores a Running record and returns a handle holding just the id; handle calls look the
 * record up again and do nothing once it has ended. TweenSystem::Tick advances the records once
 * per frame and calls their callbacks. Ending a tween marks it dead, and Tick erases dead records
 * after its loop, so callbacks may start or kill tweens while the table is being walked.
 */
#include "engine/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/engine_context.h"
#include "engine/math/mathf.h"
#include "engine/render/rich_text.h"
#include "engine/scene/game_object.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

struct Running {
  uint64_t id = 0;
  Ref<Object> owner;
  std::string kind;
  float duration = 0.0f;
  float elapsed = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: forever
  bool yoyo = false;
  int loop = 0;
  TweenTime time = TweenTime::Game;
  Ease ease = Ease::Linear;
  std::function<void(float)> apply;
  std::function<void()> done;
  std::function<void()> onKill;  // puts things back (a pulse's scale)
  bool dead = false;
};

struct Tweens {
  std::map<uint64_t, std::unique_ptr<Running>> running;  // by id: start order
  uint64_t lastId = 0;
};

Tweens& T() {
  static Tweens t;
  return t;
}

// A dead record counts as absent although it may stay in the table until the next sweep, so a
// handle already reads as inactive inside its own done callback.
Running* Find(uint64_t id) {
  auto it = T().running.find(id);
  return it == T().running.end() || it->second->dead ? nullptr : it->second.get();
}

void Finish(Running& r, bool complete) {
  // Marked before the callbacks, so one that kills the same tween again finds nothing to finish.
  r.dead = true;
  if (complete) {
    // An even number of yoyo loops ends back at the start: 2 loops apply 0, 3 loops apply 1. An
    // endless tween completes at 1.
    if (r.apply) r.apply(r.yoyo && r.loops > 0 && r.loops % 2 == 0 ? 0.0f : 1.0f);
    if (r.onKill) r.onKill();
    if (r.done) r.done();
  } else if (r.onKill) {
    r.onKill();
  }
}

class TweenSystem final : public EngineSystem {
 public:
  void LateFrame() override { Tick(); }

  static void Tick() {
    Tweens& t = T();
    // Tweens started while ticking run from the next frame.
    std::vector<uint64_t> ids;
    ids.reserve(t.running.size());
    for (const auto& [id, r] : t.running) ids.push_back(id);
    for (uint64_t id : ids) {
      // Looked up again by id, because an earlier callback in this tick may have killed it.
      Running* r = Find(id);
      if (!r) continue;
      if (!r->owner.Get() || r->owner.Get()->IsDestroying()) {
        // With the owner gone, neither onKill nor done runs.
        r->dead = true;
        continue;
      }
      const float dt = r->time == TweenTime::Game ? Time::deltaTime : Time::unscaledDeltaTime;
      r->elapsed += dt;
      if (r->elapsed < r->delay) continue;
      float local = r->elapsed - r->delay;
      // One pass per loop that fits into the frame, with the rest carried over. With duration 0.2,
      // local 0.5 and loops left to play, two loops end, local drops to 0.1 and the third is
      // applied at half its time.
      while (true) {
        const bool back = r->yoyo && r->loop % 2 == 1;
        // Within a hair of the end counts as the end: 50 frames of 0.02 s add up
        // to a little under 1 s in floats.
        if (r->duration <= 0.0f || local >= r->duration - 1e-5f) {
          if (r->apply) r->apply(back ? 0.0f : 1.0f);
          // apply may kill its own tween; Finish has then run the callbacks that were due.
          if (r->dead) break;
          ++r->loop;
          if (r->loops >= 0 && r->loop >= r->loops) {
            r->dead = true;
            if (r->onKill) r->onKill();
            if (r->done) r->done();
            break;
          }
          local = r->duration > 0.0f ? std::max(0.0f, local - r->duration) : 0.0f;
          // The delay is added back so that the next frame goes on from the carried time and does
          // not wait it out again.
          r->elapsed = r->delay + local;
          // A zero-length tween plays one loop per tick; without this an endless one would never
          // leave the while.
          if (r->duration <= 0.0f) break;
          continue;
        }
        const float p = Evaluate(r->ease, local / r->duration);
        if (r->apply) r->apply(back ? 1.0f - p : p);
        break;
      }
    }
    // Records are freed after the loop, so r stays valid while its own callbacks run.
    std::erase_if(t.running, [](const auto& kv) { return kv.second->dead; });
  }
};

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  static TweenSystem system;
  FrameLoop::AddSystem(&system);
  // A context that starts or ends leaves no tween running.
  EngineContext::RegisterService(&system, [] { Tween::Reset(); });
}

// Typing's shown prefix: the first `count` visible code points of `text`,
// with every tag before or right after them kept whole.
bool IsTagAt(std::string_view s, size_t i, size_t& end) {
  // Needs i < s.size(), which the loops of both callers ensure. end is written only when a tag is
  // found.
  if (s[i] != '<') return false;
  const size_t close = s.find('>', i);
  if (close == std::string_view::npos) return false;
  const std::string_view tag = s.substr(i, close - i + 1);
  // A tag is what the rich-text parser removes in a text made of it alone
  // (closing tags are recognised by the name they close).
  std::string_view name = tag.substr(1, tag.size() - 2);
  // A closing tag and one with a value reduce to the same word: /color and color=red both give
  // color.
  if (!name.empty() && name[0] == '/') name.remove_prefix(1);
  const size_t eq = name.find('=');
  const std::string_view word = name.substr(0, eq);
  if (word != "size" && word != "color" && word != "b" && word != "i") return false;
  end = close + 1;
  return true;
}

// Tags are copied wherever they stand, even past the shown part, so an opened tag keeps its
// closing one. For Hi inside a pair of b tags and count 1, the result is H inside the same pair.
std::string TypedPrefix(std::string_view s, size_t count) {
  std::string out;
  size_t shown = 0;
  size_t i = 0;
  while (i < s.size()) {
    size_t end = 0;
    if (IsTagAt(s, i, end)) {
      out.append(s.substr(i, end - i));
      i = end;
      continue;
    }
    if (shown == count) {  // past the shown part only tags are kept
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 code point: for é, bytes C3 A9, n becomes 2 and
    // both are copied together.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.append(s.substr(i, n));
    i += n;
    ++shown;
  }
  return out;
}

// Must follow the same tag and UTF-8 rules as TypedPrefix; if it counted fewer code points, a
// finished Typing would cut the text short.
size_t VisibleCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    size_t end = 0;
    if (IsTagAt(s, i, end)) {
      i = end;
      continue;
    }
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++n;
  }
  return n;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutBack: {
      // Overshoots before settling: t = 0.5 gives u = -0.5 and 1 - 0.338 + 0.425, about 1.09, so
      // apply can receive values above 1.
      constexpr float c = 1.70158f;
      const float u = t - 1.0f;
      return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
    }
  }
  return t;
}

bool TweenHandle::IsActive() const { return Find(id_) != nullptr; }

void TweenHandle::Kill(bool complete) const {
  if (Running* r = Find(id_)) Finish(*r, complete);
}

const TweenHandle& TweenHandle::SetTime(TweenTime time) const {
  if (Running* r = Find(id_)) r->time = time;
  return *this;
}
const TweenHandle& TweenHandle::SetEase(Ease ease) const {
  if (Running* r = Find(id_)) r->ease = ease;
  return *this;
}
const TweenHandle& TweenHandle::SetDelay(float seconds) const {
  if (Running* r = Find(id_)) r->delay = std::max(0.0f, seconds);
  return *this;
}
const TweenHandle& TweenHandle::SetLoops(int loops, bool yoyo) const {
  if (Running* r = Find(id_)) {
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->yoyo = yoyo;
  }
  return *this;
}
const TweenHandle& TweenHandle::OnComplete(std::function<void()> done) const {
  if (Running* r = Find(id_)) r->done = std::move(done);
  return *this;
}

TweenHandle Tween::Run(Object* owner, float duration, std::function<void(float)> apply,
                       std::string kind) {
  // The empty handle has id 0, which matches no record because ids start at 1.
  if (!owner) return {};
  Install();
  Tweens& t = T();
  // Value and Delay pass no kind, so several of them can run on one owner side by side.
  if (!kind.empty())
    for (auto& [id, r] : t.running)
      if (!r->dead && r->owner.Get() == owner && r->kind == kind) Finish(*r, false);
  auto r = std::make_unique<Running>();
  r->id = ++t.lastId;
  r->owner = Ref<Object>(owner);
  r->kind = std::move(kind);
  // A NaN or infinite duration becomes 0, which Tick treats as already at the end instead of
  // dividing by it.
  r->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  r->apply = std::move(apply);
  const uint64_t id = r->id;
  // apply is first called from Tick, which leaves room to chain SetEase, SetDelay and the rest on
  // the returned handle.
  t.running.emplace(id, std::move(r));
  return TweenHandle(id);
}

TweenHandle Tween::Value(Object* owner, float from, float to, float duration,
                         std::function<void(float)> apply) {
  return Run(owner, duration,
             [from, to, apply = std::move(apply)](float p) { apply(from + (to - from) * p); });
}

TweenHandle Tween::Delay(Object* owner, float seconds, std::function<void()> done) {
  TweenHandle h = Run(owner, seconds, nullptr);
  h.OnComplete(std::move(done));
  return h;
}

TweenHandle Tween::Fade(CanvasGroup* group, float to, float duration) {
  if (!group) return {};
  // The start is read at the call, not when a delay runs out, so later changes to alpha do not
  // move it.
  const float from = group->alpha;
  Ref<CanvasGroup> ref(group);
  return Run(
      group, duration,
      [ref, from, to](float p) {
        if (CanvasGroup* g = ref.Get()) g->alpha = from + (to - from) * p;
      },
      "fade");
}

TweenHandle Tween::Fade(Graphic* graphic, float to, float duration) {
  if (!graphic) return {};
  const float from = graphic->color.a;
  Ref<Graphic> ref(graphic);
  return Run(
      graphic, duration,
      [ref, from, to](float p) {
        if (Graphic* g = ref.Get()) g->color.a = from + (to - from) * p;
      },
      "fade");
}

TweenHandle Tween::Move(RectTransform* rect, Vector2 to, float duration) {
  if (!rect) return {};
  const Vector2 from = rect->anchoredPosition;
  Ref<RectTransform> ref(rect);
  return Run(
      rect, duration,
      [ref, from, to](float p) {
        if (RectTransform* r = ref.Get()) r->anchoredPosition = from + (to - from) * p;
      },
      "move");
}

TweenHandle Tween::ScalePulse(GameObject* object, float scale, float period) {
  if (!object) return {};
  Transform* tr = object->transform();
  // A pulse started during a pulse keeps the scale the first one began from.
  for (auto& [id, r] : T().running)
    if (!r->dead && r->owner.Get() == object && r->kind == "pulse") Finish(*r, false);
  // Read after the loop above, whose onKill has put the original scale back; read earlier, it
  // would take a mid-pulse scale as the base.
  const Vector3 base = tr->localScale();
  Ref<Transform> ref(tr);
  TweenHandle h = Run(
      object, period,
      [ref, base, scale](float p) {
        // Up and back within one period.
        const float k = 1.0f + (scale - 1.0f) * std::sin(p * Mathf::PI);
        // With scale 1.2, k is 1 at p = 0, 1.2 at p = 0.5 and 1 again at p = 1.
        if (Transform* t = ref.Get()) t->SetLocalScale(base * k);
      },
      "pulse");
  // onKill also runs when the last loop ends, so the scale returns to exactly base and not to a
  // rounded sine.
  if (Running* r = Find(h.id()))
    r->onKill = [ref, base] {
      if (Transform* t = ref.Get()) t->SetLocalScale(base);
    };
  return h;
}

TweenHandle Tween::Typing(Text* text, std::string fullText, float charsPerSecond) {
  if (!text) return {};
  const size_t count = VisibleCount(fullText);
  const float duration = charsPerSecond > 0.0f ? static_cast<float>(count) / charsPerSecond : 0.0f;
  Ref<Text> ref(text);
  // Leaves just the tags at once, so the previous text does not stay up until the first tick.
  text->text = TypedPrefix(fullText, 0);
  return Run(
      text, duration,
      [ref, full = std::move(fullText), count](float p) {
        Text* t = ref.Get();
        if (!t) return;
        // The small addition lets a product a hair under 3 still show three characters; min below
        // holds an overshooting ease to count.
        const auto n = static_cast<size_t>(std::floor(p * static_cast<float>(count) + 1e-4f));
        t->text = TypedPrefix(full, std::min(n, count));
      },
      "typing");
}

void Tween::KillAll(const Object* owner, bool complete) {
  for (auto& [id, r] : T().running)
    if (!r->dead && r->owner.Get() == owner) Finish(*r, complete);
}

int Tween::activeCount() {
  int n = 0;
  for (const auto& [id, r] : T().running) n += r->dead ? 0 : 1;
  return n;
}

// Finish is not called, so no onKill or done runs and a pulsing object keeps the scale it has.
void Tween::Reset() { T().running.clear(); }

}  // namespace engine
