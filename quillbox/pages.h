#pragma once

#include <QCoreApplication>

#include "dialogs.h"

// What the pages of Quillbox's main window share: their places in the
// window's page stack and the file dialogs.

// The pages, in the order of the toolbar's buttons.
enum class QuillboxPage { BuildApk, ApplicationXml, Icons, Configuration, Install };

// The file dialogs every page uses. The shared ones (OpenFile, OpenD,
// SaveFile, SelectDir) are set whole for each use (FileDialog::prepare), so
// no title, filter, folder or name is left over from another page.
struct TFileDialogs {
  Q_DECLARE_TR_FUNCTIONS(TFileDialogs)

 public:
  // The dialogs' own titles and filters, for the uses that give none of
  // their own.
  static QString openFileTitle() { return tr("Open existing file..."); }
  static QString openDTitle() { return tr("Open main application file"); }
  static QString openDFilter() { return tr("Adobe Flash File (*.swf)|*.swf|HTML5 File (*.html)|*.html;*.htm"); }
  static QString selectDirTitle() { return tr("Select folder to include in APK archive"); }

  qb::FileDialog OpenFile{qb::FileDialogKind::Open, openFileTitle(), QStringLiteral("All Files|*.*")};
  qb::FileDialog OpenD{qb::FileDialogKind::Open, openDTitle(), openDFilter()};
  qb::FileDialog SaveFile{qb::FileDialogKind::Save, tr("Save app as"), tr("Android Package (*.apk)|*.apk"),
                          QStringLiteral(".apk")};
  qb::FileDialog SelectDir{qb::FileDialogKind::Folder, selectDirTitle()};
  qb::FileDialog OpenPic{qb::FileDialogKind::Open, QString(),
                         tr("PNG Image (*.png)|*.png|Bitmap (*.bmp)|*.bmp|JPEG Image "
                            "(*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Image (*.gif)|*.gif"),
                         QStringLiteral(".png")};
  qb::FileDialog IconFolder{qb::FileDialogKind::Folder, tr("Select folder for the icons (beside the descriptor)")};
  qb::ColorDialog PickColor;

  TFileDialogs() { SaveFile.overwritePrompt = true; }
};
