// Russian texts of the operating system's error codes.
#include "base/system_error_text.h"

#include <cerrno>

using namespace Qt::StringLiterals;

QString systemErrorText(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
        return u"на диске нет места"_s;
    case EDQUOT:
        return u"исчерпана дисковая квота"_s;
    case EACCES:
    case EPERM:
        return u"нет прав на запись"_s;
    case EROFS:
        return u"диск доступен только для чтения"_s;
    case ENOENT:
    case ENOTDIR:
        return u"папка не найдена"_s;
    case EISDIR:
        return u"под этим именем уже есть папка"_s;
    case EFBIG:
        return u"файл слишком велик"_s;
    case ENAMETOOLONG:
        return u"слишком длинное имя файла"_s;
    case EMFILE:
    case ENFILE:
        return u"открыто слишком много файлов"_s;
    case ENOMEM:
        return u"не хватает памяти"_s;
    // A folder on another computer that cannot be reached now: the connection is lost, the
    // server is down or has forgotten the file.
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ETIMEDOUT:
    case EREMOTEIO:
    case ENOLINK:
    case ECOMM:
        return u"папка в сети недоступна: нет связи с компьютером, где она хранится"_s;
    default:
        return u"ошибка ввода-вывода (код %1)"_s.arg(errorCode);
    }
}

QString systemReadErrorText(int errorCode)
{
    if (errorCode == EACCES || errorCode == EPERM)
        return u"нет прав на чтение"_s;
    return systemErrorText(errorCode);
}
