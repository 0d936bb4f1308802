#pragma once

#include <QString>
#include <QStringList>

#include "platform.h"

// Making the user's own signing certificate, start to end, for the
// Configuration page: what must hold before anything is asked, and the run
// of keytool with what the user typed, judged by the file it leaves.
namespace qb::quillbox {

// A certificate is made only where none is (replacing a signing key would
// orphan every app signed with it) and only with the Java folder's keytool;
// false with the log line that says why not.
bool CheckCertificateCanBeMade(Flavour flavour, const QString& certificatePath, const QString& javaFolder,
                               QString* error);

// What the user typed: the name for the certificate, the password twice.
struct CertificateAnswers {
  QString name;
  QString password;
  QString again;
};

struct CertificateOutcome {
  bool created = false;  // the certificate file is there
  QStringList log;       // the lines for the page's log
  QString error;         // keytool could not be started: for an error box
};

// Makes the certificate at `certificatePath`: CheckCertificateCanBeMade
// again, the two passwords equal, the name and password usable
// (CheckCertificateInput), the folder made, then keytool's -genkeypair
// (CreateCertificateCommand) run through the process seam. keytool's exit
// code is not trusted: the file tells, and without one the log carries
// keytool's own words. On Linux the file made is set to mode 600 (the log
// says so).
CertificateOutcome CreateCertificate(Flavour flavour, const QString& javaFolder, const QString& certificatePath,
                                     const CertificateAnswers& answers);

}  // namespace qb::quillbox
