// The Application XML page: the descriptor's fields, loading a descriptor
// into them, the SDK version rules, generating application.xml, and the
// descriptor row ("Open", "Check") of the Build APK page.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "code_form.h"
#include "descriptor.h"
#include "main_form.h"
#include "xml_doc.h"

namespace {

// QStringLiteral data is built into the program, so these namespace-level strings need no run-time
// allocation. Several handlers set kDescriptorFilter on a dialog just before opening it.
const QString kDescriptorFilter = QStringLiteral("XML Descriptor (*.xml)|*.xml");
const QString kProblemTitle = QStringLiteral("I think we have a problem!");
// Characters that can be typed into the version field.
constexpr int kVersionMaxLength = 11;

QLineEdit* edit(QWidget* parent, const char* name, const QString& placeholder) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setPlaceholderText(placeholder);
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// Builds an option box with `selected` preselected. The text must match an item exactly, otherwise
// indexOf gives -1 and the box starts with no selection. NoInsert keeps a text typed into an
// editable box from being added to its list when Enter is pressed.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& selected, bool typed) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setEditable(typed);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(items);
  c->setCurrentIndex(items.indexOf(selected));
  return c;
}

// Selects the entry of `box` whose text is exactly `text`; false (selection
// unchanged) when there is none.
bool selectEntry(QComboBox* box, const QString& text) {
  // MatchFixedString alone ignores case, so the case flag is needed: "Any" must not select "any".
  const int i = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (i < 0) return false;
  box->setCurrentIndex(i);
  return true;
}

// Gives an option box a new list; a text that is still offered stays
// selected, a typed text that never was an entry stays as typed.
void replaceList(QComboBox* box, const QStringList& items, const QString& keep) {
  // Clearing and refilling would emit index and text changes for states that exist only halfway
  // through, so signals stay off until the final text is in place. The caller must read the old
  // text beforehand, because clear() wipes it.
  box->blockSignals(true);
  box->clear();
  box->addItems(items);
  if (!selectEntry(box, keep)) {
    // Filling an empty box makes entry 0 current, and setEditText changes only the visible text.
    // An editable box can therefore show a typed text while its index is 0, which is why other
    // code should read currentText() and not the index.
    if (box->isEditable())
      box->setEditText(keep);
    else
      box->setCurrentIndex(0);
  }
  box->blockSignals(false);
}

// An empty path gives an empty folder, so a dialog gets no starting folder of its own when no
// descriptor has been chosen. On Unix, "/work/app/application.xml" gives "/work/app".
QString folderOf(const QString& path) {
  if (path.isEmpty()) return QString();
  return QFileInfo(path).absolutePath();
}

}  // namespace

// APKTab must exist before this runs, since it is the parent of every widget here. The path field
// is read-only because it records the descriptor last picked or written: LoadXMLClick,
// BGRAButton1Click and GenXMLClick fill it, ValidateXMLClick and OpenContentClick read it.
void TMainForm::buildDescriptorRow(QVBoxLayout* layout) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  auto* label = new QLabel(QStringLiteral("Application Descriptor XML:"), APKTab);
  AppXML = edit(APKTab, "AppXML", QString());
  AppXML->setReadOnly(true);
  BGRAButton1 = button(APKTab, "BGRAButton1", QStringLiteral("Open"));
  ValidateXML = button(APKTab, "ValidateXML", QStringLiteral("Check"));
  // There is nothing to check at the start. LoadXMLClick and BGRAButton1Click turn the button on
  // once a path has been picked.
  ValidateXML->setEnabled(false);
  grid->addWidget(label, 0, 0, 1, 3);
  grid->addWidget(AppXML, 1, 0);
  grid->addWidget(BGRAButton1, 1, 1);
  grid->addWidget(ValidateXML, 1, 2);
  auto* mainLabel = new QLabel(QStringLiteral("Main content file:"), APKTab);
  MainFile = edit(APKTab, "MainFile", QStringLiteral("Main SWF file"));
  grid->addWidget(mainLabel, 2, 0, 1, 3);
  grid->addWidget(MainFile, 3, 0);
  layout->addLayout(grid);

  connect(BGRAButton1, &QPushButton::clicked, this, &TMainForm::BGRAButton1Click);
  connect(ValidateXML, &QPushButton::clicked, this, &TMainForm::ValidateXMLClick);
}

void TMainForm::buildXmlPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(4);

  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignLeft);
  form->setVerticalSpacing(4);
  IDEdit = edit(page, "IDEdit", QStringLiteral("Eg. com.example.EpicGame"));
  AppFilename = edit(page, "AppFilename", QStringLiteral("Used as the filename for the application"));
  NameField = edit(page, "NameField", QStringLiteral("You can add  it for each language by editing XML"));
  AppVersion = edit(page, "AppVersion", QStringLiteral(" <0-999>.<0-999>.<0-999>"));
  AppVersion->setText(QStringLiteral("1.0.0"));
  // The limit fits the longest version in the form the placeholder asks for: "999.999.999" is
  // three groups of three digits and two dots, 3 + 1 + 3 + 1 + 3 = 11. ParseDescriptor raises it
  // for longer loaded values.
  AppVersion->setMaxLength(kVersionMaxLength);
  AppVersion->setToolTip(QStringLiteral("Type major version, minor version , build number eg. 1.0.320"));
  ContentField = edit(page, "ContentField", QStringLiteral("Main SWF or HTML file."));
  OpenContent = button(page, "OpenContent", QStringLiteral("Open SWF"));
  auto* contentRow = new QHBoxLayout;
  contentRow->addWidget(ContentField, 1);
  contentRow->addWidget(OpenContent);
  // This box cannot be typed into, so its index is a position in AirVersions(). AirBoxChange and
  // BuildDescriptor hand that index on, so the entries must keep the order of that list.
  AirBox = combo(page, "AirBox", qb::quillbox::AirVersions(), QStringLiteral("3.7"), false);
  AirBox->setToolTip(qb::Dialogs::displayText(
      QStringLiteral("The version of the AIR runtime required for this application to run.\r\nMust be same as "
                     "defined in your mobile AIR application project properties.")));
  form->addRow(QStringLiteral("Unique Application Identifier:"), IDEdit);
  form->addRow(QStringLiteral("Filename:"), AppFilename);
  form->addRow(QStringLiteral("Name displayed in the apps launcher"), NameField);
  form->addRow(QStringLiteral("Version number:"), AppVersion);
  form->addRow(QStringLiteral("Main content file:"), contentRow);
  form->addRow(QStringLiteral("Required AIR SDK version:"), AirBox);
  layout->addLayout(form);

  // The expandable panel of optional parameters.
  auto* header = new QToolButton(page);
  header->setObjectName(QStringLiteral("OptionalPanelHeader"));
  header->setText(QStringLiteral("Optional advanced parameters:"));
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setArrowType(Qt::DownArrow);
  header->setCheckable(true);
  header->setChecked(true);
  header->setAutoRaise(true);
  layout->addWidget(header);
  OptionalPanel = new QWidget(page);
  OptionalPanel->setObjectName(QStringLiteral("OptionalPanel"));
  auto* optional = new QFormLayout(OptionalPanel);
  optional->setContentsMargins(12, 0, 0, 0);
  optional->setVerticalSpacing(4);
  CopyEdit = edit(OptionalPanel, "CopyEdit", QStringLiteral("Eg. Copyright 2026 example.com"));
  DescEdit = edit(OptionalPanel, "DescEdit", QStringLiteral("Eg. 8-Bit Arcade game"));
  // Both boxes accept typed text. Their starting values, "any" and "auto", are the same ones
  // ParseDescriptor falls back to when a descriptor lacks the element, so the two places should
  // change together.
  RatioBox = combo(OptionalPanel, "RatioBox", qb::quillbox::RatioDesignList(), QStringLiteral("any"), true);
  RenderBox = combo(OptionalPanel, "RenderBox", qb::quillbox::RenderDesignList(), QStringLiteral("auto"), true);
  AOrients = new QCheckBox(QStringLiteral("Auto-orienting"), OptionalPanel);
  AOrients->setObjectName(QStringLiteral("AOrients"));
  AOrients->setToolTip(QStringLiteral("Whether the app will begin auto-orienting on launch. Optional."));
  Fullscreen = new QCheckBox(QStringLiteral("Fullscreen"), OptionalPanel);
  Fullscreen->setObjectName(QStringLiteral("Fullscreen"));
  Fullscreen->setToolTip(QStringLiteral("Whether the app launches in full screen. Optional."));
  DroidInfo = button(OptionalPanel, "DroidInfo", QStringLiteral("Edit Android manifest"));
  optional->addRow(QStringLiteral("Copyright:"), CopyEdit);
  optional->addRow(QStringLiteral("Description:"), DescEdit);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(RatioBox, 1);
  boxes->addWidget(new QLabel(QStringLiteral("Render Mode:"), OptionalPanel));
  boxes->addWidget(RenderBox, 1);
  optional->addRow(QStringLiteral("Aspect Ratio:"), boxes);
  auto* checks = new QHBoxLayout;
  checks->addWidget(AOrients);
  checks->addWidget(Fullscreen);
  checks->addStretch(1);
  checks->addWidget(DroidInfo);
  optional->addRow(checks);
  layout->addWidget(OptionalPanel);
  // Connected after the header was checked, so the open state at the start comes from the visible
  // panel and the down arrow set above, not from this handler. Closing the panel only hides it:
  // BuildDescriptor still reads the fields inside.
  connect(header, &QToolButton::toggled, this, [this, header](bool open) {
    OptionalPanel->setVisible(open);
    header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  });

  layout->addStretch(1);
  LoadXML = button(page, "LoadXML", QStringLiteral("Load From File"));
  GenXML = button(page, "GenXML", QStringLiteral("Generate Application Descriptor"));
  auto* row = new QHBoxLayout;
  row->addWidget(LoadXML);
  row->addStretch(1);
  row->addWidget(GenXML);
  layout->addLayout(row);

  connect(LoadXML, &QPushButton::clicked, this, &TMainForm::LoadXMLClick);
  connect(GenXML, &QPushButton::clicked, this, &TMainForm::GenXMLClick);
  connect(OpenContent, &QPushButton::clicked, this, &TMainForm::OpenContentClick);
  connect(DroidInfo, &QPushButton::clicked, this, &TMainForm::DroidInfoClick);
  // Only a choice of the user runs the SDK rules; loading a descriptor
  // selects the version without them.
  connect(AirBox, &QComboBox::activated, this, &TMainForm::AirBoxChange);
}

void TMainForm::createOptionLists() {
  RatioListShort = qb::quillbox::RatioListShort();
  RatioListFull = qb::quillbox::RatioListFull();
  RenderListShort = qb::quillbox::RenderListShort();
  RenderListFull = qb::quillbox::RenderListFull();
}

// ---- loading ----

bool TMainForm::loadDescriptorFile(const QString& path) {
  // Loads into the shared Descriptor member, which ParseDescriptor reads afterwards and
  // BuildDescriptor later builds from. A failure has already been shown to the user when this
  // returns false, so callers just return.
  QString error;
  if (!Descriptor.load(path, &error)) {
    qb::Dialogs::showError(QStringLiteral("The descriptor could not be loaded:\r%1").arg(error), this);
    return false;
  }
  return true;
}

void TMainForm::LoadXMLClick() {
  // OpenFile is shared with the Install page, which sets its own filters. Without this line a
  // dialog opened after OpenAPKClick would still list only *.apk files.
  OpenFile.filter = kDescriptorFilter;
  if (!OpenFile.execute(this)) return;
  const QString path = OpenFile.fileName;
  if (!loadDescriptorFile(path)) return;
  // The path is shown only after the file has loaded, so a cancelled dialog or a failed load
  // leaves the earlier path in place.
  AppXML->setText(path);
  // A load that stopped at an error stops this handler there too.
  if (!ParseDescriptor()) return;
  ValidateXML->setEnabled(true);
  DroidInfo->setEnabled(true);
}

void TMainForm::BGRAButton1Click() {
  OpenFile.filter = kDescriptorFilter;
  if (!OpenFile.execute(this)) return;
  const QString path = OpenFile.fileName;
  // Unlike LoadXMLClick, this handler shows the path and enables the check before loading. A file
  // that fails to load can still be examined, because ValidateXMLClick reads it from disk by its
  // path and does not use Descriptor.
  AppXML->setText(path);
  ValidateXML->setEnabled(true);
  if (!loadDescriptorFile(path)) return;
  ParseDescriptor();
}

// Copies the loaded descriptor into the fields, in stages. It returns false only when a boolean
// value could not be read; the fields filled before that point keep their new values, and the
// Android block, package list and manifest editor are left alone.
bool TMainForm::ParseDescriptor() {
  const qb::quillbox::ParsedDescriptor d = Descriptor.read();
  if (!d.isDescriptor) {
    ShowNotice(kProblemTitle,
               QStringLiteral("Your provided XML file doesn't\rseems to be correct Adobe AIR application descriptor! "
                              "Please provide the correct file."),
               1, 2, 10, 61);
    // A file that is no descriptor has been reported and has changed no field. The result is still
    // true, so LoadXMLClick goes on to enable its buttons.
    return true;
  }
  // Setting the index from code does not emit activated(), so AirBoxChange does not run here. A
  // version missing from the list leaves the selection as it was.
  selectEntry(AirBox, d.sdkVersion);

  struct Required {
    // A reference into `d`, which outlives the loop below, so the value is not copied. An empty
    // optional means that the element is absent, which is different from an element with empty
    // text.
    const std::optional<QString>& value;
    QLineEdit* field;
    const char* element;
  };
  // Each missing element gets its own notice and leaves the old text in its field. The loop then
  // goes on, so a descriptor without id and name shows two notices and still fills in the
  // filename.
  for (const Required& r : {Required{d.id, IDEdit, "id"}, Required{d.filename, AppFilename, "filename"},
                            Required{d.name, NameField, "name"}}) {
    if (r.value) {
      r.field->setText(*r.value);
    } else {
      ShowNotice(kProblemTitle,
                 QStringLiteral("Your provided XML file doesn't\rhave a <%1> value! Please fix it.")
                     .arg(QLatin1String(r.element)),
                 1, 2, 10, 61);
    }
  }
  // The length limit is for typing: a longer loaded version stays whole.
  AppVersion->setMaxLength(std::max(kVersionMaxLength, int(d.versionNumber.size())));
  // The limit has to be set first, because setText cuts a text down to the current maximum. A
  // version of 14 characters raises the limit to max(11, 14) = 14; loading "1.0.0" afterwards
  // brings it back to max(11, 5) = 11.
  AppVersion->setText(d.versionNumber);
  DescEdit->setText(d.description);
  CopyEdit->setText(d.copyright);
  ContentField->setText(d.content);
  // The Build APK page shows the same content file, so both fields are set together, as in
  // OpenContentClick.
  MainFile->setText(d.content);
  selectEntry(RatioBox, d.aspectRatio.value_or(QStringLiteral("any")));
  selectEntry(RenderBox, d.renderMode.value_or(QStringLiteral("auto")));
  // booleansRead counts the values read before any error, auto-orienting first and full screen
  // second. With a count of 1 only the first box changes and Fullscreen keeps its state; with 0
  // neither does.
  if (d.booleansRead >= 1) AOrients->setChecked(d.autoOrients);
  if (d.booleansRead >= 2) Fullscreen->setChecked(d.fullScreen);
  if (!d.booleanError.isEmpty()) {
    qb::Dialogs::showError(d.booleanError, this);
    return false;
  }

  // The Android block comes from the file as loaded.
  QString templateError;
  // This must come before DescriptorAndroidText() is called below, so that the manifest editor
  // shows the block just taken from the file. templateError is reported only when the file had no
  // Android block.
  const bool hasAndroid = Descriptor.adoptLoadedAndroidBlock(&templateError);

  const QString iconFolder = Descriptor.iconFolder();
  // The folder is added to the package list only if the descriptor yields one and the list exists.
  // Sorting follows because addItem puts the entry at the end.
  if (!iconFolder.isEmpty() && FileBox) {
    FileBox->addItem(iconFolder);
    SortPackageList();
  }

  if (!hasAndroid) {
    ShowNotice(QStringLiteral("Android options missing"),
               QStringLiteral("I can't find Android records in app XML\rDefault Android permissions and settings will "
                              "be added."),
               0, 2, 10, 61);
    if (!templateError.isEmpty()) qb::Dialogs::showError(templateError, this);
  }
  // The editor may not have been created yet. When it exists, its text is replaced by the Android
  // text Descriptor holds now, so what it showed for an earlier descriptor is gone.
  if (ManifestBox) {
    ManifestBox->ReloadManifes->setEnabled(true);
    ManifestBox->setText(DescriptorAndroidText());
  }
  return true;
}

QString TMainForm::DescriptorAndroidText() { return Descriptor.androidText(); }

// ---- options ----

void TMainForm::AirBoxChange() {
  // Both texts are copied before replaceList clears the boxes. The copies are also what
  // OptionsForSdk judges, so its answer refers to what the user had selected before the lists
  // changed.
  const QString render = RenderBox->currentText();
  const QString ratio = RatioBox->currentText();
  const qb::quillbox::SdkOptions o = qb::quillbox::OptionsForSdk(AirBox->currentIndex(), render, ratio);
  replaceList(RenderBox, o.renderList, render);
  // replaceList keeps an unlisted text in an editable box as if it had been typed, so "direct"
  // would survive a list that no longer offers it. Selecting entry 0 of the new list, once it is
  // in place, overwrites that text.
  if (o.renderReset) {
    RenderBox->setCurrentIndex(0);
    ShowNotice(QStringLiteral("Old SDK"),
               QStringLiteral("Comrade, \"direct\" rendering mode is not supported in 2.7 and older versions."), 0, 0,
               15, 7);
  }
  replaceList(RatioBox, o.ratioList, ratio);
  // The same applies to "any": the new list is already in the box when entry 0 is selected. This
  // reset also ticks auto-orienting, so it changes a second field that goes into the descriptor.
  if (o.ratioReset) {
    ShowNotice(QStringLiteral("Old SDK"),
               QStringLiteral("Comrade, \"any\" aspect ratio is not supported in 3.2 and older versions.Select "
                              "landscape or portrait screen aspect ratio."),
               0, 3, 15, 7);
    AOrients->setChecked(true);
    RatioBox->setCurrentIndex(0);
  }
}

// `key` is both the input and the answer: a refused character is replaced by the null QChar, an
// accepted one is left untouched.
void TMainForm::AppVersionKeyPress(QChar& key) {
  if (!qb::quillbox::IsVersionKey(key)) key = QChar();
}

void TMainForm::OpenContentClick() {
  // The dialog starts in the descriptor's folder if there is one, and clearing the name keeps the
  // previous choice from being offered again.
  OpenD.initialDir = folderOf(AppXML->text());
  OpenD.fileName.clear();
  if (!OpenD.execute(this)) return;
  // Only the bare name is kept: "/games/out/Main.swf" becomes "Main.swf". A refused name is not
  // stored; ContentField is emptied, so the refused text cannot reach BuildDescriptor.
  const QString name = QFileInfo(OpenD.fileName).fileName();
  if (qb::quillbox::IsSafeFileName(name)) {
    ContentField->setText(name);
    MainFile->setText(name);
  } else {
    qb::Dialogs::showMessage(QString::fromLatin1(qb::quillbox::kUnsafeFileName), this);
    ContentField->clear();
  }
}

// ---- generating ----

void TMainForm::ValidateDescriptorFields() {
  // Replaces the results of the previous run; an empty list is what makes DescriptorValid true.
  // The launcher name is not among the four texts checked. GenXMLClick calls this first and then
  // reads both members.
  ValidationMessages = qb::quillbox::MissingFieldMessages(IDEdit->text(), AppFilename->text(), AppVersion->text(),
                                                      ContentField->text());
  DescriptorValid = ValidationMessages.isEmpty();
}

// Gathers the fields into one value and lets Descriptor build from it in memory; writing the file
// is a separate step in GenXMLClick. The option boxes are read through currentText(), so typed
// values are included.
bool TMainForm::BuildDescriptor(QString* error) {
  qb::quillbox::DescriptorValues v;
  v.sdkIndex = AirBox->currentIndex();
  v.sdkVersion = AirBox->currentText();
  v.id = IDEdit->text();
  v.filename = AppFilename->text();
  v.name = NameField->text();
  v.versionNumber = AppVersion->text();
  v.description = DescEdit->text();
  v.copyright = CopyEdit->text();
  v.content = ContentField->text();
  v.aspectRatio = RatioBox->currentText();
  v.renderMode = RenderBox->currentText();
  v.autoOrients = AOrients->isChecked();
  v.fullScreen = Fullscreen->isChecked();

  QString edited;
  // The editor's text counts only once ManifestAccepted is set. Otherwise a null pointer is
  // passed, which keeps "no accepted edit" apart from an accepted text that is empty. `edited` is
  // a local, so the pointer is valid only during the call.
  if (ManifestBox && ManifestBox->ManifestAccepted) edited = ManifestBox->text();
  return Descriptor.build(v, ManifestBox && ManifestBox->ManifestAccepted ? &edited : nullptr, error);
}

// The order matters: fields are checked before the user is asked for a path, and the document is
// built before anything is saved. A cancelled dialog or a failed build therefore returns before
// save() is called for the chosen path.
void TMainForm::GenXMLClick() {
  ValidateDescriptorFields();
  if (!DescriptorValid) {
    QString text = QStringLiteral("Please fill the required fields\r");
    for (const QString& line : ValidationMessages) text += line + QStringLiteral("\r\n");
    qb::Dialogs::showMessage(text, this);
    return;
  }
  SaveFile.title = QStringLiteral("Save descriptor as...");
  SaveFile.filter = kDescriptorFilter;
  SaveFile.defaultExt = QStringLiteral(".xml");
  SaveFile.fileName = QStringLiteral("application.xml");
  if (!SaveFile.execute(this)) return;
  const QString path = SaveFile.fileName;

  QString error;
  if (!BuildDescriptor(&error)) {
    qb::Dialogs::showError(QStringLiteral("The application descriptor was not written.\r%1").arg(error), this);
    return;
  }
  if (!Descriptor.save(path, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  // Reached only after a successful save, so the path shown is that of the file just written. The
  // tab is chosen by position, so reordering the pages of MyTabs means changing this number too.
  AppXML->setText(path);
  MyTabs->setCurrentIndex(2);
}

void TMainForm::ValidateXMLClick() {
  const QString path = AppXML->text();
  // The file is looked up again on every click, since it may have been moved after its path was
  // stored. A folder of that name is refused as well.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    qb::Dialogs::showMessage(
        QStringLiteral("Application descriptor XML wasn't found!\rMaybe you moved or renamed this file.\rIt makes me "
                       "feel depressed now... please fix it and load XML again :P"),
        this);
    return;
  }
  pugi::xml_document doc;
  QString error;
  // Parses the file on disk into a local document, so changes made in another editor are seen,
  // while Descriptor and the fields stay as they are.
  if (!qb::xml::LoadFile(doc, path, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  // Only asks whether the root element has a direct child named "android"; what that child
  // contains is not examined. In pugixml a missing root or child is a null node that tests false,
  // so both end in the second notice.
  if (doc.document_element().child("android")) {
    ShowNotice(QStringLiteral("XML validated"),
               QStringLiteral("I found some tasty Android config.\rStill you can check it manualy with external editor "
                              "if it's not missing icons and etc."),
               0, 2, 10, 5);
  } else {
    ShowNotice(QStringLiteral("We have a problem"),
               QStringLiteral("I can't find Android config in XML.\rUse \"Application XML\" tab to add default Android "
                              "manifest."),
               1, 1, 10, 5);
  }
}

// ---- manifest editor ----

void TMainForm::DroidInfoClick() {
  ShowNotice(QStringLiteral("Be careful"),
             QStringLiteral("This feature is for advanced users which want to add\rextra Android permissions needed by "
                            "application!"),
             1, 1, 15, 5);
  // The dialog is modal and its result is not used here. BuildDescriptor later asks
  // ManifestAccepted whether the edited text counts.
  if (ManifestBox) ManifestBox->exec();
}
