#include "notice.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs.h"

namespace qb {
namespace {

QList<Notice*>& liveList() {
  static QList<Notice*> list;
  return list;
}

const QColor kBackground(0x28, 0x28, 0x28);
const QColor kTextColour(0xFF, 0xFF, 0xFF);

// F8F8F8 with its lightness lowered by 50 steps (of 240).
QColor borderColour() {
  QColor c(0xF8, 0xF8, 0xF8);
  int h, s, l;
  c.getHsl(&h, &s, &l);
  l = std::max(0, l - 50 * 255 / 240);
  return QColor::fromHsl(h < 0 ? 0 : h, s, l);
}

QRect workAreaFor(QWidget* owner) {
  QScreen* screen = owner ? owner->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

QPixmap NoticeIcon(int index, int size) {
  QPixmap pix(size, size);
  pix.fill(Qt::transparent);
  if (index < 0 || index > 2) return pix;
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  if (index == 0 || index == 1) {
    const QColor disc = index == 0 ? QColor(0x1E, 0x78, 0xD7) : QColor(0xD3, 0x2F, 0x2F);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    p.setBrush(Qt::white);
    if (index == 0) {
      // i: a dot and a stem
      p.drawEllipse(QRectF(s * 0.43, s * 0.18, s * 0.14, s * 0.14));
      p.drawRoundedRect(QRectF(s * 0.435, s * 0.38, s * 0.13, s * 0.42), s * 0.04, s * 0.04);
    } else {
      // !: a stem and a dot
      p.drawRoundedRect(QRectF(s * 0.435, s * 0.18, s * 0.13, s * 0.44), s * 0.04, s * 0.04);
      p.drawEllipse(QRectF(s * 0.43, s * 0.68, s * 0.14, s * 0.14));
    }
  } else {
    // An orange cube seen from above a corner: top, left and right faces.
    const QPointF top(s * 0.5, s * 0.08), left(s * 0.1, s * 0.3), right(s * 0.9, s * 0.3);
    const QPointF centre(s * 0.5, s * 0.52), bottomLeft(s * 0.1, s * 0.72), bottomRight(s * 0.9, s * 0.72);
    const QPointF bottom(s * 0.5, s * 0.94);
    p.setPen(QPen(QColor(0x7A, 0x3A, 0x00), s * 0.02));
    QPainterPath topFace;
    topFace.moveTo(top);
    topFace.lineTo(right);
    topFace.lineTo(centre);
    topFace.lineTo(left);
    topFace.closeSubpath();
    p.setBrush(QColor(0xFF, 0xB3, 0x47));
    p.drawPath(topFace);
    QPainterPath leftFace;
    leftFace.moveTo(left);
    leftFace.lineTo(centre);
    leftFace.lineTo(bottom);
    leftFace.lineTo(bottomLeft);
    leftFace.closeSubpath();
    p.setBrush(QColor(0xF5, 0x8A, 0x07));
    p.drawPath(leftFace);
    QPainterPath rightFace;
    rightFace.moveTo(centre);
    rightFace.lineTo(right);
    rightFace.lineTo(bottomRight);
    rightFace.lineTo(bottom);
    rightFace.closeSubpath();
    p.setBrush(QColor(0xC8, 0x62, 0x00));
    p.drawPath(rightFace);
  }
  return pix;
}

Notice::Notice(QWidget* owner, const QString& title, const QString& text, int iconIndex, int corner, int margin,
               int seconds)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      title_(title),
      text_(text),
      iconIndex_(iconIndex),
      corner_(corner),
      margin_(margin),
      seconds_(seconds) {
  setObjectName(QStringLiteral("Notice"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_StyledBackground, false);
  liveList().append(this);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("NoticeIcon"));
  icon->setPixmap(NoticeIcon(iconIndex, 50));
  icon->setFixedSize(50, 50);
  icon->setAlignment(Qt::AlignTop);

  auto* titleLabel = new QLabel(title, this);
  titleLabel->setObjectName(QStringLiteral("NoticeTitle"));
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  auto* textLabel = new QLabel(Dialogs::displayText(text), this);
  textLabel->setObjectName(QStringLiteral("NoticeText"));
  textLabel->setWordWrap(true);
  textLabel->setTextFormat(Qt::PlainText);
  titleLabel->setTextFormat(Qt::PlainText);

  closeButton_ = new QToolButton(this);
  closeButton_->setObjectName(QStringLiteral("NoticeClose"));
  closeButton_->setText(QStringLiteral("\u00D7"));
  closeButton_->setAutoRaise(true);
  closeButton_->setToolTip(tr("Close"));
  connect(closeButton_, &QToolButton::clicked, this, &QWidget::close);

  setStyleSheet(
      QStringLiteral("QLabel { color: #FFFFFF; background: transparent; }"
                     "QToolButton { color: #FFFFFF; border: none; font-weight: bold; }"));

  auto* head = new QHBoxLayout;
  head->addWidget(titleLabel, 1);
  head->addWidget(closeButton_, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->addLayout(head);
  column->addWidget(textLabel, 1);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 8, 8, 10);
  row->setSpacing(10);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(column, 1);

  // As tall as the wrapped text needs at the notice's width: the layout's
  // plain size hint does not wrap the text, and the box would cut it off.
  constexpr int kWidth = 340;
  setFixedSize(kWidth, std::max(90, row->totalHeightForWidth(kWidth)));

  const QRect area = workAreaFor(owner);
  target_ = restingPosition(area, size(), corner_, margin_);
  move(startPosition(area, size(), corner_, margin_));

  slide_ = new QTimer(this);
  slide_->setInterval(kStepMilliseconds);
  connect(slide_, &QTimer::timeout, this, &Notice::step);
  slide_->start();

  if (closesItself()) QTimer::singleShot(std::max(0, seconds_) * 1000, this, &QWidget::close);
}

Notice::~Notice() { liveList().removeAll(this); }

QList<Notice*> Notice::live() { return liveList(); }

void CloseNotices(const QString& title) {
  const QList<Notice*> shown = liveList();  // each one leaves the list as it goes
  for (Notice* notice : shown)
    if (notice->title() == title) delete notice;
}

bool Notice::sliding() const { return slide_ && slide_->isActive(); }

QPoint Notice::restingPosition(const QRect& area, const QSize& size, int corner, int margin) {
  const int left = area.left() + margin;
  const int right = area.left() + area.width() - margin - size.width();
  const int top = area.top() + margin;
  const int bottom = area.top() + area.height() - margin - size.height();
  switch (corner) {
    case TopLeft: return {left, top};
    case TopRight: return {right, top};
    case BottomLeft: return {left, bottom};
    case BottomRight:
    default: return {right, bottom};
  }
}

QPoint Notice::startPosition(const QRect& area, const QSize& size, int corner, int margin) {
  const QPoint rest = restingPosition(area, size, corner, margin);
  // Slides sideways, in from the edge of the corner's side.
  if (corner == TopLeft || corner == BottomLeft) return {area.left() - size.width(), rest.y()};
  return {area.left() + area.width(), rest.y()};
}

void Notice::step() {
  QPoint p = pos();
  const int dx = target_.x() - p.x();
  const int dy = target_.y() - p.y();
  p.rx() += std::clamp(dx, -kStepPixels, kStepPixels);
  p.ry() += std::clamp(dy, -kStepPixels, kStepPixels);
  move(p);
  if (p == target_) slide_->stop();
}

void Notice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBackground);
  p.setPen(borderColour());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Notice* ShowNotice(QWidget* owner, const QString& title, const QString& text, int iconIndex, int corner, int margin,
                   int seconds) {
  auto* notice = new Notice(owner, title, text, iconIndex, corner, margin, seconds);
  notice->show();
  return notice;
}

}  // namespace qb
