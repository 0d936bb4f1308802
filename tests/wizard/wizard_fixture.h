#pragma once

// Stand-in installations for the wizard tests: a program folder with its
// Res files, an Android SDK whose tools/android prints a target list, a JDK
// and Ant made of empty files (but a keytool that succeeds), an Amazon
// WebView folder.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "image_resample.h"
#include "pak_archive.h"
#include "program_folder.h"

namespace wizardtest {

inline bool Touch(const QString& path, const QByteArray& content = QByteArray(), bool executable = false) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(content);
  f.close();
  if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return true;
}

inline QImage Picture(int w, int h, QColor color = QColor(200, 40, 40)) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(color);
  return img;
}

struct Installation {
  QTemporaryDir root;
  QString program() const { return root.path() + "/prog/"; }
  QString sdk() const { return root.path() + "/sdk"; }
  QString jdk() const { return root.path() + "/jdk"; }
  QString ant() const { return root.path() + "/ant/bin/ant"; }
  QString webView() const { return root.path() + "/awv"; }

  // Program folder with archives and the placeholder picture.
  void makeProgramFolder() {
    QByteArray pak;
    TPakArchive::Build({{QStringLiteral("/noads/main.xml"), QByteArray("<x/>")}}, &pak);
    Touch(program() + "Res/Android.core", pak);
    Touch(program() + "Res/Kindle.core", pak);
    qb::SavePng(Picture(160, 160, QColor(10, 120, 200)), program() + "Res/EmptyProject.png");
    qb::SetProgramFolder(program());
  }

  // SDK with tools/android (prints `listing`), adb, build-tools and the
  // given platform folders (each with its android.jar).
  void makeSdk(const QStringList& platforms = {"android-8", "android-17", "android-10"},
               const QByteArray& listing = "android-8\nandroid-10\nandroid-17\n") {
    Touch(sdk() + "/tools/android", "#!/bin/sh\nprintf '%s' '" + listing + "'\n", true);
    Touch(sdk() + "/platform-tools/adb", "", true);
    QDir().mkpath(sdk() + "/build-tools/19.1.0");
    QDir().mkpath(sdk() + "/platforms");
    for (const QString& p : platforms) Touch(sdk() + "/platforms/" + p + "/android.jar", "PK");
  }
  // keytool opens every keystore with every password.
  void makeJdk(bool jarsigner = true) {
    Touch(jdk() + "/bin/javac", "", true);
    Touch(jdk() + "/bin/keytool", "#!/bin/sh\nexit 0\n", true);
    if (jarsigner) Touch(jdk() + "/bin/jarsigner", "", true);
  }
  void makeAnt() { Touch(ant(), "", true); }
  void makeWebView(bool factory = true) {
    Touch(webView() + "/awv_interface.jar", "PK");
    if (factory) Touch(webView() + "/awv_android_factory.jar", "PK");
  }
  void makeAll() {
    makeProgramFolder();
    makeSdk();
    makeJdk();
    makeAnt();
    makeWebView();
  }
};

}  // namespace wizardtest
