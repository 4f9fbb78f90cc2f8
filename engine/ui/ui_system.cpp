// The UI's engine system: pointer routing at the start of each frame and the
// canvases' drawing as a screen overlay. Both walk the canvases in drawing
// order; hit-testing walks the same order backwards.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/engine_context.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_registry.h"

namespace engine {
namespace ui_detail {

std::vector<Ref<Canvas>>& Canvases() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

namespace {

// One graphic as Walk reaches it, with what it inherits from its ancestors already worked in.
// Drawing and hit-testing both start from this.
struct Visit {
  Graphic* graphic;
  // Maps local units to root canvas units; Scale(canvasScale) must still be applied in front to
  // reach screen pixels.
  Matrix3x3 toCanvas;
  Rect rect;
  float alpha;
  // Whether raycasts may hit it; drawing takes no notice of this.
  bool blocks;
  float canvasScale;
  std::optional<Rect> clip;  // screen pixels: the overlap of the masks above
};

Matrix3x3 Scale(float s);

// The box round a rectangle's corners on screen.
Rect ScreenBox(const Matrix3x3& toScreen, const Rect& r) {
  const Vector2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  // Starts inside out, so the first corner sets both ends. All four corners are needed because a
  // rotated rectangle can have its extremes at any of them.
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Vector2& p : local) {
    const Vector2 q = Vector2(toScreen * Vector3(p, 1.0f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return Rect::MinMax(lo, hi);
}

// Rectangles that do not meet give one of zero size, because hi is held at or above lo: x ranges
// 0..10 and 20..30 give 20..20.
Rect Overlap(const Rect& a, const Rect& b) {
  const Vector2 lo = glm::max(a.min(), b.min());
  const Vector2 hi = glm::max(lo, glm::min(a.max(), b.max()));
  return Rect::MinMax(lo, hi);
}

// The comparisons are strict, so a shared edge does not count: 0..10 and 10..20 do not touch.
bool Touches(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Root canvases in drawing order.
std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : Canvases()) {
    Canvas* c = ref.Get();
    if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    // A nested canvas is reached by the walk of its root; listing it here as well would visit its
    // graphics twice.
    if (Canvas::RootOf(c->gameObject()) != c) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Equal sorting orders fall back to the serial, so the result does not hang on the order of
    // the list.
    return a->serial() < b->serial();
  });
  return out;
}

// Group alpha and raycast blocking of one object's own canvas groups.
void ApplyGroups(const GameObject* go, float& alpha, bool& blocks) {
  for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    const float a = std::clamp(g->alpha, 0.0f, 1.0f);
    // Replaces the inherited values where the other branch combines them: under a parent alpha of
    // 0.5, an own alpha of 0.8 gives 0.8 here and 0.4 there. It is also the one way to block
    // raycasts again below a group that does not.
    if (g->ignoreParentGroups) {
      alpha = a;
      blocks = g->blocksRaycasts;
    } else {
      alpha *= a;
      blocks = blocks && g->blocksRaycasts;
    }
  }
}

// Goes depth first, an object's own graphics before its children, so later visits lie on top.
// BuildDrawList draws in this order and RaycastAll reverses it. alpha, blocks and clip are passed
// by value, so what one branch changes does not reach its siblings.
void Walk(const GameObject* go, const Matrix3x3& parentToCanvas, const Rect& parentRect,
          float alpha, bool blocks, float scale, const std::function<void(const Visit&)>& visit,
          bool isRoot, std::optional<Rect> clip) {
  if (!go->activeSelf()) return;
  Matrix3x3 toCanvas(1.0f);
  Rect rect = parentRect;
  // The root keeps the canvas rectangle and the identity matrix; objects below it are placed
  // within their parent's rectangle.
  if (!isRoot) {
    Matrix3x3 own(1.0f);
    RectTransform::Place(go, parentRect, own, rect);
    toCanvas = parentToCanvas * own;
  }
  ApplyGroups(go, alpha, blocks);
  for (const auto& c : go->components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || g->IsDestroying() || !g->enabled()) continue;
    visit(Visit{g, toCanvas, rect, alpha, blocks, scale, clip});
  }
  // Comes after the visits above, so a mask cuts the children but not graphics on its own object.
  // Nested masks narrow the clip further. The clip is an upright box, so a rotated mask cuts along
  // its bounding box.
  if (const auto* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
    const Rect box = ScreenBox(Scale(scale) * toCanvas, rect);
    clip = clip ? Overlap(*clip, box) : box;
  }
  for (const Transform* child : go->transform()->children())
    Walk(child->gameObject(), toCanvas, rect, alpha, blocks, scale, visit, false, clip);
}

void ForEachGraphic(const std::function<void(const Visit&)>& visit) {
  for (Canvas* c : RootCanvases()) {
    const Vector2 size = c->size();
    Walk(c->gameObject(), Matrix3x3(1.0f), Rect{0, 0, size.x, size.y}, 1.0f, true, c->scaleFactor(),
         visit, true, std::nullopt);
  }
}

Matrix3x3 Scale(float s) {
  Matrix3x3 m(1.0f);
  m[0][0] = s;
  m[1][1] = s;
  return m;
}

// --- drawing ---

void BuildDrawList(DrawList2D& list) {
  ForEachGraphic([&](const Visit& v) {
    UiDrawContext ctx;
    ctx.list = &list;
    ctx.toScreen = Scale(v.canvasScale) * v.toCanvas;
    ctx.rect = v.rect;
    ctx.alpha = v.alpha;
    // The determinant is the factor by which area grows, so its root is an average scale: 2 across
    // and 8 down give 16, hence 4 pixels per unit.
    const float det = std::fabs(glm::determinant(glm::mat2(ctx.toScreen)));
    ctx.pixelsPerUnit = std::sqrt(det);
    // An object scaled down to nothing is not drawn.
    if (ctx.pixelsPerUnit <= 1e-6f) return;
    if (v.clip) {
      // Wholly outside: nothing at all; partly: the scissor cuts it.
      if (!Touches(*v.clip, ScreenBox(ctx.toScreen, v.rect))) return;
      list.PushClip(*v.clip);
      v.graphic->Populate(ctx);
      list.PopClip();
      return;
    }
    v.graphic->Populate(ctx);
  });
  DrawFocusHighlight(list);
}

class CanvasOverlay final : public ScreenOverlay {
 public:
  void BuildOverlay(DrawList2D& list, int, int) override { BuildDrawList(list); }
};

// --- pointers ---

template <class I>
std::pair<Component*, I*> FirstUp(GameObject* from) {
  // The nearest active handler wins, so a hit on a label reaches the button that holds it. The
  // component is returned too because callers need its object. A null start gives a null pair.
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* handler = dynamic_cast<I*>(c.get());
      if (handler && !c->IsDestroying() && c->isActiveAndEnabled()) return {c.get(), handler};
    }
  }
  return {nullptr, nullptr};
}

template <class I>
I* HandlerOn(GameObject* go) {
  // Unlike FirstUp this does not climb: up, drag and exit calls belong to the very object recorded
  // earlier, and are dropped if it no longer has an active handler.
  if (!go) return nullptr;
  for (const auto& c : go->components()) {
    auto* handler = dynamic_cast<I*>(c.get());
    if (handler && !c->IsDestroying() && c->isActiveAndEnabled()) return handler;
  }
  return nullptr;
}

// The state of one touch from press to release, kept in Pointers by finger id. Objects are held
// through Ref because handlers may destroy them in between.
struct Pointer {
  PointerEventData data;
  Ref<GameObject> clickTarget;
  Ref<GameObject> entered;  // a finger's enter handler, exited when it lifts
  // Cleared at the start of ProcessPointers; still false after the touches are read, it means the
  // touch is gone.
  bool seen = false;
  bool fromMouse = false;
};

// The enter/exit handler the mouse is over.
Ref<GameObject>& MouseEntered() {
  static Ref<GameObject> entered;
  return entered;
}

std::map<int, Pointer>& Pointers() {
  static std::map<int, Pointer> pointers;
  return pointers;
}

void Release(Pointer& p, bool cancelled, Vector2 position) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  // Sent for cancelled touches too, so the object that took the press can end its pressed state.
  if (auto* up = HandlerOn<IPointerUpHandler>(p.data.pointerPress.Get())) up->OnPointerUp(p.data);
  // Dragging something else (a scroll view under a button) is not a click.
  const bool draggedOther = p.data.dragging && p.data.pointerDrag.Get() != p.clickTarget.Get();
  if (!cancelled && p.clickTarget && !draggedOther) {
    GameObject* now = EventSystem::RaycastTop(position);
    // The nearest click handler under the release point must be the one found at the press, so
    // sliding off a button before lifting clicks nothing.
    auto [comp, click] = FirstUp<IPointerClickHandler>(now);
    if (comp && comp->gameObject() == p.clickTarget.Get()) click->OnPointerClick(p.data);
  }
  if (p.data.dragging)
    if (auto* end = HandlerOn<IEndDragHandler>(p.data.pointerDrag.Get())) end->OnEndDrag(p.data);
  // entered stays empty for the mouse, whose exits come from TrackMouseHover.
  if (auto* exit = HandlerOn<IPointerExitHandler>(p.entered.Get())) exit->OnPointerExit(p.data);
}

void Press(Pointer& p, const Touch& t) {
  p.data = PointerEventData{};
  p.data.pointerId = t.fingerId;
  p.data.position = p.data.pressPosition = t.position;
  GameObject* hit = EventSystem::RaycastTop(t.position);
  p.data.hovered = hit;
  auto [downComp, down] = FirstUp<IPointerDownHandler>(hit);
  Component* clickComp = FirstUp<IPointerClickHandler>(hit).first;
  Component* dragComp = FirstUp<IDragHandler>(hit).first;
  // Where no down handler is found, the click target stands in and gets the up call.
  GameObject* press = downComp    ? downComp->gameObject()
                      : clickComp ? clickComp->gameObject()
                                  : nullptr;
  p.data.pointerPress = press;
  p.clickTarget = clickComp ? clickComp->gameObject() : nullptr;
  p.data.pointerDrag = dragComp ? dragComp->gameObject() : nullptr;
  p.fromMouse = t.fromMouse;
  // A finger does not hover before it lands, so its enter call is made at the press.
  if (!t.fromMouse) {
    auto [enterComp, enter] = FirstUp<IPointerEnterHandler>(hit);
    p.entered = enterComp ? enterComp->gameObject() : nullptr;
    if (enter) enter->OnPointerEnter(p.data);
  }
  // Once the keyboard or a controller has the focus, a press moves it too.
  if (EventSystem::currentSelectedGameObject())
    if (auto [selComp, sel] = FirstUp<Selectable>(hit); sel && sel->IsNavigable()) sel->Select();
  if (down) down->OnPointerDown(p.data);
}

// The mouse enters and exits widgets as it moves, pressed or not.
void TrackMouseHover() {
  if (!Input::mousePresent()) return;
  PointerEventData data;
  data.pointerId = -1;
  data.position = Input::mousePosition();
  GameObject* hit = EventSystem::RaycastTop(data.position);
  data.hovered = hit;
  auto [enterComp, enter] = FirstUp<IPointerEnterHandler>(hit);
  GameObject* now = enterComp ? enterComp->gameObject() : nullptr;
  Ref<GameObject>& entered = MouseEntered();
  // Compares the objects that handle the event, so moving between two children of one widget sends
  // neither exit nor enter.
  if (now == entered.Get()) return;
  if (auto* exit = HandlerOn<IPointerExitHandler>(entered.Get())) exit->OnPointerExit(data);
  entered = now;
  if (enter) enter->OnPointerEnter(data);
}

void Move(Pointer& p, const Touch& t) {
  // A touch that stays in place sends no drag calls.
  if (t.position == p.data.position) return;
  p.data.delta = t.position - p.data.position;
  p.data.position = t.position;
  p.data.hovered = EventSystem::RaycastTop(t.position);
  GameObject* dragObject = p.data.pointerDrag.Get();
  if (!dragObject) return;
  if (!p.data.dragging) {
    // Measured from the press point, so slow movement adds up. With a threshold of 5, two moves of
    // 3 in one direction start the drag on the second, and the delta passed on is just that last
    // 3.
    if (Vec3::Distance(Vector3(t.position, 0), Vector3(p.data.pressPosition, 0)) <
        EventSystem::dragThreshold)
      return;
    p.data.dragging = true;
    if (auto* begin = HandlerOn<IBeginDragHandler>(dragObject)) begin->OnBeginDrag(p.data);
  }
  // Read from the handle again, since OnBeginDrag may have destroyed the object.
  if (auto* drag = HandlerOn<IDragHandler>(p.data.pointerDrag.Get())) drag->OnDrag(p.data);
}

void ProcessPointers() {
  auto& pointers = Pointers();
  for (auto& [id, p] : pointers) p.seen = false;
  for (const Touch& t : Input::touches()) {
    auto it = pointers.find(t.fingerId);
    if (t.phase == TouchPhase::Began || it == pointers.end()) {
      // A new touch under an id still held means the old one's end was not seen, so the old press
      // is cancelled before it is replaced.
      if (it != pointers.end()) Release(it->second, true, it->second.data.position);
      // A touch first met at its end has no press to act on and is passed over.
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
      Pointer& p = pointers[t.fingerId];
      Press(p, t);
      p.seen = true;
      continue;
    }
    Pointer& p = it->second;
    p.seen = true;
    // Moved before the release, so a drag that begins on the last frame still counts when Release
    // decides about the click.
    Move(p, t);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Release(p, t.phase == TouchPhase::Canceled, t.position);
      pointers.erase(it);
    }
  }
  // Pointers whose touch vanished (input reset) are let go without a click.
  for (auto it = pointers.begin(); it != pointers.end();) {
    if (!it->second.seen) {
      Release(it->second, true, it->second.data.position);
      it = pointers.erase(it);
    } else {
      ++it;
    }
  }
  TrackMouseHover();
}

// Safe areas, then layout groups, parents before children.
void LayoutTree(GameObject* go) {
  if (!go->activeSelf()) return;
  if (auto* safe = go->GetComponent<SafeArea>()) safe->Apply();
  for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout();
  for (Transform* child : go->transform()->children()) LayoutTree(child->gameObject());
}

class UiSystem final : public EngineSystem {
 public:
  void BeginFrame() override {
    // Layout comes first, so raycasts meet the widgets where they now stand. LateFrame repeats it
    // for changes made during the frame.
    LayoutCanvases();
    ProcessPointers();
    ProcessFocus();
  }
  void LateFrame() override { LayoutCanvases(); }
};

}  // namespace

void BuildOverlayList(DrawList2D& list) { BuildDrawList(list); }

void LayoutCanvases() {
  for (Canvas* c : RootCanvases()) LayoutTree(c->gameObject());
}

void InstallUiSystem() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Input::Install();  // pointers are read after input in every frame
  // Static, because the frame loop and the renderer are handed the addresses of these two objects
  // and go on using them after this call.
  static UiSystem system;
  static CanvasOverlay overlay;
  FrameLoop::AddSystem(&system);
  Renderer::AddOverlay(&overlay);
  // A context that starts or ends leaves no focus, pointer or back listener.
  EngineContext::RegisterService(&system, [] { EventSystem::Reset(); });
}

}  // namespace ui_detail

float EventSystem::dragThreshold = 5.0f;

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<Graphic*> hits;
  ui_detail::ForEachGraphic([&](const ui_detail::Visit& v) {
    Graphic* g = v.graphic;
    if (!g->raycastTarget || !v.blocks) return;
    // The clip is in screen pixels and is compared with the raw point; the rectangle test below
    // needs the point in local units.
    if (v.clip && !v.clip->Contains(screen)) return;
    const Matrix3x3 m = ui_detail::Scale(v.canvasScale) * v.toCanvas;
    // A collapsed transform has no inverse, so such a graphic cannot be hit.
    if (std::fabs(glm::determinant(m)) < 1e-12f) return;
    // Taking the point back into local units lets a rotated widget be tested as a plain rectangle.
    // At scale 2 with no offset, pixel (200, 100) becomes (100, 50).
    const Vector2 local = Vector2(glm::inverse(m) * Vector3(screen, 1.0f));
    const Rect& r = v.rect;
    if (local.x < r.x || local.y < r.y || local.x > r.x + r.width || local.y > r.y + r.height)
      return;
    if (g->HitTest(local)) hits.push_back(g);
  });
  // The walk collects from back to front; reversed, the topmost graphic comes first, which is the
  // one RaycastTop takes.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screen) {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::IsPointerOverUi() {
  for (const Touch& t : Input::touches())
    if (RaycastTop(t.position)) return true;
  return false;
}

void EventSystem::Reset() {
  // Cleared without Release, so no up, exit or end-drag call goes out.
  ui_detail::Pointers().clear();
  ui_detail::ResetFocus();
  onBack.RemoveAllListeners();
  onSubmit.RemoveAllListeners();
  ui_detail::MouseEntered() = nullptr;
}

}  // namespace engine
