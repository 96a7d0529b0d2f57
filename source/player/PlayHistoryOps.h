#pragma once
// What the play-history window does with the history, without the window:
// its rows and their texts, the part of the list an export takes (the
// selected rows when more than one is selected, else all; oldest first), the
// text export (TAB-separated, CR LF, UTF-16 LE with byte-order mark), and the
// removal of entries, stored at once.
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class TPlayInfo;
class TPlayInfoList;

struct THistoryRow {
    QString FileName;
    QString Artist;
    QString Album;
    QString Title;
    double PlayedAt = 0; // day number
    double Duration = 0; // day fraction
};

QList<THistoryRow> HistoryRows(const TPlayInfoList& list);
// Short date and long time of locale; the date alone at exactly midnight.
QString HistoryDateText(double day, const QLocale& locale = QLocale());
// "HH:NN:SS".
QString HistoryDurationText(double duration);
// The row indexes an export takes, oldest first.
QList<int> HistoryExportRows(int rowCount, const QList<int>& selected);
QStringList HistoryFileList(const QList<THistoryRow>& rows, const QList<int>& selected);
QString HistoryText(const QList<THistoryRow>& rows, const QList<int>& selected, const QLocale& locale = QLocale());
// Writes text as UTF-16 LE with FF FE; false with a message on failure.
bool WriteHistoryTextFile(const QString& fileName, const QString& text, QString& error);
// Removes, for each time, the first entry played within 0.1 s of it; the
// history is stored at once. Answers the number removed.
int RemoveHistoryEntries(TPlayInfo& info, const QList<double>& playedAt);
