/*
 * Turns a wheel's ground contact into skid particles, marks and sound. Start makes the audio
 * source and particle children that later steps look up. ReadSurface copies the matched surface's
 * settings into the wheel, and FrameStep uses them with the current hit to drive Effects. The two
 * run separately and share the hit, the off-road flag and `shouldEmit`, which the vehicle must set
 * before FrameStep.
 */
#include "vehicles/kit/wheels.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skid_marks.h"
#include "engine/scene/find.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "vehicles/kit/surface_manager.h"

void Wheels::SetupWheelCollider(float mass, float spring, float damper) {
  // Looked up here as well as in Start, so the suspension can be set before Start has run.
  if (!wheelCollider) wheelCollider = GetComponent<engine::WheelCollider>();
  engine::WheelCollider* wheel = wheelCollider.Get();
  if (!wheel) return;
  wheel->suspensionSpring.spring = spring;
  wheel->suspensionSpring.damper = damper;
  wheel->mass = mass;
  wheel->wheelDampingRate = 1.0f;
}

bool Wheels::ReadGround() {
  const engine::WheelCollider* wheel = wheelCollider.Get();
  // In the air or without a collider this is false, and `wheelHit` must not be taken as a current
  // contact.
  grounded = wheel && wheel->GetGroundHit(wheelHit);
  return grounded;
}

void Wheels::Start() {
  if (!wheelCollider) wheelCollider = GetComponent<engine::WheelCollider>();
  const SurfaceManager* manager = SurfaceManager::instance.Get();
  if (!manager) return;
  if (!skidmarks) skidmarks = engine::FindObjectOfType<engine::SkidMarks>();
  if (!skidAudioSource) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->spatialBlend = 1.0f;
    source->loop = true;
    source->playOnAwake = false;
    source->volume = 0.0f;
    source->clip = engine::ClipLibrary::Get(skidClip);
    skidAudioSource = source;
  }
  // One particle child per surface template, made once (a copy of this
  // wheel already carries them).
  for (const auto* list : {&manager->terrainSurfaceTypes, &manager->physicMaterialSurface})
    for (const KitSurface& s : *list) {
      const engine::GameObject* templ = s.skidParticle.Get();
      if (!templ) continue;
      const std::string name = templ->name() + "(Clone)";
      bool made = false;
      // Surfaces sharing a template share one child: two entries using "Dust" both look for
      // "Dust(Clone)".
      for (const std::string& n : wheelParticleChildren) made = made || n == name;
      if (made) continue;
      engine::GameObject* child = engine::Instantiate(templ, transform());
      child->transform()->SetLocalPosition(engine::Vec3::zero);
      // Stopped so that particles come from the single emits in Effects.
      if (auto* ps = child->GetComponent<engine::ParticleSystem>()) ps->Stop();
      wheelParticleChildren.push_back(child->name());
    }
}

void Wheels::ApplySurface(const KitSurface& s) {
  engine::AudioSource* audio = skidAudioSource.Get();
  // A surface with no sound, or one whose clip isn't found, keeps the previous clip.
  if (audio && !s.skidSound.empty())
    if (engine::ClipPtr clip = engine::ClipLibrary::Get(s.skidSound); clip && audio->clip != clip)
      audio->clip = clip;
  if (const engine::GameObject* templ = s.skidParticle.Get()) {
    const std::string name = templ->name() + "(Clone)";
    for (engine::Transform* child : transform()->children())
      if (child->gameObject()->name() == name)
        particleToEmit = child->gameObject()->GetComponent<engine::ParticleSystem>();
  }
  offRoad_ = s.surfaceType == SurfaceType::OffRoad;
  useSkidmarks = s.allowSkidmark;
  wheelOnPenaltySurface = s.isPenaltySurface;
}

void Wheels::ReadSurface() {
  const SurfaceManager* manager = SurfaceManager::instance.Get();
  // A wheel in the air keeps the flags of the last surface it touched, the penalty flag included.
  if (!manager || !ReadGround() || !wheelHit.material) return;
  if (wheelHit.material.get() == lastMaterial_) return;
  lastMaterial_ = wheelHit.material.get();
  currentPhysicMaterial = wheelHit.material->name;
  const std::string_view hitName = SurfaceManager::BaseMaterialName(currentPhysicMaterial);
  // The search doesn't stop at a match: with duplicate keys the later entry's flags win.
  for (const KitSurface& s : manager->physicMaterialSurface)
    if (s.key == hitName) ApplySurface(s);
}

void Wheels::FrameStep() {
  if (!SurfaceManager::instance) return;
  engine::AudioSource* audio = skidAudioSource.Get();
  // The loop is kept running and its volume alone decides whether the skid is heard.
  if (audio && !audio->isPlaying() && audio->clip && audio->isActiveAndEnabled()) audio->Play();
  ReadGround();
  engine::WheelCollider* wheel = wheelCollider.Get();
  engine::Rigidbody* body = wheel ? wheel->attachedRigidbody() : nullptr;
  const float bodySpeed = body ? engine::Vec3::Magnitude(body->velocity()) : 0.0f;
  // This only raises `shouldEmit`; clearing it is left to the vehicle. Exactly 5 m/s doesn't
  // count.
  if (grounded && offRoad_ && bodySpeed > 5.0f) {
    shouldEmit = true;
    if (audio) audio->volume = 0.5f;
  }
  Effects(body);
}

void Wheels::Effects(engine::Rigidbody* body) {
  engine::AudioSource* audio = skidAudioSource.Get();
  if (shouldEmit && grounded) {
    const bool visuals = engine::Renderer::VisualsRun();
    if (engine::ParticleSystem* ps = particleToEmit.Get(); ps && visuals) ps->Emit(1);
    const engine::Vector3 velocity = body ? body->velocity() : engine::Vec3::zero;
    // The mark is placed one physics step ahead along the body's motion: at 20 m/s with a 0.02 s
    // step, 0.4 m on.
    const engine::Vector3 point = wheelHit.point + velocity * engine::Time::fixedDeltaTime;
    engine::SkidMarks* marks = skidmarks.Get();
    // Passing the last index back links the new segment to the strip; -1 makes the next mark start
    // a new one.
    if (useSkidmarks && marks && visuals)
      lastSkid = marks->AddSkidMark(point, wheelHit.normal, 0.5f, lastSkid);
    else
      lastSkid = -1;
    // Slip is signed, so magnitudes are added: 0.3 sideways and -0.2 forward give 0.3 + 0.2 + 0.5
    // = 1.0.
    if (audio)
      audio->volume = std::fabs(wheelHit.sidewaysSlip) + std::fabs(wheelHit.forwardSlip) + 0.5f;
  } else {
    lastSkid = -1;
    // Falls by one unit of volume per second, so 0.8 takes 0.8 s to reach silence, where it is
    // held at zero.
    if (audio) audio->volume = engine::Mathf::Max(0.0f, audio->volume - engine::Time::deltaTime);
  }
}
