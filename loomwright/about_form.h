#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// The program's logo, drawn from shapes (window icon and about box).
QImage LoomwrightLogo(int size);

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* OKBtn1 = nullptr;
  QPushButton* OKBtn2 = nullptr;
  QLabel* Image2 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OKBtn1Click();
  void OKBtn2Click();
  void Image2Click();

 private:
  void FormPaint();
};
