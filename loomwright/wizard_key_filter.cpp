#include "wizard_key_filter.h"

#include <QEvent>
#include <QKeyEvent>

namespace {
bool AsciiLetterOrDigit(ushort c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
}  // namespace

TCharFilter::TCharFilter(Accepts accepts, QObject* parent) : QObject(parent), accepts_(std::move(accepts)) {}

bool TCharFilter::PackageIdChar(QChar key) {
  const ushort c = key.unicode();
  // A letter outside ASCII goes in as typed: the package check refuses the
  // name and says why. Left out, it would give another name than the one
  // meant, and a published package name never changes.
  return c == 8 || AsciiLetterOrDigit(c) || c == '_' || c == '-' || c == '.' || key.isLetter();
}

bool TCharFilter::ProjectNameChar(QChar key) {
  const ushort c = key.unicode();
  return c == 8 || AsciiLetterOrDigit(c) || c == '_' || c == '.';
}

bool TCharFilter::VersionChar(QChar key) {
  const ushort c = key.unicode();
  return c == 8 || (c >= '0' && c <= '9') || c == '.';
}

bool TCharFilter::TypesText(Qt::KeyboardModifiers modifiers, const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  // Formatting characters are typed even with Ctrl+Shift on Windows.
  if (first.category() == QChar::Other_Format) return true;
  // The keypad flag is taken off first, or Ctrl with a keypad key would not equal plain Ctrl and
  // would count as typing.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
  return first.unicode() >= 32 && first.unicode() != 127;
}

bool TCharFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only typed characters are filtered; every character of the text is
    // checked: one refused drops the key.
    if (TypesText(key->modifiers(), text))
      for (QChar c : text)
        if (!accepts_(c)) {
          if (refused_) refused_(c);
          // Returning true ends the event here, so the field never receives the key.
          return true;
        }
  }
  return QObject::eventFilter(watched, event);
}
