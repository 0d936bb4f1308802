#include "start_arguments.h"

#include "project_file.h"

namespace lw {

QString ProjectToOpen(const QStringList& arguments) {
  if (arguments.size() != 1) return {};
  const QString& argument = arguments.first();
  if (argument.startsWith(QLatin1Char('-'))) return {};
  const QLatin1String suffix(kProjectFileSuffix);
  if (argument.size() <= suffix.size() || !argument.endsWith(suffix, Qt::CaseInsensitive)) return {};
  return argument;
}

}  // namespace lw
