#include "certificate_flow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "certificate.h"
#include "check.h"
#include "process.h"
#include "tool_paths.h"

namespace qb::quillbox {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("TConfigPage", text); }
}  // namespace

bool CheckCertificateCanBeMade(Flavour f, const QString& certificatePath, const QString& javaFolder, QString* error) {
  if (QFileInfo::exists(certificatePath))
    return qb::Fail(error,
                    tr("Certificate not created: one already exists at %1. Move it away first to make a new one.")
                        .arg(certificatePath));
  if (!RealFileExists(KeytoolPath(f, javaFolder)))
    return qb::Fail(
        error, tr("Certificate not created: keytool was not found in the Java runtime path (%1).").arg(javaFolder));
  return true;
}

CertificateOutcome CreateCertificate(Flavour f, const QString& javaFolder, const QString& certificatePath,
                                     const CertificateAnswers& answers) {
  CertificateOutcome outcome;
  QString refusal;
  if (!CheckCertificateCanBeMade(f, certificatePath, javaFolder, &refusal)) {
    outcome.log << refusal;
    return outcome;
  }
  if (answers.again != answers.password) {
    outcome.log << tr("Certificate not created: the two passwords differ.");
    return outcome;
  }
  if (!CheckCertificateInput(answers.name, answers.password, &refusal)) {
    outcome.log << refusal;
    return outcome;
  }
  QDir().mkpath(FolderPart(certificatePath, f));
  const ProcessOutcome run =
      Processes().run(CreateCertificateCommand(f, javaFolder, certificatePath, answers.name, answers.password));
  if (!run.started) {
    outcome.error = tr("Cannot start \"%1\": %2").arg(KeytoolPath(f, javaFolder), run.errorText);
    return outcome;
  }
  // keytool's exit code is not trusted: the file tells.
  outcome.created = QFileInfo(certificatePath).isFile();
  if (outcome.created) {
    // keytool follows the umask: the signing key is closed to other users.
    if (f == Flavour::Linux) {
      if (QFile::setPermissions(certificatePath, QFile::ReadOwner | QFile::WriteOwner))
        outcome.log << tr("The certificate can be read and written by you alone (mode 600).");
      else
        outcome.log << tr("The certificate's rights could not be set to mode 600: other users of this computer may "
                          "read %1.")
                           .arg(certificatePath);
    }
    outcome.log << tr("=====[ Certificate created: %1 ]=======").arg(certificatePath);
    return outcome;
  }
  outcome.log << tr("Certificate not created. keytool said:");
  for (const QString& line : QString::fromLocal8Bit(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    outcome.log << line.trimmed();
  return outcome;
}

}  // namespace qb::quillbox
