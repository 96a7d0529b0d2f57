#pragma once
// The selection of the metadata deletion: which rows of table metadata a
// folder restriction and a file-name mask choose, as an SQL condition for
// the merge engine's DeleteMetadataFiles.
#include <QString>

// Empty when neither the folder nor the mask restricts; otherwise a
// CompFilename condition on filename and sourcefilename over folder + mask
// (mask "*.*" when none), the text escaped for the SQL literal.
QString BuildDeleteMetadataCondition(bool restrictToFolder, const QString& folder, bool useMask, const QString& mask);
