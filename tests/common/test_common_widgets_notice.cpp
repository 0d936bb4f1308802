// The pop-up notice window: where it rests, how it slides in, when it
// closes, and several at once.
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include "notice.h"

// Tests the pop-up notices at three levels: placement computed from plain rectangles, real windows
// that slide, close and hold their text, and the drawn icons. Corners are numbered clockwise from
// 0 at the top left to 3 at the bottom left. Notices on show are listed in Notice::live(), which
// all the tests share, so cleanup() deletes what a test leaves. Sliding and closing need a running
// event loop, which the QTRY_ macros and qWait provide.
class TestCommonWidgetsNotice : public QObject {
  Q_OBJECT
 private:
  // Passed as the owner of every notice here but never shown itself; the notices are windows of
  // their own and are visible all the same.
  QWidget owner;

  static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

 private slots:
  // Qt Test calls this after each test and each data row. Without it a notice shown for 61 seconds
  // would still be counted in live() by a later test.
  void cleanup() { qDeleteAll(qb::Notice::live()); }

  void restingPosition_data() {
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QPoint>("expected");
    // Work area (100, 50) 1000 x 700: right edge at 1100, bottom at 750;
    // notice 300 x 90.
    QTest::newRow("top left") << 0 << 10 << QPoint(110, 60);
    QTest::newRow("top right") << 1 << 15 << QPoint(1100 - 15 - 300, 65);
    // Worked out: x is 1100 - 10 - 300 = 790 and y is 750 - 10 - 90 = 650.
    QTest::newRow("bottom right") << 2 << 10 << QPoint(1100 - 10 - 300, 750 - 10 - 90);
    QTest::newRow("bottom left") << 3 << 15 << QPoint(115, 750 - 15 - 90);
  }
  void restingPosition() {
    QFETCH(int, corner);
    QFETCH(int, margin);
    const QRect area(100, 50, 1000, 700);
    const QSize size(300, 90);
    QTEST(qb::Notice::restingPosition(area, size, corner, margin), "expected");
    // It starts wholly outside the work area, on the same row.
    const QPoint start = qb::Notice::startPosition(area, size, corner, margin);
    // The row is the same at the start and at rest, so the slide is purely horizontal.
    QVERIFY(!area.intersects(QRect(start, size)));
    QCOMPARE(start.y(), qb::Notice::restingPosition(area, size, corner, margin).y());
  }

  // Every corner: properties readable, slides 10 px per step from outside
  // the work area and stops at the margin.
  void slidesIn_data() {
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("margin");
    for (int corner = 0; corner < 4; ++corner)
      QTest::newRow(qPrintable(QStringLiteral("corner %1").arg(corner))) << corner << (corner % 2 ? 15 : 10);
  }
  void slidesIn() {
    QFETCH(int, corner);
    QFETCH(int, margin);
    // 61 seconds is above the limit for closing by itself, so the notice cannot vanish during the
    // checks.
    qb::Notice* n =
        qb::ShowNotice(&owner, QStringLiteral("Title"), QStringLiteral("Line one\rLine two"), 1, corner, margin, 61);
    QVERIFY(n->isWindow());
    QCOMPARE(n->property("title").toString(), QStringLiteral("Title"));
    QCOMPARE(n->property("text").toString(), QStringLiteral("Line one\rLine two"));
    QCOMPARE(n->property("iconIndex").toInt(), 1);
    QCOMPARE(n->property("corner").toInt(), corner);
    QCOMPARE(n->property("margin").toInt(), margin);
    QCOMPARE(n->property("seconds").toInt(), 61);

    const QRect area = workArea();
    // No event has been processed since the notice was shown, so it is still at its starting
    // place.
    QVERIFY(!area.intersects(n->geometry()));  // starts outside
    QVERIFY(n->sliding());
    const QPoint first = n->pos();
    QTRY_VERIFY(n->pos() != first);
    // Several steps may have passed before the change is noticed, so the distance is only required
    // to be a multiple of the step: 10, 20 or 30 px. Left corners slide to the right and right
    // corners to the left, hence abs.
    QCOMPARE(std::abs(n->pos().x() - first.x()) % qb::Notice::kStepPixels, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!n->sliding(), 5000);
    QCOMPARE(n->pos(), qb::Notice::restingPosition(area, n->size(), corner, margin));
    const QRect g = n->geometry();
    const bool left = corner == 0 || corner == 3, top = corner < 2;
    // QRect's right() and bottom() lie one pixel inside the true edge, but for both rectangles, so
    // the difference is still the exact margin.
    QCOMPARE(left ? g.left() - area.left() : area.right() - g.right(), margin);
    QCOMPARE(top ? g.top() - area.top() : area.bottom() - g.bottom(), margin);
  }

  void closesAfterSeconds() {
    // The QPointer turns null when the notice is deleted, so the test can see that closing also
    // destroys it.
    QPointer<qb::Notice> n = qb::ShowNotice(&owner, "t", "x", 0, 2, 10, 1);
    QVERIFY(n->closesItself());
    QVERIFY(n->isVisible());
    QTest::qWait(600);
    QVERIFY(n && n->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(n.isNull(), 3000);
    QVERIFY(qb::Notice::live().isEmpty());
  }

  // The limit is checked from both sides: 60 seconds still closes by itself, 61 stays until its
  // button is clicked.
  void staysOver60UntilClosed() {
    QPointer<qb::Notice> stays = qb::ShowNotice(&owner, "t", "x", 0, 2, 10, 61);
    QPointer<qb::Notice> sixty = qb::ShowNotice(&owner, "t", "x", 0, 2, 10, 60);
    QVERIFY(!stays->closesItself());
    QVERIFY(sixty->closesItself());
    QCOMPARE(qb::Notice::live().size(), 2);  // several at once
    // Only shows that the notice does not go early; the limit itself is checked through
    // closesItself().
    QTest::qWait(1500);
    QVERIFY(stays && stays->isVisible());
    stays->closeButton()->click();
    QTRY_VERIFY(stays.isNull());
    QCOMPARE(qb::Notice::live(), QList<qb::Notice*>{sixty.data()});
  }

  // The box is as large as its text: the title and every line of the
  // wrapped text lie inside it, the text below the title.
  void holdsItsWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("two short lines") << QStringLiteral("Line one\rLine two");
    QTest::newRow("the namespace notice") << QStringLiteral(
        "The descriptor's namespace 51.2 needs AIR SDK 51.2 or newer;\rthe AIR SDK set on the "
        "Configuration page is 4.0, and adt refuses the descriptor (error 102).\rInstall AIR SDK 52.0 "
        "or newer, or choose the descriptor's AIR SDK version on the Application XML page.");
    QTest::newRow("eight lines") << QStringLiteral("1\r2\r3\r4\r5\r6\r7\r8");
  }
  void holdsItsWholeText() {
    QFETCH(QString, text);
    qb::Notice* n = qb::ShowNotice(&owner, QStringLiteral("Newer than the AIR SDK"), text, 1, 2, 10, 61);
    // The labels are found by object name, so these names must match the ones the notice gives
    // them.
    auto* title = n->findChild<QLabel*>(QStringLiteral("NoticeTitle"));
    auto* body = n->findChild<QLabel*>(QStringLiteral("NoticeText"));
    QVERIFY(title && body);
    QCOMPARE(n->width(), 340);
    // heightForWidth is the height the wrapped text needs at the label's actual width; a lower
    // label would cut off lines.
    QVERIFY2(body->height() >= body->heightForWidth(body->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(body->height()).arg(body->heightForWidth(body->width()))));
    QVERIFY(body->geometry().top() >= title->geometry().bottom());
    QVERIFY(n->rect().contains(body->geometry()) && n->rect().contains(title->geometry()));
  }

  // Closing the notices of one title leaves the others.
  void closedByTitle() {
    qb::ShowNotice(&owner, QStringLiteral("A"), QStringLiteral("one"), 0, 2, 10, 61);
    qb::Notice* other = qb::ShowNotice(&owner, QStringLiteral("B"), QStringLiteral("two"), 0, 2, 10, 61);
    qb::ShowNotice(&owner, QStringLiteral("A"), QStringLiteral("three"), 0, 2, 10, 61);
    qb::CloseNotices(QStringLiteral("A"));
    // Checked with no event loop turn in between, so closed notices must leave live() at once.
    QCOMPARE(qb::Notice::live(), QList<qb::Notice*>{other});
  }

  void iconsAreDrawn() {
    for (int i = 0; i < 3; ++i) {
      const QImage img = qb::NoticeIcon(i, 50).toImage();
      QCOMPARE(img.size(), QSize(50, 50));
      const QColor centre = img.pixelColor(25, 40);
      const QColor edge = img.pixelColor(0, 0);
      QCOMPARE(edge.alpha(), 0);  // round / cube: corners transparent
      QVERIFY(centre.alpha() > 0);
    }
    // Disc colours: blue for information, red for warning, orange cube.
    const QColor info = qb::NoticeIcon(0, 50).toImage().pixelColor(10, 25);
    const QColor warn = qb::NoticeIcon(1, 50).toImage().pixelColor(10, 25);
    const QColor cube = qb::NoticeIcon(2, 50).toImage().pixelColor(15, 30);
    QVERIFY(info.blue() > info.red());
    QVERIFY(warn.red() > warn.blue());
    QVERIFY(cube.red() > cube.blue() && cube.green() > cube.blue());
  }
};

// Widgets need a QApplication, which QTEST_MAIN creates and the guiless variant does not.
QTEST_MAIN(TestCommonWidgetsNotice)
#include "test_common_widgets_notice.moc"
