/*
 * Checks phone number entry: which texts are accepted as a mobile or as any Indian number, which
 * message a refused text gets, and the +91 form an accepted one is stored in. The rows of
 * phone_data() feed phone(), which puts the same text and kind through phoneError() and
 * normalizePhone() and requires the two to agree. Two short tests then fix the default kind and
 * the text of the enum values.
 */
#include "utils/phone.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

// Makes the enum known to QVariant-style storage, which QtTest uses for the values of a data
// column.
Q_DECLARE_METATYPE(pos::PhoneKind)

namespace {

const QString kMobile = QStringLiteral("Enter a valid 10-digit mobile number.");
const QString kLandline = QStringLiteral("Enter a mobile number (this one looks like a landline).");
const QString kAny = QStringLiteral("Enter a valid phone number (mobile, or landline with its STD code).");
const QString kCountry = QStringLiteral("Only Indian (+91) numbers are supported for now.");

} // namespace

class PhoneTest : public QObject {
    Q_OBJECT

private slots:
    // Every row: the text, the kind, the error (empty when accepted) and the
    // normalised form (empty when refused).
    void phone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PhoneKind>("kind");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("normalized");

        const QString mobile = QStringLiteral("+919876543210");
        // Adds two rows for one text, since a mobile number must be accepted under both kinds with
        // the same result. The texts passed in therefore all have to stand for the number in
        // mobile.
        const auto mobileRow = [&](const char* name, const QString& text) {
            QTest::newRow(name) << text << PhoneKind::mobile << QString() << mobile;
            // qPrintable() points into a temporary that lives until the end of this statement, so
            // the name must be used here and not kept in a variable.
            QTest::newRow(qPrintable(QStringLiteral("%1, any").arg(QLatin1String(name))))
                << text << PhoneKind::any << QString() << mobile;
        };
        mobileRow("bare ten digits", "9876543210");
        mobileRow("+91 and spaces", "+91 98765 43210");
        mobileRow("national prefix 0", "09876543210");
        mobileRow("international prefix 0091", "0091 98765 43210");
        mobileRow("calling code without plus", "919876543210");
        mobileRow("surrounding blanks", "  +91 9876543210 ");
        mobileRow("hyphens and brackets", "(+91) 98765-43210");
        mobileRow("letters are ignored", "98765 abc 43210");
        mobileRow("extension-like text is ignored", "98765 x 43210");
        mobileRow("full-width plus", QStringLiteral("＋91 9876543210"));
        // Digits of other scripts are read by their value, and the normalised form has ASCII
        // digits.
        mobileRow("Arabic-Indic digits", QStringLiteral("٩٨٧٦٥٤٣٢١٠"));
        mobileRow("Extended Arabic-Indic digits", QStringLiteral("۹۸۷۶۵۴۳۲۱۰"));

        QTest::newRow("five digits") << "12345" << PhoneKind::mobile << kMobile << QString();
        QTest::newRow("five digits, any") << "12345" << PhoneKind::any << kAny << QString();
        QTest::newRow("nine-digit mobile") << "987654321" << PhoneKind::mobile << kMobile << QString();

        // The same text is refused here and accepted in the next row, with the trunk 0 dropped:
        // 080 2345 6789 becomes +91 80 2345 6789. Under the mobile kind a landline gets a message
        // of its own instead of the general one.
        QTest::newRow("landline with STD code") << "080 2345 6789" << PhoneKind::mobile << kLandline << QString();
        QTest::newRow("landline with STD code, any") << "080 2345 6789" << PhoneKind::any << QString() << "+918023456789";
        QTest::newRow("landline with +91, any") << "+91 80 2345 6789" << PhoneKind::any << QString() << "+918023456789";
        // Valid in India but neither mobile nor landline.
        QTest::newRow("toll-free") << "1800 123 456" << PhoneKind::mobile << kMobile << QString();
        QTest::newRow("toll-free, any") << "1800 123 456" << PhoneKind::any << QString() << "+911800123456";

        // A valid foreign number gets the country message under both kinds. A malformed one, such
        // as +44 123 below, gets the general message of its kind, so validity is settled before
        // the country is reported.
        QTest::newRow("valid US number") << "+1 650 253 0000" << PhoneKind::mobile << kCountry << QString();
        QTest::newRow("valid US number, any") << "+1 650 253 0000" << PhoneKind::any << kCountry << QString();
        QTest::newRow("valid UK number typed with 00") << "0044 20 7946 0958" << PhoneKind::mobile << kCountry << QString();
        QTest::newRow("malformed foreign number") << "+44 123" << PhoneKind::mobile << kMobile << QString();
        QTest::newRow("malformed foreign number, any") << "+44 123" << PhoneKind::any << kAny << QString();

        QTest::newRow("empty") << "" << PhoneKind::mobile << kMobile << QString();
        QTest::newRow("blank, any") << "   " << PhoneKind::any << kAny << QString();
        QTest::newRow("only 00") << "00" << PhoneKind::mobile << kMobile << QString();
        QTest::newRow("no digits") << "phone" << PhoneKind::mobile << kMobile << QString();
        // This text has 21 digits, one over the limit; the row after it has 22, counting the 91.
        QTest::newRow("more than 20 digits") << "98765432109876543210 9" << PhoneKind::mobile << kMobile << QString();
        QTest::newRow("more than 20 digits, any") << "+91 98765 43210 98765 43210" << PhoneKind::any << kAny << QString();
    }
    void phone()
    {
        QFETCH(QString, text);
        QFETCH(PhoneKind, kind);
        QFETCH(QString, error);
        QFETCH(QString, normalized);

        // value_or() turns "no value" into an empty string, so these two comparisons cannot tell a
        // missing result from an empty one. The has_value() comparison at the end closes that gap.
        QCOMPARE(phoneError(text, kind).value_or(QString()), error);
        QCOMPARE(normalizePhone(text, kind).value_or(QString()), normalized);
        // Accepted and normalised go together.
        QCOMPARE(phoneError(text, kind).has_value(), !normalizePhone(text, kind).has_value());
    }

    // These calls leave out the kind and must behave as with PhoneKind::mobile: the landline is
    // refused with the landline message, and a leading 0 is still dropped from a mobile number.
    void mobileIsTheDefaultKind()
    {
        QCOMPARE(phoneError("080 2345 6789"), kLandline);
        QCOMPARE(normalizePhone("080 2345 6789"), std::nullopt);
        QCOMPARE(normalizePhone("09876543210"), QStringLiteral("+919876543210"));
    }

    void kindText()
    {
        QCOMPARE(toString(PhoneKind::mobile), QStringLiteral("PhoneKind.mobile"));
        QCOMPARE(toString(PhoneKind::any), QStringLiteral("PhoneKind.any"));
    }
};

POS_TEST_APPLESS_MAIN(PhoneTest)
#include "phone_test.moc"
