#pragma once
// A title row becoming the preview that carries a change, done in SQL with
// bound values: the committed row is copied as its retired state by one
// statement and the row takes the change by another, so a run over many
// titles prepares both texts once and never reads the rows' values.
#include <QStringList>
#include <QVariantList>

// The title row (by row id, main and not deleted) takes the columns given
// (column names of the program, values bound). A committed row first stays
// as a retired copy (deleted, resolved), and the row itself becomes the
// preview with its file as the source and "changed" set to now; a row that
// is a preview already only takes the columns. Raises EMelomark for a name
// that is no plain column name, and when the copy cannot be written
// (nothing is changed then).
void SetTitleColumnsInPreview(qint64 rowId, const QStringList& columns, const QVariantList& values);
