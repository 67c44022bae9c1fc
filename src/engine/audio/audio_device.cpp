/*
 * Turns play requests into voices, each of which holds one backend channel and a share of its clip
 * from Play until Release. Callers keep only the voice id, and the calls that take one look it up
 * in voices_, so an id whose voice has ended is ignored. PollEvents adds up played time each frame
 * and releases the voices the backend reports as ended. A voice stores its own gain, and the
 * listener volume is multiplied in only on the way to the backend.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/log.h"

namespace engine {

std::string_view AudioEventKindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::kPlay:
      return "play";
    case AudioEventKind::kPlayOneShot:
      return "one-shot";
    case AudioEventKind::kStop:
      return "stop";
    case AudioEventKind::kPause:
      return "pause";
    case AudioEventKind::kUnPause:
      return "unpause";
    case AudioEventKind::kVolume:
      return "volume";
    case AudioEventKind::kMute:
      return "mute";
    case AudioEventKind::kListenerVolume:
      return "listener volume";
  }
  return "?";
}

AudioDevice::AudioDevice(Engine& engine, AudioDeviceOptions options)
    : engine_(engine), alive_(std::make_shared<AudioDevice*>(this)) {
  // At least one channel, because FreeChannel grows the pool by doubling and zero would stay zero.
  channelCount_ = std::max(1, options.initialChannels);
  if (options.backend == AudioBackendKind::kMixer) {
    std::string error;
    output_ = OpenMixerAudioBackend(channelCount_, error);
    if (output_) {
      backend_ = AudioBackendKind::kMixer;
    } else {
      Log::Info("Audio: no sound device ({}); playing silently", error);
    }
  }
  if (!output_) {
    output_ = MakeSilentAudioBackend();
    backend_ = AudioBackendKind::kSilent;
  }
  channelBusy_.assign(static_cast<size_t>(channelCount_), false);
  // Read after the backend is settled, so a mixer that fell back to silence also records unless
  // the options say otherwise.
  recording_ = options.record.value_or(backend_ == AudioBackendKind::kSilent);
  engine_.AddSystem(this);
}

AudioDevice::~AudioDevice() {
  // Expires the weak handles first, so a source that outlives the device finds it gone.
  alive_.reset();
  engine_.RemoveSystem(this);
  // Channels must let go of the samples before the clips can go.
  for (const Voice& v : voices_) output_->Halt(v.channel);
  voices_.clear();
  output_.reset();
}

void AudioDevice::SetListenerVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  // An unchanged volume, compared after clamping, leaves no event in the record.
  if (volume == listenerVolume_) return;
  listenerVolume_ = volume;
  for (const Voice& v : voices_) output_->SetGain(v.channel, v.gain * listenerVolume_);
  RecordedAudioEvent event;
  event.kind = AudioEventKind::kListenerVolume;
  event.volume = volume;
  Record(std::move(event));
}

AudioVoiceId AudioDevice::Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  if (!clip) return 0;
  int channel = FreeChannel();
  gain = std::clamp(gain, 0.0f, 1.0f);
  // The channel is marked busy only after a successful start, so a failure leaves it free for the
  // next sound.
  if (!output_->Start(channel, *clip, gain * listenerVolume_, loop)) return 0;
  channelBusy_[static_cast<size_t>(channel)] = true;
  Voice v;
  v.id = nextId_++;
  // Skips 0 when the counter wraps, since 0 means no voice.
  if (nextId_ == 0) nextId_ = 1;
  v.channel = channel;
  v.clip = std::move(clip);
  // Kept without the listener volume so it can be rescaled later: 0.5 under a listener at 0.5
  // sounds at 0.25, and at 0.5 once the listener returns to 1.
  v.gain = gain;
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioDevice::Stop(AudioVoiceId voice) {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].id == voice) {
      Release(i);
      return;
    }
  }
}

void AudioDevice::Pause(AudioVoiceId voice) {
  Voice* v = Find(voice);
  if (!v || v->paused) return;
  v->paused = true;
  output_->Pause(v->channel);
}

void AudioDevice::Resume(AudioVoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  output_->Resume(v->channel);
}

void AudioDevice::SetGain(AudioVoiceId voice, float gain) {
  Voice* v = Find(voice);
  if (!v) return;
  v->gain = std::clamp(gain, 0.0f, 1.0f);
  output_->SetGain(v->channel, v->gain * listenerVolume_);
}

bool AudioDevice::IsAlive(AudioVoiceId voice) const {
  return Find(voice) != nullptr;
}

bool AudioDevice::IsPaused(AudioVoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->paused;
}

double AudioDevice::PositionOf(AudioVoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return 0;
  double length = v->clip->length();
  // A 2.5 second loop that has played 6 seconds is at 1.0; without looping it would stay at 2.5.
  if (v->loop) return std::fmod(v->playedSeconds, length);
  return std::min(v->playedSeconds, length);
}

std::vector<AudioDevice::VoiceInfo> AudioDevice::voices() const {
  std::vector<VoiceInfo> out;
  out.reserve(voices_.size());
  for (const Voice& v : voices_) {
    out.push_back(
        {v.id, v.clip->name(), v.gain * listenerVolume_, v.loop, v.paused, PositionOf(v.id)});
  }
  return out;
}

void AudioDevice::Record(RecordedAudioEvent event) {
  if (!recording_) return;
  event.time = engine_.time.time;
  event.frame = engine_.time.frameCount;
  events_.push_back(std::move(event));
}

void AudioDevice::PollEvents(Engine& engine) {
  // Sound runs in real time: a game paused by time scale 0 still hears its
  // music, so voices count unscaled seconds.
  double dt = engine.time.unscaledDeltaTime;
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    if (!v.paused) v.playedSeconds += dt;
    if (output_->Ended(v.channel, v.playedSeconds, *v.clip, v.loop)) {
      // Release erases this entry and the next voice moves into index i, so i advances only when
      // the voice stays.
      Release(i);
    } else {
      ++i;
    }
  }
}

AudioDevice::Voice* AudioDevice::Find(AudioVoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const AudioDevice::Voice* AudioDevice::Find(AudioVoiceId id) const {
  return const_cast<AudioDevice*>(this)->Find(id);
}

// Returns the lowest free channel without reserving it; Play marks it busy. With 32 channels all
// sounding, the pool grows to 64 and channel 32, the first new one, is returned.
int AudioDevice::FreeChannel() {
  auto it = std::find(channelBusy_.begin(), channelBusy_.end(), false);
  if (it != channelBusy_.end()) return static_cast<int>(it - channelBusy_.begin());
  // Every channel is sounding: double them rather than cut a sound short.
  int first = channelCount_;
  channelCount_ *= 2;
  output_->EnsureChannels(channelCount_);
  channelBusy_.resize(static_cast<size_t>(channelCount_), false);
  Log::Debug("Audio: {} overlapping sounds, now {} channels", first, channelCount_);
  return first;
}

void AudioDevice::Release(size_t index) {
  Voice& v = voices_[index];
  // Halt comes before the erase, which drops the voice's share of the clip the channel may still
  // be reading.
  output_->Halt(v.channel);
  channelBusy_[static_cast<size_t>(v.channel)] = false;
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine
