#include "wizard_form.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "image_resample.h"
#include "keystore.h"
#include "pak_archive.h"
#include "process.h"
#include "program_folder.h"
#include "secret_store.h"
#include "widget_factory.h"
#include "wizard_build_page.h"
#include "wizard_certificate_page.h"
#include "wizard_keystore_page.h"
#include "wizard_project_page.h"
#include "wizard_tools_page.h"
#include "xml_doc.h"

using qb::Dialogs;

TWizardBox::TWizardBox(const lw::WizardVariant& variant, QWidget* parent) : QDialog(parent), session_(variant) {
  setObjectName(variant.objectName);
  setWindowTitle(variant.caption);
  buildWindow();
  startUp();
}

TWizardBox::~TWizardBox() { closeDown(); }

void TWizardBox::setFlavour(qb::Flavour flavour) {
  session_.flavour = flavour;
  tools_->showHints();
}

void TWizardBox::buildWindow() {
  resize(628, 557);
  setMinimumSize(620, 550);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  session_.log = [this](const QString& line) { Log(line); };
  session_.clearLog = [this] { log_->clear(); };
  session_.unlog = [this](const QStringList& lines) {
    QStringList all = log_->toPlainText().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + lines.size() <= all.size(); ++i)
      if (all.mid(i, lines.size()) == lines) {
        all.remove(i, lines.size());
        log_->setPlainText(all.join(QLatin1Char('\n')));
        return;
      }
  };
  session_.sdkFolder = [this] { return tools_->sdkFolder(); };
  session_.saveD.overwritePrompt = true;

  auto* outer = new QVBoxLayout(this);
  pages_ = qb::ui::Named(new QStackedWidget(this), "MyTabs");
  pages_->setFrameShape(QFrame::StyledPanel);
  outer->addWidget(pages_, 1);

  tools_ = new TToolsPage(session_);
  keystore_ = new TKeystorePage(session_);
  certificate_ = new TCertificatePage(session_);
  project_ = new TProjectPage(session_);
  build_ = new TBuildPage(session_);
  // Each page keeps its caption as its title; the stack shows no captions.
  const QList<QPair<QWidget*, QString>> pages{{tools_, tr("Config")},
                                              {keystore_, tr("Keystore")},
                                              {certificate_, tr("Certificate")},
                                              {project_, QStringLiteral("AndroidTab")},
                                              {build_, QStringLiteral("FinalTab")}};
  for (const auto& [page, caption] : pages) {
    page->setWindowTitle(caption);
    pages_->addWidget(page);
  }
  // The log below the pages is made after them, so Tab reaches it last.
  log_ = qb::ui::Named(new QPlainTextEdit(this), "CMemo");
  log_->setReadOnly(true);
  log_->setFixedHeight(114);
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Long hints are read whole, without scrolling sideways.
  log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  outer->addWidget(log_);

  connect(tools_->nextButton(), &QPushButton::clicked, this, &TWizardBox::leaveTools);
  connect(keystore_->backButton(), &QPushButton::clicked, this, &TWizardBox::backToTools);
  connect(keystore_->nextButton(), &QPushButton::clicked, this, &TWizardBox::acceptKeystore);
  connect(certificate_->backButton(), &QPushButton::clicked, this, &TWizardBox::backToKeystore);
  connect(certificate_->nextButton(), &QPushButton::clicked, this, &TWizardBox::createKeystore);
  connect(project_->backButton(), &QPushButton::clicked, this, &TWizardBox::backToKeystore);
  connect(project_->nextButton(), &QPushButton::clicked, this, &TWizardBox::acceptProject);
  connect(project_->openProjectButton(), &QPushButton::clicked, this, &TWizardBox::openProject);
  connect(project_, &TProjectPage::sampleValuesWanted, this, &TWizardBox::FillSampleValues);
  connect(build_->backButton(), &QPushButton::clicked, this, &TWizardBox::backToProject);
  connect(build_, &TBuildPage::assetsFolderWanted, this, &TWizardBox::openAssetsFolder);
  connect(build_->buildButton(), &QPushButton::clicked, this, &TWizardBox::buildApplication);
  connect(build_->stopButton(), &QPushButton::clicked, this, &TWizardBox::stopBuild);
  // The page's Next is its default button, so Enter in a field goes forward
  // through the page's checks and never presses the first button of the
  // page (a folder or file dialog). The last page has none: the build
  // starts only from its own button.
  connect(pages_, &QStackedWidget::currentChanged, this, [this] {
    QPushButton* forward = forwardButton(currentPage());
    for (QPushButton* b : findChildren<QPushButton*>()) b->setDefault(b == forward);
  });
}

QPushButton* TWizardBox::forwardButton(WizardPage page) const {
  switch (page) {
    case WizardPage::Tools: return tools_->nextButton();
    case WizardPage::Keystore: return keystore_->nextButton();
    case WizardPage::Certificate: return certificate_->nextButton();
    case WizardPage::Project: return project_->nextButton();
    case WizardPage::Build: return nullptr;
  }
  return nullptr;
}

WizardPage TWizardBox::currentPage() const { return WizardPage(pages_->currentIndex()); }

void TWizardBox::showPage(WizardPage page) { pages_->setCurrentIndex(int(page)); }

// ---------------------------------------------------------------------------
// Start-up, show and close-down

void TWizardBox::startUp() {
  showPage(WizardPage::Tools);
  tools_->nextButton()->setDefault(true);
  // Each start-up step that fails is reported once; the steps after it
  // still run, so a missing archive does not cost the settings, and a
  // missing picture still leaves a complete icon set.
  QString error;
  templatePak_ = new TPakArchive(this);
  if (!templatePak_->OpenArchive(qb::DataFile(variant().archiveFile), QIODevice::ReadOnly, &error))
    Dialogs::showError(error, this);
  // The settings file goes there; an installed program writes the user's copy.
  if (!qb::RunsInstalled()) QDir().mkpath(qb::ProgramFile(QStringLiteral("Res")));
  if (QFileInfo::exists(SettingsPath())) loadSettings(SettingsPath());
  makePlaceholderIcons();
  const QImage sample = qb::LoadPicture(qb::DataFile(QStringLiteral("Res/EmptyApp.png")));
  if (!sample.isNull()) project_->setSampleIcon(sample);
}

void TWizardBox::makePlaceholderIcons() {
  QString error;
  QImage picture = qb::LoadPicture(qb::DataFile(QStringLiteral("Res/EmptyProject.png")), &error);
  if (picture.isNull()) {
    Dialogs::showError(error, this);
    picture = QImage(144, 144, QImage::Format_ARGB32);
    picture.fill(QColor(0xd0, 0xd0, 0xd0));
  }
  project_->setIcon(picture);
}

void TWizardBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TWizardBox::FormShow() {
  toolsReady_ = tools_->checkToolChain(true);
  if (toolsReady_) {
    showPage(WizardPage::Keystore);
    project_->fillTargetList();
  } else {
    showPage(WizardPage::Tools);
  }
  const QString store = keystore_->storeFile();
  const bool storePresent = !store.isEmpty() && QFileInfo(store).isFile();
  if (keystore_->isDefault() && storePresent && toolsReady_) {
    // A stored password that could not be unlocked (another computer, a
    // new home folder) is typed again on the keystore page.
    showPage(keystore_->storePassword().isEmpty() ? WizardPage::Keystore : WizardPage::Project);
  } else if (toolsReady_ && keystore_->isDefault() && !storePresent) {
    Log(tr("Can't find saved keystore! Please provide new one"));
    showPage(WizardPage::Keystore);
    keystore_->forgetStore();
  }
  project_->dropMissingWorkspace();
}

void TWizardBox::closeDown() {
  if (destroyed_) return;
  destroyed_ = true;
  if (session_.settingsChanged) {
    saveSettings();
    QString error;
    // An unreadable file is kept, under another name; one that cannot be
    // moved (an installation's) stays, unless it is where the settings go.
    const bool aside = brokenSettings_.isEmpty() || lw::SetBrokenSettingsAside(brokenSettings_, &error);
    const QString path = SettingsWritePath();
    if ((!aside && QFileInfo(brokenSettings_).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) ||
        !lw::SaveBuilderSettings(settingsDoc_, path, &error))
      Dialogs::showError(error, this);
  }
  settingsDoc_.reset();
  if (templatePak_) templatePak_->CloseAll();
  delete templatePak_;
  templatePak_ = nullptr;
}

QString TWizardBox::SettingsPath() const { return lw::WizardSettingsReadPath(variant()); }

QString TWizardBox::SettingsWritePath() const { return lw::WizardSettingsWritePath(variant()); }

void TWizardBox::loadSettings(const QString& path) {
  QString error;
  lw::LoadedSettings s;
  if (!lw::LoadBuilderSettings(path, settingsDoc_, variant().kindle, lw::ReadStoredPassword, &s, &error)) {
    // What the fields hold at the end replaces the file, which is kept aside.
    settingsDoc_.reset();
    brokenSettings_ = path;
    session_.settingsChanged = true;
    Dialogs::showError(lw::BrokenSettingsNotice(path, error), this);
    return;
  }
  // What loading puts into the fields is not a change of the settings.
  session_.loading = true;
  tools_->readSettings(s);
  project_->readSettings(s);
  keystore_->readSettings(s);
  build_->readSettings(s);
  session_.loading = false;
  for (const QString& line : s.lockedPasswords) Log(line);
  // A password kept without "Remember password" leaves the file at this
  // run's end.
  if (s.holdsUnwantedPassword) session_.settingsChanged = true;
}

void TWizardBox::saveSettings() {
  lw::BuilderSettings v;
  tools_->writeSettings(v);
  keystore_->writeSettings(v);
  project_->writeSettings(v);
  build_->writeSettings(v);
  lw::WriteBuilderSettings(settingsDoc_, v, variant().kindle, lw::ProtectPassword);
}

void TWizardBox::Log(const QString& line) { log_->appendPlainText(line); }

bool TWizardBox::projectValid() const { return project_->projectValid(); }
int TWizardBox::apiLevel() const { return project_->apiLevel(); }
void TWizardBox::setApiLevel(int level) { project_->setApiLevel(level); }
QImage TWizardBox::iconPicture() const { return project_->iconPicture(); }
const QList<QImage>& TWizardBox::launcherIcons() const { return project_->launcherIcons(); }
const QList<int>& TWizardBox::LauncherSizes() { return TProjectPage::LauncherSizes(); }

// ---------------------------------------------------------------------------
// The steps between the pages

void TWizardBox::leaveTools() {
  toolsReady_ = tools_->checkToolChain();
  if (!toolsReady_) return;
  // The SDK may be a new one: its targets, listed before the project page
  // is first seen.
  project_->fillTargetList();
  showPage(WizardPage::Keystore);
}

void TWizardBox::acceptKeystore() {
  if (!keystore_->checkChoice()) return;
  if (keystore_->newStore()) {
    showPage(WizardPage::Certificate);
    return;
  }
  // The password is tried on the store now, not first at signing; so is
  // the signing key, when its alias is known.
  const QString store = keystore_->storeFile();
  const QString alias = build_->keyAlias();
  const lw::KeystoreOpening opened =
      lw::OpenKeystore(session_.flavour, tools_->locations().jdk, store, alias, keystore_->storePassword());
  if (opened.result == lw::KeystoreOpening::NotStarted) {
    Dialogs::showError(opened.detail, this);
    return;
  }
  if (opened.result == lw::KeystoreOpening::Refused) {
    Dialogs::showMessage(lw::KeystoreRefusedMessage(store, opened.detail), this);
    return;
  }
  showPage(WizardPage::Project);
  Log(QStringLiteral("***"));
  Log(tr("Keystore loaded:\"") + QFileInfo(store).fileName() + QStringLiteral("\"") + tr(" and we are ready to rock!"));
  if (opened.result == lw::KeystoreOpening::NoSuchKey) Log(lw::MissingKeyLine(alias));
}

void TWizardBox::createKeystore() {
  if (!certificate_->checkFields()) return;
  lw::KeyRequest r = certificate_->keyRequest();
  r.storeFile = keystore_->storeFile();
  r.storePassword = keystore_->storePassword();
  // What keytool would refuse is refused before it runs, saying why.
  if (QString problem; !lw::CheckNewKeystorePassword(r.storeFile, r.storePassword, &problem)) {
    Dialogs::showMessage(problem, this);
    return;
  }
  // A store that was there before counts as created only when keytool
  // changed it (the new key was added); otherwise a refused run would
  // look like success.
  const lw::KeystoreSnapshot before = lw::TakeKeystoreSnapshot(r.storeFile);
  const qb::ProcessSpec spec = lw::KeytoolSpec(session_.flavour, tools_->locations().jdk, r);
  const qb::ProcessOutcome outcome = qb::Processes().run(spec);
  if (!outcome.started) {
    Dialogs::showError(lw::KeytoolStartError(spec.program, outcome.errorText, lw::StartFailureCode(spec.program)),
                       this);
    return;
  }
  if (!lw::KeystoreCreated(r.storeFile, before)) {
    // The Certificate page stays, with keytool's own cause below what the
    // log said before; nothing goes on with a store that is not there.
    for (const QString& line : lw::KeystoreResultLines(false)) Log(line);
    Log(tr("keytool: %1").arg(lw::KeytoolCause(outcome.output)));
    return;
  }
  build_->useNewKey(r.alias, lw::NewKeyPassword(r));
  showPage(WizardPage::Project);
  log_->clear();
  for (const QString& line : lw::KeystoreResultLines(true)) Log(line);
  Log(lw::KeystoreAccessLine(r.storeFile));
}

void TWizardBox::acceptProject() {
  if (!project_->checkProject()) return;
  showPage(WizardPage::Build);
  // One level each; a folder that exists already (or cannot be made) is left.
  const QString p = project_->projectFolder();
  QDir().mkdir(p);
  QDir().mkdir(QDir(p).filePath(QStringLiteral("assets")));
}

void TWizardBox::backToTools() { showPage(WizardPage::Tools); }

void TWizardBox::backToKeystore() { showPage(WizardPage::Keystore); }

void TWizardBox::backToProject() { showPage(WizardPage::Project); }

void TWizardBox::FillSampleValues() {
  project_->fillSampleValues();
  build_->fillSampleValues(variant().sampleUrl);
}

void TWizardBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
    QPushButton* forward = forwardButton(currentPage());
    if (forward && forward->isEnabled()) forward->click();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && held == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
