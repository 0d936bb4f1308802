#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// Builds the controls of the programs' windows. Every control gets its
// objectName, the name tests and readers find it by.
namespace qb::ui {

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A line edit; the placeholder is shown while it is empty.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& placeholder = QString());
// A masked line edit that shows "*" for every character.
QLineEdit* MakePasswordEdit(QWidget* parent, const char* name, const QString& placeholder = QString());
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& caption);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption);
QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name = nullptr);
// A combo box with `items`, `selected` chosen (none when it is not among
// them); `typed`: the user may type a value that is not in the list.
QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items, const QString& selected = QString(),
                     bool typed = false);

// Shows "*" for every character of a password field.
void MaskPassword(QLineEdit* edit);

// The widgets side by side without margins; line edits take the spare width.
QWidget* MakeRow(QWidget* parent, std::initializer_list<QWidget*> widgets);

}  // namespace qb::ui
