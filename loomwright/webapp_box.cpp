#include "webapp_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "image_resample.h"
#include "widget_factory.h"

TWebAppBox::TWebAppBox(const char* name, const QString& title, const QSize& size, QWidget* parent)
    : QDialog(parent), pictureDialog_(qb::FileDialogKind::Open), folderDialog_(qb::FileDialogKind::Folder) {
  setObjectName(QLatin1String(name));
  setWindowTitle(title);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(size);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(12);
  setFont(font);

  pictureDialog_.defaultExt = QStringLiteral(".png");
  pictureDialog_.filter =
      tr("Portable Network Graphic (*.png)|*.png|Joint Picture Expert Group (*.jpeg;*.jpg;*.jpe;*.jfif)|"
         "*.jpeg;*.jpg;*.jpe;*.jfif");
}

QWidget* TWebAppBox::makeButtonStrip() {
  auto* strip = new QWidget(this);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  QPushButton* generate = qb::ui::MakeButton(strip, "SelectIconBtn2", tr("Generate Manifest"));
  generate->setToolTip(tr("Generate required manifest and icons"));
  generate->setAutoDefault(false);
  row->addWidget(generate);
  QPushButton* cancel = qb::ui::MakeButton(strip, "SelectIconBtn3", tr("Cancel"));
  cancel->setAutoDefault(false);
  row->addWidget(cancel);
  connect(generate, &QPushButton::clicked, this, &TWebAppBox::saveManifest);
  connect(cancel, &QPushButton::clicked, this, &TWebAppBox::reject);
  return strip;
}

QPushButton* TWebAppBox::makePickIconButton(QWidget* parent) {
  QPushButton* pick = qb::ui::MakeButton(parent, "SelectIconBtn1", tr("Pick Icon"));
  pick->setToolTip(
      qb::Dialogs::displayText(tr("Pick the application icon.\r\nAll required icons will be made from single icon.")));
  pick->setAutoDefault(false);
  connect(pick, &QPushButton::clicked, this, &TWebAppBox::pickIcon);
  return pick;
}

QLabel* TWebAppBox::makeIconPreview(QWidget* parent, const char* name) {
  QLabel* preview = qb::ui::MakeLabel(parent, QString(), name);
  preview->setFixedSize(128, 128);
  preview->setAlignment(Qt::AlignCenter);
  return preview;
}

bool TWebAppBox::chooseFolder(QString* folder) {
  if (!folderDialog_.execute(this)) return false;
  folderDialog_.initialDir = folderDialog_.fileName;
  *folder = folderDialog_.fileName;
  return true;
}

bool TWebAppBox::choosePicture(QImage* picture) {
  if (!pictureDialog_.execute(this)) return false;
  QString error;
  *picture = qb::LoadPicture(pictureDialog_.fileName, &error);
  if (picture->isNull()) {
    qb::Dialogs::showMessage(error, this);
    return false;
  }
  return true;
}
