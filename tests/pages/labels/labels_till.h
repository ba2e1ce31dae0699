/*
 * Builds label request JSON and a fixture whose constructor leaves a till ready for a label page.
 * The clock and gateway overrides go into the container first; then the fixture signs in, catalog
 * and stock are written to the database, and the cashier signs in last. Tests reach the cart
 * through the container and the gateway through the fixture's own member.
 */
#pragma once

// A till for the labels screens: a cashier who may print labels, a small
// catalog, the label requests of the fake backend and a fake print service.

#include "core/providers/clock_provider.h"
#include "features/labels/label_cart_notifier.h"
#include "models/transfer/stock_page.h"
#include "support/printer_fakes.h"
#include "support/till_fixture.h"
#include "widgets/controls/message_bar.h"

#include <QtTest>

namespace pos::test {

inline Json labelRequestJson(
    const std::string& id, const std::string& sourceRef, Json lines, const std::string& source = "goods_receipt")
{
    return Json{{"id", id}, {"source_type", source}, {"source_ref", sourceRef}, {"created_at", "2026-12-01T04:30:00Z"},
        {"lines", std::move(lines)}};
}

inline Json labelRequestLineJson(const std::string& variantId, const std::string& name, int quantity, bool maker = false)
{
    // printed_quantity starts at 0, so a line of quantity 5 has all five labels still to print.
    return Json{{"variant_id", variantId}, {"name", name}, {"sku", "SKU"}, {"quantity", quantity}, {"printed_quantity", 0},
        {"has_maker_barcode", maker}};
}

struct LabelsTill : TillFixture {
    explicit LabelsTill(const QStringList& rights = {QStringLiteral("barcodes:print")})
    {
        // The clock belongs to fx, so this pointer gets a deleter that does nothing; the default
        // one would delete an object it does not own.
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&fx.clock, [](Clock*) {}));
        useLabelGateway(container, gateway);
        fx.signIn();
        QList<CatalogItem> items{
            shop::item(QStringLiteral("tea"), QStringLiteral("Assam Tea 250 g"), 12000, {QStringLiteral("8901000000011")}, true),
            shop::item(QStringLiteral("dal"), QStringLiteral("Toor Dal 1 kg"), 16000, {QStringLiteral("8901000000028")}, true),
            shop::item(QStringLiteral("salt"), QStringLiteral("Rock Salt 1 kg"), 4000, {}, true)};
        const std::shared_ptr<AppDb> db = container.read(dbProvider);
        await(db->replaceCatalog(items, 1));
        QList<StockLevel> levels;
        // Plenty, none and few in stock; salt is also the item without a barcode.
        for (const auto& [id, available] : {std::pair{"tea", 750}, std::pair{"dal", 0}, std::pair{"salt", 5}}) {
            StockLevel l;
            l.variantId = QString::fromLatin1(id);
            l.available = available;
            l.updatedAt = fx.clock.now();
            levels << l;
        }
        await(db->applyStock(levels, true, fx.clock.now()));
        const auto login = signIn(shop::cashier(QStringLiteral("c_asha"), QStringLiteral("Asha"), rights));
        // A failed login only logs a warning: construction still completes and the test runs on.
        if (!std::holds_alternative<LoginOk>(login)) {
            qWarning("the cashier could not sign in");
        }
    }

    std::shared_ptr<LabelCartNotifier> cart() { return container.read(labelCartProvider); }

    // The message bar shown over the window, if any.
    static QString shownMessage(QWidget* window)
    {
        const auto bars = window->findChildren<MessageBar*>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    // Declared last but still created before the constructor's body runs, so useLabelGateway gets
    // a live object.
    std::shared_ptr<LabelGateway> gateway = std::make_shared<LabelGateway>();
};

} // namespace pos::test
