#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The start page of an installable web app as a browser reads it: where its
// real <head> start tag ends, whether it links a manifest, which service
// workers its scripts register; and the edit that puts the missing lines in.
// Comments, the text of scripts and styles and attribute values are skipped,
// so a "<head>" or a register call inside them counts for nothing.
namespace lw::web {

struct PageScan {
  qsizetype headEnd = -1;     // just after the first real <head> start tag; -1: none
  bool manifestLink = false;  // a real <link> whose rel holds "manifest"
  QStringList registered;     // each real serviceWorker.register( call's first argument (a string's value, or
                              // the expression as written)
  QStringList scriptSources;  // the src of each external script, as written
};

// Reads the page byte for byte (any encoding that keeps ASCII as ASCII).
PageScan ScanPage(const QByteArray& page);

// The first arguments of the serviceWorker.register( calls of a script,
// skipping its comments, strings and template texts.
QStringList ScriptRegistrations(const QString& script);

// True when `registered` (a register call's argument, from the page
// `startPage` below the app's folder) names the folder's own sw.js.
bool RegistersAppWorker(const QString& registered, const QString& startPage);

enum class StartPageEdit {
  NotAsked,      // the user adds the lines
  Inserted,      // the missing lines were put after <head>
  AlreadyThere,  // nothing was missing; the page is not written
  NoHead,        // the page has no <head>: left untouched
  Missing,       // there is no such page in the folder
  OtherWorker,   // the page registers another worker; nothing else was missing
};

// `page` with those of `lines` (the manifest link and the register script,
// StartPageHeadLines) that it does not hold yet inserted right after its
// real <head> start tag, each on a line of its own in the page's own line
// ending. A page that registers another worker does not get the register
// line (two workers of one scope would take each other's place at every
// visit): `otherWorker` names what it registers. `result` says which case it
// was; the page comes back unchanged unless it is Inserted.
// `external` are the registrations of the page's own external scripts
// (ScriptRegistrations of each ScanPage::scriptSources file), which count as
// the page's.
QByteArray InsertHeadLines(const QByteArray& page, const QStringList& lines, const QString& startPage,
                           StartPageEdit* result, QString* otherWorker, const QStringList& external = {});

// The file below the app's folder that the script `source` of the page
// `startPage` names, '/' between folders; empty for one outside the folder
// or on another site.
QString ScriptFile(const QString& source, const QString& startPage);

// The messages of the window and the command about the start page; with
// `otherWorker` set, what the page registers instead.
QString StartPageEditNote(StartPageEdit edit, const QString& startPage, const QString& otherWorker = QString());

}  // namespace lw::web
