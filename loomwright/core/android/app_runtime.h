#pragma once

#include <QString>
#include <QStringList>

// The Java classes the generated app carries besides its activity, the same
// for the Android and the Kindle project: LocalContent, which serves the
// app's assets to the web view from an https origin, and LinkRouter, which
// decides whether an address the page goes to stays in the web view, opens
// in another app or is refused. One copy of each source ships inside the
// program (runtime/*.java); the generator writes it into the project with
// the app's package.
namespace lw {

// The lowest target whose platform has what LocalContent needs
// (WebViewClient.shouldInterceptRequest with a WebResourceRequest, and the
// WebResourceResponse that carries a status and headers).
inline constexpr int kLocalContentLevel = 21;

// The origin LocalContent serves, and the folder of the assets under it.
inline constexpr char kLocalContentOrigin[] = "https://appassets.androidplatform.net";
inline constexpr char kLocalContentAssets[] = "https://appassets.androidplatform.net/assets/";

// The address the app loads for a local page: file:///android_asset/X
// becomes https://appassets.androidplatform.net/assets/X (X as it is, query
// and fragment included); any other address is returned unchanged.
QString LocalContentAddress(const QString& fileAddress);

// The source lines of src/<package path>/LocalContent.java and
// src/<package path>/LinkRouter.java for the app's package: the shipped
// source with its package statement set to `packageId`.
QStringList LocalContentSourceLines(const QString& packageId);
QStringList LinkRouterSourceLines(const QString& packageId);

// The file names of the two sources (in the package's source folder).
inline constexpr char kLocalContentFile[] = "LocalContent.java";
inline constexpr char kLinkRouterFile[] = "LinkRouter.java";

}  // namespace lw
