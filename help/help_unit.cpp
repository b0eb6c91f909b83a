/*
 * Runs the help window over the application's help file, reached through the HelpViewer pointer
 * that InitHelpUnit sets.
 */
#include "help/help_unit.h"

#include "app/application.h"
#include "controls/message_box.h"
#include "help/help_window.h"
#include "help/reader/help_file.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "storage/file_storage.h"

void RunHelpViewer(Application& application, uint16_t context) {
  auto* storage = new FileStorage(application.HelpFileName, dosOpenRead, 0);
  auto* file = new HelpFile(storage);
  if (storage->Status != errNone) {
    delete file;
    ExecView(new MessageBox("Impossible d'ouvrir le fichier d'aide."_cp, mtError, mbOk, 0, 0), nullptr);
    return;
  }
  // The window takes over the file and deletes it in its Done, so nothing is freed here.
  ExecView(new HelpWindow(file, context, application.HelpOnHelpContext, application.IndexContext), nullptr);
}

void InitHelpUnit() { HelpViewer = RunHelpViewer; }
