/*
 * Lets a test read back, as plain strings, which calls reached a set of views and in what order.
 * The logging overrides append their entry before doing anything else, so calls made further down
 * appear after the one that caused them. IsHotKey, DataSize and GetHelpContext answer without an
 * entry. Public fields, set by the test after construction, make a view consume an event, turn a
 * key into a command or refuse validation.
 */
#pragma once
// A view that writes every call it receives to a shared log, for checking the
// order in which groups reach their sub-views.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
  RecordingView(CallLog& log, std::string name, int16_t x, int16_t y, int16_t width, int16_t height,
                uint16_t options = 0)
      : View(x, y, width, height, 0), log_(log), name_(std::move(name)) {
    Options = options;
  }
  ~RecordingView() override { log_.push_back(name_ + " deleted"); }

  void Done(bool release) override {
    log_.push_back(name_ + " done");
    View::Done(release);
  }
  void Hide() override {
    log_.push_back(name_ + " hide");
    View::Hide();
  }
  void Draw() override {
    log_.push_back(name_ + " draw");
    BeginDraw(this);
  }
  void HandleEvent(Event& event) override {
    log_.push_back(name_ + " " + EventName(event) + (event.Handled ? " handled" : ""));
    View::HandleEvent(event);
    // Comes after the base class, so an event that View has already handled is not cleared again.
    if (event.Kind == consume_kind_ && !event.Handled) ClearEvent(event);
    if (command_ != 0 && event.Kind == evKey) PutCommand(event, command_);
  }
  bool IsHotKey(uint16_t key_code) override { return hot_key_ != 0 && key_code == hot_key_; }
  uint16_t DataSize() override { return data_size_; }
  void SetData(const void* record) override {
    log_.push_back(name_ + " set " + std::to_string(Offset(record)));
  }
  void GetData(void* record) override {
    log_.push_back(name_ + " get " + std::to_string(Offset(record)));
    auto* bytes = static_cast<uint8_t*>(record);
    // Writes exactly data_size_ bytes, so the record needs that much room from this address on;
    // with the default 0 it stays untouched.
    for (uint16_t i = 0; i < data_size_; ++i) bytes[i] = fill_;
  }
  void Activate() override {
    log_.push_back(name_ + " activate");
    View::Activate();
  }
  void Deactivate() override {
    log_.push_back(name_ + " deactivate");
    View::Deactivate();
  }
  bool Valid(uint16_t command) override {
    log_.push_back(name_ + " valid");
    return valid_ && command != 0;
  }
  uint16_t GetHelpContext() override { return HelpContext; }

  // Behaviour knobs.
  uint8_t consume_kind_ = 0xFF;  // the event kind this view clears
  uint16_t command_ = 0;         // a key becomes this command here
  uint16_t hot_key_ = 0;
  uint16_t data_size_ = 0;
  uint8_t fill_ = 0;
  bool valid_ = true;
  const uint8_t* data_base_ = nullptr;

 private:
  long Offset(const void* record) const {
    // Without a base the log shows -1; with the base at the start of a record, a field 4 bytes in
    // is logged as "set 4".
    if (data_base_ == nullptr) return -1;
    return static_cast<const uint8_t*>(record) - data_base_;
  }
  // Held by reference and still written by the destructor, so the log must outlive the view.
  CallLog& log_;
  std::string name_;
};
