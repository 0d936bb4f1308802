// The project properties step and the project generator of the wizard
// windows (Android and Kindle Fire share them).
#include <QDir>
#include <QFileInfo>

#include "pak_archive.h"
#include "program_folder.h"
#include "project_generator.h"
#include "wizard_form.h"

using qb::Dialogs;

namespace {

lw::WizardKind KindOf(const lw::WizardVariant& variant) {
  return variant.kindle ? lw::WizardKind::Kindle : lw::WizardKind::Android;
}

}  // namespace

// The verdict comes back only through ProjectValid, so the flag has to be read after the call. The
// page changes before the folders are made, and neither mkdir result is looked at.
void TWizardBox::NextTab4Click() {
  ValidateProjectProperties();
  if (!ProjectValid) return;
  MyTabs->setCurrentIndex(4);
  // One level each; a folder that exists already (or cannot be made) is left.
  const QString p = lw::ProjectFolder(flavour, APKPath->text(), APKProject->text());
  // mkdir makes just the last folder of a path, so the project folder has to come before its
  // assets folder, and the output path must exist already.
  QDir().mkdir(p);
  QDir().mkdir(QDir(p).filePath(QStringLiteral("assets")));
}

// Starts from a valid project and clears ProjectValid on each refusal. A refused field does not
// end the run, so two empty fields give two messages in one press. A missing, unreadable or too
// low target does end it, and the checks below it wait for the next press.
void TWizardBox::ValidateProjectProperties() {
  const lw::WizardKind kind = KindOf(Variant);
  ProjectValid = true;
  auto refuse = [this](const QString& caption, const QString& text) {
    Dialogs::messageDlg(caption, text, QMessageBox::Critical, QMessageBox::Ok, this);
    ProjectValid = false;
  };

  if (lw::TrimText(APKProject->text()).isEmpty())
    refuse(QStringLiteral("Can't continue"), QStringLiteral("Project name field can't be empty!"));
  if (lw::TrimText(APKPath->text()).isEmpty())
    refuse(QStringLiteral("Can't continue"), QStringLiteral("No project path not specified!"));
  if (lw::TrimText(APKName->text()).isEmpty())
    refuse(QStringLiteral("API Target"), QStringLiteral("Application name not specified!"));
  if (lw::TrimText(APKID->text()).isEmpty())
    refuse(QStringLiteral("API Target"),
           QStringLiteral("Application ID is empty!\rIt also must be in reverse DNS style like com.google.maps"));

  const QString target = APIBox->currentText();
  if (lw::TrimText(target).isEmpty()) {
    Dialogs::showMessage(lw::TargetMissingMessage(kind), this);
    ManageAPISClick();
    ProjectValid = false;
    return;
  }
  int level = 0;
  QString rest;
  if (!lw::ApiLevelFromTarget(target, &level, &rest)) {
    Dialogs::showError(QStringLiteral("\"%1\" is an invalid integer").arg(rest), this);
    ProjectValid = false;
    return;
  }
  // Stored before the comparison, so APILevel also holds a level that is then refused. A level
  // equal to minimumApi passes.
  APILevel = level;
  if (APILevel < Variant.minimumApi) {
    refuse(QStringLiteral("API Target"), lw::TargetTooLowMessage(kind));
    ManageAPISClick();
    return;
  }

  const QString p = lw::ProjectFolder(flavour, APKPath->text(), APKProject->text());
  // With a blank path or name the joined folder would not be this project's own, so nothing is
  // asked about it.
  if (!lw::TrimText(APKPath->text()).isEmpty() && !lw::TrimText(APKProject->text()).isEmpty() &&
      QFileInfo(p).isDir()) {
    // An answer other than Yes clears the flag but does not return: the package and name checks
    // below still run.
    if (Dialogs::messageDlg(QStringLiteral("Project already exists"),
                            QStringLiteral("Overwrite the existing project folder?"), QMessageBox::Information,
                            QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
      ProjectValid = false;
  }

  if (!APKID->text().contains(QLatin1Char('.'))) {
    refuse(QStringLiteral("Java package name"),
           QStringLiteral("Invalid package name format!\rIt must be reverse DNS style like \"com.example.app\" or "
                          "\"john.smith.tetris\""));
  } else if (const QString problem = lw::PackageNameProblem(APKID->text()); !problem.isEmpty()) {
    // The package becomes the Java package of the activity: a name javac
    // would refuse is refused here, before anything is written.
    refuse(QStringLiteral("Java package name"), problem);
  }
  // A blank name was refused at the top and would otherwise be reported twice.
  if (!lw::TrimText(APKProject->text()).isEmpty()) {
    if (const QString problem = lw::ProjectNameProblem(APKProject->text()); !problem.isEmpty())
      refuse(QStringLiteral("Java class name"), problem);
  }
}

// The text in why doubles as the state: empty means no problem so far. Both failure paths
// therefore put in a text of their own when the archive gives none; without it a failure would be
// taken for a usable archive.
bool TWizardBox::TemplateArchiveReady(QString* error) {
  const QString archive = qb::ProgramFile(Variant.archiveFile);
  QString why;
  // Made on first need and kept for later calls; the window is its parent and deletes it.
  if (!TemplatePak) TemplatePak = new TPakArchive(this);
  // A failed start-up open leaves no archive held: try again, the file
  // may have been put back since.
  if (TemplatePak->ArchiveCount() == 0 && !TemplatePak->OpenArchive(archive, QIODevice::ReadOnly, &why)) {
    if (why.isEmpty()) why = QStringLiteral("it can't be opened");
  } else {
    // Each required entry is really read, and the loop stops at the first failure, so the message
    // names one cause.
    for (const QString& entry : lw::RequiredTemplateEntries(KindOf(Variant))) {
      if (TemplatePak->ReadEntry(entry, &why)) continue;
      if (why.isEmpty()) why = QStringLiteral("it has no entry \"%1\"").arg(entry);
      break;
    }
  }
  if (why.isEmpty()) return true;
  // A caller that needs only the yes or no may pass null.
  if (error)
    *error = QStringLiteral("The template archive \"%1\" can't be used: %2\rPlease reinstall the application and try "
                            "again.")
                 .arg(QDir::toNativeSeparators(archive), why);
  return false;
}

