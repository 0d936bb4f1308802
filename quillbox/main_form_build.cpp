// Build APK page: the output package, the password, the package list and
// the build script run in a console.
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "build_script.h"
#include "dialogs.h"
#include "main_form.h"
#include "process.h"
#include "text_file.h"
#include "tool_paths.h"

#ifdef Q_OS_WIN
#include "win/win_platform.h"
#endif

namespace qq = qb::quillbox;

namespace {

QPushButton* pageButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

const char* kNoRootFolder = "Please first load an app XML config file.\rI need to find out where is the root directory.";

}  // namespace

// Needs APKTab and MainFile to exist already, and has to run right after the descriptor grid was
// added, because it looks for that grid as the last item of the layout.
void TMainForm::buildApkPage(QVBoxLayout* layout) {
  QWidget* page = APKTab;
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  OpenContentBtn = pageButton(page, "OpenContentBtn", QStringLiteral("Open"));
  // The main file's edit ends the descriptor grid above: its button goes
  // beside it there (or on a row of its own if that grid is not found).
  QGridLayout* descriptorGrid = nullptr;
  // layout() is null when the last item is a widget or a spacer, and the cast keeps null as null,
  // so both cases end in the fallback row. The count is tested first because an empty layout has
  // no last item.
  if (layout->count() > 0) descriptorGrid = qobject_cast<QGridLayout*>(layout->itemAt(layout->count() - 1)->layout());
  const int mainRow = descriptorGrid ? descriptorGrid->indexOf(MainFile) : -1;
  if (descriptorGrid && mainRow >= 0) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    descriptorGrid->getItemPosition(mainRow, &row, &column, &rowSpan, &columnSpan);
    // With the edit at row 5, column 0, the button lands at row 5, column 1. This expects the edit
    // to span a single column.
    descriptorGrid->addWidget(OpenContentBtn, row, column + 1);
  } else {
    auto* ownRow = new QHBoxLayout;
    ownRow->addStretch(1);
    ownRow->addWidget(OpenContentBtn);
    layout->addLayout(ownRow);
  }

  APKFile = new QLineEdit(page);
  APKFile->setObjectName(QStringLiteral("APKFile"));
  APKFile->setPlaceholderText(QStringLiteral("Select where to save generated APK file"));
  PickAPKBtn = pageButton(page, "PickAPKBtn", QStringLiteral("Select"));
  PassEdit = new QLineEdit(page);
  PassEdit->setObjectName(QStringLiteral("PassEdit"));
  // Hides the typed characters. The field may stay empty: WriteBuildScript() then passes no
  // password along.
  PassEdit->setEchoMode(QLineEdit::Password);
  PassEdit->setPlaceholderText(QStringLiteral("Will be asked if not provided"));
  // Labels span both columns, so the edits share column 0 and the Select button stands beside its
  // edit in column 1.
  grid->addWidget(new QLabel(QStringLiteral("APK Output File:"), page), 0, 0, 1, 2);
  grid->addWidget(APKFile, 1, 0);
  grid->addWidget(PickAPKBtn, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Developer Cerificate Password:"), page), 2, 0, 1, 2);
  grid->addWidget(PassEdit, 3, 0);
  layout->addLayout(grid);

  auto* listRow = new QHBoxLayout;
  auto* hint = new QLabel(
      qb::Dialogs::displayText(QStringLiteral("Additional files like icons,game levels.\r\nMust be in a root directory.")),
      page);
  listRow->addWidget(hint, 1);
  AddFile = pageButton(page, "AddFile", QStringLiteral("Add File"));
  AddFolder = pageButton(page, "AddFolder", QStringLiteral("Add Directory"));
  listRow->addWidget(AddFile);
  listRow->addWidget(AddFolder);
  layout->addLayout(listRow);

  FileBox = new QListWidget(page);
  FileBox->setObjectName(QStringLiteral("FileBox"));
  FileBox->setFixedHeight(162);
  // RemoveItemClick() acts only on exactly one selected entry, so a change of this mode needs a
  // change there too.
  FileBox->setSelectionMode(QAbstractItemView::SingleSelection);
  FileBox->setToolTip(qb::Dialogs::displayText(QStringLiteral(
      "Put here all the files required by your Flash application to\r\nrun properly like external game levels or "
      "additional music. \r\nAvoid using spaces and special characters in filenames and \r\ndon't add main Flash "
      "directory itself.\r\n\r\nMost times you will only need to put here icons folder.\r\nDon't add a certificate "
      "or application descriptor.")));
  // With this policy a right click emits customContextMenuRequested instead of opening a menu by
  // itself; the connection at the end of this method shows FilesPopup.
  FileBox->setContextMenuPolicy(Qt::CustomContextMenu);
  FilesPopup = new QMenu(FileBox);
  FilesPopup->setObjectName(QStringLiteral("FilesPopup"));
  RemoveItem = FilesPopup->addAction(QStringLiteral("Remove Selected"));
  RemoveItem->setObjectName(QStringLiteral("RemoveItem"));
  CleanItems = FilesPopup->addAction(QStringLiteral("Clear All"));
  CleanItems->setObjectName(QStringLiteral("CleanItems"));

  BuildAPK = pageButton(page, "BuildAPK", QStringLiteral("Build APK"));
  auto* buildRow = new QHBoxLayout;
  buildRow->addStretch(1);
  buildRow->addWidget(BuildAPK);
  layout->addLayout(buildRow);
  // The stretch takes the spare height, which keeps the fixed-height list at the bottom of the
  // page.
  layout->addStretch(1);
  layout->addWidget(FileBox);

  connect(OpenContentBtn, &QPushButton::clicked, this, &TMainForm::OpenContentBtnClick);
  connect(PickAPKBtn, &QPushButton::clicked, this, &TMainForm::PickAPKBtnClick);
  connect(AddFile, &QPushButton::clicked, this, &TMainForm::AddFileClick);
  connect(AddFolder, &QPushButton::clicked, this, &TMainForm::AddFolderClick);
  connect(BuildAPK, &QPushButton::clicked, this, &TMainForm::BuildAPKClick);
  connect(FileBox, &QListWidget::itemClicked, this, &TMainForm::FileBoxClick);
  // aboutToShow comes before the menu is visible, so the entries are enabled or greyed for the
  // list as it is at that moment.
  connect(FilesPopup, &QMenu::aboutToShow, this, &TMainForm::FilesPopupPopup);
  connect(RemoveItem, &QAction::triggered, this, &TMainForm::RemoveItemClick);
  connect(CleanItems, &QAction::triggered, this, &TMainForm::CleanItemsClick);
  // Scroll areas such as QListWidget report this position in viewport coordinates, so it is mapped
  // from the viewport and not from the list itself.
  connect(FileBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { FilesPopup->popup(FileBox->viewport()->mapToGlobal(at)); });
}

// The texts are copied out first because clear() deletes the items. Rebuilding the list also drops
// the current selection. The qq:: prefix is required in the last call: without it the name would
// mean this method.
void TMainForm::SortPackageList() {
  QStringList items;
  for (int i = 0; i < FileBox->count(); ++i) items << FileBox->item(i)->text();
  FileBox->clear();
  FileBox->addItems(qq::SortPackageList(items));
}

void TMainForm::OpenContentBtnClick() {
  OpenD.initialDir = qq::FolderPart(AppXML->text());
  if (!OpenD.execute(this)) return;
  // Only the bare name is kept, since the build looks for the main file in the descriptor's
  // folder. Picking "/games/a/main.swf" stores "main.swf", which CheckBuildInputs() later joins to
  // the folder of AppXML.
  MainFile->setText(QFileInfo(OpenD.fileName).fileName());
}

void TMainForm::PickAPKBtnClick() {
  SaveFile.defaultExt = QStringLiteral(".apk");
  SaveFile.title = QStringLiteral("Save application as...");
  SaveFile.filter = QStringLiteral("Android Package(*.apk)|*.apk");
  // Cleared so that the name chosen last time is not offered again.
  SaveFile.fileName.clear();
  if (!SaveFile.execute(this)) return;
  APKFile->setText(qb::NativePath(qb::HostFlavour(), SaveFile.fileName));
}

void TMainForm::AddFileClick() {
  // The descriptor's folder is the package root that entries are relative to, so nothing can be
  // added until a descriptor is named. Only the extension is tested here; whether the file exists
  // is checked at build time.
  if (qq::ExtensionOf(AppXML->text()) != QLatin1String(".xml")) {
    ShowNotice(QStringLiteral("We have a problem"), QLatin1String(kNoRootFolder), 0, 2, 10, 61);
    return;
  }
  AddFileToPackage();
}

void TMainForm::AddFolderClick() {
  if (qq::ExtensionOf(AppXML->text()) != QLatin1String(".xml")) {
    ShowNotice(QStringLiteral("We have a problem"), QLatin1String(kNoRootFolder), 0, 2, 10, 5);
    return;
  }
  AddFolderToPackage();
}

void TMainForm::AddFileToPackage() {
  OpenFile.filter = QStringLiteral("All Files(*.*)|*.*");
  OpenFile.initialDir = qq::FolderPart(AppXML->text());
  if (!OpenFile.execute(this)) return;
  const QString name = QFileInfo(OpenFile.fileName).fileName();
  // The descriptor and the main file are passed along so that the name can be judged against them.
  // An empty answer means the file is accepted; any other text is shown to the user as the reason.
  const QString refusal = qq::PackageFileRefusal(name, AppXML->text(), MainFile->text());
  if (!refusal.isEmpty()) {
    qb::Dialogs::showMessage(refusal, this);
    return;
  }
  FileBox->addItem(name);
  // Sorting after each addition keeps the list, and with it the order of entries handed to the
  // build script, independent of the order of clicks.
  SortPackageList();
}

void TMainForm::AddFolderToPackage() {
  SelectDir.initialDir = qq::FolderPart(AppXML->text());
  if (!SelectDir.execute(this)) return;
  QString folder = SelectDir.fileName;
  // A backslash separates folders on Windows only; elsewhere it is part of
  // the name.
  const bool backslashSeparates = qb::HostFlavour() == qb::Flavour::Windows;
  // Removes trailing separators so that the last part is a name: on Windows "C:\games\icons\"
  // becomes "C:\games\icons", which leaves "icons". The size test stops at one character, so "/"
  // is not cut down to nothing.
  while (folder.size() > 1 &&
         (folder.endsWith(QLatin1Char('/')) || (backslashSeparates && folder.endsWith(QLatin1Char('\\')))))
    folder.chop(1);
  const QString name = qq::NamePart(folder);
  // A root folder ("/", "C:\") has no name to list: the packager would get
  // an empty entry.
  QString refusal = qq::PackageFolderRefusal(name);
  // The root test uses the dialog's own path, not the shortened one, because "C:\" has lost its
  // backslash by now and "C:" no longer denotes the root.
  if (name.isEmpty() || QDir(SelectDir.fileName).isRoot()) refusal = QLatin1String(qq::kUnsafeFolderName);
  if (!refusal.isEmpty()) {
    qb::Dialogs::showMessage(refusal, this);
    return;
  }
  FileBox->addItem(name);
  SortPackageList();
}

void TMainForm::FilesPopupPopup() {
  RemoveItem->setEnabled(!FileBox->selectedItems().isEmpty());
  CleanItems->setEnabled(FileBox->count() > 0);
}

void TMainForm::RemoveItemClick() {
  const QList<QListWidgetItem*> selected = FileBox->selectedItems();
  // takeItem() removes the entry from the list and hands over its ownership, so it has to be
  // deleted here.
  if (selected.size() == 1) delete FileBox->takeItem(FileBox->row(selected.first()));
}

void TMainForm::CleanItemsClick() { FileBox->clear(); }

void TMainForm::FileBoxClick() {}

// Runs in stages, each ending the build on failure: the form of the names first, then the files on
// disk, then the script. The first stage looks only at the text of the fields and does not touch
// the disk.
void TMainForm::BuildAPKClick() {
  if (!qq::IsSafeFileName(MainFile->text())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kUnsafeFileName), this);
    return;
  }
  if (qq::ExtensionOf(AppXML->text()) != QLatin1String(".xml") ||
      qq::ExtensionOf(APKFile->text()) != QLatin1String(".apk") || MainFile->text().isEmpty()) {
    ShowNotice(QStringLiteral("I think we have a problem!"),
               QStringLiteral("Make sure you have provided XML configuration.\rAlso make sure you provided main app "
                              "file and\rdefined output APK filename."),
               1, 2, 10, 61);
    return;
  }
  CheckBuildInputs();
  if (BuildReady) WriteBuildScript();
}

// Reports through BuildReady, which is reset to true first so that an earlier failure does not
// block a new attempt. A failed check does not return early: if both files are missing, the user
// sees both messages in one go.
void TMainForm::CheckBuildInputs() {
  BuildReady = true;
  if (!QFileInfo(AppXML->text()).isFile()) {
    qb::Dialogs::showMessage(QStringLiteral("Can't create APK. Application descriptor XML wasn't found"), this);
    BuildReady = false;
  }
  // The folder and the name are joined directly, so FolderPart() has to keep the final separator:
  // "/games/a/" and "main.swf" give "/games/a/main.swf". WriteBuildScript() relies on the same for
  // the script's path.
  if (!QFileInfo(qq::FolderPart(AppXML->text()) + MainFile->text()).isFile()) {
    qb::Dialogs::showMessage(
        QStringLiteral("Can't create APK. Main Flash file wasn't found.\rMake sure you saved \"application.xml\" near "
                       "main Flash file.\rIt's recommended to create a new folder for each game."),
        this);
    BuildReady = false;
  }
}

// Collects the fields into one input, has it checked, writes the script into the descriptor's
// folder and opens a console on it. A refusal comes before the write, so a script already there is
// left untouched.
void TMainForm::WriteBuildScript() {
  const qb::Flavour f = qb::HostFlavour();
  qq::BuildScriptInput in;
  in.airSdk = AirSDK->text();
  in.java = Java->text();
  in.certificate = Certificate->text();
  // The script input records only whether a password was given. The text itself is not part of it
  // and so does not reach the script through this structure.
  in.withPassword = qq::HasPassword(PassEdit->text());
  in.apkFile = APKFile->text();
  in.descriptorName = qq::NamePart(AppXML->text());
  in.mainFile = MainFile->text();
  for (int i = 0; i < FileBox->count(); ++i) in.packageEntries << FileBox->item(i)->text();
  in.rootFolder = qq::FolderPart(AppXML->text());

  QString refusal = qq::BuildScriptRefusal(f, in);
  // Asked only when the script itself was accepted, so at most one refusal is shown per click.
  if (refusal.isEmpty() && in.withPassword) refusal = qq::PasswordRefusal(f, PassEdit->text());
  if (!refusal.isEmpty()) {
    qb::Dialogs::showMessage(refusal, this);
    return;
  }
  const QString script = in.rootFolder + qq::BuildScriptName(f);
  QString error;
  // A failed write ends here, before the console opens; otherwise a script left from an earlier
  // build could run with outdated values.
  if (!qb::WriteFileAtomic(script, qq::BuildScriptBytes(f, qq::BuildScriptLines(f, in)), &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  // The password goes to the console's environment only.
  QMap<QString, QString> env;
  // Without a password the map stays empty and the variable is not added at all, rather than being
  // added with an empty value.
  if (in.withPassword) env.insert(QLatin1String(qq::kPasswordVariable), qq::ConsolePassword(f, PassEdit->text()));
#ifdef Q_OS_WIN
  // The Windows call takes wide strings, so the map is copied into a list of converted name and
  // value pairs.
  qb::win::EnvironmentAdditions additions;
  for (auto it = env.constBegin(); it != env.constEnd(); ++it)
    additions.emplace_back(it.key().toStdWString(), it.value().toStdWString());
  std::wstring winError;
  // The descriptor's folder is passed with the script because the main file and the package
  // entries are bare names relative to it. The call for other systems passes the same folder.
  if (!qb::win::StartCmdConsole(qq::WindowsConsoleParameters(in.rootFolder, script).toStdWString(),
                                in.rootFolder.toStdWString(), additions, &winError))
    qb::Dialogs::showError(QString::fromStdWString(winError), this);
#else
  if (!qb::StartConsole(in.rootFolder, script, env, &error)) qb::Dialogs::showError(error, this);
#endif
}
