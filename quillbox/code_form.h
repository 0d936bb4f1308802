#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The Android manifest editor: a modal text editor for the descriptor's
// <android> block. Its text starts as the default file Res/DefaultAndroid.xml
// and is replaced by the block of each descriptor loaded; once OK has been
// pressed, every generated descriptor takes its Android block from here.
class TManifestBox : public QDialog {
  Q_OBJECT
 public:
  explicit TManifestBox(QWidget* parent = nullptr);

  // Full path of the default file.
  static QString DefaultManifestPath();

  // Where "restore" takes its text from (the loaded descriptor's block or
  // the built-in template's).
  void setRestoreSource(std::function<QString()> source) { restoreSource_ = std::move(source); }

  // The whole text, every line ending with CR LF, and replacing it (line
  // ends CR LF, CR or LF).
  QString text() const;
  void setText(const QString& text);

  QPlainTextEdit* CodePad = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DefaultManifest = nullptr;
  QToolButton* ReloadManifes = nullptr;

  // Set by OK, never cleared during the run.
  bool ManifestAccepted = false;

 private slots:
  void FormCreate();
  void OKBtnClick();
  void CancelBtnClick();
  void DefaultManifestClick();
  void ReloadManifesClick();

 private:
  std::function<QString()> restoreSource_;
};
