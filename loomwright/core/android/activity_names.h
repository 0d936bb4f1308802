#pragma once

#include <QList>
#include <QString>

// The names the generated activity's source uses besides the project's own:
// the activity's class is named after the project, so a project named like
// one of them leaves a source that javac refuses ("Bundle is already
// defined in this compilation unit"), or one that means another class.
namespace lw {

// Where a name the activity uses comes from; a name that clashes is named
// with it.
struct ActivityName {
  const char* name;
  const char* origin;  // "android.os.Bundle", "the activity's own class", ...
  // A class whose file lies beside the activity's class file (the app's
  // package): on a file system that ignores letter case ("r" and "R") the
  // two files are one.
  bool inPackage = false;
};

// The names that a project must not take: the classes the templates import
// and the java.lang classes they use, the packages they name in qualified
// names, the classes the generator adds to the activity and the classes the
// tools generate into the app's package.
const QList<ActivityName>& ActivityNames();

// Whether `project` can name the activity's class without meeting a name
// the activity uses; false with the message naming the clash.
bool CheckProjectNameClash(const QString& project, QString* error);

}  // namespace lw
