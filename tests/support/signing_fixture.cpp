#include "signing_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "program_folder.h"
#include "stand_ins.h"
#include "tool_run.h"

namespace qbtest {

QString UseWizardProgramFolder(const QString& program) {
  const QString folder = QDir(program).absolutePath() + QLatin1Char('/');
  QDir().mkpath(folder + QStringLiteral("Res"));
  for (const char* file : {"Res/Android.core", "Res/Kindle.core", "Res/EmptyProject.png"})
    if (!QFile::copy(QStringLiteral(QB_PROGRAM_DIR "/") + QLatin1String(file), folder + QLatin1String(file)))
      return QLatin1String(file);
  qb::SetProgramFolder(folder);
  return {};
}

QString MakeSigningKeystore(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  const ToolRun r = RunTool(QStringLiteral("keytool"),
                            {"-genkeypair", "-keyalg", "RSA", "-keysize", "2048", "-dname", "cn=Lame, c=LV", "-alias",
                             kKeyAlias, "-keypass", kKeyPassword, "-keystore", path, "-storepass", kStorePassword,
                             "-validity", "9125", "-storetype", "JKS"});
  return QFileInfo(path).isFile() ? QString() : QStringLiteral("keytool made no keystore: ") + r.output;
}

QString PasswordTrace(const QList<qb::ProcessSpec>& runs, const QString& printed, const QString& folder) {
  for (const QString& secret : {kStorePassword, kKeyPassword}) {
    for (const qb::ProcessSpec& run : runs)
      if ((QStringList{run.program} + run.arguments).join(QLatin1Char('\n')).contains(secret))
        return QStringLiteral("in the arguments of ") + run.program;
    if (printed.contains(secret)) return QStringLiteral("in what was shown");
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (ReadAll(file).contains(secret.toUtf8())) return QStringLiteral("in the file ") + file;
    }
  }
  return {};
}

}  // namespace qbtest
