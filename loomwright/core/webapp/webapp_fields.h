#pragma once

#include <QString>

// The two kinds of place a web-app field may name, one rule each, used by
// every web-app window and by "Loomwright manifest": an address on the web,
// and a path inside the app's own folder.
namespace lw::web {

// True when `text`, without the blanks and control characters around it, is
// an http:// or https:// address that names a host (and holds no blank):
// what a browser opens as a web page, never a script or a local file.
bool IsWebAddress(const QString& text);

// True when `path` is a path inside the app: relative to the app's folder or
// to its origin ("/"), with no scheme ("http:", "javascript:"), no other host
// ("//host") and no ".." that climbs above the app's folder (percent-encoded
// or not). A query or fragment after the path is left alone.
bool IsPathInsideApp(const QString& path);

// For a file that a manifest names inside the app's own folder (Chrome's
// local_path, Amazon's launch_path): a path inside the app that is not
// empty and not absolute (no leading "/" or "\\").
bool IsFileInsideApp(const QString& path);

// Stricter, for what a web app manifest resolves against the manifest's own
// address: a path inside the app that is relative (no leading "/", which
// would mean the origin's root) and holds no ".." at all.
bool IsRelativePathInsideApp(const QString& path);

// The message for a field `label` ("The developer website") whose text is
// not what the rule above asks, naming the text as given.
QString NotWebAddressMessage(const QString& label, const QString& text, const QString& example);
QString NotPathInsideAppMessage(const QString& label, const QString& text, const QString& example);
QString NotFileInsideAppMessage(const QString& label, const QString& text, const QString& example);

}  // namespace lw::web
