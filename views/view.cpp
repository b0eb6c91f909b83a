// The view's default operations and the drawing helpers.
#include "views/view.h"

#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "views/group.h"

View::View(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t help_context)
    : OriginX(x), OriginY(y), Width(width), Height(height), HelpContext(help_context) {}

// Leaves the links to owner and siblings alone, so a view still in a group goes through Free
// instead. After a release the object is gone and must not be touched.
void View::Done(bool release) {
  Hide();
  if (release) delete this;
}

// Erases nothing on the screen; it only stops Disable and Enable from redrawing.
void View::Hide() { State &= static_cast<uint16_t>(~stExposed); }

void View::Draw() {}

void View::Disable() {
  if (State & stDisabled) return;
  // The bit changes before Draw, so an overriding Draw already sees the new state.
  State |= stDisabled;
  if (State & stExposed) Draw();
}

void View::Enable() {
  if (!(State & stDisabled)) return;
  State &= static_cast<uint16_t>(~stDisabled);
  if (State & stExposed) Draw();
}

// Origins are screen positions once a view is inserted: Group::Insert adds the group's own origin
// through this call.
void View::MoveBy(int16_t dx, int16_t dy) {
  OriginX = static_cast<int16_t>(OriginX + dx);
  OriginY = static_cast<int16_t>(OriginY + dy);
}

void View::HandleEvent(Event& event) {
  const bool pressed_inside = event.Kind == evMouse && (event.Condition & mcLeftPressed) != 0 &&
                              ContainsPoint(event.X, event.Y);
  const bool hot_key = event.Kind == evKey && IsHotKey(event.KeyCode);
  if ((pressed_inside || hot_key) && (Options & opSelectable)) {
    if (Owner != nullptr && (Options & opFocusable)) {
      // The owner is activated first, which also activates its current view. If that is this view
      // already, SetCurrent returns at once and would not activate it.
      if (!(Owner->State & stActive)) SendMessage(Owner, msgSelect, nullptr);
      SetCurrent(Owner, this);
    }
    // A toggle: a second selection clears the bit again.
    State ^= stClicked;
    if (Options & opConsumeClick) ClearEvent(event);
  } else if (event.Kind == evMessage && event.Message == msgLocate && event.Info == this) {
    // Info is only compared, so SendMessage with msgLocate tells whether that view is reachable
    // from the receiver.
    ClearEvent(event);
  }
}

bool View::ContainsPoint(int16_t x, int16_t y) {
  const int column = x - OriginX, row = y - OriginY;
  // Both ends count: origin 20 with width 10 accepts columns 20 to 30, eleven in all.
  return 0 <= column && column <= Width && 0 <= row && row <= Height;
}

bool View::IsHotKey(uint16_t) { return false; }

// With 0 the data walks of a group leave their record pointer where it is for this view.
uint16_t View::DataSize() { return 0; }

void View::SetData(const void*) {}

void View::GetData(void*) {}

void View::Activate() { State |= stActive; }

void View::Deactivate() { State &= static_cast<uint16_t>(~stActive); }

bool View::Valid(uint16_t) { return true; }

uint16_t View::GetHelpContext() { return HelpContext; }

// Unlinking comes first, since Delete still needs the view's links and calls its methods.
void Free(View* view) {
  if (view == nullptr) return;
  if (view->Owner != nullptr) Delete(view->Owner, view);
  view->Done(true);
}

bool SendMessage(View* receiver, uint16_t message, void* info) {
  if (receiver == nullptr) return false;
  Event event;
  event.Handled = 0;
  event.Kind = evMessage;
  event.Message = message;
  event.Info = info;
  receiver->HandleEvent(event);
  return event.Handled != 0;
}

void SetViewportToBounds(const View* view) {
  SetViewPort(view->OriginX, view->OriginY, view->OriginX + view->Width, view->OriginY + view->Height,
              true);
}

void FullScreenViewport() { SetViewPort(0, 0, GetMaxX(), GetMaxY(), true); }

void BeginDraw(View* view) {
  view->State |= stExposed;
  SetViewportToBounds(view);
}
