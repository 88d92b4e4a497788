// What a failed file operation means, in Russian words for the statement's messages (the
// calculation log's files keep their English runtime messages).
#pragma once

#include <QString>

// "на диске нет места" for ENOSPC, and so on; an unknown code is named by its number.
QString systemErrorText(int errorCode);
// The same for a file being read: «нет прав на чтение» where the user may not read it.
QString systemReadErrorText(int errorCode);
