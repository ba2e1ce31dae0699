// Saves sales in a loop until it is killed, printing each invoice number once
// its save has returned. Started and killed by sale_crash_test.
//
//   sale_crash_child <folder> <db key>

#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QCoreApplication>
#include <cstdio>

using namespace pos;

namespace {

// Bill k has 1 to 12 lines and two payments; its note says how many lines.
NewSale bill(int k)
{
    NewSale s;
    s.cashierId = QStringLiteral("cashier-1");
    s.cashierName = QStringLiteral("Asha");
    const int lines = 1 + k % 12;
    for (int i = 0; i < lines; ++i) {
        s.items.append(NewSaleItem{QStringLiteral("var-%1").arg(i), QStringLiteral("SKU-%1").arg(i),
            QStringLiteral("Item %1").arg(i), 1, 1000, 0, 1800, 153, 1000});
    }
    s.payments = {NewPayment{QStringLiteral("cash"), 500, std::nullopt},
        NewPayment{QStringLiteral("card"), lines * 1000 - 500, QStringLiteral("APR-%1").arg(k)}};
    s.subtotalMinor = s.totalMinor = lines * 1000;
    s.notes = QStringLiteral("lines=%1").arg(lines);
    return s;
}

QCoro::Task<void> saveForever(AppDb& db)
{
    try {
        for (int k = 0;; ++k) {
            const SavedSale saved = co_await db.saveSale(bill(k));
            std::printf("%s\n", qPrintable(saved.invoiceNumber));
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save failed: %s\n", e.what());
        QCoreApplication::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: sale_crash_child <folder> <db key>\n");
        return 1;
    }
    auto secrets = std::make_shared<MemorySecretBackend>();
    secrets->entries.insert(QStringLiteral("db_key"), QString::fromLatin1(argv[2]));
    auto db = AppDb::encrypted(std::make_shared<SecureStore>(secrets), QString::fromLocal8Bit(argv[1]));
    auto task = saveForever(*db);
    return app.exec();
}
