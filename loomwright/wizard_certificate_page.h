#pragma once

#include <QWidget>

#include "keystore.h"
#include "wizard_session.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

// The Certificate page: the new signing key and the names of its owner.
class TCertificatePage : public QWidget {
  Q_OBJECT
 public:
  TCertificatePage(TWizardSession& session, QWidget* parent = nullptr);

  // The key fields' checks; the first failing one's message is shown.
  bool checkFields();
  // The key and its owner as typed (the store is the Keystore page's).
  lw::KeyRequest keyRequest() const;

  QPushButton* backButton() const { return back_; }
  QPushButton* nextButton() const { return next_; }

 private slots:
  void showPassword();
  void capitaliseCountry(const QString& text);

 private:
  QLineEdit* alias_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* confirmation_ = nullptr;
  QSpinBox* years_ = nullptr;
  QLineEdit* fullName_ = nullptr;
  QLineEdit* city_ = nullptr;
  QLineEdit* state_ = nullptr;
  QLineEdit* organisation_ = nullptr;
  QLineEdit* unit_ = nullptr;
  QLineEdit* country_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
};
