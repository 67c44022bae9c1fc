#include "app/replay/input_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/key_codes.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/input_field.h"
#include "engine/render/text_input.h"
#include "scenes/main/main_scene_refs.h"
#include "wallet/pin_tallyvo_view.h"

namespace app {

namespace {

const scenes::WalletSceneRefs* Wallet() {
  const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
  return refs ? &refs->wallet : nullptr;
}

bool PinPanelShown() {
  const scenes::WalletSceneRefs* wallet = Wallet();
  return wallet && wallet->pin && wallet->pin->gameObject().activeInHierarchy();
}

bool SecretFieldFocused() {
  auto* field = dynamic_cast<engine::InputField*>(engine::TextInputFocus::current());
  using Type = engine::InputField::ContentType;
  return field && (field->contentType == Type::kPassword || field->contentType == Type::kPin);
}

}  // namespace

bool TakingSecret() {
  return SecretFieldFocused() || PinPanelShown();
}

InputRecorder::InputRecorder(engine::Engine& engine, engine::InputSystem& input)
    : engine_(engine), input_(input) {}

InputRecorder::~InputRecorder() {
  Detach();
  if (out_) std::fclose(out_);
}

// The flag makes a second call harmless and keeps a recorder that never attached from clearing an
// observer set by someone else.
void InputRecorder::Detach() {
  if (attached_) input_.SetObserver(nullptr);
  attached_ = false;
}

bool InputRecorder::Start(const std::string& path, InputRecording start, std::string& error) {
  path_ = path;
  // Created for the owner alone; a file already there is narrowed to the
  // same before anything is written into it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    error = "cannot write the input recording " + path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  out_ = ::fdopen(fd, "wb");
  if (!out_) {
    ::close(fd);
    error = "cannot write the input recording " + path;
    return false;
  }
  start.build = std::string(ThisBuild());
  start.wallClockStart = engine_.wallClock().LocalSecondsSince1970();
  start.screenWidth = screenWidth_ = input_.viewport().screenWidth;
  start.screenHeight = screenHeight_ = input_.viewport().screenHeight;
  WriteLine(FormatRecordingHeader(start));
  if (failed_) {
    error = "cannot write the input recording " + path;
    return false;
  }
  input_.SetObserver(this);
  attached_ = true;
  return true;
}

bool InputRecorder::Finish(std::string& error) {
  if (!attached_) return !failed_;
  Detach();
  WriteLine(FormatRecordingEnd(engine_.time.frameCount));
  if (std::fclose(out_) != 0) failed_ = true;
  out_ = nullptr;
  if (failed_) {
    error = "the input recording " + path_ + " could not be written in full";
    return false;
  }
  return true;
}

void InputRecorder::WriteLine(const std::string& line) {
  if (!out_ || failed_) return;
  if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
    failed_ = true;
    engine::Log::Error("input recording: cannot write to {}; later input is not recorded", path_);
  }
}

void InputRecorder::Write(RecordedEvent event) {
  event.frame = engine_.time.frameCount;
  WriteLine(FormatRecordedEvent(event));
}

void InputRecorder::WriteAnswer(RecordedAnswer answer) {
  if (!attached_) return;
  answer.frame = engine_.time.frameCount;
  WriteLine(FormatRecordedAnswer(answer));
}

bool InputRecorder::OnPinKeypad(engine::Vec2 screenPx) const {
  const scenes::WalletSceneRefs* wallet = Wallet();
  if (!wallet || !PinPanelShown()) return false;
  const engine::Vec2 canvas = input_.viewport().ScreenToCanvas(screenPx);
  for (engine::Button* digit : wallet->digits) {
    if (!digit || !digit->gameObject().activeInHierarchy()) continue;
    auto* rect = digit->gameObject().GetComponent<engine::RectTransform>();
    if (rect && rect->ContainsCanvasPoint(canvas)) return true;
  }
  return false;
}

void InputRecorder::OnPointer(Pointer phase, engine::Vec2 screenPx) {
  // Positions are in the pixels of the viewport: a resized window changes
  // them, so the new size goes first.
  const engine::Viewport& v = input_.viewport();
  if (v.screenWidth != screenWidth_ || v.screenHeight != screenHeight_) {
    screenWidth_ = v.screenWidth;
    screenHeight_ = v.screenHeight;
    RecordedEvent size;
    size.kind = RecordedEvent::Kind::kScreen;
    size.at = {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    Write(size);
  }
  // A press on the keypad tells which digit it is by its place: the whole
  // gesture is written without one.
  if (phase == Pointer::kDown) secretGesture_ = OnPinKeypad(screenPx);
  RecordedEvent e;
  if (secretGesture_) {
    if (phase == Pointer::kMove) return;
    e.kind =
        phase == Pointer::kDown ? RecordedEvent::Kind::kSecretDown : RecordedEvent::Kind::kSecretUp;
    if (phase == Pointer::kUp) secretGesture_ = false;
    Write(e);
    return;
  }
  e.kind = phase == Pointer::kDown   ? RecordedEvent::Kind::kDown
           : phase == Pointer::kMove ? RecordedEvent::Kind::kMove
                                     : RecordedEvent::Kind::kUp;
  e.at = screenPx;
  Write(e);
}

void InputRecorder::OnKey(int key) {
  RecordedEvent e;
  // A character key while a secret is taken could be part of it; keys that
  // move between fields, send or go back are kept as they are. An erase in a
  // password field is a secret key too: the replay types one "0" for each
  // piece of typed text, so erasing as many characters as were typed could
  // empty the field and refuse a sign-in the recorded run sent. (On the PIN
  // panel each digit is replayed as one, and an erase stays an erase.)
  const bool character = key >= engine::Key::kSpace && key < engine::Key::kDelete;
  const bool erase = key == engine::Key::kBackspace || key == engine::Key::kDelete;
  if ((character && TakingSecret()) || (erase && SecretFieldFocused())) {
    e.kind = RecordedEvent::Kind::kSecretKey;
  } else {
    e.kind = RecordedEvent::Kind::kKey;
    e.key = key;
  }
  Write(e);
}

void InputRecorder::OnText(std::string_view utf8) {
  if (utf8.empty()) return;
  RecordedEvent e;
  if (TakingSecret()) {
    e.kind = RecordedEvent::Kind::kSecretText;
  } else {
    e.kind = RecordedEvent::Kind::kText;
    e.text = std::string(utf8.substr(0, InputRecording::kMaxTextBytes));
  }
  Write(e);
}

void InputRecorder::OnFocus(bool focused) {
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::kFocus;
  e.on = focused;
  Write(e);
}

void InputRecorder::OnBackground(bool background) {
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::kBackground;
  e.on = background;
  Write(e);
}

}  // namespace app
