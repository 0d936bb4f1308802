#include "about_form.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>

#include "logo_tile.h"
#include "process.h"
#include "qb_version.h"
#include "web_links.h"
#include "widget_factory.h"

QImage LoomwrightLogo(int size) {
  // Three coloured threads woven over a dark rounded tile.
  return qb::PaintOnGrid(size, 128, [](QPainter& p) {
    qb::DrawTile(p, 128, 4, 24, QColor(0x45, 0x5A, 0x64), QColor(0x26, 0x32, 0x38));
    const QColor threads[] = {QColor(0xFF, 0x98, 0x00), QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3)};
    for (int i = 0; i < 3; ++i) {
      const qreal y = 36 + i * 28;
      QPainterPath wave;
      wave.moveTo(16, y);
      wave.cubicTo(44, y - 22, 84, y + 22, 112, y);
      p.setPen(QPen(threads[i], 9, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(wave);
    }
    // The warp: two white threads across the weft.
    p.setPen(QPen(QColor(255, 255, 255, 220), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(46, 18), QPointF(46, 110));
    p.drawLine(QPointF(82, 18), QPointF(82, 110));
  });
}

namespace {

QImage FirefoxBanner() {
  // A promotional tile: a phone with a flame-coloured globe on its screen.
  const int size = 125;
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, 0, size);
  back.setColorAt(0, QColor(0x20, 0x12, 0x3A));
  back.setColorAt(1, QColor(0x42, 0x24, 0x7A));
  p.setPen(Qt::NoPen);
  p.setBrush(back);
  p.drawRoundedRect(QRectF(0, 0, size, size), 10, 10);
  p.setBrush(QColor(0xF0, 0xF0, 0xF4));
  p.drawRoundedRect(QRectF(38, 14, 49, 86), 7, 7);
  p.setBrush(QColor(0x20, 0x12, 0x3A));
  p.drawRect(QRectF(42, 22, 41, 66));
  QRadialGradient flame(QPointF(62, 52), 20);
  flame.setColorAt(0, QColor(0xFF, 0xE0, 0x4F));
  flame.setColorAt(0.6, QColor(0xFF, 0x7A, 0x1A));
  flame.setColorAt(1, QColor(0xE3, 0x1C, 0x5F));
  p.setBrush(flame);
  p.drawEllipse(QPointF(62, 55), 16, 16);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(11);
  p.setFont(font);
  p.drawText(QRectF(0, 102, size, 20), Qt::AlignCenter, QStringLiteral("Firefox for Android"));
  p.end();
  return img.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  using namespace qb::ui;
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(tr("About..."));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(392, 360);

  QLabel* logo = MakeLabel(this, QString(), "Image1");
  logo->setGeometry(132, 16, 128, 128);
  logo->setPixmap(QPixmap::fromImage(LoomwrightLogo(128)));

  QLabel* version =
      MakeLabel(this, QStringLiteral("Loomwright v%1").arg(QLatin1String(qb::version::kLoomwright)), "Label1");
  version->setGeometry(16, 152, 360, 24);
  version->setAlignment(Qt::AlignCenter);
  version->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 15px;"));

  QLabel* copyright = MakeLabel(this, tr("Copyright \u00A9 2026 The Loomwright developers"), "Label2");
  copyright->setGeometry(16, 178, 360, 20);
  copyright->setAlignment(Qt::AlignCenter);
  copyright->setStyleSheet(QStringLiteral("color: white;"));

  firefoxBanner_ = MakeLabel(this, QString(), "Image2");
  firefoxBanner_->setGeometry(24, 212, 125, 125);
  firefoxBanner_->setPixmap(QPixmap::fromImage(FirefoxBanner()));
  firefoxBanner_->setCursor(Qt::PointingHandCursor);
  firefoxBanner_->setToolTip(lw::links::kFirefoxForAndroid);
  firefoxBanner_->installEventFilter(this);

  QPushButton* website = MakeButton(this, "OKBtn2", tr("Website"));
  website->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
  website->setGeometry(248, 256, 120, 32);
  website->setAutoDefault(false);
  connect(website, &QPushButton::clicked, this, &TAboutBox::openWebsite);

  QPushButton* ok = MakeButton(this, "OKBtn1", tr("OK"));
  ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  ok->setGeometry(248, 300, 120, 32);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TAboutBox::accept);
}

void TAboutBox::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // Orange at the top fading to light orange at the bottom.
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, QColor(0xFF, 0x95, 0x00));
  gradient.setColorAt(1, QColor(0xFF, 0xCC, 0x80));
  painter.fillRect(rect(), gradient);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  // The banner opens its page on a left click released over it.
  if (watched == firefoxBanner_ && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && firefoxBanner_->rect().contains(mouse->position().toPoint())) {
      openFirefoxPage();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::openWebsite() { qb::OpenWithDefault(lw::links::kWebsite); }

void TAboutBox::openFirefoxPage() { qb::OpenWithDefault(lw::links::kFirefoxForAndroid); }
