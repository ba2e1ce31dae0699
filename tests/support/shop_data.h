#pragma once

// The one shop the till tests sell in: its cashier, catalog entries and
// business accounts. A fixture takes these and changes only what its tests
// are about.

#include "core/db/tables/business_accounts.h"
#include "core/db/tables/catalog_items.h"
#include "models/transfer/cashier_sync.h"
#include "models/transfer/wholesale_feed.h"

#include <QDateTime>
#include <QStringList>

namespace pos::test::shop {

inline const QString kPin = QStringLiteral("123456");

// A cashier whose PIN is kPin, hashed at 1000 iterations so signing in is
// quick.
inline ServerCashier cashier(
    const QString& id, const QString& name, const QStringList& permissions = {}, const QString& role = QStringLiteral("cashier"))
{
    ServerCashier c;
    c.id = id;
    c.name = name;
    c.roles = {role};
    c.permissions = permissions;
    c.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, QStringLiteral("a1b2c3d4e5f60718"),
        QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653")};
    c.pinVersion = 1;
    c.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return c;
}

// A catalog entry with one default variant at 18 % tax; its SKU is "SKU-"
// and the id in upper case, its product "p-" and the id.
inline CatalogItem item(
    const QString& id, const QString& name, qint64 priceMinor, const QStringList& barcodes = {}, bool tracksStock = false)
{
    CatalogItem i;
    i.id = id;
    i.productId = QStringLiteral("p-") + id;
    i.sku = QStringLiteral("SKU-") + id.toUpper();
    i.name = name;
    i.productName = name;
    i.variantName = QStringLiteral("Default");
    i.barcodes = barcodes;
    if (!barcodes.isEmpty()) {
        i.barcode = barcodes.first();
    }
    i.priceMinor = priceMinor;
    i.taxRateBps = 1800;
    i.trackStock = tracksStock;
    return i;
}

// "acct-1" Kaveri Traders (GSTIN, price list "pl-1" Trade, credit
// 1,00,000.00 for 15 days) and "acct-2" Cash Only Co (no list, no credit
// limit).
inline WholesaleFeed wholesale(bool listIncludesTax = true)
{
    WholesaleFeed f;
    f.enabled = true;
    f.version = QStringLiteral("v1");
    BusinessAccount a;
    a.id = QStringLiteral("acct-1");
    a.customerId = QStringLiteral("cust-1");
    a.accountCode = QStringLiteral("BA-1");
    a.legalName = QStringLiteral("Kaveri Traders");
    a.gstin = QStringLiteral("29ABCDE1234F1Z5");
    a.priceListId = QStringLiteral("pl-1");
    a.creditLimitMinor = 10000000;
    a.creditDays = 15;
    BusinessAccount b = a;
    b.id = QStringLiteral("acct-2");
    b.legalName = QStringLiteral("Cash Only Co");
    b.priceListId.reset();
    b.creditLimitMinor.reset();
    f.accounts = {a, b};
    f.priceLists = {PriceListInfo{QStringLiteral("pl-1"), QStringLiteral("Trade"), listIncludesTax}};
    return f;
}

} // namespace pos::test::shop
