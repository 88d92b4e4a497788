// Writing a whole file so that a failure or a kill never leaves half of it, and clearing away
// what killed runs left behind.
#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to the path (relative to the working directory) as a whole: a complete
// temporary file beside the target is flushed to disk and then takes the target's place, so a
// failed save leaves any earlier file as it was. Where no file can be made in the folder but
// the target may be written, the target is rewritten in place without ever being emptied: the
// new bytes go over the old, the file is cut to length after, and a failure puts the old bytes
// back (only a kill in the middle of this case can leave a mix). Leftover temporary files of
// killed earlier runs are removed. Throws EInOutError with the system's error code.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// The template of a temporary folder for `purpose` ("Kladomer-export"): in the temporary folder,
// named after the purpose and this process, so a later run knows whose it is.
QString temporaryFolderTemplate(const QString &purpose);
// Removes the temporary folders of `purpose` that processes now gone left behind (a kill in
// the middle of an export), and only the current user's.
void removeStaleTemporaryFolders(const QString &purpose);
