/*
 * Checks the display side of the model types: category names and colours, initials, payment terms,
 * money totals, status tones, and the reading of a customer's business account from JSON. Amounts
 * are held as whole paise in 64-bit integers and turned into rupees at the end, so the tests look
 * at exact sums and at values that would overflow. For statuses, one slot gathers what the code
 * returns and its partner compares that with a fixed table of colours and tones. Most other tables
 * hold the input and the expected result side by side.
 */
#include "models/category_stat.h"
#include "models/customer.h"
#include "models/customer_type.h"
#include "models/movement_type.h"
#include "models/payment_method.h"
#include "models/payment_share.h"
#include "models/payment_status.h"
#include "models/purchase.h"
#include "models/stock_receipt.h"
#include "models/stock_status.h"
#include "models/supplier.h"

#include <QSet>
#include <QTest>
#include <limits>

#include "support/test_main.h"

using namespace pos;

namespace {

// A null pointer becomes "no category" and an empty text stays a text, so a test can feed in both
// forms. Passing null straight to fromUtf8 would give an empty string and lose that difference.
Product productIn(const char* category)
{
    Product p;
    p.category = ProductCategory::named(category ? std::optional<QString>(QString::fromUtf8(category)) : std::nullopt);
    return p;
}

Json json(const char* text) { return Json::parse(text); }

// The two ends of the 64-bit range, used to show that sums stop there and do not wrap round to the
// other sign.
constexpr qint64 kMost = std::numeric_limits<qint64>::max();
constexpr qint64 kLeast = std::numeric_limits<qint64>::min();

} // namespace

class ViewModelsTest : public QObject {
    Q_OBJECT

private slots:
    void categoryNamesAndColours_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("colour");
        // No name, an empty one, a blank one and the literal word Uncategorised all end as the
        // same category with the same grey. The last case matters because that word must not get a
        // colour worked out from its letters.
        QTest::newRow("none") << std::optional<QString>() << "Uncategorised"
                              << "#64748B";
        QTest::newRow("empty") << std::optional<QString>(QString()) << "Uncategorised"
                               << "#64748B";
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("   ")) << "Uncategorised"
                               << "#64748B";
        QTest::newRow("sent as Uncategorised") << std::optional<QString>(QStringLiteral("Uncategorised")) << "Uncategorised"
                                               << "#64748B";
        QTest::newRow("trimmed") << std::optional<QString>(QStringLiteral(" Dairy ")) << "Dairy"
                                 << "#8B5CF6";
        // The colour follows from a hash of the trimmed name, h = h * 31 + character code,
        // starting at 0. "A" gives 65, and "ab" gives 97 * 31 + 98 = 3105. Changing the formula or
        // the palette order would recolour existing categories.
        QTest::newRow("h = 65") << std::optional<QString>(QStringLiteral("A")) << "A"
                                << "#10B981";
        QTest::newRow("h = 3105") << std::optional<QString>(QStringLiteral("ab")) << "ab"
                                  << "#EF4444";
        // Long enough for h * 31 to pass 2^31 many times over (h = 1828243533).
        QTest::newRow("wraps at 31 bits") << std::optional<QString>(QStringLiteral("Fruits & Vegetables"))
                                          << "Fruits & Vegetables"
                                          << "#EF4444";
    }
    void categoryNamesAndColours()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, expectedName);
        QFETCH(QString, colour);
        const ProductCategory c = ProductCategory::named(name);
        QCOMPARE(c.name(), expectedName);
        QCOMPARE(c.color().name(), colour);
    }

    void categoriesCountByName()
    {
        // Equality and qHash both work on the trimmed name. They have to agree, since equal keys
        // with different hashes would be counted as separate entries in a QHash.
        QCOMPARE(ProductCategory::named(QStringLiteral("Dairy")), ProductCategory::named(QStringLiteral(" Dairy")));
        QCOMPARE(qHash(ProductCategory::named(QStringLiteral("Dairy"))), qHash(ProductCategory::named(QStringLiteral("Dairy "))));
        // Six products fall into three groups: Dairy three times, one of them with spaces,
        // Uncategorised twice, from the null and the empty name, and Snacks once. The groups come
        // back with the largest count first.
        const auto stats = CategoryStat::breakdown({productIn("Snacks"), productIn("Dairy"), productIn(" Dairy "),
            productIn(nullptr), productIn("Dairy"), productIn("")});
        QCOMPARE(stats.size(), 3);
        QCOMPARE(stats[0].name, QStringLiteral("Dairy"));
        QCOMPARE(stats[0].count, qint64(3));
        QCOMPARE(stats[0].color.name(), QStringLiteral("#8B5CF6"));
        QCOMPARE(stats[1].name, QStringLiteral("Uncategorised"));
        QCOMPARE(stats[1].count, qint64(2));
        QCOMPARE(stats[2].count, qint64(1));
        // No products means no groups at all, not an Uncategorised group with a count of 0.
        QVERIFY(CategoryStat::breakdown({}).isEmpty());
    }

    void initials_data()
    {
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // A customer gets the first letters of the first and last words, in capitals, so "green
        // leaf cafe" skips "leaf". A single word gives one letter, and a hyphen does not split it.
        QTest::newRow("customer, three words") << false << "green leaf cafe"
                                               << "GC";
        QTest::newRow("customer, one word") << false << "walk-in"
                                            << "W";
        QTest::newRow("customer, extra spaces") << false << "  ravi \t kumar "
                                                << "RK";
        // A supplier whose first word is a short run of capitals keeps that word whole. Lower-case
        // "abc" does not qualify, nor does "ABCD" with four letters; those take the first letters
        // of the first two words, giving AT and AF.
        QTest::newRow("supplier abbreviation") << true << "ABC Traders"
                                               << "ABC";
        QTest::newRow("supplier lower-case") << true << "abc traders"
                                             << "AT";
        QTest::newRow("supplier first two words") << true << "Metro Wholesale Co"
                                                  << "MW";
        QTest::newRow("supplier long capitals") << true << "ABCD Foods"
                                                << "AF";
        // A name without any words yields empty initials for both types, so callers must cope with
        // having nothing to draw.
        QTest::newRow("blank customer") << false << "   "
                                        << "";
        QTest::newRow("blank supplier") << true << ""
                                        << "";
    }
    void initials()
    {
        QFETCH(bool, supplier);
        QFETCH(QString, name);
        QFETCH(QString, initials);
        if (supplier) {
            Supplier s;
            s.name = name;
            QCOMPARE(s.initials(), initials);
        } else {
            Customer c;
            c.name = name;
            QCOMPARE(c.initials(), initials);
        }
    }

    void supplierTerms()
    {
        // Zero days and unknown terms are different: 0 means payment on receipt, while a missing
        // value gives an empty text.
        QCOMPARE(Supplier::termsText(0), QStringLiteral("Payment on receipt"));
        QCOMPARE(Supplier::termsText(30), QStringLiteral("30 days"));
        QCOMPARE(Supplier::termsText(std::nullopt), QString());
    }

    // Totals are summed in paise and turned into rupees once, so they come
    // out exactly as the bills show them.
    void purchaseTotals_data()
    {
        QTest::addColumn<QList<PurchaseItem>>("items");
        QTest::addColumn<qint64>("totalMinor");
        QTest::addColumn<double>("total");
        const auto item = [](qint64 quantity, qint64 unitCostMinor) { return PurchaseItem{"a", "A", quantity, unitCostMinor}; };
        // The listed total of 9900, set on every purchase in the test slot, is used only when
        // there are no lines. With lines present, 2 x 1050 + 3 x 100 = 2400 replaces it.
        QTest::newRow("no lines: listed total") << QList<PurchaseItem>{} << qint64(9900) << 99.0;
        QTest::newRow("lines win over the listed total") << QList{item(2, 1050), item(3, 100)} << qint64(2400) << 24.0;
        // In rupees 0.1 + 0.2 would make 0.30000000000000004.
        QTest::newRow("tenths add up exactly") << QList{item(1, 10), item(1, 20)} << qint64(30) << 0.3;
        // A negative quantity takes its cost off again: 5997 - 1999 = 3998.
        QTest::newRow("returned line") << QList{item(3, 1999), item(-1, 1999)} << qint64(3998) << 39.98;
        // Each of these three rows overflows at a different place. Here quantity times cost passes
        // the upper end, in the next row the product fits but the running sum does not, and in the
        // last one -2 x kMost falls below the lower end. Results stay at the nearest limit.
        QTest::newRow("absurd line held, not wrapped") << QList{item(kMost, 100)} << kMost << double(kMost) / 100.0;
        QTest::newRow("absurd sum held, not wrapped") << QList{item(1, kMost), item(1, 1)} << kMost << double(kMost) / 100.0;
        QTest::newRow("absurd credit held") << QList{item(-2, kMost)} << kLeast << double(kLeast) / 100.0;
    }
    void purchaseTotals()
    {
        QFETCH(QList<PurchaseItem>, items);
        QFETCH(qint64, totalMinor);
        QFETCH(double, total);
        Purchase p;
        p.listedTotalMinor = 9900;
        p.items = items;
        QCOMPARE(p.totalMinor(), totalMinor);
        // The doubles are compared with == because QCOMPARE allows a small difference and would
        // accept 0.30000000000000004 for 0.3. Printing 17 significant digits makes such a
        // difference visible in the failure message.
        QVERIFY2(p.total() == total, qPrintable(QString::number(p.total(), 'g', 17)));
        // The listed total stays readable as it was, whatever the lines add up to.
        QCOMPARE(p.listedTotal(), 99.0);
    }

    void purchaseReceiptLabelAndRawAnswer()
    {
        Purchase p;
        // A new purchase starts with an empty JSON object, not a null, so code can look up keys in
        // it without first checking its kind.
        QVERIFY(p.json.is_object() && p.json.empty());
        p.stock = StockReceipt::cancelled;
        QCOMPARE(p.grnLabel(), QStringLiteral("GRN Cancelled"));
        p.stock = StockReceipt::partial;
        QCOMPARE(p.grnLabel(), QStringLiteral("GRN Partial"));
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the macro.
        QCOMPARE((PurchaseItem{"a", "A", 1, 1050}).unitCost(), 10.5);
    }

    void paymentSharesSumInPaise()
    {
        // 10 + 20 + 4567 = 4597 paise. The rupee total of the first two shares must be exactly
        // 0.3, which holds only if the paise are added before the division by 100.
        const QList<PaymentShare> shares{{PaymentMethod::cash, 10}, {PaymentMethod::upi, 20}, {PaymentMethod::card, 4567}};
        QCOMPARE(PaymentShare::totalMinor(shares), qint64(4597));
        QVERIFY(PaymentShare::total({{PaymentMethod::cash, 10}, {PaymentMethod::upi, 20}}) == 0.3);
        QCOMPARE(shares.last().amount(), 45.67);
        QCOMPARE(PaymentShare::totalMinor({}), qint64(0));
        // As with purchases, a sum beyond the 64-bit range is held at the maximum.
        QCOMPARE(PaymentShare::totalMinor({{PaymentMethod::cash, kMost}, {PaymentMethod::upi, 1}}), kMost);
    }

    void paymentMethodsAtTheCounter()
    {
        const QList<PaymentMethod> counter = counterPaymentMethods();
        // The order is checked along with the members, as a QList compares by position.
        // PaymentMethod::other exists but is not offered at the counter.
        QCOMPARE(
            counter, (QList<PaymentMethod>{PaymentMethod::cash, PaymentMethod::card, PaymentMethod::upi, PaymentMethod::split}));
        QCOMPARE(textForm(PaymentMethod::upi), QStringLiteral("PaymentMethod.upi"));
        QCOMPARE(label(PaymentMethod::split), QStringLiteral("Split Payment"));
        // textForm() gives the type and value name, while label() gives the wording for people.
        // The two can differ by more than the prefix: returned is labelled "Return".
        QCOMPARE(textForm(MovementType::returned), QStringLiteral("MovementType.returned"));
        QCOMPARE(label(MovementType::returned), QStringLiteral("Return"));
    }

    // Every status look has a tone, and its colour is the tone's, so the
    // screens paint a status by its tone. Only the payment chart keeps two
    // shades of its own.
    void statusTones_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("toneColour");
        // The rows hold what the code returns, not what is expected; the fixed expectations are in
        // the table of the test slot. A status is therefore checked only if it has a row here and
        // an entry there. The tone travels as an int to match its column and is cast back before
        // comparing.
        const auto row = [](const QString& value, Rgb colour, Tone t) {
            QTest::newRow(qPrintable(value)) << value << colour.name() << int(t) << toneRgb(t).name();
        };
        row(textForm(StockStatus::inStock), color(StockStatus::inStock), tone(StockStatus::inStock));
        row(textForm(StockStatus::lowStock), color(StockStatus::lowStock), tone(StockStatus::lowStock));
        row(textForm(StockStatus::outOfStock), color(StockStatus::outOfStock), tone(StockStatus::outOfStock));
        row(textForm(PaymentStatus::paid), color(PaymentStatus::paid), tone(PaymentStatus::paid));
        row(textForm(PaymentStatus::pending), color(PaymentStatus::pending), tone(PaymentStatus::pending));
        row(textForm(PaymentStatus::notBilled), color(PaymentStatus::notBilled), tone(PaymentStatus::notBilled));
        row(textForm(StockReceipt::received), color(StockReceipt::received), tone(StockReceipt::received));
        row(textForm(StockReceipt::partial), color(StockReceipt::partial), tone(StockReceipt::partial));
        row(textForm(StockReceipt::pending), color(StockReceipt::pending), tone(StockReceipt::pending));
        row(textForm(StockReceipt::draft), color(StockReceipt::draft), tone(StockReceipt::draft));
        row(textForm(StockReceipt::cancelled), color(StockReceipt::cancelled), tone(StockReceipt::cancelled));
        row(textForm(CustomerType::regular), color(CustomerType::regular), tone(CustomerType::regular));
        row(textForm(CustomerType::vip), color(CustomerType::vip), tone(CustomerType::vip));
        row(textForm(CustomerType::newcomer), color(CustomerType::newcomer), tone(CustomerType::newcomer));
        row(textForm(CustomerType::inactive), color(CustomerType::inactive), tone(CustomerType::inactive));
        row(textForm(MovementType::sale), color(MovementType::sale), tone(MovementType::sale));
        row(textForm(MovementType::purchase), color(MovementType::purchase), tone(MovementType::purchase));
        row(textForm(MovementType::transfer), color(MovementType::transfer), tone(MovementType::transfer));
        row(textForm(MovementType::returned), color(MovementType::returned), tone(MovementType::returned));
        row(textForm(MovementType::adjustment), color(MovementType::adjustment), tone(MovementType::adjustment));
        // Card and split are left out, because their colours differ from those of their tones.
        // chartShades() covers them.
        row(textForm(PaymentMethod::cash), color(PaymentMethod::cash), tone(PaymentMethod::cash));
        row(textForm(PaymentMethod::upi), color(PaymentMethod::upi), tone(PaymentMethod::upi));
        row(textForm(PaymentMethod::other), color(PaymentMethod::other), tone(PaymentMethod::other));
    }
    void statusTones()
    {
        QFETCH(QString, value);
        QFETCH(QString, colour);
        QFETCH(int, tone);
        QFETCH(QString, toneColour);
        // The expected colour and tone for each status, keyed by its textForm(). The colours are
        // written out so that a change to a tone's colour shows up here, even though status and
        // tone would still match each other.
        static const QHash<QString, std::pair<QString, Tone>> kept = {
            {"StockStatus.inStock", {"#10B981", Tone::success}},
            {"StockStatus.lowStock", {"#F59E0B", Tone::attention}},
            {"StockStatus.outOfStock", {"#EF4444", Tone::danger}},
            {"PaymentStatus.paid", {"#10B981", Tone::success}},
            {"PaymentStatus.pending", {"#F97316", Tone::warning}},
            {"PaymentStatus.notBilled", {"#64748B", Tone::neutral}},
            {"StockReceipt.received", {"#10B981", Tone::success}},
            {"StockReceipt.partial", {"#F59E0B", Tone::attention}},
            {"StockReceipt.pending", {"#EF4444", Tone::danger}},
            {"StockReceipt.draft", {"#64748B", Tone::neutral}},
            {"StockReceipt.cancelled", {"#64748B", Tone::neutral}},
            {"CustomerType.regular", {"#2F6FED", Tone::info}},
            {"CustomerType.vip", {"#F97316", Tone::warning}},
            {"CustomerType.newcomer", {"#8B5CF6", Tone::accent}},
            {"CustomerType.inactive", {"#64748B", Tone::neutral}},
            {"MovementType.sale", {"#10B981", Tone::success}},
            {"MovementType.purchase", {"#2F6FED", Tone::info}},
            {"MovementType.transfer", {"#8B5CF6", Tone::accent}},
            {"MovementType.returned", {"#F97316", Tone::warning}},
            {"MovementType.adjustment", {"#F59E0B", Tone::attention}},
            {"PaymentMethod.cash", {"#2F6FED", Tone::info}},
            {"PaymentMethod.upi", {"#10B981", Tone::success}},
            {"PaymentMethod.other", {"#64748B", Tone::neutral}},
        };
        // This has to come before the lookups. Indexing a const QHash with an unknown key returns
        // a default value, so a status without an entry would otherwise fail with a misleading
        // comparison.
        QVERIFY(kept.contains(value));
        QCOMPARE(colour, kept[value].first);
        // Inside this slot the fetched int hides the tone() function, so the name here means the
        // row's value.
        QCOMPARE(Tone(tone), kept[value].second);
        QCOMPARE(toneColour, colour);
    }

    void chartShades()
    {
        // Both methods keep the tone of a related colour but are drawn lighter: card is #8DB8FF
        // where info is #2F6FED, and split is #C4B5FD where accent is #8B5CF6.
        QCOMPARE(color(PaymentMethod::card).name(), QStringLiteral("#8DB8FF"));
        QCOMPARE(tone(PaymentMethod::card), Tone::info);
        QCOMPARE(color(PaymentMethod::split).name(), QStringLiteral("#C4B5FD"));
        QCOMPARE(tone(PaymentMethod::split), Tone::accent);
    }

    void businessAccountFromJson()
    {
        // Only the account code and legal name are given. Balances and credit days fall back to 0
        // and the status to active, but the limit and the available credit stay unset, so "no
        // figure" is not mistaken for a limit of 0.
        const CustomerBusiness bare
            = CustomerBusiness::fromJson(json(R"({"account_code": "ACC-1", "legal_name": "Anand Stores"})"));
        QCOMPARE(bare.outstandingMinor, qint64(0));
        QCOMPARE(bare.overdueMinor, qint64(0));
        QCOMPARE(bare.availableMinor, std::nullopt);
        QCOMPARE(bare.creditDays, qint64(0));
        QCOMPARE(bare.status, QStringLiteral("active"));
        QCOMPARE(bare.creditLimitMinor, std::nullopt);

        // Fractions are cut off towards zero: 1500.7 becomes 1500, 30.9 becomes 30, and -5.5
        // becomes -5, where rounding down would give -6. The balances are read from the nested
        // credit object, and an available amount of 0 remains a real value, unlike a missing one.
        const CustomerBusiness full = CustomerBusiness::fromJson(json(R"({
            "account_code": "ACC-2", "legal_name": "Bharat", "gstin": "29ABCDE1234F1Z5", "billing_state": "Karnataka",
            "price_list_name": "Trade", "credit_limit_minor": 1500.7, "credit_days": 30.9, "status": "on_hold",
            "hold_reason": "Overdue", "credit": {"outstanding_minor": 120000, "overdue_minor": -5.5, "available_minor": 0}})"));
        QCOMPARE(full.gstin, QStringLiteral("29ABCDE1234F1Z5"));
        QCOMPARE(full.billingState, QStringLiteral("Karnataka"));
        QCOMPARE(full.priceListName, QStringLiteral("Trade"));
        QCOMPARE(full.creditLimitMinor, qint64(1500));
        QCOMPARE(full.creditDays, qint64(30));
        QCOMPARE(full.status, QStringLiteral("on_hold"));
        QCOMPARE(full.holdReason, QStringLiteral("Overdue"));
        QCOMPARE(full.outstandingMinor, qint64(120000));
        QCOMPARE(full.overdueMinor, qint64(-5));
        QCOMPARE(full.availableMinor, qint64(0));
    }

    void businessAccountRefusesBadJson_data()
    {
        QTest::addColumn<QString>("text");
        // Each text breaks one thing, so a row that stops throwing points to the check that was
        // lost. Numbers written as text are refused, not converted.
        QTest::newRow("no account code") << R"({"legal_name": "X"})";
        QTest::newRow("legal name not text") << R"({"account_code": "A", "legal_name": 5})";
        QTest::newRow("credit days as text") << R"({"account_code": "A", "legal_name": "X", "credit_days": "30"})";
        QTest::newRow("credit not an object") << R"({"account_code": "A", "legal_name": "X", "credit": [1]})";
        QTest::newRow("amount as text") << R"({"account_code": "A", "legal_name": "X", "credit": {"overdue_minor": "1"}})";
        // A boolean is refused as well, since accepting it would turn true into a limit of 1
        // paisa.
        QTest::newRow("amount a boolean") << R"({"account_code": "A", "legal_name": "X", "credit_limit_minor": true})";
        // 1e19 is above the 64-bit maximum of about 9.22e18. Converting such a double to qint64 is
        // undefined in C++, so the range has to be checked first.
        QTest::newRow("amount past 64 bits") << R"({"account_code": "A", "legal_name": "X", "credit_limit_minor": 1e19})";
        QTest::newRow("not an object") << R"(["A", "X"])";
    }
    void businessAccountRefusesBadJson()
    {
        QFETCH(QString, text);
        // Every kind of bad record has to surface as this one exception type, so callers can
        // handle them in a single place.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, CustomerBusiness::fromJson(json(text.toUtf8().constData())));
    }
};

POS_TEST_GUILESS_MAIN(ViewModelsTest)
#include "view_models_test.moc"
