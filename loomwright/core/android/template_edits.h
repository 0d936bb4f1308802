#pragma once

#include <QString>
#include <QStringList>

#include "project.h"
#include "template_lines.h"

// The edits made on the templates of the archive: the numbered lines of the
// activity source, the manifest and the strings that take the project's
// values, one table a template (template_edits.cpp), so that a template
// whose lines move is changed in one place.
namespace lw {

// The edits of the activity source, manifest and strings; false when a
// template has too few lines (error names `what`).
bool EditActivityLines(const Project& project, QStringList* lines, const QString& what, QString* error);
bool EditManifestLines(const Project& project, QStringList* lines, const QString& what, QString* error);
// Manifest line 12, the theme attribute that closes the application start
// tag, with the application's other attributes of the target (clear text
// for an http:// address from 28, the game category from 26): the one
// place that writes it.
QString ApplicationThemeLine(const Project& project);
// Manifest line 13, the activity start tag with its name and the
// attributes of the target (exported from 31, the orientation, the
// keyboard's resize mode).
QString ActivityStartLine(const Project& project);
// Takes out of the manifest what the target platform does not know, so the
// resource compiler of that platform accepts it: android:hardwareAccelerated
// below API 11, and the configChanges values a level lacks
// (ConfigChangeLevel: screenSize and smallestScreenSize below API 13). Lines stay where they are (a line left
// without text stays, empty). Part of EditManifestLines.
void FitManifestToApiLevel(int apiLevel, QStringList* lines);
bool EditStringsLines(const Project& project, QStringList* lines, const QString& what, QString* error);

}  // namespace lw
