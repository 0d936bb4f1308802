#pragma once

#include <QCoreApplication>

#include "dialogs.h"

// What the pages of Quillbox's main window share: their places in the
// window's page stack and the file dialogs.

// The pages, in the order of the toolbar's buttons.
enum class QuillboxPage { BuildApk, ApplicationXml, Icons, Configuration, Install };

// The file dialogs every page uses. A handler sets only the properties it
// needs; every other property keeps its last value, whichever page set it.
struct TFileDialogs {
  Q_DECLARE_TR_FUNCTIONS(TFileDialogs)

 public:
  qb::FileDialog OpenFile{qb::FileDialogKind::Open, tr("Open existing file..."), QStringLiteral("All Files|*.*")};
  qb::FileDialog OpenD{qb::FileDialogKind::Open, tr("Open main application file"),
                       tr("Adobe Flash File (*.swf)|*.swf|HTML5 File (*.html)|*.html;*.htm")};
  qb::FileDialog SaveFile{qb::FileDialogKind::Save, tr("Save app as"), tr("Android Package (*.apk)|*.apk"),
                          QStringLiteral(".apk")};
  qb::FileDialog SelectDir{qb::FileDialogKind::Folder, tr("Select folder to include in APK archive")};
  qb::FileDialog OpenPic{qb::FileDialogKind::Open, QString(),
                         tr("PNG Image (*.png)|*.png|Bitmap (*.bmp)|*.bmp|JPEG Image "
                            "(*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Image (*.gif)|*.gif"),
                         QStringLiteral(".png")};
  qb::FileDialog IconFolder{qb::FileDialogKind::Folder, tr("Select folder for the icons (beside the descriptor)")};
  qb::ColorDialog PickColor;

  TFileDialogs() { SaveFile.overwritePrompt = true; }
};
