// Tab follows what the user sees, on every page of every window of both
// programs: walking the focus chain over the widgets Tab can reach, no
// widget comes after one below it in the same column, and none after one
// to its right in the same row (geometry after layout, offscreen).
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "app_form.h"
#include "code_form.h"
#include "dialogs.h"
#include "find_child.h"
#include "main_form.h"
#include "pad_form.h"
#include "process.h"
#include "program_folder.h"
#include "recording_runner.h"

namespace {

// What Tab can reach in `window` now, in the order Tab takes: visible,
// taking focus by Tab, not standing in for another widget. Disabled ones
// are kept: enabled later, they take their place in the chain.
QList<QWidget*> TabChain(QWidget* window) {
  QList<QWidget*> chain;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (w->window() == window && w->isVisibleTo(window) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus))
      chain << w;
  return chain;
}

QRect InWindow(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

QString Describe(QWidget* w, QWidget* window) {
  const QRect r = InWindow(w, window);
  QString name = w->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
  if (auto* button = qobject_cast<QAbstractButton*>(w)) name += " \"" + button->text() + "\"";
  return QStringLiteral("%1 at %2,%3 %4x%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every pair that Tab takes against the reading order, as text.
QStringList OutOfOrder(QWidget* window) {
  const QList<QWidget*> chain = TabChain(window);
  QStringList faults;
  for (int i = 0; i < chain.size(); ++i)
    for (int j = i + 1; j < chain.size(); ++j) {
      const QRect a = InWindow(chain[i], window), b = InWindow(chain[j], window);
      const bool sameColumn = a.left() < b.x() + b.width() && b.left() < a.x() + a.width();
      const bool sameRow = a.top() < b.y() + b.height() && b.top() < a.y() + a.height();
      const bool above = sameColumn && b.y() + b.height() <= a.top();
      const bool leftOf = sameRow && b.x() + b.width() <= a.left();
      if (above || leftOf)
        faults << QStringLiteral("%1 comes after %2 but is %3 it")
                      .arg(Describe(chain[j], window), Describe(chain[i], window),
                           above ? QStringLiteral("above") : QStringLiteral("left of"));
    }
  return faults;
}

// One page of a window: how to show it.
struct Page {
  QString name;
  std::function<void()> show;
};

void Settle(QWidget* window) {
  window->show();
  QApplication::processEvents();
  if (window->layout()) window->layout()->activate();
  QApplication::processEvents();
}

}  // namespace

class TestProgramsTabOrder : public QObject {
  Q_OBJECT

  QTemporaryDir programDir_;
  std::shared_ptr<qbtest::RecordingRunner> runner_;

  // Checks every page of `window`, each shown by its Page.
  void checkPages(QWidget* window, const QList<Page>& pages) {
    QStringList faults;
    for (const Page& page : pages) {
      if (page.show) page.show();
      Settle(window);
      QVERIFY2(TabChain(window).size() > 0, qPrintable(page.name));
      for (const QString& fault : OutOfOrder(window)) faults << page.name + ": " + fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
  }

  static QList<Page> StackPages(QWidget* window, const QString& title) {
    auto* stack = qbtest::Find<QStackedWidget>(window, "MyTabs");
    QList<Page> pages;
    for (int i = 0; i < stack->count(); ++i)
      pages << Page{title + " page " + stack->widget(i)->objectName(), [stack, i] { stack->setCurrentIndex(i); }};
    return pages;
  }

 private slots:
  void initTestCase() {
    qb::SetProgramFolder(programDir_.path());
    QDir().mkpath(programDir_.filePath("Res"));
    const QDir res(QStringLiteral(QB_PROGRAM_DIR "/Res"));
    for (const QString& name : res.entryList(QDir::Files))
      QFile::copy(res.filePath(name), programDir_.filePath("Res/" + name));
    qb::Dialogs::setTestMode(true);
    runner_ = std::make_shared<qbtest::RecordingRunner>();
    runner_->runWaited = false;
    qb::SetProcessRunner(runner_);
  }
  void cleanupTestCase() { qb::SetProcessRunner(nullptr); }

  void loomwrightWindows_data() {
    QTest::addColumn<QString>("window");
    for (const char* name :
         {"HTML5Apps", "AndroidBox", "KindleBox", "FirefoxBox", "ChromeBox", "AmazonBox", "AboutBox"})
      QTest::newRow(name) << name;
  }
  void loomwrightWindows() {
    QFETCH(QString, window);
    const std::unique_ptr<THTML5Apps> chooser = CreateProgramWindows();
    QWidget* w = window == "HTML5Apps" ? chooser.get() : qbtest::Find<QWidget>(chooser.get(), window);
    QList<Page> pages;
    if (window == "AndroidBox" || window == "KindleBox") {
      pages = StackPages(w, window);
    } else if (window == "FirefoxBox") {
      auto* tabs = qbtest::Find<QTabWidget>(w, "MyTabs");
      for (int i = 0; i < tabs->count(); ++i)
        pages << Page{window + " tab " + tabs->tabText(i), [tabs, i] { tabs->setCurrentIndex(i); }};
    } else {
      pages << Page{window, {}};
    }
    checkPages(w, pages);
    w->hide();
  }

  void quillboxWindows() {
    TMainForm form;
    checkPages(&form, StackPages(&form, "Quillbox"));
    form.hide();
    TManifestBox manifest(&form);
    checkPages(&manifest, {Page{"manifest editor", {}}});
    TPadForm pad(&form);
    checkPages(&pad, {Page{"padding dialog", {}}});
  }
};

QTEST_MAIN(TestProgramsTabOrder)
#include "test_programs_tab_order.moc"
