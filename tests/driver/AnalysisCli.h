#pragma once
// Shared by the analysis commands of the driver.
#include <QList>
#include <QString>
#include <QVariantList>

// Loads the stored language's catalog and makes numbers follow it, as the
// program does at start-up.
void UseStoredLanguage();

// The first column of a statement's rows as integers (ids).
QList<int> Ints(const QString& sql, const QVariantList& params = {});
