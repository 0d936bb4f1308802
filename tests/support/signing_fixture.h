#pragma once

#include <QList>
#include <QString>

#include "process.h"

// What the tests of the wizards' signed builds share: folder names and
// passwords that shells and cmd would read as syntax, the program folder
// with the wizards' data files, a keystore made by the real keytool, and
// the search for a password where none may be.
namespace qbtest {

inline const QString kHostile = QString::fromUtf8(" ä 日 & 'q' \"d\" %p% !x! $y");
inline const QString kStorePassword = QString::fromUtf8("st$re %p% !x! \"q\" ä");
inline const QString kKeyPassword = QString::fromUtf8("k&y 'ü' $HOME !y!");
inline const QString kKeyAlias = QStringLiteral("lame key");

// Copies the template archives and the placeholder picture of the built
// program folder into `program` (made) and points ProgramFolder there.
// Empty on success, else what could not be copied.
QString UseWizardProgramFolder(const QString& program);

// A JKS keystore at `path` (folders made) holding kKeyAlias, with
// kStorePassword and kKeyPassword. Empty on success, else keytool's words.
QString MakeSigningKeystore(const QString& path);

// Where kStorePassword or kKeyPassword shows: in a program or argument of
// `runs`, in `printed`, or in a file below `folder`. Empty when nowhere.
QString PasswordTrace(const QList<qb::ProcessSpec>& runs, const QString& printed, const QString& folder);

}  // namespace qbtest
