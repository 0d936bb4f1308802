#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

// Tests reach a window's controls by their objectName, the way a reader of
// the window finds them, not through the window's members.
namespace qbtest {

// The descendant of `root` of type T named `name`. A missing control is a
// broken test or window: the run stops and names it.
template <class T>
T* Find(const QObject* root, const QString& name) {
  T* found = root->findChild<T*>(name);
  if (!found)
    qFatal("no %s named \"%s\" below %s", T::staticMetaObject.className(), qPrintable(name),
           qPrintable(root->objectName()));
  return found;
}

}  // namespace qbtest
