// The group: list upkeep, focus, routing, drawing and data walks over its sub-views.
#include "views/group.h"

#include <cstdint>

Group::Group(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t help_context)
    : View(x, y, width, height, help_context) {}

void Group::Done(bool release) {
  Hide();
  // Each sub-view is owned here and ends with its own Done; its Next is read first.
  View* view = First;
  while (view != nullptr) {
    View* next = view->Next;
    view->Done(true);
    view = next;
  }
  First = nullptr;
  Current = nullptr;
  if (release) delete this;
}

void Group::Hide() {
  View::Hide();
  for (View* view = First; view != nullptr; view = view->Next) view->Hide();
}

void Group::Draw() {
  BeginDraw(this);
  for (View* view = First; view != nullptr; view = view->Next) view->Draw();
}

void Group::MoveBy(int16_t dx, int16_t dy) {
  View::MoveBy(dx, dy);
  for (View* view = First; view != nullptr; view = view->Next) view->MoveBy(dx, dy);
}

void Group::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if ((State & stActive) && Current != nullptr && event.Kind == evKey) {
    if (NextKey != 0 && event.KeyCode == NextKey) {
      SelectNext(this);
      ClearEvent(event);
      return;
    }
    if (PrevKey != 0 && event.KeyCode == PrevKey) {
      SelectPrev(this);
      ClearEvent(event);
      return;
    }
  }
  if (event.Kind == evMessage && event.Message == msgSelect) {
    // The top of the chain takes the message itself: routed down, it would climb
    // back from the sub-group that sent it, without end.
    if (Owner == nullptr) {
      if (!(State & stActive)) Activate();
    } else {
      if (!(Owner->State & stActive)) SendMessage(Owner, msgSelect, nullptr);
      SetCurrent(Owner, this);
    }
    ClearEvent(event);
    return;
  }
  // Focus first, whether or not the event is consumed already; then list order
  // until a sub-view consumes it. Handled is tested before Next is read, since
  // the view that consumed the event may have been destroyed by it.
  View* focused = Current;
  if (focused != nullptr) focused->HandleEvent(event);
  for (View* view = First; view != nullptr && !event.Handled;) {
    if (view != focused) view->HandleEvent(event);
    if (event.Handled) break;
    view = view->Next;
  }
}

uint16_t Group::DataSize() {
  uint16_t size = 0;
  for (View* view = First; view != nullptr; view = view->Next)
    size = static_cast<uint16_t>(size + view->DataSize());
  return size;
}

void Group::SetData(const void* record) {
  const uint8_t* field = static_cast<const uint8_t*>(record);
  for (View* view = First; view != nullptr; view = view->Next) {
    view->SetData(field);
    field += view->DataSize();
  }
}

void Group::GetData(void* record) {
  uint8_t* field = static_cast<uint8_t*>(record);
  for (View* view = First; view != nullptr; view = view->Next) {
    view->GetData(field);
    field += view->DataSize();
  }
}

void Group::Activate() {
  View::Activate();
  if (Current != nullptr) Current->Activate();
}

void Group::Deactivate() {
  View::Deactivate();
  if (Current != nullptr) Current->Deactivate();
}

bool Group::Valid(uint16_t command) {
  for (View* view = First; view != nullptr; view = view->Next)
    if (!view->Valid(command)) return false;
  return true;
}

uint16_t Group::GetHelpContext() {
  if (Current != nullptr) {
    const uint16_t context = Current->GetHelpContext();
    if (context != 0) return context;
  }
  return HelpContext;
}

void Group::Insert(View* view) {
  if (view == nullptr) return;
  view->MoveBy(OriginX, OriginY);
  if (First == nullptr) {
    First = view;
  } else {
    View* last = First;
    while (last->Next != nullptr) last = last->Next;
    last->Next = view;
    view->Previous = last;
  }
  if (Current == nullptr && (view->Options & opFocusable)) {
    Current = view;  // focused, not activated
    Options |= opSelectable | opFocusable;
  }
  First->Previous = view;
  view->Owner = this;
  if (State & stExposed) view->Draw();
}

// The focus moves only when the focused view itself leaves: to its successor, or
// to its predecessor when it was last. Any other removal keeps the focus, so the
// focused view and the active marks keep agreeing; an active group activates its
// focused view again, an inactive one stays inactive.
void Delete(Group* group, View* view) {
  if (group == nullptr || view == nullptr || view->Owner != group) return;
  const bool focused = view == group->Current;
  if (focused) view->Deactivate();
  if (view == group->First) {
    group->First = view->Next;
    if (focused) group->Current = view->Next;
    if (group->First != nullptr) group->First->Previous = view->Previous;
  } else {
    View* predecessor = view->Previous;
    predecessor->Next = view->Next;
    if (view->Next == nullptr) {
      group->First->Previous = predecessor;
      if (focused) group->Current = predecessor;
    } else {
      view->Next->Previous = predecessor;
      if (focused) group->Current = view->Next;
    }
  }
  view->Hide();
  if (group->State & stActive) group->Activate();
  view->Owner = nullptr;
  view->Next = nullptr;
  view->Previous = nullptr;
}

void SetCurrent(Group* group, View* view) {
  if (view == group->Current) return;
  if (group->Current != nullptr) group->Current->Deactivate();
  group->Current = view;
  if (view != nullptr) view->Activate();
}

void SelectNext(Group* group) {
  View* const current = group->Current;
  if (current == nullptr) return;
  View* view = current;
  do {
    view = view->Next != nullptr ? view->Next : group->First;
  } while (!(view->Options & opFocusable) && view != current);
  if ((view->Options & opFocusable) && view != current) SetCurrent(group, view);
}

void SelectPrev(Group* group) {
  View* const current = group->Current;
  if (current == nullptr) return;
  View* view = current;
  do {
    view = view->Previous;
  } while (!(view->Options & opFocusable) && view != current);
  if ((view->Options & opFocusable) && view != current) SetCurrent(group, view);
}
