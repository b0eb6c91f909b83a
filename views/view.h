#pragma once
// The view: a rectangle in screen pixels (both ends included) with links to its
// siblings and owner, option and state bits, a help context and virtual operations.
#include <cstdint>

#include "views/event.h"

class Group;

// Option bits.
constexpr uint16_t opSelectable = 0x0001;
constexpr uint16_t opFocusable = 0x0002;
constexpr uint16_t opClosable = 0x0004;
constexpr uint16_t opConsumeClick = 0x0020;

// State bits.
constexpr uint16_t stClicked = 0x0001;
constexpr uint16_t stActive = 0x0002;
constexpr uint16_t stModal = 0x0004;
constexpr uint16_t stExposed = 0x0008;
constexpr uint16_t stDisabled = 0x0010;

class View {
 public:
  View(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t help_context);
  virtual ~View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Virtual operations in their fixed order; descendants append after these.
  // Done tears the view down (a view hides itself first) and, with release,
  // deletes it. Views are created with new and end only through Done.
  virtual void Done(bool release);
  virtual void Hide();
  virtual void Draw();
  virtual void Disable();
  virtual void Enable();
  virtual void MoveBy(int16_t dx, int16_t dy);
  virtual void HandleEvent(Event& event);
  virtual bool ContainsPoint(int16_t x, int16_t y);
  virtual bool IsHotKey(uint16_t key_code);
  virtual uint16_t DataSize();
  virtual void SetData(const void* record);
  virtual void GetData(void* record);
  virtual void Activate();
  virtual void Deactivate();
  virtual bool Valid(uint16_t command);
  virtual uint16_t GetHelpContext();

  View* Next = nullptr;
  View* Previous = nullptr;
  Group* Owner = nullptr;
  int16_t OriginX, OriginY;
  int16_t Width, Height;
  uint16_t Options = 0;
  uint16_t State = 0;
  uint16_t HelpContext;
};

// Unlinks the view from its owner, then Done with release.
void Free(View* view);
// A fresh message event to the receiver; the final Handled. False for nullptr.
bool SendMessage(View* receiver, uint16_t message, void* info);
void SetViewportToBounds(const View* view);
void FullScreenViewport();
// Sets stExposed, then the viewport to the view.
void BeginDraw(View* view);
