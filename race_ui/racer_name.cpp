/*
 * Keeps a tag on one racer and refreshes its texts and visibility every frame. SetTarget has to
 * come before Initialize, which poses the tag, attaches it and looks up the racer's Statistics and
 * the player; Update does nothing while the player or the target is missing. Visible judges
 * distance, direction and rank, and Update combines its answer with the race state.
 */
#include "race_ui/racer_name.h"

#include <cmath>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_mesh.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"

void RacerName::SetTarget(engine::GameObject* racer) {
  target = racer ? racer->transform() : nullptr;
  // The template is kept inactive in the scene; its copies live.
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void RacerName::Initialize() {
  engine::Transform* t = target.Get();
  if (!t) return;
  engine::Transform* own = transform();
  own->SetPosition(t->localPosition() + positionOffset);
  const engine::Vector3 mine = engine::Quat::EulerAngles(own->rotation());
  const float heading = engine::Quat::EulerAngles(t->rotation()).y;
  // Only the heading is taken from the racer; the tag keeps its own x and z angles. The pose is
  // set before the tag is attached, and from then on it moves with the racer.
  own->SetRotation(engine::Quat::Euler(mine.x, heading, mine.z));
  own->SetParent(t, true);
  target_stats = t->gameObject()->GetComponent<Statistics>();
  player = engine::GameObject::FindWithTag("Player");
}

bool RacerName::Visible() const {
  const engine::GameObject* p = player.Get();
  const engine::Transform* t = target.Get();
  if (!p || !t) return false;
  const engine::Transform* pt = p->transform();
  const float d = engine::Vec3::Distance(transform()->position(), pt->position());
  // Ahead: the racer's position in the player's own frame is not behind it.
  const bool ahead = engine::Vec3::Dot(t->position() - pt->position(), pt->forward()) >= 0.0f;
  if (d > visibleDistance || !ahead) return false;
  if (displayMode == RacerNameDisplayMode::AlwaysDisplay) return true;
  const Statistics* own = target_stats.Get();
  const Statistics* mine = p->GetComponent<Statistics>();
  // With the player third, only the racer ranked 2 passes; when the player leads, no rank of 1 or
  // more does.
  return own && mine && own->rank == mine->rank - 1;
}

void RacerName::Update() {
  if (!player || !target) return;
  const bool v = Visible();
  if (v) {
    const Statistics* s = target_stats.Get();
    const float d =
        engine::Vec3::Distance(transform()->position(), player->transform()->position());
    auto put = [](const engine::Ref<engine::TextMesh>& ref, const std::string& text) {
      if (engine::TextMesh* m = ref.Get(); m && m->text != text) m->text = text;
    };
    if (s) put(racerPosition, std::to_string(s->rank));
    if (s) put(racerName, engine::EscapeRichText(s->racerDetails.racerName));
    // The distance is cut, not rounded: 12.9 shows as "12M".
    put(racerDistance, std::to_string(static_cast<long long>(std::trunc(d))) + "M");
  }
  const RaceManager* race = RaceManager::instance.Get();
  const bool shown = race && race->raceState == RaceState::Racing && v;
  // The children are switched rather than the tag itself, because an inactive object gets no
  // Update and could not show itself again.
  for (engine::Transform* child : transform()->children())
    if (child->gameObject()->activeSelf() != shown) child->gameObject()->SetActive(shown);
}
