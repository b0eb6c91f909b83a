#pragma once
// The help viewer: a modal window showing one topic of the help file at a time in
// a text pane with a vertical scroll bar, coloured cross-references that Tab,
// Enter and double clicks follow, and buttons for the help-on-help topic, the
// index and the way back to the first topic.
#include <cstdint>
#include <vector>

#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "windows/window.h"

class Button;
class ScrollBar;

class HelpWindow : public Window {
 public:
  // The window's buttons.
  static constexpr uint16_t cmdHelpIndex = 50;
  static constexpr uint16_t cmdHelpBack = 51;

  // Takes ownership of the file; a context of 0 leaves its button out.
  HelpWindow(HelpFile* file, uint16_t context, uint16_t help_context, uint16_t index_context);
  void Done(bool release) override;
  void Draw() override;
  void HandleEvent(Event& event) override;

  HelpFile* File;      // owned
  HelpTopic* Topic;    // owned
  ScrollBar* Scroller;  // a sub-view
  Button* BackButton;   // a sub-view
  uint16_t Selected = 1;
  uint16_t Rows;
  uint16_t Columns;
  int16_t Top = 0;
  uint16_t HelpOnHelpContext;  // contexts of the help-on-help and index topics, 0 for none
  uint16_t IndexContext;
  uint16_t FirstContext;

  void DrawPane();
  // Loads and shows the topic of a context; negative contexts lead nowhere.
  void ShowTopic(int32_t context);

 private:
  bool Followable(uint16_t i) const;  // reference i leads to a context
  bool AnyFollowable() const;
  // Steps the selection to the next (or previous) followable reference.
  void StepSelection(bool forward);
  void DrawSelection(uint8_t color);
  void ShowSelection();
  void PaneViewport();
  // Places of the references in the topic at the wrap width, computed once per topic.
  void PlaceRefs();

  std::vector<RefPlace> places_;
};
