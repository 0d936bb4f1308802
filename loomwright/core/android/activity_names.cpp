#include "activity_names.h"

#include <QCoreApplication>
#include <QList>

#include "check.h"

namespace lw {

const QList<ActivityName>& ActivityNames() {
  // Kept in step with the templates and the generator by a test that reads
  // every generated source and fails on a name missing here.
  static const QList<ActivityName> names = {
      // Imported by the activities.
      {"Activity", "android.app.Activity"},
      {"AlertDialog", "android.app.AlertDialog"},
      {"DialogInterface", "android.content.DialogInterface"},
      {"Bundle", "android.os.Bundle"},
      {"KeyEvent", "android.view.KeyEvent"},
      {"Menu", "android.view.Menu"},
      {"MenuItem", "android.view.MenuItem"},
      {"Window", "android.view.Window"},
      {"WebSettings", "android.webkit.WebSettings"},
      {"WebView", "android.webkit.WebView"},
      {"WebViewClient", "android.webkit.WebViewClient"},
      {"WebChromeClient", "android.webkit.WebChromeClient"},
      {"Intent", "android.content.Intent"},
      {"View", "android.view.View"},
      {"AmazonWebKitFactories", "com.amazon.android.webkit.AmazonWebKitFactories"},
      {"AmazonWebKitFactory", "com.amazon.android.webkit.AmazonWebKitFactory"},
      {"AmazonWebSettings", "com.amazon.android.webkit.AmazonWebSettings"},
      {"AmazonWebView", "com.amazon.android.webkit.AmazonWebView"},
      {"AmazonWebViewClient", "com.amazon.android.webkit.AmazonWebViewClient"},
      // java.lang, used without import.
      {"String", "java.lang.String"},
      {"Override", "java.lang.Override"},
      {"Exception", "java.lang.Exception"},
      {"Character", "java.lang.Character"},
      {"Runnable", "java.lang.Runnable"},
      {"SecurityException", "java.lang.SecurityException"},
      // Imported by the app's own classes beside the activity.
      {"ByteArrayOutputStream", "java.io.ByteArrayOutputStream"},
      {"UnsupportedEncodingException", "java.io.UnsupportedEncodingException"},
      {"Locale", "java.util.Locale"},
      // Packages named in qualified names (android.os.Build): inside a class
      // of that name they would mean the class.
      {"android", "the package android"},
      {"java", "the package java"},
      // Classes the generator writes into the activity or beside it.
      {"PageClient", "the activity's own class for loading pages"},
      {"PageChrome", "the activity's own class for dialogs, fullscreen video and file choosers"},
      {"OutsideLinks", "the activity's own class for links that open other apps"},
      {"BackCallback", "the activity's own class for Back on Android 13 and newer"},
      {"ImmersiveBars", "the activity's own class for hiding the system bars"},
      {"MenuButton", "the activity's own class for the options menu"},
      {"MenuButtonInsets", "the activity's own class for the options menu"},
      {"SystemBars", "the activity's own class for drawing edge to edge"},
      {"BarsPadding", "the activity's own class for drawing edge to edge"},
      {"LocalContent", "the app's own class for local content", true},
      {"LinkRouter", "the app's own class for links", true},
      // Generated into the app's package by the tools.
      {"R", "the app's resource class", true},
      {"BuildConfig", "the class the Ant build generates", true},
  };
  return names;
}

bool CheckProjectNameClash(const QString& project, QString* error) {
  for (const ActivityName& used : ActivityNames()) {
    const QString name = QLatin1String(used.name);
    if (project == name)
      return qb::Fail(error, QCoreApplication::translate("ProjectGenerator",
                                                         "The project name \"%1\" can't be used: it is also the Java "
                                                         "class name of the activity, and the activity uses \"%1\" "
                                                         "(%2).\rChoose another name, like \"%1App\".")
                                 .arg(project, QLatin1String(used.origin)));
    if (used.inPackage && project.compare(name, Qt::CaseInsensitive) == 0)
      return qb::Fail(error, QCoreApplication::translate("ProjectGenerator",
                                                         "The project name \"%1\" can't be used: the activity's class "
                                                         "\"%1\" and \"%2\" (%3) would be one file where letter case "
                                                         "is ignored (Windows, macOS).\rChoose another name, like "
                                                         "\"%1App\".")
                                 .arg(project, name, QLatin1String(used.origin)));
  }
  return true;
}

}  // namespace lw
