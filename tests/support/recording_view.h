#pragma once
// A view that records what reaches it: the keys it sees, the commands Valid is
// asked, the data records exchanged, and, when given a shared log, every call
// under its name (for the order in which groups reach their sub-views). Knobs
// turn keys into commands or actions, clear events of a kind, answer Valid from
// a script, and set the hot key and the data it holds.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "views/event.h"
#include "views/group.h"

using CallLog = std::vector<std::string>;

inline std::string EventName(const Event& event) {
  switch (event.Kind) {
    case evMouse: return "mouse";
    case evKey: return "key";
    case evCommand: return "command " + std::to_string(event.Command);
    case evMessage: return "message " + std::to_string(event.Message);
    default: return "nothing";
  }
}

class RecordingView : public View {
 public:
  // 20 x 10 at (x, y), holding a 16-bit value.
  RecordingView(int16_t x, int16_t y, uint16_t help_context, bool focusable = false)
      : View(x, y, 20, 10, help_context), Data(2, 0) {
    if (focusable) Options |= opFocusable | opSelectable;
  }
  // Writes each call to the log under its name; holds no data.
  RecordingView(CallLog& log, std::string name, int16_t x, int16_t y, int16_t width, int16_t height,
                uint16_t options = 0)
      : View(x, y, width, height, 0), log_(&log), name_(std::move(name)) {
    Options = options;
  }
  ~RecordingView() override { Note("deleted"); }

  void Done(bool release) override {
    Note("done");
    View::Done(release);
  }
  void Hide() override {
    Note("hide");
    View::Hide();
  }
  void Draw() override {
    Note("draw");
    BeginDraw(this);
  }
  void HandleEvent(Event& event) override {
    Note(EventName(event) + (event.Handled ? " handled" : ""));
    View::HandleEvent(event);
    if (event.Kind == ConsumeKind && !event.Handled) ClearEvent(event);
    if (event.Kind != evKey) return;
    Keys.push_back(event.KeyCode);
    if (KeyLog != nullptr) KeyLog->push_back(event.KeyCode);
    if (auto action = Actions.find(event.KeyCode); action != Actions.end()) {
      const auto fn = action->second;
      fn(event);
    } else if (auto command = Commands.find(event.KeyCode); command != Commands.end()) {
      PutCommand(event, command->second);
    } else if (KeyCommand != 0) {
      PutCommand(event, KeyCommand);
    }
  }
  bool IsHotKey(uint16_t key_code) override { return HotKey != 0 && key_code == HotKey; }
  uint16_t DataSize() override { return uint16_t(Data.size()); }
  void SetData(const void* record) override {
    Note("set " + std::to_string(Offset(record)));
    if (!Data.empty()) std::memcpy(Data.data(), record, Data.size());  // an empty vector's data may be null
    ++SetDataCalls;
  }
  void GetData(void* record) override {
    Note("get " + std::to_string(Offset(record)));
    if (!Data.empty()) std::memcpy(record, Data.data(), Data.size());
    ++GetDataCalls;
  }
  void Activate() override {
    Note("activate");
    View::Activate();
  }
  void Deactivate() override {
    Note("deactivate");
    View::Deactivate();
  }
  bool Valid(uint16_t command) override {
    Note("valid");
    Asked.push_back(command);
    auto refusals = Refusals.find(command);
    if (refusals == Refusals.end() || refusals->second == 0) return !Refuses;
    --refusals->second;
    return false;
  }

  // The 16-bit value of a view that holds two bytes.
  uint16_t Value() const { return uint16_t(Data[0] | Data[1] << 8); }
  void SetValue(uint16_t value) { Data = {uint8_t(value), uint8_t(value >> 8)}; }

  std::vector<uint16_t> Keys;
  std::vector<uint16_t>* KeyLog = nullptr;  // outlives the view, when set
  std::vector<uint16_t> Asked;               // commands given to Valid
  std::map<uint16_t, uint16_t> Commands;     // key code -> command
  std::map<uint16_t, std::function<void(Event&)>> Actions;  // key code -> action
  uint16_t KeyCommand = 0;                   // any other key becomes this command
  uint8_t ConsumeKind = 0xFF;                // events of this kind that reach it are cleared
  std::map<uint16_t, int> Refusals;          // command -> Valid answers false this often
  bool Refuses = false;                      // Valid's answer otherwise is no
  uint16_t HotKey = 0;
  std::vector<uint8_t> Data;                 // what GetData gives and SetData takes
  int SetDataCalls = 0;
  int GetDataCalls = 0;
  const uint8_t* DataBase = nullptr;  // records are logged at their offset from it

 private:
  void Note(const std::string& what) {
    if (log_ != nullptr) log_->push_back(name_ + " " + what);
  }
  long Offset(const void* record) const {
    if (DataBase == nullptr) return -1;
    return static_cast<const uint8_t*>(record) - DataBase;
  }
  CallLog* log_ = nullptr;
  std::string name_;
};
