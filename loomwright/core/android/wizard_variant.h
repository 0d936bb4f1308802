#pragma once

#include <QString>

#include "platform.h"
#include "project.h"

// What tells the Android wizard and the Kindle Fire wizard apart: window
// texts and file names (the lowest API level is MinimumApiLevel(kind())).
// Both windows share one implementation and differ only by this data (and a
// few overrides).
namespace lw {

struct WizardVariant {
  bool kindle = false;
  QString objectName;         // "AndroidBox" / "KindleBox"
  QString caption;            // window caption
  QString archiveFile;        // template archive, relative to the program folder
  QString settingsFile;       // builder settings, relative to the program folder
  QString requiredToolsText;  // "Required Android Tools" message
  QString apiInfoText;        // information button beside the API target list
  QString finalNote;          // note beside the content choice of the last page
  QString sampleUrl;          // sample address of the sample values (Android only)

  WizardKind kind() const { return kindle ? WizardKind::Kindle : WizardKind::Android; }
};

WizardVariant AndroidWizard();
// What the "Required Android Tools" message says first: an SDK of today,
// then the heading of the older SDK's list.
QString CurrentSdkToolsText();
WizardVariant KindleWizard();

// Download pages of the Config page.
inline constexpr const char* kAndroidSdkDownloadUrl = "https://developer.android.com/studio#command-line-tools-only";
inline constexpr const char* kJdkDownloadUrl = "https://www.oracle.com/java/technologies/downloads/";
inline constexpr const char* kAntHomeUrl = "https://ant.apache.org/";
inline constexpr const char* kAmazonWebViewUrl =
    "https://developer.amazon.com/docs/fire-tablets/webapp-webview-overview.html";

// The variant's "Required Android tools" text with the platform's own tool
// paths (the variant holds Windows').
QString RequiredToolsText(const WizardVariant& variant, qb::Flavour flavour);

}  // namespace lw
