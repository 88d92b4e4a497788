// The offer of recovery copies at start-up: `recovery_offer` starts the main window as the
// program does and prints the time from the window shown to the offer, the copies offered and
// the longest time the window's event loop went without turning meanwhile. Put copies to offer
// in $XDG_STATE_HOME/kladomer first (`open_job make` writes a large job; a copy is a job file
// named recovery-*.kladomer). Nothing is restored: the offer is declined.
#include "app/application.h"
#include "app/main_window.h"
#include "app/recovery_dialog.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TForm1 window;
    QElapsedTimer clock;
    QElapsedTimer gap;
    qint64 longest = 0;
    qint64 offeredAt = -1;
    int offered = 0;
    window.askToRecover = [&](RecoveryDialog &dialog) {
        offeredAt = clock.elapsed();
        offered = int(dialog.copies().size());
        return int(QDialog::Rejected);
    };
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.restart());
        if (offeredAt >= 0 || clock.elapsed() > 30'000)
            QCoreApplication::exit(0); // not quit(): that would close the window
    });
    clock.start();
    gap.start();
    window.show();
    tick.start();
    app.exec();
    std::printf("offer of %d copies %lld ms after the window was shown; longest stall of the "
                "event loop %lld ms\n",
        offered, static_cast<long long>(offeredAt), static_cast<long long>(longest));
    window.hide();
    return 0;
}
