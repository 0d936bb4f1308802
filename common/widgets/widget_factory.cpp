#include "widget_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace qb::ui {

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& placeholder) {
  auto* e = Named(new QLineEdit(parent), name);
  if (!placeholder.isEmpty()) e->setPlaceholderText(placeholder);
  return e;
}

QLineEdit* MakePasswordEdit(QWidget* parent, const char* name, const QString& placeholder) {
  QLineEdit* e = MakeEdit(parent, name, placeholder);
  MaskPassword(e);
  return e;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  return Named(new QPushButton(caption, parent), name);
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = Named(new QToolButton(parent), name);
  b->setText(caption);
  return b;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption) {
  return Named(new QCheckBox(caption, parent), name);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption) {
  return Named(new QRadioButton(caption, parent), name);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(QString::fromLatin1(name));
  return l;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items, const QString& selected, bool typed) {
  auto* c = Named(new QComboBox(parent), name);
  c->setEditable(typed);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(items);
  c->setCurrentIndex(items.indexOf(selected));
  return c;
}

void MaskPassword(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

QWidget* MakeRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) h->addWidget(w, qobject_cast<QLineEdit*>(w) ? 1 : 0);
  return row;
}

}  // namespace qb::ui
