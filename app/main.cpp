// Kladomer 2: a calculator of construction-material consumption. Takes one optional argument, a
// job file to open (the file manager passes it); with none it starts as ever.
#include "app/application.h"
#include "app/main_window.h"
#include "app/shutdown_guard.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TForm1 window;
    ShutdownGuard guard(window);
    window.show();
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1)
        window.openJobAtStart(arguments.at(1));
    return app.exec();
}
