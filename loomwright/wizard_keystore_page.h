#pragma once

#include <QWidget>

#include "builder_settings.h"
#include "wizard_session.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Keystore page: an existing keystore or a new one, its password.
class TKeystorePage : public QWidget {
  Q_OBJECT
 public:
  TKeystorePage(TWizardSession& session, QWidget* parent = nullptr);

  // The page's checks; the first failing one's message is shown.
  bool checkChoice();
  bool newStore() const;
  QString storeFile() const;
  QString storePassword() const;
  bool isDefault() const;
  // The default keystore is gone: its path and password are cleared.
  void forgetStore();
  // Loads `store` as the keystore to sign with, its password left to the
  // user. False (nothing changes) when it is empty or already loaded.
  bool useProjectStore(const QString& store);

  void readSettings(const lw::LoadedSettings& s);
  void writeSettings(lw::BuilderSettings& v) const;

  QPushButton* backButton() const { return back_; }
  QPushButton* nextButton() const { return next_; }

 private slots:
  void chooseKeystore();
  void showPassword();
  void enableConfirmation();

 private:
  TWizardSession& session_;
  QRadioButton* haveStore_ = nullptr;
  QRadioButton* newStore_ = nullptr;
  QLineEdit* storeFile_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* confirmation_ = nullptr;
  QCheckBox* default_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
};
