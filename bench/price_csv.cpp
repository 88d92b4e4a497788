// Importing a large price list CSV: `price_csv make FILE [MB]` writes a CSV of that many
// megabytes (64 by default) whose rows are all refused (an unknown material), the worst case of
// an import's report; `price_csv read FILE` reads it as the import does and prints the time, the
// rows counted and the peak resident memory against the file's size.
#include "base/file_read.h"
#include "files/price_list_file.h"
#include "memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "price_csv make FILE [MB] | price_csv read FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (qstrcmp(argv[1], "make") == 0) {
        const qint64 bytes = qint64(argc > 3 ? std::max(1, std::atoi(argv[3])) : 64) << 20;
        QByteArray csv = priceListColumns().join(u';').toUtf8() + "\r\n";
        for (int i = 0; csv.size() < bytes - 100; ++i)
            csv += "tiles" + QByteArray::number(i) + ";Плитка;м2;12,50;;;;\r\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
            return 1;
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    const QByteArray bytes = readRegularFile(path, kMaxPriceListBytes);
    const PriceImport imported = priceListFromCsv(bytes);
    std::printf("%.1f MB read in %.2f s: %zu taken, %lld refused (%lld named); peak RSS %.0f MB "
                "= %.1f x the file\n",
        double(bytes.size()) / 1e6, double(clock.elapsed()) / 1000, imported.list.entries().size(),
        static_cast<long long>(imported.refusedCount),
        static_cast<long long>(imported.refused.size()), double(memoryKilobytes("VmHWM:")) / 1024,
        double(memoryKilobytes("VmHWM:")) * 1024 / double(bytes.size()));
    return 0;
}
