#include "descriptor_page.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "air_sdk.h"
#include "build_process.h"
#include "code_form.h"
#include "notice.h"
#include "program_folder.h"
#include "tool_paths.h"
#include "widget_factory.h"

namespace qq = qb::quillbox;
using qb::ui::MakeButton;
using qb::ui::MakeEdit;

namespace {

const QString kDescriptorFilter = QStringLiteral("XML Descriptor (*.xml)|*.xml");
// Characters that can be typed into the version field.
constexpr int kVersionMaxLength = 11;

// Selects the entry of `box` whose text is exactly `text`; false (selection
// unchanged) when there is none.
bool selectEntry(QComboBox* box, const QString& text) {
  const int i = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (i < 0) return false;
  box->setCurrentIndex(i);
  return true;
}

// Gives an option box a new list; a text that is still offered stays
// selected, a typed text that never was an entry stays as typed.
void replaceList(QComboBox* box, const QStringList& items, const QString& keep) {
  box->blockSignals(true);
  box->clear();
  box->addItems(items);
  if (!selectEntry(box, keep)) {
    if (box->isEditable())
      box->setEditText(keep);
    else
      box->setCurrentIndex(0);
  }
  box->blockSignals(false);
}

QString folderOf(const QString& path) {
  if (path.isEmpty()) return QString();
  return QFileInfo(path).absolutePath();
}

}  // namespace

TDescriptorPage::TDescriptorPage(TFileDialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("XMLTab"));
  buildFields();
  versionEdit_->installEventFilter(this);
}

void TDescriptorPage::buildFields() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(4);

  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignLeft);
  form->setVerticalSpacing(4);
  idEdit_ = MakeEdit(this, "IDEdit", tr("Eg. com.example.EpicGame"));
  filenameEdit_ = MakeEdit(this, "AppFilename", tr("Used as the filename for the application"));
  nameEdit_ = MakeEdit(this, "NameField", tr("You can add  it for each language by editing XML"));
  versionEdit_ = MakeEdit(this, "AppVersion", tr(" <0-999>.<0-999>.<0-999>"));
  versionEdit_->setText(QStringLiteral("1.0.0"));
  versionEdit_->setMaxLength(kVersionMaxLength);
  versionEdit_->setToolTip(tr("Type major version, minor version , build number eg. 1.0.320"));
  contentEdit_ = MakeEdit(this, "ContentField", tr("Main SWF or HTML file."));
  openContentButton_ = MakeButton(this, "OpenContent", tr("Open SWF"));
  auto* contentRow = new QHBoxLayout;
  contentRow->addWidget(contentEdit_, 1);
  contentRow->addWidget(openContentButton_);
  sdkBox_ = qb::ui::MakeCombo(this, "AirBox", qq::AirVersions(), QStringLiteral("3.7"), false);
  sdkBox_->setToolTip(qb::Dialogs::displayText(
      tr("The version of the AIR runtime required for this application to run.\r\nMust be same as "
         "defined in your mobile AIR application project properties.")));
  form->addRow(tr("Unique Application Identifier:"), idEdit_);
  form->addRow(tr("Filename:"), filenameEdit_);
  form->addRow(tr("Name displayed in the apps launcher"), nameEdit_);
  form->addRow(tr("Version number:"), versionEdit_);
  form->addRow(tr("Main content file:"), contentRow);
  form->addRow(tr("Required AIR SDK version:"), sdkBox_);
  layout->addLayout(form);

  // The expandable panel of optional parameters.
  auto* header = qb::ui::MakeToolButton(this, "OptionalPanelHeader", tr("Optional advanced parameters:"));
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setArrowType(Qt::DownArrow);
  header->setCheckable(true);
  header->setChecked(true);
  header->setAutoRaise(true);
  layout->addWidget(header);
  optionalPanel_ = qb::ui::Named(new QWidget(this), "OptionalPanel");
  auto* optional = new QFormLayout(optionalPanel_);
  optional->setContentsMargins(12, 0, 0, 0);
  optional->setVerticalSpacing(4);
  copyrightEdit_ = MakeEdit(optionalPanel_, "CopyEdit", tr("Eg. Copyright 2026 example.com"));
  descriptionEdit_ = MakeEdit(optionalPanel_, "DescEdit", tr("Eg. 8-Bit Arcade game"));
  ratioBox_ = qb::ui::MakeCombo(optionalPanel_, "RatioBox", qq::RatioDesignList(), QStringLiteral("any"), true);
  renderBox_ = qb::ui::MakeCombo(optionalPanel_, "RenderBox", qq::RenderDesignList(), QStringLiteral("auto"), true);
  autoOrientsCheck_ = qb::ui::MakeCheck(optionalPanel_, "AOrients", tr("Auto-orienting"));
  autoOrientsCheck_->setToolTip(tr("Whether the app will begin auto-orienting on launch. Optional."));
  fullScreenCheck_ = qb::ui::MakeCheck(optionalPanel_, "Fullscreen", tr("Fullscreen"));
  fullScreenCheck_->setToolTip(tr("Whether the app launches in full screen. Optional."));
  manifestButton_ = MakeButton(optionalPanel_, "DroidInfo", tr("Edit Android manifest"));
  targetSdkBox_ = qb::ui::MakeCombo(optionalPanel_, "TargetSdkBox", {}, QString(), true);
  targetSdkBox_->setCurrentIndex(-1);
  targetSdkBox_->setEditText(QString());
  targetSdkBox_->lineEdit()->setPlaceholderText(tr("SDK's default"));
  targetSdkBox_->setToolTip(qb::Dialogs::displayText(
      tr("Android API level the app targets (uses-sdk android:targetSdkVersion). Empty: the AIR SDK's "
         "default.\r\nGoogle Play requires %1 for new apps and updates.")
          .arg(qq::PlayTargetLevelToday())));
  optional->addRow(tr("Copyright:"), copyrightEdit_);
  optional->addRow(tr("Description:"), descriptionEdit_);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(ratioBox_, 1);
  boxes->addWidget(new QLabel(tr("Render Mode:"), optionalPanel_));
  boxes->addWidget(renderBox_, 1);
  optional->addRow(tr("Aspect Ratio:"), boxes);
  auto* checks = new QHBoxLayout;
  checks->addWidget(autoOrientsCheck_);
  checks->addWidget(fullScreenCheck_);
  checks->addStretch(1);
  checks->addWidget(manifestButton_);
  optional->addRow(checks);
  optional->addRow(tr("Target Android API level:"), targetSdkBox_);
  layout->addWidget(optionalPanel_);
  connect(header, &QToolButton::toggled, this, [this, header](bool open) {
    optionalPanel_->setVisible(open);
    header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  });

  layout->addStretch(1);
  loadButton_ = MakeButton(this, "LoadXML", tr("Load From File"));
  generateButton_ = MakeButton(this, "GenXML", tr("Generate Application Descriptor"));
  auto* row = new QHBoxLayout;
  row->addWidget(loadButton_);
  row->addStretch(1);
  row->addWidget(generateButton_);
  layout->addLayout(row);

  connect(loadButton_, &QPushButton::clicked, this, &TDescriptorPage::loadDescriptor);
  connect(generateButton_, &QPushButton::clicked, this, &TDescriptorPage::generateDescriptor);
  connect(openContentButton_, &QPushButton::clicked, this, &TDescriptorPage::chooseContentFile);
  connect(manifestButton_, &QPushButton::clicked, this, &TDescriptorPage::editAndroidManifest);
  // Only a choice of the user runs the SDK rules; loading a descriptor
  // selects the version without them.
  connect(sdkBox_, &QComboBox::activated, this, &TDescriptorPage::applySdkRules);
}

void TDescriptorPage::notice(const QString& title, const QString& text, int icon, int corner, int margin, int seconds) {
  qb::ShowNotice(window(), title, text, icon, corner, margin, seconds);
}

bool TDescriptorPage::eventFilter(QObject* watched, QEvent* event) {
  // The version field takes digits and dots only.
  if (watched == versionEdit_ && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1 && text.at(0).isPrint() && !qq::IsVersionKey(text.at(0))) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- loading ----

bool TDescriptorPage::loadFile(const QString& path) {
  QString error;
  if (!document_.load(path, &error)) {
    qb::Dialogs::showError(tr("The descriptor could not be loaded:\r%1").arg(error), this);
    return false;
  }
  return true;
}

void TDescriptorPage::loadDescriptor() {
  dialogs_.OpenFile.prepare({.title = TFileDialogs::openFileTitle(),
                             .filter = kDescriptorFilter,
                             .initialDir = qq::DialogStartFolder({folderOf(descriptorPath_)}, qb::ProgramFolder())});
  if (!dialogs_.OpenFile.execute(this)) return;
  const QString path = dialogs_.OpenFile.fileName;
  if (!loadFile(path)) return;
  emit descriptorPathChanged(path);
  // A load that stopped at an error stops this handler there too.
  if (!fillFromDocument()) return;
  emit descriptorRead();
  manifestButton_->setEnabled(true);
}

void TDescriptorPage::showDescriptorFile(const QString& path) {
  if (!loadFile(path)) return;
  fillFromDocument();
}

bool TDescriptorPage::fillFromDocument() {
  const QString problem = tr("I think we have a problem!");
  const qq::ParsedDescriptor d = document_.read();
  if (!d.isDescriptor) {
    notice(problem,
           tr("Your provided XML file doesn't\rseems to be correct Adobe AIR application descriptor! "
              "Please provide the correct file."),
           1, 2, 10, 61);
    return true;
  }
  // A version the list lacks joins it: the descriptor keeps its namespace.
  if (!selectEntry(sdkBox_, d.sdkVersion) && qq::IsDottedVersion(d.sdkVersion)) {
    QStringList versions;
    for (int i = 0; i < sdkBox_->count(); ++i) versions << sdkBox_->itemText(i);
    sdkBox_->clear();
    sdkBox_->addItems(qq::WithVersion(versions, d.sdkVersion));
    selectEntry(sdkBox_, d.sdkVersion);
  }
  QString tooNew;
  // One notice of it at a time, the last descriptor's.
  qb::CloseNotices(qq::NamespaceNoticeTitle());
  if (!qq::CheckNamespaceForSdk(airSdk_, d.sdkVersion, &tooNew))
    notice(qq::NamespaceNoticeTitle(), tooNew, 1, 2, 10, 61);

  struct Required {
    const std::optional<QString>& value;
    QLineEdit* field;
    const char* element;
  };
  for (const Required& r : {Required{d.id, idEdit_, "id"}, Required{d.filename, filenameEdit_, "filename"},
                            Required{d.name, nameEdit_, "name"}}) {
    if (r.value)
      r.field->setText(*r.value);
    else
      notice(problem,
             tr("Your provided XML file doesn't\rhave a <%1> value! Please fix it.").arg(QLatin1String(r.element)), 1,
             2, 10, 61);
  }
  // The length limit is for typing: a longer loaded version stays whole.
  versionEdit_->setMaxLength(std::max(kVersionMaxLength, int(d.versionNumber.size())));
  versionEdit_->setText(d.versionNumber);
  descriptionEdit_->setText(d.description);
  copyrightEdit_->setText(d.copyright);
  contentEdit_->setText(d.content);
  emit mainFileChanged(d.content);
  const qq::DescriptorValues loaded = qq::DescriptorValuesOf(d);
  selectEntry(ratioBox_, loaded.aspectRatio);
  selectEntry(renderBox_, loaded.renderMode);
  if (d.booleansRead >= 1) autoOrientsCheck_->setChecked(d.autoOrients);
  if (d.booleansRead >= 2) fullScreenCheck_->setChecked(d.fullScreen);
  if (!d.booleanError.isEmpty()) {
    // Generation changes only what the user changes from here on.
    document_.setFilledValues(values());
    qb::Dialogs::showError(d.booleanError, this);
    return false;
  }

  // The Android block comes from the file as loaded.
  QString templateError;
  const bool hasAndroid = document_.adoptLoadedAndroidBlock(&templateError);
  const QString iconFolder = document_.iconFolder();
  if (!iconFolder.isEmpty()) emit packageEntryFound(iconFolder);
  if (!hasAndroid) {
    notice(tr("Android options missing"),
           tr("I can't find Android records in app XML\rDefault Android permissions and settings will be added."), 0, 2,
           10, 61);
    if (!templateError.isEmpty()) qb::Dialogs::showError(templateError, this);
  }
  if (manifestBox_) {
    manifestBox_->ReloadManifes->setEnabled(true);
    manifestBox_->setText(androidText());
  }
  const pugi::xml_node android = document_.document().document_element().child("android");
  targetSdkBox_->setEditText(hasAndroid ? qq::TargetSdkOf(android) : QString());
  // Additions that are not XML show no level: say so, not "SDK's default".
  QString unread;
  const bool additionsRead = !hasAndroid || qq::CheckManifestAdditions(android, &unread);
  targetSdkBox_->lineEdit()->setPlaceholderText(additionsRead ? tr("SDK's default") : tr("Not read: see the notice"));
  if (!additionsRead)
    notice(tr("Manifest additions"),
           tr("%1\rThe target API level cannot be shown; correct them in \"Edit Android manifest\".").arg(unread), 1, 2,
           10, 61);
  // Generation changes only what the user changes from here on.
  document_.setFilledValues(values());
  return true;
}

void TDescriptorPage::setAirVersions(const QStringList& versions, const QString& newest) {
  const QString shown = sdkBox_->currentText();
  const bool loaded = !document_.loadedPath().isEmpty() && document_.read().isDescriptor;
  sdkBox_->clear();
  sdkBox_->addItems(loaded ? qq::WithVersion(versions, shown) : versions);
  selectEntry(sdkBox_, loaded ? shown : newest);
}

void TDescriptorPage::setTargetLevels(const QList<int>& levels) {
  const QString text = targetSdkBox_->currentText();
  targetSdkBox_->clear();
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) targetSdkBox_->addItem(QString::number(*it));
  targetSdkBox_->setCurrentIndex(-1);
  targetSdkBox_->setEditText(text);
}

// ---- options ----

void TDescriptorPage::applySdkRules() {
  const QString render = renderBox_->currentText();
  const QString ratio = ratioBox_->currentText();
  const qq::SdkOptions o = qq::OptionsForSdk(sdkBox_->currentText(), render, ratio);
  replaceList(renderBox_, o.renderList, render);
  if (o.renderReset) {
    renderBox_->setCurrentIndex(0);
    notice(tr("Old SDK"), tr("Comrade, \"direct\" rendering mode is not supported in 2.7 and older versions."), 0, 0,
           15, 7);
  }
  replaceList(ratioBox_, o.ratioList, ratio);
  if (o.ratioReset) {
    notice(tr("Old SDK"),
           tr("Comrade, \"any\" aspect ratio is not supported in 3.2 and older versions.Select "
              "landscape or portrait screen aspect ratio."),
           0, 3, 15, 7);
    autoOrientsCheck_->setChecked(true);
    ratioBox_->setCurrentIndex(0);
  }
}

void TDescriptorPage::chooseContentFile() {
  qb::FileDialog& open = dialogs_.OpenD;
  open.prepare({.title = TFileDialogs::openDTitle(),
                .filter = TFileDialogs::openDFilter(),
                .initialDir = folderOf(descriptorPath_)});
  if (!open.execute(this)) return;
  // A file in a folder below the descriptor's keeps its path from there.
  const QString name = qq::ContentPathFor(open.fileName, descriptorPath_);
  if (qq::IsSafeFileName(name)) {
    contentEdit_->setText(name);
    emit mainFileChanged(name);
  } else {
    qb::Dialogs::showMessage(QString::fromLatin1(qq::kUnsafeFileName), this);
    contentEdit_->clear();
  }
}

// ---- generating ----

qq::DescriptorValues TDescriptorPage::values() const {
  qq::DescriptorValues v;
  v.sdkVersion = sdkBox_->currentText();
  v.id = idEdit_->text();
  v.filename = filenameEdit_->text();
  v.name = nameEdit_->text();
  v.versionNumber = versionEdit_->text();
  v.description = descriptionEdit_->text();
  v.copyright = copyrightEdit_->text();
  v.content = contentEdit_->text();
  v.aspectRatio = ratioBox_->currentText();
  v.renderMode = renderBox_->currentText();
  v.autoOrients = autoOrientsCheck_->isChecked();
  v.fullScreen = fullScreenCheck_->isChecked();
  v.targetSdk = targetSdkBox_->currentText().trimmed();
  return v;
}

void TDescriptorPage::generateDescriptor() {
  qq::DescriptorValues v = values();
  const QStringList missing = qq::DescriptorInputProblems(v);
  if (!missing.isEmpty()) {
    QString text = tr("Please fill the required fields\r");
    for (const QString& line : missing) text += line + QStringLiteral("\r\n");
    qb::Dialogs::showMessage(text, this);
    return;
  }
  qb::FileDialog& save = dialogs_.SaveFile;
  // Beside the descriptor worked on; a new one starts in the home folder.
  const QString folder = folderOf(descriptorPath_);
  save.prepare({.title = tr("Save descriptor as..."),
                .filter = kDescriptorFilter,
                .defaultExt = QStringLiteral(".xml"),
                .fileName = QStringLiteral("application.xml"),
                .initialDir = folder.isEmpty() ? QDir::homePath() : folder});
  if (!save.execute(this)) return;
  const QString path = save.fileName;
  QString folderEntry;
  QString error;
  if (!qq::CheckIconsBelowDescriptor(qb::HostFlavour(), path, iconFiles_, &v.icons, &folderEntry, &error)) {
    qb::Dialogs::showMessage(error, this);
    return;
  }

  // The accepted editor text replaces the descriptor's own Android block.
  QString edited;
  const bool useEditor = manifestBox_ && manifestBox_->ManifestAccepted;
  if (useEditor) edited = manifestBox_->text();
  if (!document_.build(v, useEditor ? &edited : nullptr, &error)) {
    qb::Dialogs::showError(tr("The application descriptor was not written.\r%1").arg(error), this);
    return;
  }
  bool unchanged = false;
  if (!qq::SaveDescriptorIfChanged(document_, path, &unchanged, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  notice(tr("Application descriptor"),
         unchanged ? tr("%1 is unchanged: it already holds these values.").arg(QDir::toNativeSeparators(path))
                   : tr("%1 was written.").arg(QDir::toNativeSeparators(path)),
         0, 2, 10, 5);
  emit descriptorPathChanged(path);
  if (!folderEntry.isEmpty()) emit packageEntryFound(folderEntry);
  emit descriptorGenerated(path);
}

// ---- manifest editor ----

void TDescriptorPage::editAndroidManifest() {
  notice(tr("Be careful"),
         tr("This feature is for advanced users which want to add\rextra Android permissions needed by "
            "application!"),
         1, 1, 15, 5);
  if (manifestBox_) manifestBox_->exec();
}
