#pragma once
#include <QCoreApplication>
#include <QString>

// The texts of one translation context, as a file's or a window's own
// helper: `const TTranslator Tr("TMainForm");` then `Tr("Übernehmen")`.
// scripts/update_translations.sh reads such declarations to find the texts.
class TTranslator {
public:
    constexpr explicit TTranslator(const char* context) : m_context(context) {}
    QString operator()(const char* germanText) const { return QCoreApplication::translate(m_context, germanText); }

private:
    const char* m_context;
};
