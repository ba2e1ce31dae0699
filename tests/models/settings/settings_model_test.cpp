/*
 * Pins down the rules of the settings value types: which fields validate() reports and in what
 * order, the exact sentences shown for them, the invoice number preview, copying with changes, and
 * the JSON form of the device settings. Most checks are tables, where a _data slot lists inputs
 * with expected results and its partner slot runs once per row. Validation rows compare the list
 * of error keys, so a missing key, an extra key or a changed order each fail. The two helper
 * builders supply settings that a row then varies.
 */
#include "models/settings/app_settings.h"
#include "models/settings/device_info.h"
#include "models/settings/setting_scope.h"
#include "utils/json.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// A profile that passes every rule, as the "valid" row proves. Rows change one field of it at a
// time, so the key they expect can only come from that field.
BusinessProfile goodProfile()
{
    BusinessProfile p;
    p.name = QStringLiteral("Nandi Provisions");
    p.gstin = QStringLiteral("29ABCDE1234F1Z5");
    p.email = QStringLiteral("hello@nandi.in");
    p.invoicePrefix = QStringLiteral("INV");
    p.invoiceStart = QStringLiteral("0001");
    return p;
}

// Takes both arguments by value and moves them in. Nothing is checked here, so rows can build
// broken settings and leave the judging to validate().
PaymentSettings payments(std::set<PaymentMethod> on, QString upiId)
{
    PaymentSettings p;
    p.enabled = std::move(on);
    p.upiId = std::move(upiId);
    return p;
}

} // namespace

// Qt Test carries column values through the meta-type system, so both types are declared to it.
// The macro has to stand at global scope and ahead of the first addColumn or QFETCH that uses the
// type.
Q_DECLARE_METATYPE(pos::BusinessProfile)
Q_DECLARE_METATYPE(pos::PaymentSettings)

class SettingsModelTest : public QObject {
    Q_OBJECT

private slots:
    void businessProfileRules_data()
    {
        QTest::addColumn<BusinessProfile>("profile");
        QTest::addColumn<QStringList>("keys");
        const BusinessProfile ok = goodProfile();
        QTest::newRow("valid") << ok << QStringList{};
        // Outer spaces and letter case are forgiven: what remains is the same 15 characters as the
        // good GSTIN. The next row drops one character and fails.
        QTest::newRow("GSTIN lower case with spaces")
            << ok.copyWith({.gstin = QStringLiteral("  29abcde1234f1z5 ")}) << QStringList{};
        QTest::newRow("GSTIN of 14") << ok.copyWith({.gstin = QStringLiteral("29ABCDE1234F1Z")}) << QStringList{"gstin"};
        QTest::newRow("blank name") << ok.copyWith({.name = QStringLiteral("   ")}) << QStringList{"name"};
        // An e-mail is optional, so an empty one is no error; once given, it needs a dot after the
        // @.
        QTest::newRow("empty e-mail") << ok.copyWith({.email = QString()}) << QStringList{};
        QTest::newRow("e-mail without a dot after @") << ok.copyWith({.email = QStringLiteral("a@shop")}) << QStringList{"email"};
        // The prefix may have 1 to 6 letters or digits. Seven characters fail on length, and the
        // space in the next row fails on content.
        QTest::newRow("prefix of seven") << ok.copyWith({.invoicePrefix = QStringLiteral("ABCDEFG")}) << QStringList{"prefix"};
        QTest::newRow("prefix with a space") << ok.copyWith({.invoicePrefix = QStringLiteral("IN V")}) << QStringList{"prefix"};
        QTest::newRow("start with a letter") << ok.copyWith({.invoiceStart = QStringLiteral("12a")}) << QStringList{"start"};
        QTest::newRow("start of nine digits")
            << ok.copyWith({.invoiceStart = QStringLiteral("123456789")}) << QStringList{"start"};
        // The values are positional, so this row depends on the order of the fields in
        // BusinessProfile. QStringList compares by position, which makes the order of the rules
        // part of what is tested.
        QTest::newRow("all wrong, in rule order")
            << BusinessProfile{QString(), QStringLiteral("x"), {}, {}, QStringLiteral("x@y"), {}, QString(), QString()}
            << QStringList{"name", "gstin", "email", "prefix", "start"};
    }
    void businessProfileRules()
    {
        QFETCH(BusinessProfile, profile);
        QFETCH(QStringList, keys);
        QCOMPARE(profile.validate().keys(), keys);
    }

    void theSentences()
    {
        // An empty profile breaks four rules at once, but not the e-mail rule, since an empty
        // address is allowed. That sentence therefore needs the separate profile below with "x" as
        // its address.
        const FieldErrors e = BusinessProfile{}.validate();
        QCOMPARE(e.value("name"), std::optional<QString>("Business name is required"));
        QCOMPARE(e.value("gstin"), std::optional<QString>("Enter a valid 15-character GSTIN"));
        QCOMPARE(e.value("prefix"), std::optional<QString>("Use 1 to 6 letters or digits"));
        QCOMPARE(e.value("start"), std::optional<QString>("Use digits only, up to 8"));
        QCOMPARE(goodProfile().copyWith({.email = QStringLiteral("x")}).validate().value("email"),
            std::optional<QString>("Enter a valid email address"));
        // UPI has to be switched on here, because the id is not looked at while the method is off.
        QCOMPARE(payments({PaymentMethod::upi}, "bad").validate().value("upiId"),
            std::optional<QString>("Enter a UPI ID like " + PaymentSettings::sampleUpiId));
    }

    void receiptTextLengths_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("footer");
        QTest::addColumn<QStringList>("keys");
        // Both limits are inclusive: 60 and 120 characters pass, 61 and 121 do not. When both
        // texts are too long, the footer is reported before the header.
        QTest::newRow("60 and 120") << 60 << 120 << QStringList{};
        QTest::newRow("61") << 61 << 120 << QStringList{"header"};
        QTest::newRow("121") << 60 << 121 << QStringList{"footer"};
        QTest::newRow("both, footer first") << 61 << 121 << QStringList{"footer", "header"};
    }
    void receiptTextLengths()
    {
        QFETCH(int, header);
        QFETCH(int, footer);
        QFETCH(QStringList, keys);
        InvoiceSettings s;
        // This letter takes three bytes in UTF-8, so a limit counted in bytes would see 180 for 60
        // letters and wrongly refuse the first row.
        s.receiptHeader = QString(header, QChar(0x0928)); // counted in characters
        s.receiptFooter = QString(footer, QLatin1Char('x'));
        QCOMPARE(s.validate().keys(), keys);
        // The sentence is compared only when the row expects this key, as there is no message to
        // look up for a text within its limit.
        if (keys.contains("footer")) {
            QCOMPARE(s.validate().value("footer"), std::optional<QString>("Keep the footer under 120 characters"));
        }
        if (keys.contains("header")) {
            QCOMPARE(s.validate().value("header"), std::optional<QString>("Keep the header under 60 characters"));
        }
    }

    void paymentRules_data()
    {
        QTest::addColumn<PaymentSettings>("settings");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("UPI off, any id") << payments({PaymentMethod::cash}, "???") << QStringList{};
        // Spaces around the id are ignored, and the part before the @ may hold dots, digits and
        // hyphens. The rows below show that a digit after the @ or a single-letter name is
        // refused.
        QTest::newRow("UPI on, good id") << payments({PaymentMethod::upi}, " shop.1-x@okaxis ") << QStringList{};
        QTest::newRow("UPI on, bad id") << payments({PaymentMethod::upi}, "shop@ok1") << QStringList{"upiId"};
        QTest::newRow("UPI on, one-letter name") << payments({PaymentMethod::upi}, "s@okaxis") << QStringList{"upiId"};
        // Only the missing methods are reported. The bad id adds no second key, because UPI is off
        // as well.
        QTest::newRow("every method off") << payments({}, "bad") << QStringList{"methods"};
    }
    void paymentRules()
    {
        QFETCH(PaymentSettings, settings);
        QFETCH(QStringList, keys);
        QCOMPARE(settings.validate().keys(), keys);
    }

    void invoicePreview_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("preview");
        // The preview shows the first number and the one after it. Leading zeros keep their width,
        // so 0099 is followed by 0100, while 9 simply grows to 10.
        QTest::newRow("A 9") << "A"
                             << "9"
                             << "A-9, A-10 ...";
        QTest::newRow("INV 0099") << "INV"
                                  << "0099"
                                  << "INV-0099, INV-0100 ...";
        // A start or prefix that cannot form a number gives an empty preview instead of a partial
        // one. The error itself is left to validate().
        QTest::newRow("not a number") << "INV"
                                      << "12a"
                                      << "";
        QTest::newRow("empty start") << "INV"
                                     << ""
                                     << "";
        QTest::newRow("bad prefix") << "IN V"
                                    << "1"
                                    << "";
    }
    void invoicePreview()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        QFETCH(QString, preview);
        QCOMPARE(goodProfile().copyWith({.invoicePrefix = prefix, .invoiceStart = start}).invoicePreview(), preview);
    }

    void methodsAreASet()
    {
        const PaymentSettings none = payments({}, "shop@okaxis");
        // toggle() returns changed settings and leaves its own object alone, so calls can be
        // chained from a const value. The two chains add the methods in opposite orders, and b
        // adds UPI twice.
        const PaymentSettings a = none.toggle(PaymentMethod::upi, true).toggle(PaymentMethod::cash, true);
        const PaymentSettings b
            = none.toggle(PaymentMethod::cash, true).toggle(PaymentMethod::upi, true).toggle(PaymentMethod::upi, true);
        QCOMPARE(b.enabled.size(), std::size_t(2));
        QVERIFY(a == b);
        // The same equality has to hold one level up, when the payment settings sit inside
        // AppSettings.
        AppSettings left;
        AppSettings right;
        left.payments = a;
        right.payments = b;
        QVERIFY(left == right);
        QVERIFY(!(a == a.toggle(PaymentMethod::upi, false)));
    }

    void copyWithKeepsOrClears()
    {
        BusinessProfile p = goodProfile();
        p.logoName = QStringLiteral("logo.png");
        // Leaving a field out of copyWith() keeps its value, while passing an empty optional
        // clears it. The two must stay distinct, or an optional field could never be unset.
        QCOMPARE(p.copyWith({}).logoName, std::optional<QString>("logo.png"));
        QCOMPARE(p.copyWith({.logoName = std::optional<QString>()}).logoName, std::optional<QString>());
        DeviceSettings d;
        d.scannerId = QStringLiteral("HID-1");
        d.labelPrinterId = QStringLiteral("L1");
        QCOMPARE(d.copyWith({.cashDrawer = true}).scannerId, std::optional<QString>("HID-1"));
        const DeviceSettings cleared = d.copyWith({.scannerId = std::optional<QString>()});
        QCOMPARE(cleared.scannerId, std::optional<QString>());
        QCOMPARE(cleared.labelPrinterId, std::optional<QString>("L1"));
        // Replacing one group of settings leaves the others as they were, here a default business
        // profile.
        const AppSettings s = AppSettings{}.copyWith({.devices = d});
        QCOMPARE(s.devices, d);
        QCOMPARE(s.business, BusinessProfile{});
    }

    void deviceSettingsJson()
    {
        DeviceSettings d;
        d.scannerId = QStringLiteral("HID-1");
        // Comparing the dumped text fixes the key order too, and that order is not alphabetical.
        // Ids that are not set are written as null, not left out.
        QCOMPARE(QString::fromStdString(d.toJson().dump()),
            QStringLiteral(R"({"receipt_printer_id":null,"label_printer_id":null,"scanner_id":"HID-1","cash_drawer":false})"));
        QCOMPARE(DeviceSettings::fromJson(d.toJson()), d);
    }

    void deviceSettingsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rejected");
        QTest::addColumn<bool>("drawer");
        // A drawer flag that is not a boolean reads as false without an error, while an id of the
        // wrong type, or a top level that is not an object, is refused. Missing keys fall back to
        // defaults.
        QTest::newRow("drawer as text") << R"({"cash_drawer":"true","scanner_id":"HID-1"})" << false << false;
        QTest::newRow("drawer true") << R"({"cash_drawer":true})" << false << true;
        QTest::newRow("keys missing") << "{}" << false << false;
        QTest::newRow("scanner id a number") << R"({"scanner_id":5})" << true << false;
        QTest::newRow("printer id an object") << R"({"label_printer_id":{}})" << true << false;
        QTest::newRow("a list") << "[]" << true << false;
    }
    void deviceSettingsRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, rejected);
        QFETCH(bool, drawer);
        // Parsing stays outside the exception check, so a mistake in a row's JSON text cannot pass
        // for a refusal by fromJson().
        const Json json = Json::parse(text.toStdString());
        if (rejected) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DeviceSettings::fromJson(json));
            // There is no object to inspect after a refusal, so the drawer column of such rows is
            // never compared.
            return;
        }
        QCOMPARE(DeviceSettings::fromJson(json).cashDrawer, drawer);
    }

    void labels()
    {
        QCOMPARE(label(SettingScope::device), QStringLiteral("This device only"));
        QCOMPARE(label(DeviceKind::barcodeScanner), QStringLiteral("Barcode scanner"));
        QCOMPARE(label(UpiProvider::other), QStringLiteral("Other UPI app"));
        // Adding or removing a provider breaks this count on purpose of the check: the list and
        // this number have to change together.
        QCOMPARE(allUpiProviders().size(), 5);
    }
};

POS_TEST_GUILESS_MAIN(SettingsModelTest)
#include "settings_model_test.moc"
