// The application object and the error box.
#include "app/application.h"

#include "base/error_report.h"
#include "resources/pictures.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(title());
    setApplicationVersion(u"2.1"_s);
    setDesktopFileName(u"ru.kladomer2.kladomer"_s);
    setWindowIcon(loadIcon(u"program"_s));
    // Arial 8 points for every control; fontconfig gives Liberation Sans, metric-compatible.
    setFont(QFont(u"Arial"_s, 8));
    setErrorSink(showErrorBox);
    installQtTranslation(*this);
}

bool installQtTranslation(QCoreApplication &app)
{
    // Qt's own texts (the file dialog, the print preview, the context menus of fields and
    // tables) in Russian, like the program's. A missing translation leaves them in English.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

QString Application::title()
{
    return u"Kladomer"_s;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        reportCurrentException();
    }
    return false;
}

void showErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, Application::title(), text, QMessageBox::Ok,
        QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(u"OK"_s); // the box's own text, whatever Qt's language
    box.exec();
}
