#pragma once
// What the two source files of the fingerprint result window share: the
// settings key, the data roles of the list rows and small text helpers.
#include "analysis/FingerprintData.h"
#include "analysis/FingerprintResults.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QTreeWidgetItem>

namespace fpresultui {

inline constexpr const char* kSender = "TFingerprintResultForm";
inline constexpr int kFileRole = Qt::UserRole + 1;
inline constexpr int kMatchRole = Qt::UserRole + 2;
inline constexpr int kAlbumsRole = Qt::UserRole + 3;

inline QString Duration(double days) { return FormatDaysAndTime(days); }

// Windows colour values (blue in the high byte) as Qt colours.
inline QColor WinColor(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

inline bool SameCI(const QString& a, const QString& b) { return CompareTextWide(a, b) == 0; }

inline QString Padded(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? QStringLiteral("%1").arg(v, 6, 10, QLatin1Char('0')) : text;
}

inline fpdata::TFileItem* FileOfItem(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<fpdata::TFileItem*>(item->data(0, kFileRole).value<quintptr>()) : nullptr;
}

inline fpdata::TMatchItem* MatchOfItem(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<fpdata::TMatchItem*>(item->data(0, kMatchRole).value<quintptr>()) : nullptr;
}

// Columns of the file list that simple mode hides: new album and number, original album and number.
inline bool ExpertColumn(int c)
{
    switch (FPFileCol(c)) {
    case TFPFileColumn::Album:
    case TFPFileColumn::TrackNumber:
    case TFPFileColumn::OrgAlbum:
    case TFPFileColumn::OrgTrackNumber: return true;
    default: return false;
    }
}

} // namespace fpresultui
