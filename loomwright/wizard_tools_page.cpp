#include "wizard_tools_page.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "build_service.h"
#include "process.h"
#include "program_folder.h"
#include "sdk_build.h"
#include "web_links.h"
#include "widget_factory.h"

using qb::Dialogs;
using namespace qb::ui;

namespace {

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }

// A tool's caption with its buttons on one line, its field the full width
// of the page below, so the field's hint is read whole.
void AddTool(QVBoxLayout* column, QWidget* page, const QString& caption, QLineEdit* edit,
             std::initializer_list<QWidget*> buttons) {
  auto* head = new QHBoxLayout;
  head->addWidget(MakeLabel(page, caption), 1);
  for (QWidget* b : buttons) head->addWidget(b);
  column->addLayout(head);
  column->addWidget(edit);
  column->addSpacing(8);
}

}  // namespace

TToolsPage::TToolsPage(TWizardSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("ConfigTab"));
  auto* column = new QVBoxLayout(this);
  // Each tool's buttons stand on its caption's line, above its field: they
  // are made first, so Tab takes them in the order they are shown.
  auto* pickSdk = MakeButton(this, "PickDroidFolder", tr("Select Folder"));
  auto* downloadSdk = MakeButton(this, "DownloadDroid", tr("Download"));
  sdk_ = MakeEdit(this, "DroidSDK", lw::SdkFieldHint(session_.flavour));
  AddTool(column, this, tr("Android SDK Location:"), sdk_, {pickSdk, downloadSdk});
  auto* pickJdk = MakeButton(this, "PickJDKFolder", tr("Select Folder"));
  auto* downloadJdk = MakeButton(this, "DownloadJDK", tr("Download"));
  jdk_ = MakeEdit(this, "JDK", tr("Not a JRE path. The folder containing Java compiler,keytool and jarsigner"));
  AddTool(column, this, tr("Java Development Kit (JDK) Folder:"), jdk_, {pickJdk, downloadJdk});
  auto* pickAnt = MakeButton(this, "OpenANT", tr("Pick File"));
  auto* downloadAnt = MakeButton(this, "DownloadAnt", tr("Download"));
  ant_ = MakeEdit(this, "ANT", lw::AntFieldHint(session_.flavour, QString()));
  AddTool(column, this, tr("Apache Ant\u2122 Tool:"), ant_, {pickAnt, downloadAnt});
  if (session_.variant.kindle) {
    auto* pickWebView = MakeButton(this, "OpenWebJar", tr("Select Folder"));
    auto* downloadWebView = MakeButton(this, "DownloadAnt1", tr("Download"));
    webView_ = MakeEdit(this, "WebView", tr("Required for displaying HTML5 content in app"));
    AddTool(column, this, tr("Amazon WebView API"), webView_, {pickWebView, downloadWebView});
    connect(pickWebView, &QPushButton::clicked, this, &TToolsPage::chooseWebViewFolder);
    connect(downloadWebView, &QPushButton::clicked, this, &TToolsPage::openWebViewDownload);
  }
  column->addStretch(1);
  auto* help = MakeButton(this, "ShowHelper", tr("Show Help"));
  auto* required = MakeButton(this, "RAndTools", tr("Required Android Tools"));
  next_ = MakeButton(this, "NextTab1", tr("Next"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addWidget(required);
  buttons->addStretch(1);
  buttons->addWidget(next_);
  column->addLayout(buttons);

  connect(sdk_, &QLineEdit::textChanged, this, &TToolsPage::sdkChanged);
  connect(pickSdk, &QPushButton::clicked, this, &TToolsPage::chooseSdkFolder);
  connect(pickJdk, &QPushButton::clicked, this, &TToolsPage::chooseJdkFolder);
  connect(pickAnt, &QPushButton::clicked, this, &TToolsPage::chooseAnt);
  connect(downloadSdk, &QPushButton::clicked, this, &TToolsPage::openSdkDownload);
  connect(downloadJdk, &QPushButton::clicked, this, &TToolsPage::openJdkDownload);
  connect(downloadAnt, &QPushButton::clicked, this, &TToolsPage::openAntDownload);
  connect(help, &QPushButton::clicked, this, &TToolsPage::showHelp);
  connect(required, &QPushButton::clicked, this, &TToolsPage::showRequiredTools);
}

void TToolsPage::log(const lw::LogLine& line) { session_.log(line.stamped ? lw::TimeStamp() + line.text : line.text); }

lw::ToolLocations TToolsPage::locations() const {
  lw::ToolLocations where;
  where.sdk = sdk_->text();
  where.jdk = jdk_->text();
  where.ant = ant_->text();
  if (webView_) where.webView = webView_->text();
  return where;
}

QString TToolsPage::sdkFolder() const { return sdk_->text(); }

bool TToolsPage::checkToolChain(bool opening) {
  QString problem;
  if (lw::CheckBuildTools(session_.flavour, session_.variant.kind(), locations(), &problem)) return true;
  if (opening && sdk_->text().isEmpty()) {
    unsetSdkLines_ = problem.split(QLatin1Char('\r'));
    for (const QString& line : unsetSdkLines_) session_.log(line);
  } else {
    Dialogs::showMessage(problem, this);
  }
  return false;
}

void TToolsPage::showHints() {
  sdk_->setPlaceholderText(lw::SdkFieldHint(session_.flavour));
  ant_->setPlaceholderText(lw::AntFieldHint(session_.flavour, sdk_->text()));
}

void TToolsPage::sdkChanged() {
  ant_->setPlaceholderText(lw::AntFieldHint(session_.flavour, sdk_->text()));
  if (sdk_->text().isEmpty() || unsetSdkLines_.isEmpty()) return;
  session_.unlog(unsetSdkLines_);
  unsetSdkLines_.clear();
}

void TToolsPage::readSettings(const lw::LoadedSettings& s) {
  if (s.androidSdk) sdk_->setText(*s.androidSdk);
  if (s.ant) ant_->setText(*s.ant);
  if (s.jdk) jdk_->setText(*s.jdk);
  if (s.webView && webView_) webView_->setText(*s.webView);
}

void TToolsPage::writeSettings(lw::BuilderSettings& v) const {
  v.androidSdk = sdk_->text();
  v.jdk = jdk_->text();
  v.ant = ant_->text();
  if (webView_) v.webView = webView_->text();
}

void TToolsPage::chooseSdkFolder() {
  if (!session_.selectDir.execute(this)) return;
  const QString folder = qb::NativePath(session_.flavour, session_.selectDir.fileName);
  const lw::ToolNames names = lw::ToolFileNames(session_.flavour);
  const bool android = IsFile(folder + names.android);
  const bool adb = IsFile(folder + names.adb);
  const QList<lw::LogLine> lines = lw::SdkFolderLines(session_.flavour, android, adb);
  // An SDK of today has no tools/android: its build tools make it usable.
  const lw::CurrentBuildTools current = lw::FindCurrentBuildTools(session_.flavour, folder);
  log(current.found() && !android ? lw::CurrentSdkFoundLine(session_.flavour, current) : lines.first());
  if (android || current.found()) {
    sdk_->setText(folder);
    session_.settingsChanged = true;
  }
  for (int i = 1; i < lines.size(); ++i) log(lines.at(i));
}

void TToolsPage::chooseJdkFolder() {
  if (!session_.selectDir.execute(this)) return;
  const QString folder = qb::NativePath(session_.flavour, session_.selectDir.fileName);
  const lw::ToolNames names = lw::ToolFileNames(session_.flavour);
  const bool javac = IsFile(folder + names.javac);
  if (javac) {
    jdk_->setText(folder);
    session_.settingsChanged = true;
  }
  for (const lw::LogLine& line :
       lw::JdkFolderLines(session_.flavour, javac, IsFile(folder + names.keytool), IsFile(folder + names.jarsigner)))
    log(line);
}

void TToolsPage::chooseAnt() {
  const lw::AntPick pick = lw::AntPickDialog(session_.flavour);
  qb::FileDialog& dialog = session_.openD;
  dialog.defaultExt = pick.defaultExt;
  dialog.filter = pick.filter;
  dialog.fileName = pick.fileName;
  if (!dialog.execute(this)) return;
  ant_->setText(qb::NativePath(session_.flavour, dialog.fileName));
  log(lw::AntAddedLine());
  session_.settingsChanged = true;
}

void TToolsPage::chooseWebViewFolder() {
  if (!webView_ || !session_.selectDir.execute(this)) return;
  const QString folder = qb::NativePath(session_.flavour, session_.selectDir.fileName);
  const lw::ToolNames names = lw::ToolFileNames(session_.flavour);
  const bool iface = IsFile(folder + names.awvInterface);
  if (lw::WebViewFolderComplete(session_.flavour, folder)) {
    webView_->setText(folder);
    session_.settingsChanged = true;
  }
  for (const lw::LogLine& line : lw::WebViewFolderLines(iface, IsFile(folder + names.awvFactory))) log(line);
}

void TToolsPage::showHelp() {
  const QString help = qb::DataFile(lw::links::HelpFileName(qb::HostFlavour()));
  if (QFileInfo::exists(help))
    qb::OpenWithDefault(help);
  else
    Dialogs::showMessage(lw::links::MissingHelpMessage(), this);
}

void TToolsPage::openSdkDownload() {
  Dialogs::showMessage(
      tr("You don't need to download whole SDK bundle.\rSelect Existing IDE option and download setup"), this);
  qb::OpenWithDefault(QLatin1String(lw::kAndroidSdkDownloadUrl));
}

void TToolsPage::openJdkDownload() {
  Dialogs::showMessage(tr("You only need to download JDK from that page"), this);
  qb::OpenWithDefault(QLatin1String(lw::kJdkDownloadUrl));
}

void TToolsPage::openAntDownload() {
  Dialogs::showMessage(tr("You may also find Ant in Elicpse/plugins folder"), this);
  qb::OpenWithDefault(QLatin1String(lw::kAntHomeUrl));
}

void TToolsPage::openWebViewDownload() { qb::OpenWithDefault(QLatin1String(lw::kAmazonWebViewUrl)); }

void TToolsPage::showRequiredTools() {
  Dialogs::messageDlg(tr("Required Android tools"), lw::RequiredToolsText(session_.variant, session_.flavour),
                      QMessageBox::Information, QMessageBox::Ok, this);
}
