#include "code_form.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs.h"
#include "program_folder.h"
#include "text_file.h"
#include "widget_factory.h"

namespace {

// The restore button's picture: a circular arrow.
QPixmap restorePicture(int size) {
  // At size 24 the pen is 3 wide and the arc's box runs from 4.8 to 19.2. drawArc counts
  // sixteenths of a degree, so the arc starts at 60 degrees and runs 290 counter-clockwise,
  // leaving a gap of 70 with the arrow head at its start.
  QPixmap pix(size, size);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0x6C, 0xB4, 0xF0), size / 8.0, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  const QRectF r(size * 0.2, size * 0.2, size * 0.6, size * 0.6);
  p.drawArc(r, 60 * 16, 290 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x6C, 0xB4, 0xF0));
  QPolygonF head;
  head << QPointF(size * 0.55, size * 0.02) << QPointF(size * 0.80, size * 0.22) << QPointF(size * 0.52, size * 0.34);
  p.drawPolygon(head);
  return pix;
}

}  // namespace

TManifestBox::TManifestBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ManifestBox"));
  setWindowTitle(tr("Android Manifest"));
  setFixedSize(537, 375);

  CodePad = qb::ui::Named(new QPlainTextEdit(this), "CodePad");
  CodePad->setFrameShape(QFrame::NoFrame);
  CodePad->setLineWrapMode(QPlainTextEdit::NoWrap);
  CodePad->setTabChangesFocus(false);
  // 325 of the window's 375 leaves 50 for the button row: its 8 margins above and below and 34 for
  // the buttons. Change these heights together.
  CodePad->setFixedSize(537, 325);
  QFont mono = CodePad->font();
  mono.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
  mono.setPixelSize(12);
  CodePad->setFont(mono);
  // Measured after setFont, since the width of a space depends on the font.
  CodePad->setTabStopDistance(CodePad->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);

  // The buttons are made in the order they stand, left to right, which is
  // the order Tab takes.
  ReloadManifes = qb::ui::MakeToolButton(this, "ReloadManifes", QString());
  ReloadManifes->setFixedSize(48, 32);
  ReloadManifes->setIcon(restorePicture(24));
  ReloadManifes->setIconSize(QSize(24, 24));
  ReloadManifes->setToolTip(qb::Dialogs::displayText(tr("Restore manifest from\r\napplication descriptor")));
  // setRestoreSource stores the function without enabling this button; that is a separate step for
  // the owner.
  ReloadManifes->setEnabled(false);
  DefaultManifest = qb::ui::MakeButton(this, "DefaultManifest", tr("Load Default"));
  DefaultManifest->setFixedWidth(123);
  OKBtn = qb::ui::MakeButton(this, "OKBtn", tr("OK"));
  OKBtn->setFixedWidth(120);
  CancelBtn = qb::ui::MakeButton(this, "CancelBtn", tr("Cancel"));
  CancelBtn->setFixedWidth(123);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 8, 8, 8);
  buttons->addWidget(ReloadManifes);
  buttons->addWidget(DefaultManifest);
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(CodePad);
  layout->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, &TManifestBox::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TManifestBox::CancelBtnClick);
  connect(DefaultManifest, &QPushButton::clicked, this, &TManifestBox::DefaultManifestClick);
  connect(ReloadManifes, &QToolButton::clicked, this, &TManifestBox::ReloadManifesClick);

  // Comes last because it writes into CodePad, and may show a message with this window as parent.
  FormCreate();
}

QString TManifestBox::DefaultManifestPath() { return qb::DataFile(QStringLiteral("Res/DefaultAndroid.xml")); }

QString TManifestBox::text() const {
  // The editor keeps LF alone; the text carries the CR LF line ends the
  // descriptor is written with, into CDATA sections too.
  return CodePad->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// CR LF pairs go first: turning each CR into LF before that would make two line ends of one.
// Setting the plain text also resets the editor's undo history.
void TManifestBox::setText(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  CodePad->setPlainText(t);
}

void TManifestBox::FormCreate() { DefaultManifestClick(); }

void TManifestBox::OKBtnClick() {
  ManifestAccepted = true;
  done(QDialog::Accepted);
}

// Leaves the edited text and ManifestAccepted as they stand; nothing here puts the earlier text
// back.
void TManifestBox::CancelBtnClick() { done(QDialog::Rejected); }

void TManifestBox::DefaultManifestClick() {
  const QString path = DefaultManifestPath();
  if (!QFileInfo(path).isFile()) {
    qb::Dialogs::showMessage(tr("Can't find a default Android manifest file :\r") + QDir::toNativeSeparators(path),
                             this);
    return;
  }
  QByteArray bytes;
  QString error;
  if (!qb::ReadFile(path, &bytes, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  setText(QString::fromUtf8(bytes));
}

void TManifestBox::ReloadManifesClick() {
  // Calling an empty std::function would throw, so without a source this does nothing.
  if (restoreSource_) setText(restoreSource_());
}
