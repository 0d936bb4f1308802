#include "wizard_variant.h"

#include "sdk_build.h"

namespace lw {

QString CurrentSdkToolsText() {
  return QStringLiteral(
             "With an Android SDK installed today (the command-line tools, without tools\\android and Ant), "
             "install a build-tools version %1 or newer (it holds aapt2 or aapt, zipalign, d8 and apksigner), at "
             "least one SDK platform and the platform tools, and use a JDK 11 or newer; Ant is not needed:\r")
             .arg(QLatin1String(kOldestBuildTools)) +
         qb::SdkManagerInstallLine() +
         QStringLiteral(" \"platform-tools\"\r\rWith an older SDK that has tools\\android and is built with Ant:\r");
}

QString RequiredToolsText(const WizardVariant& variant, qb::Flavour flavour) {
  if (flavour == qb::Flavour::Windows) return variant.requiredToolsText;
  return QString(variant.requiredToolsText).replace(QStringLiteral("tools\\android"), QStringLiteral("tools/android"));
}

WizardVariant AndroidWizard() {
  WizardVariant v;
  v.kindle = false;
  v.objectName = QStringLiteral("AndroidBox");
  v.caption = QStringLiteral("Android Packager for HTML5/Websites");
  v.archiveFile = QStringLiteral("Res/Android.core");
  v.settingsFile = QStringLiteral("Res/Android.xml");
  v.requiredToolsText = CurrentSdkToolsText() +
                        QStringLiteral(
                            "Before you continue,you need open Android SDK manager and install these tools: .\r"
                            "*Android SDK Build-tools\r*Android SDK Platform-tools\r*Android 3.2(API 13)/SDK Platform\r"
                            "*Android Support Library\r*Google AdMob Ads SDK(optional)");
  v.apiInfoText = QStringLiteral(
      "You need to have installed at least API Level 8 Froyo.\rThis is required for Google Play Services Froyo. "
      "You app will work with older version of Android.");
  v.finalNote = QStringLiteral("Your offline HTML5 app\r\nor personal blog/website");
  v.sampleUrl = QStringLiteral("https://www.example.com/");
  return v;
}

WizardVariant KindleWizard() {
  WizardVariant v;
  v.kindle = true;
  v.objectName = QStringLiteral("KindleBox");
  v.caption = QStringLiteral("Kindle FireOS Packager for HTML5/Websites");
  v.archiveFile = QStringLiteral("Res/Kindle.core");
  v.settingsFile = QStringLiteral("Res/Kindle.xml");
  v.requiredToolsText =
      CurrentSdkToolsText() +
      QStringLiteral(
          "Before you continue,you need open Android SDK manager and install these tools: .\r"
          "*Android SDK Build-tools\r*Android SDK Platform-tools\r*Android 4.2.2(API 17)/SDK Platform\r"
          "*Android Support Library");
  v.apiInfoText = QStringLiteral(
      "You need to have installed at least API Level 13 Honeycomb 3.2.\rThis is required for Google AdMob. "
      "You app will work with older version of Android.");
  v.finalNote = QStringLiteral("Your offline HTML5 app or personal blog/website.\r\nFlash is not supported.");
  return v;
}

}  // namespace lw
