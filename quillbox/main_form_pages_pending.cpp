// Placeholders for the Build APK, Icons, Configuration and Install pages
// until their own sources take over; each definition here is removed as its
// real one is written.
#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>
#include <QVBoxLayout>

#include "main_form.h"
#include "program_folder.h"

void TMainForm::buildApkPage(QVBoxLayout* layout) {
  PassEdit = new QLineEdit(APKTab);
  PassEdit->setObjectName(QStringLiteral("PassEdit"));
  layout->addWidget(PassEdit);
  FileBox = new QListWidget(APKTab);
  FileBox->setObjectName(QStringLiteral("FileBox"));
  layout->addWidget(FileBox);
}

void TMainForm::buildIconPage(QWidget*) {}
void TMainForm::buildConfigPage(QWidget*) {}
void TMainForm::buildTestPage(QWidget*) {}

// Sorted without regard to letter case, an entry equal to an earlier one
// (ignoring case) dropped.
void TMainForm::SortPackageList() {
  QStringList items;
  for (int i = 0; i < FileBox->count(); ++i) items << FileBox->item(i)->text();
  std::stable_sort(items.begin(), items.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QStringList kept;
  for (const QString& s : items)
    if (kept.isEmpty() || kept.last().compare(s, Qt::CaseInsensitive) != 0) kept << s;
  FileBox->clear();
  FileBox->addItems(kept);
}

void TMainForm::FindJava() {}
bool TMainForm::LoadConfig() { return QFileInfo::exists(qb::ProgramFile(QStringLiteral("config.xml"))); }
void TMainForm::CheckTools() {}
void TMainForm::CreateIconPictures() {}
