#include "wizard_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "image_resample.h"
#include "pak_archive.h"
#include "process.h"
#include "program_folder.h"
#include "web_links.h"
#include "keystore.h"
#include "xml_doc.h"

using qb::Dialogs;

namespace {

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& placeholder = QString()) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  if (!placeholder.isEmpty()) e->setPlaceholderText(placeholder);
  return e;
}

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  return Named(new QPushButton(caption, parent), name);
}

QToolButton* MakeInfoButton(QWidget* parent, const char* name) {
  auto* b = Named(new QToolButton(parent), name);
  b->setText(QStringLiteral("?"));
  return b;
}

// Every masked field shows "*" for each character.
void Mask(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) h->addWidget(w, qobject_cast<QLineEdit*>(w) ? 1 : 0);
  return row;
}

}  // namespace

const QList<int>& TWizardBox::LauncherSizes() {
  static const QList<int> sizes{144, 96, 72, 48, 36};
  return sizes;
}

TWizardBox::TWizardBox(const lw::WizardVariant& variant, QWidget* parent) : QDialog(parent), Variant(variant) {
  setObjectName(Variant.objectName);
  setWindowTitle(Variant.caption);
  BuildWindow();
  FormCreate();
}

TWizardBox::~TWizardBox() { FormDestroy(); }

void TWizardBox::BuildWindow() {
  resize(628, 557);
  setMinimumSize(620, 550);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  auto* outer = new QVBoxLayout(this);
  MyTabs = Named(new QStackedWidget(this), "MyTabs");
  MyTabs->setFrameShape(QFrame::StyledPanel);
  // Each page keeps its caption as its title; the stack shows no captions.
  auto addPage = [this](QWidget* page, const QString& caption) {
    page->setWindowTitle(caption);
    MyTabs->addWidget(page);
  };
  outer->addWidget(MyTabs, 1);
  CMemo = Named(new QPlainTextEdit(this), "CMemo");
  CMemo->setReadOnly(true);
  CMemo->setFixedHeight(114);
  CMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  CMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  CMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  outer->addWidget(CMemo);

  // --- page 0: Config ---
  ConfigTab = Named(new QWidget, "ConfigTab");
  {
    auto* form = new QFormLayout(ConfigTab);
    DroidSDK = MakeEdit(ConfigTab, "DroidSDK", QStringLiteral("Directory containing Android tools. <SDK Path>\\sdk"));
    PickDroidFolder = MakeButton(ConfigTab, "PickDroidFolder", QStringLiteral("Select Folder"));
    DownloadDroid = MakeButton(ConfigTab, "DownloadDroid", QStringLiteral("Download"));
    form->addRow(QStringLiteral("Android SDK Location:"), Row(ConfigTab, {DroidSDK, PickDroidFolder, DownloadDroid}));
    JDK = MakeEdit(ConfigTab, "JDK",
                   QStringLiteral("Not a JRE path. The folder containing Java compiler,keytool and jarsigner"));
    PickJDKFolder = MakeButton(ConfigTab, "PickJDKFolder", QStringLiteral("Select Folder"));
    DownloadJDK = MakeButton(ConfigTab, "DownloadJDK", QStringLiteral("Download"));
    form->addRow(QStringLiteral("Java Development Kit (JDK) Folder:"), Row(ConfigTab, {JDK, PickJDKFolder, DownloadJDK}));
    ANT = MakeEdit(ConfigTab, "ANT", QStringLiteral("Required for building projects to Android apps."));
    OpenANT = MakeButton(ConfigTab, "OpenANT", QStringLiteral("Pick File"));
    DownloadAnt = MakeButton(ConfigTab, "DownloadAnt", QStringLiteral("Download"));
    form->addRow(QStringLiteral("Apache Ant\u2122 Tool:"), Row(ConfigTab, {ANT, OpenANT, DownloadAnt}));
    if (Variant.kindle) {
      WebView = MakeEdit(ConfigTab, "WebView", QStringLiteral("Required for displaying HTML5 content in app"));
      OpenWebJar = MakeButton(ConfigTab, "OpenWebJar", QStringLiteral("Select Folder"));
      DownloadAnt1 = MakeButton(ConfigTab, "DownloadAnt1", QStringLiteral("Download"));
      form->addRow(QStringLiteral("Amazon WebView API"), Row(ConfigTab, {WebView, OpenWebJar, DownloadAnt1}));
    }
    ShowHelper = MakeButton(ConfigTab, "ShowHelper", QStringLiteral("Show Help"));
    RAndTools = MakeButton(ConfigTab, "RAndTools", QStringLiteral("Required Android Tools"));
    NextTab1 = MakeButton(ConfigTab, "NextTab1", QStringLiteral("Next"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ShowHelper);
    buttons->addWidget(RAndTools);
    buttons->addStretch(1);
    buttons->addWidget(NextTab1);
    form->addRow(buttons);
  }
  addPage(ConfigTab, QStringLiteral("Config"));

  // --- page 1: Keystore ---
  Keystore = Named(new QWidget, "Keystore");
  {
    auto* grid = new QGridLayout(Keystore);
    HaveStore = Named(new QRadioButton(QStringLiteral("Load existing keystore "), Keystore), "HaveStore");
    NewStore = Named(new QRadioButton(QStringLiteral("Create new keystore"), Keystore), "NewStore");
    HaveStore->setChecked(true);
    OpenKeystore = MakeButton(Keystore, "OpenKeystore", QStringLiteral("Browse"));
    storefile = MakeEdit(Keystore, "storefile", QStringLiteral("Path to keystore file"));
    storefile->setReadOnly(true);
    storepass1 = MakeEdit(Keystore, "storepass1");
    storepass2 = MakeEdit(Keystore, "storepass2");
    storepass2->setEnabled(false);
    ShowPass = MakeButton(Keystore, "ShowPass", QStringLiteral("Show password"));
    DefStore = Named(new QCheckBox(QStringLiteral("Make this default keystore and don't ask again"), Keystore), "DefStore");
    NextTab2 = MakeButton(Keystore, "NextTab2", QStringLiteral("Next"));
    grid->addWidget(HaveStore, 0, 0);
    grid->addWidget(NewStore, 0, 1);
    grid->addWidget(storefile, 1, 0, 1, 2);
    grid->addWidget(OpenKeystore, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Keystore password:"), Keystore), 2, 0);
    grid->addWidget(storepass1, 2, 1);
    grid->addWidget(ShowPass, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Confirm password:"), Keystore), 3, 0);
    grid->addWidget(storepass2, 3, 1);
    grid->addWidget(DefStore, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->addWidget(NextTab2, 6, 2);
  }
  addPage(Keystore, QStringLiteral("Keystore"));

  // --- page 2: Certificate ---
  TabSheet1 = Named(new QWidget, "TabSheet1");
  {
    auto* form = new QFormLayout(TabSheet1);
    kalias = MakeEdit(TabSheet1, "kalias");
    keypass1 = MakeEdit(TabSheet1, "keypass1");
    keypass2 = MakeEdit(TabSheet1, "keypass2");
    yearsvalue = Named(new QSpinBox(TabSheet1), "yearsvalue");
    yearsvalue->setRange(25, 1000);
    yearsvalue->setValue(25);
    fullname = MakeEdit(TabSheet1, "fullname");
    city = MakeEdit(TabSheet1, "city");
    state = MakeEdit(TabSheet1, "state");
    org = MakeEdit(TabSheet1, "org");
    orgunit = MakeEdit(TabSheet1, "orgunit");
    country = MakeEdit(TabSheet1, "country");
    country->setMaxLength(2);
    ShowPass1 = MakeButton(TabSheet1, "ShowPass1", QStringLiteral("Show password"));
    BackTab1 = MakeButton(TabSheet1, "BackTab1", QStringLiteral("Back"));
    NextTab3 = MakeButton(TabSheet1, "NextTab3", QStringLiteral("Next"));
    form->addRow(QStringLiteral("Alias:"), kalias);
    form->addRow(QStringLiteral("Password:"), Row(TabSheet1, {keypass1, ShowPass1}));
    form->addRow(QStringLiteral("Confirm:"), keypass2);
    form->addRow(QStringLiteral("Validity (years):"), yearsvalue);
    form->addRow(QStringLiteral("First and Last Name:"), fullname);
    form->addRow(QStringLiteral("Organizational Unit:"), orgunit);
    form->addRow(QStringLiteral("Organization:"), org);
    form->addRow(QStringLiteral("City or Locality:"), city);
    form->addRow(QStringLiteral("State or Province:"), state);
    form->addRow(QStringLiteral("Country Code (XX):"), country);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BackTab1);
    buttons->addStretch(1);
    buttons->addWidget(NextTab3);
    form->addRow(buttons);
  }
  addPage(TabSheet1, QStringLiteral("Certificate"));

  // --- page 3: project properties ---
  AndroidTab = Named(new QWidget, "AndroidTab");
  {
    auto* grid = new QGridLayout(AndroidTab);
    auto* form = new QFormLayout;
    APKProject = MakeEdit(AndroidTab, "APKProject");
    APKPath = MakeEdit(AndroidTab, "APKPath");
    APKPath->setReadOnly(true);
    PickProject = MakeButton(AndroidTab, "PickProject", QStringLiteral("Select Folder"));
    APKName = MakeEdit(AndroidTab, "APKName");
    APKID = MakeEdit(AndroidTab, "APKID");
    APIBox = Named(new QComboBox(AndroidTab), "APIBox");
    APIBox->setEditable(false);
    ReloadAPIS = MakeButton(AndroidTab, "ReloadAPIS", QStringLiteral("Reload"));
    ManageAPIS = MakeButton(AndroidTab, "ManageAPIS", QStringLiteral("Manage"));
    SpeedButton1 = MakeInfoButton(AndroidTab, "SpeedButton1");
    form->addRow(QStringLiteral("Android Activity/Project Name:"), APKProject);
    form->addRow(QStringLiteral("Project output path:"), Row(AndroidTab, {APKPath, PickProject}));
    form->addRow(QStringLiteral("Application Name:"), APKName);
    form->addRow(QStringLiteral("Package Name/Unique Identifer"), APKID);
    auto* apiRow = new QHBoxLayout;
    apiRow->addWidget(APIBox, 1);
    apiRow->addWidget(ReloadAPIS);
    apiRow->addWidget(ManageAPIS);
    apiRow->addWidget(SpeedButton1);
    form->addRow(QStringLiteral("API Target:"), apiRow);
    grid->addLayout(form, 0, 0, 1, 2);
    IconPrev = Named(new QLabel(AndroidTab), "IconPrev");
    IconPrev->setFixedSize(150, 150);
    IconPrev->setAlignment(Qt::AlignCenter);
    IconPrev->setFrameShape(QFrame::StyledPanel);
    SelectIconBtn = MakeButton(AndroidTab, "SelectIconBtn", QStringLiteral("Pick Icon"));
    Image3 = MakeButton(AndroidTab, "Image3", QStringLiteral("\u2605"));
    Image3->setFlat(true);
    Image3->setToolTip(QStringLiteral("Fill in sample values"));
    NextTab4 = MakeButton(AndroidTab, "NextTab4", QStringLiteral("Next"));
    auto* iconColumn = new QVBoxLayout;
    iconColumn->addWidget(IconPrev);
    iconColumn->addWidget(SelectIconBtn);
    grid->addLayout(iconColumn, 0, 2);
    grid->setRowStretch(1, 1);
    grid->addWidget(Image3, 2, 0, Qt::AlignLeft);
    grid->addWidget(NextTab4, 2, 2);
  }
  addPage(AndroidTab, QStringLiteral("AndroidTab"));

  // --- page 4: content, signing, version, build ---
  FinalTab = Named(new QWidget, "FinalTab");
  {
    auto* v = new QVBoxLayout(FinalTab);
    LocalApp = Named(new QRadioButton(QStringLiteral("Local file"), FinalTab), "LocalApp");
    OnlineApp = Named(new QRadioButton(QStringLiteral("Online URL:"), FinalTab), "OnlineApp");
    OnlineApp->setChecked(true);
    AppURL = MakeEdit(FinalTab, "AppURL");
    AppURL->setText(QStringLiteral("http://"));
    ContentNote = Named(new QLabel(QString(Variant.finalNote).remove(QLatin1Char('\r')), FinalTab), "ContentNote");
    OpenAssets = MakeButton(FinalTab, "OpenAssets", QStringLiteral("Open assets folder"));
    SpeedButton4 = MakeInfoButton(FinalTab, "SpeedButton4");
    auto* content = new QGridLayout;
    content->addWidget(LocalApp, 0, 0);
    content->addWidget(OnlineApp, 0, 1);
    content->addWidget(ContentNote, 0, 2, 2, 1);
    content->addWidget(AppURL, 1, 0, 1, 2);
    content->addWidget(OpenAssets, 2, 0);
    content->addWidget(SpeedButton4, 2, 1, Qt::AlignLeft);
    v->addLayout(content);
    AppFull = Named(new QCheckBox(QStringLiteral("Fullscreen application"), FinalTab), "AppFull");
    OMenu = Named(new QCheckBox(QStringLiteral("Hide options menu"), FinalTab), "OMenu");
    NoCache = Named(new QCheckBox(QStringLiteral("Clear web cache on exit"), FinalTab), "NoCache");
    NoCache->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(AppFull);
    options->addWidget(OMenu);
    options->addWidget(NoCache);
    v->addLayout(options);
    auto* groups = new QHBoxLayout;
    auto* signing = new QGroupBox(QStringLiteral("Signing Options"), FinalTab);
    auto* signingForm = new QFormLayout(signing);
    KeyAlias = MakeEdit(signing, "KeyAlias");
    PassEdit = MakeEdit(signing, "PassEdit");
    SavePass = Named(new QCheckBox(QStringLiteral("Remember password"), signing), "SavePass");
    signingForm->addRow(QStringLiteral("Key Alias:"), KeyAlias);
    signingForm->addRow(QStringLiteral("Private Key Password:"), PassEdit);
    signingForm->addRow(SavePass);
    auto* version = new QGroupBox(QStringLiteral("Version Info"), FinalTab);
    auto* versionForm = new QFormLayout(version);
    VCode = Named(new QSpinBox(version), "VCode");
    VCode->setRange(1, 100);
    VCode->setValue(1);
    VName = MakeEdit(version, "VName");
    VName->setText(QStringLiteral("1.0"));
    SpeedButton5 = MakeInfoButton(version, "SpeedButton5");
    versionForm->addRow(QStringLiteral("Version Code:"), VCode);
    auto* vnameRow = new QHBoxLayout;
    vnameRow->addWidget(VName, 1);
    vnameRow->addWidget(SpeedButton5);
    versionForm->addRow(QStringLiteral("Version:"), vnameRow);
    groups->addWidget(signing, 1);
    groups->addWidget(version, 1);
    v->addLayout(groups);
    v->addStretch(1);
    BackTab2 = MakeButton(FinalTab, "BackTab2", QStringLiteral("Back"));
    BuildAppBtn = MakeButton(FinalTab, "BuildAppBtn", QStringLiteral("Build Application"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BackTab2);
    buttons->addStretch(1);
    buttons->addWidget(BuildAppBtn);
    v->addLayout(buttons);
  }
  addPage(FinalTab, QStringLiteral("FinalTab"));

  SaveD.overwritePrompt = true;

  // --- events ---
  connect(NextTab1, &QPushButton::clicked, this, &TWizardBox::NextTab1Click);
  connect(NextTab2, &QPushButton::clicked, this, &TWizardBox::NextTab2Click);
  connect(NextTab3, &QPushButton::clicked, this, &TWizardBox::NextTab3Click);
  connect(NextTab4, &QPushButton::clicked, this, &TWizardBox::NextTab4Click);
  connect(BackTab1, &QPushButton::clicked, this, &TWizardBox::BackTab1Click);
  connect(BackTab2, &QPushButton::clicked, this, &TWizardBox::BackTab2Click);
  connect(NewStore, &QRadioButton::toggled, this, &TWizardBox::NewStoreChange);
  connect(OpenKeystore, &QPushButton::clicked, this, &TWizardBox::OpenKeystoreClick);
  connect(storepass1, &QLineEdit::textChanged, this, &TWizardBox::PassEditChange);
  connect(KeyAlias, &QLineEdit::textChanged, this, &TWizardBox::PassEditChange);
  connect(PassEdit, &QLineEdit::textChanged, this, &TWizardBox::PassEditChange);
  connect(DefStore, &QCheckBox::toggled, this, &TWizardBox::PassEditChange);
  connect(SavePass, &QCheckBox::toggled, this, &TWizardBox::SavePassChange);
  connect(ShowPass, &QPushButton::clicked, this, &TWizardBox::ShowPassClick);
  connect(ShowPass1, &QPushButton::clicked, this, &TWizardBox::ShowPass1Click);
  connect(SelectIconBtn, &QPushButton::clicked, this, &TWizardBox::SelectIconBtnClick);
  connect(PickProject, &QPushButton::clicked, this, &TWizardBox::PickProjectClick);
  connect(LocalApp, &QRadioButton::toggled, this, [this](bool on) {
    if (on) LocalAppChange();
  });
  connect(OnlineApp, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OnlineAppChange();
  });
  connect(Image3, &QPushButton::clicked, this, &TWizardBox::Image3Click);
  connect(ShowHelper, &QPushButton::clicked, this, &TWizardBox::ShowHelperClick);
  connect(DownloadDroid, &QPushButton::clicked, this, &TWizardBox::DownloadDroidClick);
  connect(DownloadJDK, &QPushButton::clicked, this, &TWizardBox::DownloadJDKClick);
  connect(DownloadAnt, &QPushButton::clicked, this, &TWizardBox::DownloadAntClick);
  connect(SpeedButton1, &QToolButton::clicked, this, &TWizardBox::SpeedButton1Click);
  connect(SpeedButton4, &QToolButton::clicked, this, &TWizardBox::SpeedButton4Click);
  connect(SpeedButton5, &QToolButton::clicked, this, &TWizardBox::SpeedButton5Click);
  connect(PickDroidFolder, &QPushButton::clicked, this, &TWizardBox::PickDroidFolderClick);
  connect(PickJDKFolder, &QPushButton::clicked, this, &TWizardBox::PickJDKFolderClick);
  connect(OpenANT, &QPushButton::clicked, this, &TWizardBox::OpenANTClick);
  connect(RAndTools, &QPushButton::clicked, this, &TWizardBox::RAndToolsClick);
  connect(ReloadAPIS, &QPushButton::clicked, this, &TWizardBox::ReloadAPISClick);
  connect(ManageAPIS, &QPushButton::clicked, this, &TWizardBox::ManageAPISClick);
  connect(OpenAssets, &QPushButton::clicked, this, &TWizardBox::OpenAssetsClick);
  connect(BuildAppBtn, &QPushButton::clicked, this, &TWizardBox::BuildAppBtnClick);
  if (Variant.kindle) {
    connect(OpenWebJar, &QPushButton::clicked, this, &TWizardBox::OpenWebJarClick);
    connect(DownloadAnt1, &QPushButton::clicked, this, &TWizardBox::DownloadAnt1Click);
  }
  // The country code is written in capitals as it is typed.
  connect(country, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = text.toUpper();
    if (upper != text) {
      const int cursor = country->cursorPosition();
      country->setText(upper);
      country->setCursorPosition(cursor);
    }
  });
  for (QLineEdit* e : {APKID, APKProject, VName}) e->installEventFilter(this);
  // The page's Next is its default button, so Enter in a field goes forward
  // through the page's checks and never presses the first button of the
  // page (a folder or file dialog). The last page has none: the build
  // starts only from its own button.
  connect(MyTabs, &QStackedWidget::currentChanged, this, [this](int index) {
    const QList<QPushButton*> forward{NextTab1, NextTab2, NextTab3, NextTab4};
    for (QPushButton* b : findChildren<QPushButton*>()) b->setDefault(index < forward.size() && b == forward.at(index));
  });
}

// ---------------------------------------------------------------------------
// Start-up, show and close-down

void TWizardBox::FormCreate() {
  MyTabs->setCurrentIndex(0);
  NextTab1->setDefault(true);
  for (QLineEdit* e : {storepass1, storepass2, keypass1, PassEdit, keypass2}) Mask(e);

  // Each start-up step that fails is reported once; the steps after it
  // still run, so a missing archive does not cost the settings, and a
  // missing picture still leaves a complete icon set.
  QString error;
  if (!OpenTemplateArchive(qb::ProgramFile(Variant.archiveFile), &error)) Dialogs::showError(error, this);
  QDir().mkpath(qb::ProgramFile(QStringLiteral("Res")));
  if (QFileInfo::exists(SettingsPath())) LoadSettings(SettingsPath());
  BuildPlaceholderIcons();
  const QImage sample = qb::LoadPicture(qb::ProgramFile(QStringLiteral("Res/EmptyApp.png")));
  if (!sample.isNull()) {
    Image3->setText(QString());
    Image3->setIcon(QPixmap::fromImage(sample));
    Image3->setIconSize(QSize(48, 48));
  }
}

bool TWizardBox::OpenTemplateArchive(const QString& path, QString* error) {
  TemplatePak = new TPakArchive(this);
  return TemplatePak->OpenArchive(path, QIODevice::ReadOnly, error);
}

void TWizardBox::BuildPlaceholderIcons() {
  QString error;
  QImage picture = qb::LoadPicture(qb::ProgramFile(QStringLiteral("Res/EmptyProject.png")), &error);
  if (picture.isNull()) {
    Dialogs::showError(error, this);
    picture = QImage(144, 144, QImage::Format_ARGB32);
    picture.fill(QColor(0xd0, 0xd0, 0xd0));
  }
  SetIconPreview(picture);
  MakeLauncherIcons(picture);
}

void TWizardBox::SetIconPreview(const QImage& picture) {
  IconPicture = picture;
  IconPrev->setPixmap(QPixmap::fromImage(
      picture.scaled(IconPrev->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TWizardBox::MakeLauncherIcons(const QImage& picture) {
  QList<QImage> icons;
  for (int size : LauncherSizes()) icons << qb::ResampleImage(picture, size, size);
  LauncherIcons = icons;
}

void TWizardBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TWizardBox::FormShow() {
  CheckToolChain();
  if (ToolsReady) {
    MyTabs->setCurrentIndex(1);
    FillTargetList();
  } else {
    MyTabs->setCurrentIndex(0);
  }
  const bool storePresent = !storefile->text().isEmpty() && QFileInfo(storefile->text()).isFile();
  if (DefStore->isChecked() && storePresent && ToolsReady) {
    MyTabs->setCurrentIndex(3);
  } else if (ToolsReady && DefStore->isChecked() && !storePresent) {
    Log(QStringLiteral("Can't find saved keystore! Please provide new one"));
    MyTabs->setCurrentIndex(1);
    storefile->clear();
    storepass1->clear();
  }
  if (APKPath->text().isEmpty() || !QFileInfo(APKPath->text()).isDir()) APKPath->clear();
}

void TWizardBox::FormDestroy() {
  if (Destroyed) return;
  Destroyed = true;
  if (SettingsChanged) {
    SaveSettings();
    QString error;
    if (!qb::xml::SaveFile(SettingsDoc, SettingsWritePath(), &error)) Dialogs::showError(error, this);
  }
  SettingsDoc.reset();
  if (TemplatePak) TemplatePak->CloseAll();
  delete TemplatePak;
  TemplatePak = nullptr;
}

QString TWizardBox::SettingsPath() const { return qb::SettingsReadPath(QStringLiteral("Loomwright"), Variant.settingsFile); }

QString TWizardBox::SettingsWritePath() const {
  return qb::SettingsWritePath(QStringLiteral("Loomwright"), Variant.settingsFile);
}

void TWizardBox::Log(const QString& line) { CMemo->appendPlainText(line); }

void TWizardBox::Log(const lw::LogLine& line) { Log(line.stamped ? lw::TimeStamp() + line.text : line.text); }

// ---------------------------------------------------------------------------
// Navigation and the Keystore page

void TWizardBox::NextTab1Click() {
  CheckToolChain();
  if (ToolsReady) MyTabs->setCurrentIndex(1);
}

void TWizardBox::NextTab2Click() {
  const QString problem =
      lw::CheckKeystoreChoice(NewStore->isChecked(), storefile->text(), storepass1->text(), storepass2->text());
  if (!problem.isEmpty()) {
    Dialogs::showMessage(problem, this);
    return;
  }
  const QString name = QFileInfo(storefile->text()).fileName();
  if (HaveStore->isChecked()) {
    MyTabs->setCurrentIndex(3);
    Log(QStringLiteral("***"));
    Log(QStringLiteral("Keystore loaded:\"") + name + QStringLiteral("\"") +
        QStringLiteral(" and we are ready to rock!"));
  } else {
    MyTabs->setCurrentIndex(2);
  }
}

void TWizardBox::BackTab1Click() { MyTabs->setCurrentIndex(1); }

void TWizardBox::BackTab2Click() { MyTabs->setCurrentIndex(3); }

void TWizardBox::NewStoreChange() { storepass2->setEnabled(NewStore->isChecked()); }

void TWizardBox::OpenKeystoreClick() {
  qb::FileDialog& dialog = HaveStore->isChecked() ? OpenD : SaveD;
  dialog.defaultExt = QStringLiteral(".keystore");
  dialog.fileName.clear();
  dialog.filter = HaveStore->isChecked() ? QStringLiteral("Java Keystore|*.keystore;*.jks;*.bks")
                                         : QStringLiteral("Java Keystore|*.keystore;*.jks");
  if (!dialog.execute(this)) return;
  storefile->setText(qb::NativePath(flavour, dialog.fileName));
  SettingsChanged = true;
}

void TWizardBox::PassEditChange() {
  if (!Loading) SettingsChanged = true;
}

void TWizardBox::SavePassChange() {
  if (!Loading) SettingsChanged = true;
}

void TWizardBox::ShowPassClick() {
  Dialogs::showMessage(QStringLiteral("And that great password is:\r") + storepass1->text(), this);
}

void TWizardBox::ShowPass1Click() {
  Dialogs::showMessage(QStringLiteral("And that great password is:\r") + keypass1->text(), this);
}

// ---------------------------------------------------------------------------
// Project page

void TWizardBox::APKIDKeyPress(QChar& key) {
  const ushort c = key.unicode();
  if (c == 8) return;
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
        c == '.'))
    key = QChar();
}

void TWizardBox::APKProjectKeyPress(QChar& key) {
  const ushort c = key.unicode();
  if (c == 8) return;
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
    key = QChar();
}

void TWizardBox::VNameKeyPress(QChar& key) {
  const ushort c = key.unicode();
  if (c == 8) return;
  if (!((c >= '0' && c <= '9') || c == '.')) key = QChar();
}

bool TWizardBox::TypesText(Qt::KeyboardModifiers modifiers, const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  // Formatting characters are typed even with Ctrl+Shift on Windows.
  if (first.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
  return first.unicode() >= 32 && first.unicode() != 127;
}

void TWizardBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
    const QList<QPushButton*> forward{NextTab1, NextTab2, NextTab3, NextTab4};
    const int page = MyTabs->currentIndex();
    if (page >= 0 && page < forward.size() && forward.at(page)->isEnabled()) forward.at(page)->click();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && held == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TWizardBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == APKID || watched == APKProject || watched == VName)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only typed characters are filtered; editing and navigation keys
    // (which type nothing, or a control character) and shortcuts pass.
    // Every character of the text is checked: one refused drops the key.
    if (TypesText(key->modifiers(), text)) {
      for (QChar c : text) {
        if (watched == APKID)
          APKIDKeyPress(c);
        else if (watched == APKProject)
          APKProjectKeyPress(c);
        else
          VNameKeyPress(c);
        if (c.isNull()) return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TWizardBox::SelectIconBtnClick() {
  if (!OpenPic.execute(this)) return;
  QString error;
  const QImage picture = qb::LoadPicture(OpenPic.fileName, &error);
  if (picture.isNull()) {
    Dialogs::showError(error, this);
    return;
  }
  SetIconPreview(picture);
  if (picture.width() != picture.height()) {
    Dialogs::showMessage(QStringLiteral("Application icon must be square image."), this);
    return;
  }
  if (picture.width() < 144 || picture.height() < 144) {
    Dialogs::showMessage(QStringLiteral("Image is too small! It must be at least 144x144px size.\rDon't give up and "
                                        "provide me a new image"),
                         this);
    return;
  }
  MakeLauncherIcons(picture);
}

void TWizardBox::PickProjectClick() {
  if (!SelectDir.execute(this)) return;
  APKPath->setText(qb::NativePath(flavour, SelectDir.fileName));
  SettingsChanged = true;
}

void TWizardBox::LocalAppChange() { AppURL->setText(QStringLiteral("index.html")); }

void TWizardBox::OnlineAppChange() { AppURL->setText(QStringLiteral("http://")); }

void TWizardBox::Image3Click() { FillSampleValues(); }

void TWizardBox::FillSampleValues() {
  APKName->setText(QStringLiteral("Awesome App"));
  APKProject->setText(QStringLiteral("LameX"));
  OMenu->setChecked(true);
  AppURL->setText(Variant.sampleUrl);
  APKID->setText(QStringLiteral("com.lame.app"));
}

// ---------------------------------------------------------------------------
// Help, download and information buttons

void TWizardBox::ShowHelperClick() {
  const QString help = qb::ProgramFile(lw::links::HelpFileName(qb::HostFlavour()));
  if (QFileInfo::exists(help))
    qb::OpenWithDefault(help);
  else
    Dialogs::showMessage(lw::links::MissingHelpMessage(), this);
}

void TWizardBox::DownloadDroidClick() {
  Dialogs::showMessage(
      QStringLiteral("You don't need to download whole SDK bundle.\rSelect Existing IDE option and download setup"),
      this);
  qb::OpenWithDefault(QLatin1String(lw::kAndroidSdkDownloadUrl));
}

void TWizardBox::DownloadJDKClick() {
  Dialogs::showMessage(QStringLiteral("You only need to download JDK from that page"), this);
  qb::OpenWithDefault(QLatin1String(lw::kJdkDownloadUrl));
}

void TWizardBox::DownloadAntClick() {
  Dialogs::showMessage(QStringLiteral("You may also find Ant in Elicpse/plugins folder"), this);
  qb::OpenWithDefault(QLatin1String(lw::kAntHomeUrl));
}

void TWizardBox::DownloadAnt1Click() { qb::OpenWithDefault(QLatin1String(lw::kAmazonWebViewUrl)); }

void TWizardBox::SpeedButton1Click() {
  Dialogs::messageDlg(QStringLiteral("Required Android tools"), Variant.apiInfoText, QMessageBox::Information,
                      QMessageBox::Ok, this);
}

void TWizardBox::SpeedButton4Click() {
  Dialogs::showMessage(QStringLiteral("For offline HTML5 apps you need to copy all your\rapplication data into assets "
                                      "folder located in project directory."),
                       this);
}

void TWizardBox::SpeedButton5Click() {
  Dialogs::showMessage(QStringLiteral("With every new version you need to increase version code by one.\rFor example "
                                      "you make version 1.1 so the version code will be 2 and etc."),
                       this);
}
