#pragma once

#include <QString>
#include <QTest>

namespace qbtest {

// The message of a one-thing check, given as a call that takes the error
// pointer, or "" when it passes. A check whose answer and message disagree
// (true with a message, false without one) fails the test.
template <typename Call>
QString RefusalOf(Call check) {
  QString message;
  const bool ok = check(&message);
  if (ok != message.isEmpty())
    QTest::qFail(qPrintable(QStringLiteral("the check answers %1 with the message \"%2\"")
                                .arg(ok ? QStringLiteral("true") : QStringLiteral("false"), message)),
                 __FILE__, __LINE__);
  return message;
}

}  // namespace qbtest
