#pragma once
// The menu bar with pull-down boxes. Titles and entries are buttons; every box is
// an untitled window owned, drawn and fed with events by the title that opens it.
#include <string_view>
#include <vector>

#include "views/group.h"
#include "windows/button.h"
#include "windows/window.h"

constexpr uint8_t mfOpen = 0x01;   // a submenu whose box is on screen
constexpr uint8_t mfOnBar = 0x02;  // added while the bar was the current menu

class MenuItem : public Button {
 public:
  MenuItem(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
           uint16_t shortcut_key, std::string_view caption, uint16_t help_context);
  bool IsHotKey(uint16_t key_code) override;
  void Deactivate() override;
  // Appended, in this order.
  virtual uint16_t FindShortcut(uint16_t key_code);
  virtual void DisableCommand(uint16_t command);
  virtual void EnableCommand(uint16_t command);

  uint8_t MenuFlags = 0;

 protected:
  // The separator's plain view construction.
  MenuItem(int16_t x, int16_t y, int16_t width, int16_t height);
};

class MenuBox : public Window {
 public:
  MenuBox();
  void Hide() override;
  void HandleEvent(Event& event) override;
  void Insert(View* view) override;

  int16_t NextX = 0;
  int16_t NextY = 0;
};

class SubmenuItem : public MenuItem {
 public:
  SubmenuItem(int16_t x, int16_t y, int16_t width, int16_t height, std::string_view caption,
              uint16_t help_context, MenuBox* box);
  void Done(bool release) override;
  void MoveBy(int16_t dx, int16_t dy) override;
  void HandleEvent(Event& event) override;
  void Activate() override;
  void Deactivate() override;
  uint16_t FindShortcut(uint16_t key_code) override;
  void DisableCommand(uint16_t command) override;
  void EnableCommand(uint16_t command) override;

  MenuBox* Box;  // owned
};

class MenuSeparator : public MenuItem {
 public:
  MenuSeparator();
  void Draw() override;
};

class MenuBar : public Group {
 public:
  MenuBar();
  void HandleEvent(Event& event) override;
  void Insert(View* view) override;

  // Building; captions in code page 437 with "~" before the hot letter.
  void AddItem(std::string_view title, uint16_t command, uint16_t shortcut_key,
               uint16_t help_context);
  void AddSubmenu(std::string_view title, uint16_t help_context);
  void AddSeparator();
  void EndSubmenu();

  // While building: the menu receiving entries; afterwards: the owner's Current
  // from before the bar took the focus. Never owned.
  View* CurrentMenu;
  int16_t NextX = 0;
  int16_t TitleY = 0;

 private:
  // Every short-cut key of the bar's titles and entries, gathered as they are
  // added: a key that is none reaches no entry's FindShortcut.
  void NoteShortcut(uint16_t key);
  std::vector<uint16_t> shortcut_keys_;
};
