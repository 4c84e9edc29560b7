#pragma once
// A file to delete at the caller's request.

#include <QString>

// Path of the file that CancellaFile deletes.
inline QString gFileDaCancellare;

// Deletes the file at gFileDaCancellare, ignoring every error (a missing file, a folder, no
// permission). The path is left as it is.
void CancellaFile();
