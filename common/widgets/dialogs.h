#pragma once

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The one seam through which both programs ask the user anything modal:
// message boxes, questions, and the open / save / folder / colour dialogs.
// Tests switch on test mode: nothing is shown, every request is recorded in
// asked(), and the answer comes from the queue filled with setNext...()
// (an empty queue answers OK for messages and Cancel for file dialogs).
namespace qb {

enum class FileDialogKind { Open, Save, Folder };

// What one use of a file dialog shows. Every property is given (an empty
// one stays empty), so nothing carries over from another use.
struct FileDialogUse {
  QString title = {};
  QString filter = {};
  QString defaultExt = {};
  QString fileName = {};
  QString initialDir = {};
};

// A dialog object of a window. Its properties persist between handlers:
// a handler that sets only some of them sees the others' last values, so
// one shared by several uses is set whole with prepare().
class FileDialog {
 public:
  FileDialog(FileDialogKind kind, const QString& title = QString(), const QString& filter = QString(),
             const QString& defaultExt = QString());

  FileDialogKind kind() const { return kind_; }
  QString title;
  // LCL style filter: "Description|*.ext;*.ext2|Description 2|*.x"
  QString filter;
  // With a leading dot, e.g. ".apk"; added to a typed name without extension.
  QString defaultExt;
  QString fileName;    // in: proposed name; out: the chosen path
  QString initialDir;  // start folder
  bool overwritePrompt = false;

  // Sets title, filter, default extension, proposed name and start folder
  // for the next execute().
  void prepare(const FileDialogUse& use);

  // Shows the dialog; true when the user picked something (then fileName
  // holds the full path). A save dialog adds the default extension to a
  // name typed without one before it asks about replacing a file, so the
  // question is about the file that will be written; "No" goes back to the
  // dialog.
  bool execute(QWidget* parent = nullptr);

  // Where the dialog opens: the start folder, with the name part of the
  // proposed name (a path remembered from the last pick does not lead it
  // elsewhere); without a start folder, the proposed name as it is.
  // Folder dialogs open at the start folder.
  QString startPath() const;

  // `path` with the default extension added when its name has none (save
  // dialogs only).
  QString withDefaultExt(const QString& path) const;

 private:
  // Shows the dialog once at `start` (or, in test mode, takes the next
  // queued answer); false when cancelled.
  bool pick(QWidget* parent, const QString& start, QString* picked);
  // Asks whether the existing file `path` may be replaced.
  bool confirmReplace(QWidget* parent, const QString& path) const;

  FileDialogKind kind_;
};

class ColorDialog {
 public:
  QColor color = Qt::black;
  bool execute(QWidget* parent = nullptr);
};

// What a dialog was asked (recorded in test mode).
struct DialogRequest {
  enum class Kind { Message, Error, Question, OpenFile, SaveFile, Folder, Color } kind = Kind::Message;
  QString caption;  // message caption or dialog title
  QString text;     // message text as given (\r kept)
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QString filter;
  QString defaultExt;
  QString fileName;
  QString initialDir;
  QString openAt;  // file dialogs: where the dialog opened (see startPath())
};

class Dialogs {
 public:
  // Caption of plain message boxes (the application title).
  static QString applicationTitle();

  // Modal box with one OK button and the application title as caption.
  static void showMessage(const QString& text, QWidget* parent = nullptr);
  // The application's error box (caption = application title, error icon).
  static void showError(const QString& text, QWidget* parent = nullptr);
  // Captioned box with an icon and buttons; returns the button pressed.
  static QMessageBox::StandardButton messageDlg(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QWidget* parent = nullptr);
  // Asks for a line of text; false when cancelled.
  static bool inputText(const QString& caption, const QString& prompt, QString* value, bool password = false,
                        QWidget* parent = nullptr);

  // --- test hooks ---
  static void setTestMode(bool on);
  static void setNextAnswer(QMessageBox::StandardButton button);
  // An empty name cancels the dialog.
  static void setNextFileName(const QString& fileName);
  static void setNextColor(const QColor& color);  // invalid colour cancels
  static void setNextText(const QString& text, bool accepted = true);
  static const QList<DialogRequest>& asked();
  static DialogRequest lastAsked();
  static void clearAsked();  // also drops queued answers

  // Message texts use a lone CR as line break; widgets want LF.
  static QString displayText(const QString& text);
  // "Desc|*.a;*.b|Desc2|*.c" -> Qt's "Desc (*.a *.b);;Desc2 (*.c)"
  static QString qtFilter(const QString& lclFilter);
  // The question a save dialog asks before replacing the file `path`.
  static QString replaceQuestion(const QString& path);

 private:
  friend class FileDialog;
  friend class ColorDialog;
};

}  // namespace qb
