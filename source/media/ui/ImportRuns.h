#pragma once
// The two delimited-text imports as the main window runs them: page 1, page
// 2, then the importer with a progress window whose cancel asks first, and
// a closing report. True when the library or the catalog changed.
class QWidget;

bool RunUserCatalogImport(QWidget* parent);
bool RunTitlePropertiesImport(QWidget* parent);
