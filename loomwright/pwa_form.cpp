#include "pwa_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>

#include "image_resample.h"
#include "webapp_forms.h"
#include "widget_factory.h"

using namespace qb::ui;

TPwaBox::TPwaBox(QWidget* parent) : TWebAppBox("PwaBox", tr("Web App (PWA)"), QSize(660, 600), parent) {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top, 1);
  auto* form = new QFormLayout;
  top->addLayout(form, 1);

  nameEdit_ = MakeEdit(this, "AppName", tr("App name (required)"));
  form->addRow(tr("Name:"), nameEdit_);
  shortNameEdit_ = MakeEdit(this, "ShortName", tr("Under the icon; 12 characters or fewer"));
  form->addRow(tr("Short name:"), shortNameEdit_);
  descriptionEdit_ = MakeEdit(this, "Desc", tr("What the app does"));
  form->addRow(tr("Description:"), descriptionEdit_);
  startPageEdit_ = MakeEdit(this, "StartPage", tr("Main page inside the app's folder"));
  startPageEdit_->setText(QStringLiteral("index.html"));
  form->addRow(tr("Start page:"), startPageEdit_);
  scopeEdit_ = MakeEdit(this, "Scope", tr("./ (the whole folder)"));
  form->addRow(tr("Scope:"), scopeEdit_);
  displayCombo_ = MakeCombo(this, "DisplayBox", lw::web::PwaDisplays(), lw::web::PwaDisplays().first());
  form->addRow(tr("Display:"), displayCombo_);
  displayNote_ = MakeLabel(this, lw::web::PwaBrowserDisplayNote(), "DisplayNote");
  displayNote_->setWordWrap(true);
  displayNote_->setStyleSheet(QStringLiteral("QLabel { color: #A04000; }"));
  form->addRow(QString(), displayNote_);
  orientationCombo_ = MakeCombo(this, "OrientationBox", lw::web::PwaOrientations(), lw::web::PwaOrientations().first());
  form->addRow(tr("Orientation:"), orientationCombo_);
  themeButton_ = MakeButton(this, "ThemeColor", QString());
  themeButton_->setAutoDefault(false);
  backgroundButton_ = MakeButton(this, "BackgroundColor", QString());
  backgroundButton_->setAutoDefault(false);
  form->addRow(tr("Theme colour:"), themeButton_);
  form->addRow(tr("Background colour:"), backgroundButton_);
  langEdit_ = MakeEdit(this, "Lang", tr("e.g. en or pt-BR"));
  form->addRow(tr("Language:"), langEdit_);
  idEdit_ = MakeEdit(this, "AppId", tr("Path from the site's root, e.g. /app/index.html"));
  idEdit_->setToolTip(qb::Dialogs::displayText(
      tr("The app's lasting identity. Browsers resolve it against the start page's origin, so \"game\" is "
         "/game on any site:\r\ngive the start page's path from the site's root. Empty: that path when the scope "
         "is given from the root (/app/), else the start page's address.")));
  form->addRow(tr("Id:"), idEdit_);
  serviceWorkerCheck_ = MakeCheck(this, "ServiceWorker", tr("Work offline (service worker)"));
  serviceWorkerCheck_->setToolTip(qb::Dialogs::displayText(
      tr("Writes sw.js, which keeps every file of the app's folder for offline use.\r\nGenerate again after "
         "changing the app: the browser then takes the new files.")));
  form->addRow(QString(), serviceWorkerCheck_);
  maxFileSizeSpin_ = Named(new QSpinBox(this), "MaxFileSize");
  maxFileSizeSpin_->setRange(1, 4096);
  maxFileSizeSpin_->setValue(int(lw::web::PwaManifestFields().maxFileSize / (1024 * 1024)));
  maxFileSizeSpin_->setSuffix(tr(" MiB"));
  maxFileSizeSpin_->setToolTip(qb::Dialogs::displayText(tr("Larger files are not kept offline; each is named.")));
  form->addRow(tr("Largest file offline:"), maxFileSizeSpin_);
  editStartPageCheck_ = MakeCheck(this, "EditStartPage", tr("Add the lines to the start page"));
  form->addRow(QString(), editStartPageCheck_);

  auto* iconColumn = new QVBoxLayout;
  top->addLayout(iconColumn);
  iconColumn->addWidget(MakeLabel(this, tr("Icon:")));
  iconPreview_ = makeIconPreview(this, "IconPrev");
  iconPreview_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  iconColumn->addWidget(iconPreview_);
  QPushButton* pick = makePickIconButton(this);
  pick->setToolTip(qb::Dialogs::displayText(
      tr("Pick the application icon: a square picture, 512x512 pixels or more.\r\nThe icons of 192 and 512 pixels "
         "and the maskable one are made from it.")));
  iconColumn->addWidget(pick);
  iconColumn->addStretch(1);

  QLabel* headLabel = MakeLabel(this, tr("For the <head> of the start page:"), "HeadLinesLabel");
  headLabel->setTextFormat(Qt::PlainText);
  root->addWidget(headLabel);
  headLines_ = Named(new QPlainTextEdit(this), "HeadLines");
  headLines_->setReadOnly(true);
  headLines_->setLineWrapMode(QPlainTextEdit::NoWrap);
  headLines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Both lines whole, with room for the scroll bar under them.
  headLines_->setFixedHeight(2 * headLines_->fontMetrics().lineSpacing() +
                             int(2 * headLines_->document()->documentMargin()) + 2 * headLines_->frameWidth() +
                             headLines_->horizontalScrollBar()->sizeHint().height() + 4);
  root->addWidget(headLines_);
  QLabel* publish = MakeLabel(
      this,
      tr("Serve the folder over HTTPS. The Microsoft Store takes the app through Partner Center; for Google Play, "
         "build it with the Android wizard."),
      "PublishNote");
  publish->setWordWrap(true);
  root->addWidget(publish);
  root->addWidget(makeButtonStrip());

  setColour(themeButton_, &themeColour_, Qt::white);
  setColour(backgroundButton_, &backgroundColour_, Qt::white);
  connect(themeButton_, &QPushButton::clicked, this, &TPwaBox::chooseThemeColour);
  connect(backgroundButton_, &QPushButton::clicked, this, &TPwaBox::chooseBackgroundColour);
  connect(startPageEdit_, &QLineEdit::textChanged, this, &TPwaBox::showStartPageLines);
  connect(serviceWorkerCheck_, &QCheckBox::toggled, this, &TPwaBox::showStartPageLines);
  connect(displayCombo_, &QComboBox::currentTextChanged, this, &TPwaBox::showStartPageLines);
  showStartPageLines();

  // A missing or unreadable default picture leaves no picture; writing then
  // refuses until one is picked.
  picture_ = qb::LoadPicture(lw::web::DefaultIconPicturePath());
  showPreview();
}

void TPwaBox::setColour(QPushButton* button, QColor* colour, const QColor& chosen) {
  *colour = chosen;
  button->setText(chosen.name());
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: %2; }")
          .arg(chosen.name(), chosen.lightness() > 128 ? QStringLiteral("#000000") : QStringLiteral("#ffffff")));
}

void TPwaBox::chooseThemeColour() {
  colourDialog_.color = themeColour_;
  if (colourDialog_.execute(this)) setColour(themeButton_, &themeColour_, colourDialog_.color);
}

void TPwaBox::chooseBackgroundColour() {
  colourDialog_.color = backgroundColour_;
  if (colourDialog_.execute(this)) setColour(backgroundButton_, &backgroundColour_, colourDialog_.color);
}

void TPwaBox::showStartPageLines() {
  headLines_->setPlainText(lw::web::StartPageHeadLines(fields()).join(QLatin1Char('\n')));
  displayNote_->setVisible(displayCombo_->currentText() == QLatin1String("browser"));
}

void TPwaBox::showPreview() {
  if (picture_.isNull()) {
    iconPreview_->clear();
    return;
  }
  iconPreview_->setPixmap(QPixmap::fromImage(
      picture_.scaled(iconPreview_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TPwaBox::pickIcon() {
  QImage picture;
  if (!choosePicture(&picture)) return;
  QString problem;
  if (!lw::web::CheckPwaIconPicture(picture.size(), &problem)) {
    qb::Dialogs::showMessage(problem, this);
    return;
  }
  picture_ = picture;
  showPreview();
  const QStringList warnings = lw::web::PwaWarnings(lw::web::PwaManifestFields(), picture.size());
  if (!warnings.isEmpty()) qb::Dialogs::showMessage(warnings.join(QLatin1Char('\r')), this);
}

lw::web::PwaManifestFields TPwaBox::fields() const {
  lw::web::PwaManifestFields f;
  f.name = nameEdit_->text();
  f.shortName = shortNameEdit_->text();
  f.description = descriptionEdit_->text();
  f.startPage = startPageEdit_->text();
  f.scope = scopeEdit_->text();
  f.display = displayCombo_->currentText();
  f.orientation = orientationCombo_->currentText();
  f.themeColor = themeColour_.name();
  f.backgroundColor = backgroundColour_.name();
  f.lang = langEdit_->text();
  f.id = idEdit_->text();
  f.serviceWorker = serviceWorkerCheck_->isChecked();
  f.editStartPage = editStartPageCheck_->isChecked();
  f.maxFileSize = qint64(maxFileSizeSpin_->value()) * 1024 * 1024;
  return f;
}

void TPwaBox::saveManifest() {
  // The fields first: no folder is asked for what cannot be written.
  lw::web::PwaManifestFields f = fields();
  const QStringList problems = lw::web::PwaProblems(f);
  for (const QString& problem : problems) qb::Dialogs::showMessage(problem, this);
  if (!problems.isEmpty()) return;
  if (picture_.isNull()) {
    qb::Dialogs::showMessage(tr("There is no icon picture: the default one could not be loaded.\rPlease pick the "
                                "application icon with \"Pick Icon\" first."),
                             this);
    return;
  }
  QString folder;
  if (!chooseFolder(&folder)) return;
  if (f.serviceWorker && lw::web::HasForeignServiceWorker(folder)) {
    const auto answer = qb::Dialogs::messageDlg(
        windowTitle(),
        tr("The folder holds a sw.js that Loomwright did not write (a service worker of your own?).\rReplace it "
           "with Loomwright's offline worker? What it does now is lost.\rNo writes nothing."),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, this);
    if (answer != QMessageBox::Yes) return;
    f.replaceServiceWorker = true;
  }
  lw::web::PwaWriteResult result;
  QString error;
  if (!lw::web::WritePwaApp(f, picture_, folder, &result, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  // One message: what to know, then what the start page needs, and last
  // what the server must send.
  QStringList lines = lw::web::PwaWarnings(f, picture_.size()) + result.notes + result.warnings;
  if (f.serviceWorker) lines << lw::web::PwaCacheSummary(result);
  lines << lw::web::PwaStartPageNote(f, result) << lw::web::PwaStartPageLinesToAdd(f, result) << result.servedTypes;
  qb::Dialogs::showMessage(lines.join(QLatin1Char('\r')), this);
}
