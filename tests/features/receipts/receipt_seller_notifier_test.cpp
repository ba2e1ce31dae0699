/*
 * Checks how a till's stored configuration row becomes the shop block of a receipt, with sellerOf
 * as the sole entry point. Each test passes in a row, or none, and inspects the returned state:
 * the seller fields plus an optional problem text. The tests share no state, so they can run in
 * any order.
 */
#include "features/receipts/receipt_seller_notifier.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Legal and tenant names differ so that a test can tell which one is printed, and the branch name
// is padded so that a missing trim shows up. Only the branch JSON varies.
TerminalConfig row(QString branchJson)
{
    TerminalConfig t;
    t.tenantName = QStringLiteral("Anand");
    t.legalName = QStringLiteral("Anand Stores Pvt Ltd");
    t.branchName = QStringLiteral("  MG Road ");
    t.branchJson = std::move(branchJson);
    t.logoPath = QStringLiteral("/cache/logo.png");
    return t;
}

} // namespace

class ReceiptSellerNotifierTest : public QObject {
    Q_OBJECT

private slots:
    void theShopBlockOfARow()
    {
        const ReceiptSellerState s = ReceiptSellerNotifier::sellerOf(row(QStringLiteral(
            R"({"address_line":" 12 MG Road ","address_line2":"","city":"Bengaluru","pincode":null,"state":"Karnataka",)"
            R"("phone":" 98450 12345 ","gstin":" 29aabca1234f1z5 ","receipt_footer":"  "})")));
        QVERIFY(!s.problem);
        QCOMPARE(s.seller.name, QStringLiteral("Anand Stores Pvt Ltd"));
        QCOMPARE(s.seller.branchName, std::optional<QString>("MG Road"));
        // Of five address parts, the empty second line and the null pincode yield no entry, so
        // three remain, trimmed and in printing order.
        QCOMPARE(s.seller.addressLines, (QStringList{"12 MG Road", "Bengaluru", "Karnataka"}));
        QCOMPARE(s.seller.gstin, std::optional<QString>("29AABCA1234F1Z5"));
        QCOMPARE(s.seller.phone, std::optional<QString>("98450 12345"));
        // A footer of two spaces trims to nothing and must come back unset, not as an empty
        // string.
        QCOMPARE(s.seller.receiptFooter, std::optional<QString>());
        QCOMPARE(s.seller.logoPath, std::optional<QString>("/cache/logo.png"));
    }

    // Unreadable branch details: the block keeps what the row itself holds
    // and says why the rest is missing, which the bill builder refuses.
    void unreadableBranchDetailsLeaveThemOut_data()
    {
        QTest::addColumn<QString>("branchJson");
        QTest::newRow("not JSON") << "{\"city\": ";
        // This one parses, but its top level is not an object, so it has to be reported like
        // broken JSON.
        QTest::newRow("an array") << "[1, 2]";
    }
    void unreadableBranchDetailsLeaveThemOut()
    {
        QFETCH(QString, branchJson);
        const ReceiptSellerState s = ReceiptSellerNotifier::sellerOf(row(branchJson));
        QVERIFY(s.problem);
        QVERIFY(!s.problem->isEmpty());
        QCOMPARE(s.seller.name, QStringLiteral("Anand Stores Pvt Ltd"));
        QCOMPARE(s.seller.branchName, std::optional<QString>("MG Road"));
        QVERIFY(s.seller.addressLines.isEmpty());
        QCOMPARE(s.seller.gstin, std::optional<QString>());
        QCOMPARE(s.seller.logoPath, std::optional<QString>("/cache/logo.png"));
    }

    void anUnpairedTillHasAnEmptyShop()
    {
        const ReceiptSellerState s = ReceiptSellerNotifier::sellerOf(std::nullopt);
        QCOMPARE(s, ReceiptSellerState{});
    }
};

POS_TEST_GUILESS_MAIN(ReceiptSellerNotifierTest)
#include "receipt_seller_notifier_test.moc"
