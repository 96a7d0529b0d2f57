#pragma once
// Installs the merge engine behind the row services' and the consistency
// check's interfaces. The program's start-up calls it once; calling it again
// does no harm.
void InstallMergeServices();
