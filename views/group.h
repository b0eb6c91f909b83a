#pragma once
// The group: a view owning an ordered list of sub-views, one of them focused.
#include "views/view.h"

class Group : public View {
 public:
  Group(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t help_context);

  void Done(bool release) override;  // destroys every sub-view
  void Hide() override;
  void Draw() override;
  void MoveBy(int16_t dx, int16_t dy) override;
  void HandleEvent(Event& event) override;
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
  void Activate() override;
  void Deactivate() override;
  bool Valid(uint16_t command) override;
  uint16_t GetHelpContext() override;
  // Appended by groups: takes ownership of the view.
  virtual void Insert(View* view);

  View* First = nullptr;    // owned sub-views, linked through Next
  View* Current = nullptr;  // focused sub-view
  uint16_t NextKey = 0;
  uint16_t PrevKey = 0;
};

// Unlinks a member view (ownership goes back to the caller); the focus moves
// only when the view was the focused one.
void Delete(Group* group, View* view);
void SetCurrent(Group* group, View* view);
void SelectNext(Group* group);
void SelectPrev(Group* group);
