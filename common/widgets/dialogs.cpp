/*
 * Shows message boxes and Qt's file, colour and text dialogs, or, in test mode, notes the request
 * and takes a prepared answer. Both modes share one static state: the setNext...() hooks fill one
 * queue per kind of answer, and a dialog checks the mode flag before it shows anything.
 * FileDialog::execute() drives a file pick: start path, pick, extension, question about replacing,
 * and round again after a "No". Answers must be queued before the dialog is called, because an
 * empty queue is answered at once.
 */
#include "dialogs.h"

#include <QCoreApplication>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QQueue>

namespace qb {
namespace {

struct TestState {
  bool on = false;
  QList<DialogRequest> asked;
  QQueue<QMessageBox::StandardButton> answers;
  QQueue<QString> fileNames;
  QQueue<QColor> colors;
  QQueue<QPair<QString, bool>> texts;
};

// Built on first use, so hooks and dialogs can be called without any set-up. One instance serves
// the whole program, so queued answers last until they are taken or clearAsked() drops them.
TestState& state() {
  static TestState s;
  return s;
}

}  // namespace

FileDialog::FileDialog(FileDialogKind kind, const QString& title_, const QString& filter_, const QString& defaultExt_)
    : title(title_), filter(filter_), defaultExt(defaultExt_), kind_(kind) {}

void FileDialog::prepare(const FileDialogUse& use) {
  title = use.title;
  filter = use.filter;
  defaultExt = use.defaultExt;
  fileName = use.fileName;
  initialDir = use.initialDir;
}

QString FileDialog::startPath() const {
  if (kind_ == FileDialogKind::Folder || fileName.isEmpty()) return initialDir;
  if (initialDir.isEmpty()) return fileName;
  // Only the last part of the proposed name is kept: with the start folder /out, /old/app.apk
  // opens at /out/app.apk.
  return QDir(initialDir).filePath(QFileInfo(fileName).fileName());
}

QString FileDialog::withDefaultExt(const QString& path) const {
  // Any suffix counts as an extension: with ".apk", "game" becomes "game.apk", but "v1.2" has the
  // suffix "2" and stays. An empty path must stay empty, or it would turn into a bare ".apk".
  if (kind_ != FileDialogKind::Save || defaultExt.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
    return path;
  // The dot is supplied when missing, so "apk" and ".apk" give the same name.
  return path + (defaultExt.startsWith(QLatin1Char('.')) ? defaultExt : QLatin1Char('.') + defaultExt);
}

bool FileDialog::pick(QWidget* parent, const QString& start, QString* picked) {
  if (state().on) {
    DialogRequest r;
    r.kind = kind_ == FileDialogKind::Open   ? DialogRequest::Kind::OpenFile
             : kind_ == FileDialogKind::Save ? DialogRequest::Kind::SaveFile
                                             : DialogRequest::Kind::Folder;
    r.caption = title;
    r.filter = filter;
    r.defaultExt = defaultExt;
    r.fileName = fileName;
    r.initialDir = initialDir;
    r.openAt = start;
    state().asked.append(r);
    // An empty queue cancels, which also ends the loop in execute() when a test answers "No" to
    // replacing and has queued no second name.
    if (state().fileNames.isEmpty()) return false;
    *picked = state().fileNames.dequeue();
    return !picked->isEmpty();
  }

  QString selectedFilter;
  switch (kind_) {
    case FileDialogKind::Open:
      *picked = QFileDialog::getOpenFileName(parent, title, start, Dialogs::qtFilter(filter), &selectedFilter);
      break;
    case FileDialogKind::Save:
      // The question about replacing a file is asked by execute(), once the
      // default extension is on the name.
      *picked = QFileDialog::getSaveFileName(parent, title, start, Dialogs::qtFilter(filter), &selectedFilter,
                                             QFileDialog::DontConfirmOverwrite);
      break;
    case FileDialogKind::Folder: *picked = QFileDialog::getExistingDirectory(parent, title, start); break;
  }
  return !picked->isEmpty();
}

// The real box is built here and not by messageDlg(), which has no way to set the default button:
// Enter must not replace a file. Test mode does go through messageDlg(), so the question is
// recorded, and with no answer queued it counts as "Yes".
bool FileDialog::confirmReplace(QWidget* parent, const QString& path) const {
  const QString caption = title.isEmpty() ? Dialogs::applicationTitle() : title;
  const QString text = Dialogs::replaceQuestion(path);
  if (state().on)
    return Dialogs::messageDlg(caption, text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, parent) ==
           QMessageBox::Yes;
  QMessageBox box(QMessageBox::Warning, caption, Dialogs::displayText(text), QMessageBox::Yes | QMessageBox::No,
                  parent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool FileDialog::execute(QWidget* parent) {
  QString start = startPath();
  for (;;) {
    QString picked;
    if (!pick(parent, start, &picked)) return false;
    picked = withDefaultExt(picked);
    // Checked after the extension is added: typing "game" asks about an existing "game.apk", the
    // name the caller will get.
    if (kind_ == FileDialogKind::Save && overwritePrompt && QFileInfo::exists(picked) &&
        !confirmReplace(parent, picked)) {
      start = picked;  // back to the dialog, on the name given
      continue;
    }
    // Set only on acceptance, so a cancel, even after a refused replacement, leaves the earlier
    // name in place.
    fileName = picked;
    return true;
  }
}

bool ColorDialog::execute(QWidget* parent) {
  if (state().on) {
    DialogRequest r;
    r.kind = DialogRequest::Kind::Color;
    state().asked.append(r);
    if (state().colors.isEmpty()) return false;
    const QColor c = state().colors.dequeue();
    if (!c.isValid()) return false;
    color = c;
    return true;
  }
  const QColor c = QColorDialog::getColor(color, parent);
  // A cancelled dialog returns an invalid colour; the member then keeps its old value, which is
  // also the colour the next dialog starts with.
  if (!c.isValid()) return false;
  color = c;
  return true;
}

QString Dialogs::applicationTitle() {
  const QString name = QGuiApplication::applicationDisplayName();
  return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

QString Dialogs::displayText(const QString& text) {
  QString out = text;
  // CR LF has to go first: replacing lone CRs before it would turn each CR LF into two line
  // breaks.
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

QString Dialogs::qtFilter(const QString& lclFilter) {
  const QStringList parts = lclFilter.split(QLatin1Char('|'));
  QStringList out;
  // Parts are taken in pairs of description and patterns. A last description without patterns is
  // dropped, and an empty filter gives an empty result.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString desc = parts[i];
    // Descriptions often carry the patterns already: "Android Package (*.apk)".
    const int paren = desc.indexOf(QLatin1String(" ("));
    // Cut at the first " (", since the patterns are added again below; otherwise they would appear
    // twice.
    if (paren >= 0) desc.truncate(paren);
    out << QStringLiteral("%1 (%2)").arg(desc, patterns);
  }
  return out.join(QLatin1String(";;"));
}

QString Dialogs::replaceQuestion(const QString& path) {
  return QCoreApplication::translate("FileDialog", "%1 already exists.\rDo you want to replace it?")
      .arg(QFileInfo(path).fileName());
}

// Notes the request and picks the button for it. inputText() passes false for takeAnswer, because
// its answer comes from the queue of texts and a queued button must stay for the next box.
static QMessageBox::StandardButton record(DialogRequest::Kind kind, const QString& caption, const QString& text,
                                          QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                          bool takeAnswer = true) {
  DialogRequest r;
  r.kind = kind;
  r.caption = caption;
  r.text = text;
  r.icon = icon;
  r.buttons = buttons;
  state().asked.append(r);
  if (!takeAnswer) return QMessageBox::NoButton;
  if (!state().answers.isEmpty()) return state().answers.dequeue();
  // Nothing queued: the first button offered, as Enter would press it.
  for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
    if (buttons & b) return b;
  return QMessageBox::Ok;
}

// A box under the program's title with only "OK": recorded in test mode.
static void showNotice(DialogRequest::Kind kind, QMessageBox::Icon icon, const QString& text, QWidget* parent) {
  if (state().on) {
    // The returned button is ignored but still leaves the queue: a test that queues "No" for a
    // later question loses it to a message shown before that.
    record(kind, Dialogs::applicationTitle(), text, icon, QMessageBox::Ok);
    return;
  }
  QMessageBox box(icon, Dialogs::applicationTitle(), Dialogs::displayText(text), QMessageBox::Ok, parent);
  box.exec();
}

void Dialogs::showMessage(const QString& text, QWidget* parent) {
  showNotice(DialogRequest::Kind::Message, QMessageBox::NoIcon, text, parent);
}

void Dialogs::showError(const QString& text, QWidget* parent) {
  showNotice(DialogRequest::Kind::Error, QMessageBox::Critical, text, parent);
}

QMessageBox::StandardButton Dialogs::messageDlg(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons, QWidget* parent) {
  // Either Yes or No among the buttons makes it a question; a box with OK and Cancel is recorded
  // as a message.
  const auto kind =
      (buttons & (QMessageBox::Yes | QMessageBox::No)) ? DialogRequest::Kind::Question : DialogRequest::Kind::Message;
  if (state().on) return record(kind, caption, text, icon, buttons);
  QMessageBox box(icon, caption, displayText(text), buttons, parent);
  return QMessageBox::StandardButton(box.exec());
}

// `value` must not be null: it gives the text the box opens with and receives the answer. It is
// left untouched on cancel.
bool Dialogs::inputText(const QString& caption, const QString& prompt, QString* value, bool password, QWidget* parent) {
  if (state().on) {
    record(DialogRequest::Kind::Question, caption, prompt, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
           false);
    // No queued text counts as a cancel, unlike message boxes, which fall back to a button.
    if (state().texts.isEmpty()) return false;
    const auto answer = state().texts.dequeue();
    if (!answer.second) return false;
    *value = answer.first;
    return true;
  }
  bool ok = false;
  const QString text = QInputDialog::getText(parent, caption, displayText(prompt),
                                             password ? QLineEdit::Password : QLineEdit::Normal, *value, &ok);
  if (!ok) return false;
  *value = text;
  return true;
}

void Dialogs::setTestMode(bool on) { state().on = on; }
void Dialogs::setNextAnswer(QMessageBox::StandardButton button) { state().answers.enqueue(button); }
void Dialogs::setNextFileName(const QString& fileName) { state().fileNames.enqueue(fileName); }
void Dialogs::setNextColor(const QColor& color) { state().colors.enqueue(color); }
void Dialogs::setNextText(const QString& text, bool accepted) { state().texts.enqueue({text, accepted}); }
// This is the live list, not a copy: later dialogs add to it and clearAsked() empties it.
const QList<DialogRequest>& Dialogs::asked() { return state().asked; }
DialogRequest Dialogs::lastAsked() { return state().asked.isEmpty() ? DialogRequest{} : state().asked.last(); }

// Leaves the mode flag alone, so a test can clear between steps and stay in test mode.
void Dialogs::clearAsked() {
  state().asked.clear();
  state().answers.clear();
  state().fileNames.clear();
  state().colors.clear();
  state().texts.clear();
}

}  // namespace qb
