/*
 * Plays one main voice for the source's clip, with one-shots layered over it. The source keeps
 * voice ids and a weak device handle, so it can outlive the device. Play and PlayOneShot look for
 * a device through Device(), which remembers it; the other controls act only on one already found.
 * Note sends requests to the device's record, and StopAll is the shared way to silence everything
 * and reset the state.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

namespace {
// A named string lets the choice between it and the clip's name stay a reference, with no
// temporary copy.
const std::string kNoClip;
}

void AudioSource::SetVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  if (AudioDevice* device = DeviceIfOpen()) {
    device->SetGain(clipVoice_, Gain(1));
    // Each one-shot has a volume scale of its own, so its gain is worked out separately.
    for (const OneShot& s : oneShots_) device->SetGain(s.voice, OneShotGain(s));
  }
  Note(AudioEventKind::kVolume, clip_ ? clip_->name() : kNoClip, volume_, loop_);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  // Only the clip's voice is updated; a one-shot carries the mute state stored when it started.
  if (AudioDevice* device = DeviceIfOpen()) device->SetGain(clipVoice_, Gain(1));
  Note(AudioEventKind::kMute, clip_ ? clip_->name() : kNoClip, volume_, loop_);
}

void AudioSource::Play() {
  AudioDevice* device = Device();
  if (!device) return;
  // A paused clip continues from where it was, recorded as an unpause and not as a play. If only
  // one-shots were paused, they resume and the clip then starts from its beginning below.
  if (paused_) {
    UnPause();
    if (device->IsAlive(clipVoice_)) return;
  }
  if (!isActiveAndEnabled()) {
    Log::Debug("AudioSource '{}': not played while disabled", gameObject().name());
    return;
  }
  if (!clip_) {
    Log::Error("AudioSource '{}': Play() without a clip", gameObject().name());
    return;
  }
  // Ends the previous run, so playing again restarts the clip instead of layering it. An id of 0
  // or an ended voice is ignored.
  device->Stop(clipVoice_);
  clipVoice_ = device->Play(clip_, Gain(1), loop_);
  Note(AudioEventKind::kPlay, clip_->name(), volume_, loop_);
}

void AudioSource::Stop() {
  Note(AudioEventKind::kStop, clip_ ? clip_->name() : kNoClip, volume_, loop_);
  // Passes false because the stop was recorded just above, even if nothing was sounding.
  StopAll(false);
}

void AudioSource::Pause() {
  Note(AudioEventKind::kPause, clip_ ? clip_->name() : kNoClip, volume_, loop_);
  AudioDevice* device = DeviceIfOpen();
  if (!device) return;
  // Ended one-shots are dropped first, or they would count as something to pause.
  PruneOneShots();
  bool any = device->IsAlive(clipVoice_) || !oneShots_.empty();
  // With nothing to hold, paused_ stays false, so a later Play takes the normal path.
  if (!any) return;
  device->Pause(clipVoice_);
  for (const OneShot& s : oneShots_) device->Pause(s.voice);
  paused_ = true;
}

void AudioSource::UnPause() {
  Note(AudioEventKind::kUnPause, clip_ ? clip_->name() : kNoClip, volume_, loop_);
  if (!paused_) return;
  // Cleared before looking for the device, so the flag does not linger when the device has gone.
  paused_ = false;
  AudioDevice* device = DeviceIfOpen();
  if (!device) return;
  device->Resume(clipVoice_);
  for (const OneShot& s : oneShots_) device->Resume(s.voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  AudioDevice* device = Device();
  if (!device) return;
  if (!clip) {
    Log::Error("AudioSource '{}': PlayOneShot() without a clip", gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Debug("AudioSource '{}': one-shot '{}' not played while disabled", gameObject().name(),
               clip->name());
    return;
  }
  // Only negative scales are cut here; a scale above 1 can lift a quiet source, and the device
  // limits the final gain to 1.
  volumeScale = std::max(volumeScale, 0.0f);
  PruneOneShots();
  // Copied now because the clip is moved away on the next line and the record still needs its
  // name.
  std::string name = clip->name();
  AudioVoiceId voice = device->Play(std::move(clip), Gain(volumeScale), false);
  // A voice of 0 did not start and is not tracked, though the request is still recorded.
  if (voice != 0) oneShots_.push_back({voice, volumeScale, mute_});
  Note(AudioEventKind::kPlayOneShot, name, volume_ * volumeScale, false);
}

bool AudioSource::isPlaying() const {
  AudioDevice* device = DeviceIfOpen();
  return device && device->IsAlive(clipVoice_) && !device->IsPaused(clipVoice_);
}

double AudioSource::time() const {
  AudioDevice* device = DeviceIfOpen();
  return device ? device->PositionOf(clipVoice_) : 0.0;
}

void AudioSource::SetDevice(AudioDevice* device) {
  // Must run before the handle changes, since the voice ids belong to the old device.
  StopAll(false);
  device_ = device ? device->handle() : std::weak_ptr<AudioDevice*>{};
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  StopAll(true);
}

void AudioSource::OnDestroy() {
  // If OnDisable has already run, nothing is sounding and no second stop is recorded.
  StopAll(true);
}

AudioDevice* AudioSource::Device() {
  if (AudioDevice* device = DeviceIfOpen()) return device;
  if (auto* device = engine().GetSystem<AudioDevice>()) {
    device_ = device->handle();
    return device;
  }
  // Warns once per source, since this can be reached on each play request.
  if (!warnedNoDevice_) {
    warnedNoDevice_ = true;
    Log::Error("AudioSource '{}': no audio device; the source is silent", gameObject().name());
  }
  return nullptr;
}

AudioDevice* AudioSource::DeviceIfOpen() const {
  std::shared_ptr<AudioDevice*> alive = device_.lock();
  return alive ? *alive : nullptr;
}

void AudioSource::Note(AudioEventKind kind, const std::string& clipName, float volume, bool loop) {
  AudioDevice* device = DeviceIfOpen();
  // Lets requests made before the first Play be recorded too; the device found here is not
  // remembered.
  if (!device) device = engine().GetSystem<AudioDevice>();
  if (!device) return;
  device->Record({.kind = kind,
                  .clipName = clipName,
                  .sourceName = gameObject().name(),
                  .volume = volume,
                  .loop = loop,
                  .muted = mute_});
}

void AudioSource::PruneOneShots() {
  AudioDevice* device = DeviceIfOpen();
  // Without a device no voice can be alive, so the whole list is emptied.
  std::erase_if(oneShots_, [&](const OneShot& s) { return !device || !device->IsAlive(s.voice); });
}

void AudioSource::StopAll(bool note) {
  AudioDevice* device = DeviceIfOpen();
  if (device) {
    PruneOneShots();
    bool sounding = device->IsAlive(clipVoice_) || !oneShots_.empty();
    // An implied stop is recorded only if it cut something off; voices held by a pause count.
    if (note && sounding) {
      Note(AudioEventKind::kStop, clip_ ? clip_->name() : kNoClip, volume_, loop_);
    }
    device->Stop(clipVoice_);
    for (const OneShot& s : oneShots_) device->Stop(s.voice);
  }
  // The reset also runs without a device, so stale ids are never kept for the next one.
  clipVoice_ = 0;
  oneShots_.clear();
  paused_ = false;
}

}  // namespace engine
