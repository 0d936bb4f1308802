#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace qb {

// A pop-up notice: a small frameless top-level window that slides in from
// outside the screen's work area towards one of its corners (10 px every
// 10 ms), stops `margin` pixels from both edges of that corner and closes
// itself after `seconds`, or stays until its close button is pressed when
// seconds is over 60. It never takes the focus or blocks its owner; several
// may be on screen at once.
class Notice : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString text READ text CONSTANT)
  Q_PROPERTY(int iconIndex READ iconIndex CONSTANT)
  Q_PROPERTY(int corner READ corner CONSTANT)
  Q_PROPERTY(int margin READ margin CONSTANT)
  Q_PROPERTY(int seconds READ seconds CONSTANT)
 public:
  // Corners.
  enum { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };
  static constexpr int kStepPixels = 10;
  static constexpr int kStepMilliseconds = 10;
  static constexpr int kStayForever = 60;  // seconds above this: no time-out

  Notice(QWidget* owner, const QString& title, const QString& text, int iconIndex, int corner, int margin, int seconds);
  ~Notice() override;

  QString title() const { return title_; }
  QString text() const { return text_; }
  int iconIndex() const { return iconIndex_; }
  int corner() const { return corner_; }
  int margin() const { return margin_; }
  int seconds() const { return seconds_; }
  bool closesItself() const { return seconds_ <= kStayForever; }

  // Where the notice comes to rest inside `workArea`, and where it starts
  // (just outside it, on the corner's side).
  static QPoint restingPosition(const QRect& workArea, const QSize& size, int corner, int margin);
  static QPoint startPosition(const QRect& workArea, const QSize& size, int corner, int margin);
  QPoint target() const { return target_; }
  bool sliding() const;

  QToolButton* closeButton() const { return closeButton_; }

  // The notices on screen now, oldest first.
  static QList<Notice*> live();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void step();

  QString title_;
  QString text_;
  int iconIndex_;
  int corner_;
  int margin_;
  int seconds_;
  QPoint target_;
  QTimer* slide_ = nullptr;
  QToolButton* closeButton_ = nullptr;
};

// The three notice pictures, drawn at `size` pixels: 0 information (white i
// on a blue disc), 1 warning (white ! on a red disc), 2 Loomwright (an
// orange cube). Other indexes give an empty picture.
QPixmap NoticeIcon(int index, int size = 50);

// Creates and shows a notice; it deletes itself when closed.
Notice* ShowNotice(QWidget* owner, const QString& title, const QString& text, int iconIndex, int corner, int margin,
                   int seconds);
// Closes the notices on screen that carry `title`: before the same notice
// is shown again, or when what it tells of no longer holds.
void CloseNotices(const QString& title);

}  // namespace qb
