#pragma once

#include <QString>

#include "keytool.h"
#include "platform.h"
#include "process.h"

// The user's own signing certificate: a PKCS12 key store made with the
// Java folder's keytool. The password reaches keytool through its
// environment only (-storepass:env / -keypass:env), never on a command line
// and never in a file.
namespace qb::quillbox {

inline constexpr const char* kKeytoolPasswordVariable = "QUILLBOX_CERT_PASSWORD";
inline constexpr const char* kCertificateAlias = "quillbox";

// keytool -genkeypair for a new PKCS12 store at `certificatePath`.
ProcessSpec CreateCertificateCommand(Flavour flavour, const QString& javaFolder, const QString& certificatePath,
                                     const QString& name, const QString& password);

// keytool -list of the certificate, the password in keytool's environment:
// asked before a build, it tells a refused password from the packager's
// other failures.
ProcessSpec CertificateListCommand(Flavour flavour, const QString& javaFolder, const QString& certificatePath,
                                   const QString& password);
// keytool's words (any JDK from 8 on) for a store the password does not open.
bool PasswordRefused(const QByteArray& keytoolOutput);

// Whether the name and password can be used, else why not.
bool CheckCertificateInput(const QString& name, const QString& password, QString* error);

}  // namespace qb::quillbox
