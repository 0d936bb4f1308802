#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

// The program's logo, drawn from shapes (window icon and about box).
QImage LoomwrightLogo(int size);

// The about box: logo, version and copyright on an orange gradient, a
// button to the maker's website and a banner that opens Firefox for
// Android's download page.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void openWebsite();
  void openFirefoxPage();

 private:
  QLabel* firefoxBanner_ = nullptr;
};
