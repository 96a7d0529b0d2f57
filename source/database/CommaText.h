#pragma once
// The comma-separated list form of string lists: values joined by ","; a value
// holding a character at or below the blank, a double quote or a comma is
// quoted with inner quotes doubled. Stored settings and additional-artist
// texts use it, so both directions must stay exactly as they are.
#include <QString>
#include <QStringList>

QString CommaTextJoin(const QStringList& values);
QStringList CommaTextSplit(const QString& text);
