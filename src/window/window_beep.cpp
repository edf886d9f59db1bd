// The beep's tone and the audio device's short life.
#include "window/window_beep.h"

#include <SDL.h>

#include "window/window_quiet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace window {

namespace {

constexpr int kToneHz = 800;
constexpr int kToneMs = 180;
constexpr int kFadeMs = 5;
constexpr int kPauseMs = 60;
constexpr double kLevel = 0.22;  // of full scale: a beep, not an alarm
constexpr int kMaxQueuedBeeps = 3;  // a held key makes no backlog of beeps
// The device stays open this long after its last tone: beeps often come in bursts.
constexpr std::chrono::milliseconds kLinger{1500};

// A PulseAudio server (or PipeWire's) is there to talk to: named, or at its usual socket.
bool pulse_server_running() {
  if (const char* server = std::getenv("PULSE_SERVER"); server != nullptr && *server != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/pulse/native").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

std::vector<std::int16_t> beep_tone(int sample_rate) {
  const int tone = sample_rate * kToneMs / 1000;
  const int fade = sample_rate * kFadeMs / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(tone + sample_rate * kPauseMs / 1000), 0);
  const double period = static_cast<double>(sample_rate) / kToneHz;
  for (int i = 0; i < tone; ++i) {
    const double gain = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(tone - 1 - i) / fade});
    const double high = std::fmod(i, period) < period / 2 ? 1.0 : -1.0;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(high * gain * kLevel * 32767));
  }
  return samples;
}

Beeper::~Beeper() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool Beeper::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  // Without a sound card or a sound server, the audio libraries SDL loads say so on standard
  // error, line after line: a beep that cannot sound is silence, not a message.
  const QuietStderr quiet;
  // Nor is a sound server started, or its settings folder made in the user's home, for a beep:
  // PulseAudio is asked only where one is already running.
  if (!pulse_server_running() && SDL_GetHint(SDL_HINT_AUDIODRIVER) == nullptr) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,alsa,sndio");
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Tried once only: a machine with no sound would otherwise pay for the attempt at every beep.
    unavailable_ = true;
    return false;
  }
  if (tone_.empty()) tone_ = beep_tone(want.freq);
  bytes_per_second_ = want.freq * static_cast<int>(sizeof(std::int16_t));
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Beeper::play_pending(Millis now) {
  if (pending_ == 0) return;
  const int beeps = pending_;
  pending_ = 0;
  if (!open()) return;
  const auto tone_bytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  for (int i = 0; i < beeps && SDL_GetQueuedAudioSize(device_) < kMaxQueuedBeeps * tone_bytes; ++i) {
    SDL_QueueAudio(device_, tone_.data(), tone_bytes);
  }
  const auto queued_ms = static_cast<long long>(SDL_GetQueuedAudioSize(device_)) * 1000 / bytes_per_second_;
  close_at_ = now + Millis{queued_ms} + kLinger;
}

void Beeper::close_when_done(Millis now) {
  if (device_ == 0 || now < close_at_) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    close_at_ = now + Millis{100};
    return;
  }
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

std::optional<Beeper::Millis> Beeper::deadline() const {
  if (device_ == 0) return std::nullopt;
  return close_at_;
}

}  // namespace window
