/*
 * Holds the global volume and pause, and keeps each listener registered with the audio system for
 * as long as it lives.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

AudioListener::AudioListener() { AudioSystem::Instance().Register(this); }
AudioListener::AudioListener(const AudioListener& other) : Behaviour(other) {
  AudioSystem::Instance().Register(this);
}
AudioListener::~AudioListener() { AudioSystem::Instance().Unregister(this); }

}  // namespace engine
