/*
 * Keeps the file's own text when trimming, and shortening for names, yields the library's value.
 */
#include "database/FileValueForms.h"

#include "core/TextUtils.h"
#include "database/NameForms.h"

QString FileValueUnlessEdited(const QString& library, const QString& file, bool name)
{
    const QString trimmed = TrimControls(file);
    return (name ? StoredNameForm(trimmed) : trimmed) == library ? file : library;
}
