#pragma once

#include <QImage>
#include <QString>
#include <QVector>

namespace lw::web {

// Fine-resampled square copies of `picture`, one per size, in the order of
// `sizes` (Mitchell when shrinking, Catmull-Rom when enlarging).
QVector<QImage> MakeSquareIcons(const QImage& picture, const QVector<int>& sizes);

// Saves icons[i] as folder/names[i] (PNG with alpha, each replaced
// atomically). Stops at the first failure, leaving the files written before
// it whole; `error` names the file.
bool SaveIcons(const QVector<QImage>& icons, const QStringList& names, const QString& folder, QString* error);

}  // namespace lw::web
