#pragma once
// Windows code pages by number over ICU's converters, and the language table
// of the code-page conversion (language name, code page, Windows locale id).
#include <QByteArray>
#include <QString>

#include <vector>

struct TCodepageLanguage {
    const char* Name; // German source text; LanguageCaption translates it
    int CodePage;
    int LocaleId;
};

// The 79 languages in their fixed order (sorted by German name).
const std::vector<TCodepageLanguage>& CodepageLanguages();
QString LanguageCaption(int index);
// The entry whose locale id matches the user's language, else 0.
int DefaultLanguageIndex();

// Whether this system can convert the Windows code page.
bool CodePageAvailable(int codePage);
// The bytes decoded with the Windows code page; raises EMelomark with a clear
// message when the system has no converter for it.
QString DecodeCodePage(const QByteArray& bytes, int codePage);
// The code-page conversion of the batch tools: a text with a character above
// U+00FF comes back unchanged; any other text is turned into its Windows-1252
// bytes and these are read in the given code page.
QString ConvertFromCodePage(const QString& text, int codePage);
