#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Drops a typed key when a character of its text is one the field refuses
// (package, project and version fields). Editing and navigation keys and
// shortcuts pass.
class TCharFilter : public QObject {
  Q_OBJECT
 public:
  using Accepts = std::function<bool(QChar)>;
  TCharFilter(Accepts accepts, QObject* parent);
  // Called with each character the filter drops.
  void onRefused(std::function<void(QChar)> refused) { refused_ = std::move(refused); }

  // The fields' character rules.
  static bool PackageIdChar(QChar c);    // letters (outside ASCII too: CheckPackageName names them), digits, _ - .
  static bool ProjectNameChar(QChar c);  // letters, digits, _ .
  static bool VersionChar(QChar c);      // digits and .

  // True when a key press with these modifiers and text would put the text
  // into a line edit, so the character filters must see it. Ctrl and
  // Ctrl+Shift alone are shortcuts; Ctrl+Alt is AltGr on Windows and types.
  static bool TypesText(Qt::KeyboardModifiers modifiers, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Accepts accepts_;
  std::function<void(QChar)> refused_;
};
