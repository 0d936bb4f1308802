#include <QByteArray>
#include <QFile>
#include <QList>
#include <cstdlib>
#include <cstring>

#include "secret_environment.h"

extern char** environ;

namespace qb {

namespace {

// Where the environment block the kernel shows lies: fields 50 and 51
// (env_start, env_end) of /proc/self/stat, counted after the name, which
// ends at the last ")".
bool StartBlock(quintptr* start, quintptr* end) {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype name = text.lastIndexOf(')');
  if (name < 0) return false;
  const QList<QByteArray> fields = text.mid(name + 1).simplified().split(' ');
  constexpr int kFirst = 3, kEnvStart = 50, kEnvEnd = 51;
  if (fields.size() <= kEnvEnd - kFirst) return false;
  bool ok1 = false, ok2 = false;
  *start = fields[kEnvStart - kFirst].toULongLong(&ok1);
  *end = fields[kEnvEnd - kFirst].toULongLong(&ok2);
  return ok1 && ok2 && *start < *end;
}

}  // namespace

void ForgetSecretVariable(const char* name) {
  const std::size_t length = std::strlen(name);
  quintptr start = 0, end = 0;
  if (StartBlock(&start, &end)) {
    for (char** e = environ; e && *e; ++e) {
      if (std::strncmp(*e, name, length) != 0 || (*e)[length] != '=') continue;
      char* value = *e + length + 1;
      const std::size_t size = std::strlen(value);
      const quintptr at = reinterpret_cast<quintptr>(value);
      // Only the first block's bytes: a value put in later lives elsewhere.
      if (at >= start && at + size <= end) std::memset(value, 0, size);
    }
  }
  ::unsetenv(name);
}

}  // namespace qb
