/*
 * Checks the plain functions behind the supplier pages: reading supplier records and lists, the
 * rules of the supplier form, and the texts shown for bills and payments. Nothing here needs a
 * till or a backend; JSON or form fields go straight in and the results are compared. The failing
 * cases mostly take one good record and change a single key, so the cause of a failure is known.
 * For the form, loaded turns a record into fields, withActive moves the status switch, problem
 * validates, and body builds the JSON to send for an added or a changed supplier.
 */
#include "features/purchases/supplier_bills_rules.h"
#include "features/purchases/supplier_data.h"
#include "features/purchases/supplier_form_rules.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Both times fall on the next day in India: 20:00 UTC on 4 March is 01:30 on the 5th, and 19:00
// UTC on 1 March is 00:30 on the 2nd. The outstanding amount has a fraction to show how it is cut.
Json supplierJson()
{
    return Json::parse(R"({"id":"sup_1","name":"Sri Balaji Traders","code":"SUP-001","phone":"+919845012345",
        "outstanding_minor":12345.9,"last_supply_at":"2025-03-04T20:00:00Z","status":"active",
        "email":"a@b.in","address":"MG Road","gstin":"29AAPFU0939F1ZV","payment_terms_days":45,
        "total_purchases_minor":500000,"total_payments_minor":250050,
        "recent_purchases":[{"received_at":"2025-03-01T19:00:00Z","number":"GRN-0001","total_minor":99950}]})");
}

// Returns a changed copy; the object is taken by value, so the caller's record stays as it was. A
// discarded value means "remove the key", which leaves JSON null free to be tested as a value of
// its own.
Json with(Json object, const char* key, Json value)
{
    if (value.is_discarded()) {
        object.erase(key);
    } else {
        object[key] = std::move(value);
    }
    return object;
}

// The marker that tells with() to erase the key.
const Json kAbsent = Json(Json::value_t::discarded);

// The smallest form these tests need. The blanks around the name are there so that addBody can
// show them trimmed.
SupplierFormFields formFields()
{
    SupplierFormFields f;
    f.name = QStringLiteral("  Deccan Mobiles ");
    f.terms = QStringLiteral("30");
    return f;
}

} // namespace

class SuppliersDataTest : public QObject {
    Q_OBJECT

private slots:
    void supplierReadsAsThePageShowsIt()
    {
        const Supplier s = supplierFromJson(supplierJson(), QTimeZone("Asia/Kolkata"));
        QCOMPARE(s.id, QStringLiteral("sup_1"));
        QCOMPARE(s.code, QStringLiteral("SUP-001"));
        // The fraction of a minor unit is dropped before dividing: 12345.9 becomes 12345, then
        // 123.45.
        QCOMPARE(s.outstanding, 123.45);
        QCOMPARE(s.lastSupply, QStringLiteral("5 Mar 2025"));
        QVERIFY(s.active);
        QCOMPARE(s.terms, QStringLiteral("45 days"));
        QCOMPARE(s.totalPayments, 2500.5);
        QCOMPARE(s.recentPurchases.size(), 1);
        // The zone applies to the nested purchases as well as to the last supply date.
        QCOMPARE(s.recentPurchases[0].date, QStringLiteral("2 Mar 2025"));
        QCOMPARE(s.recentPurchases[0].receiptNumber, QStringLiteral("GRN-0001"));
        QCOMPARE(s.recentPurchases[0].total, 999.5);
    }

    void optionalKeys_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value"); // JSON text; empty: absent
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("lastSupply");
        QTest::addColumn<bool>("active");
        // Zero days is a real term with its own wording. It must not be treated like the absent or
        // null terms below, which show nothing.
        QTest::newRow("terms 0") << QByteArray("payment_terms_days") << QByteArray("0") << "Payment on receipt"
                                 << "5 Mar 2025" << true;
        QTest::newRow("terms absent") << QByteArray("payment_terms_days") << QByteArray() << ""
                                      << "5 Mar 2025" << true;
        QTest::newRow("terms null") << QByteArray("payment_terms_days") << QByteArray("null") << ""
                                    << "5 Mar 2025" << true;
        // A supplier without a last supply shows a dash, where missing terms show an empty text.
        QTest::newRow("no last supply") << QByteArray("last_supply_at") << QByteArray() << "45 days"
                                        << "—" << true;
        // The status must match "active" exactly, capitals included. Anything else tried here,
        // even a missing status, reads as not active.
        QTest::newRow("status Active") << QByteArray("status") << QByteArray("\"Active\"") << "45 days"
                                       << "5 Mar 2025" << false;
        QTest::newRow("status inactive") << QByteArray("status") << QByteArray("\"inactive\"") << "45 days"
                                         << "5 Mar 2025" << false;
        QTest::newRow("status absent") << QByteArray("status") << QByteArray() << "45 days"
                                       << "5 Mar 2025" << false;
    }
    void optionalKeys()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, terms);
        QFETCH(QString, lastSupply);
        QFETCH(bool, active);
        // An empty value removes the key, while the text null is parsed and stored as a JSON null,
        // so the two cases stay apart.
        const Json object = with(supplierJson(), key.constData(), value.isEmpty() ? kAbsent : Json::parse(value.toStdString()));
        const Supplier s = supplierFromJson(object, QTimeZone("Asia/Kolkata"));
        QCOMPARE(s.terms, terms);
        QCOMPARE(s.lastSupply, lastSupply);
        QCOMPARE(s.active, active);
    }

    void badRecordsFail_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("no id") << QByteArray("id") << QByteArray();
        QTest::newRow("no outstanding") << QByteArray("outstanding_minor") << QByteArray();
        QTest::newRow("outstanding as text") << QByteArray("outstanding_minor") << QByteArray("\"12\"");
        // The date may be missing, as optionalKeys shows, but one that is present has to parse.
        QTest::newRow("a date that does not parse") << QByteArray("last_supply_at") << QByteArray("\"yesterday\"");
        // A fault in one nested purchase fails the whole supplier.
        QTest::newRow("a purchase without a number")
            << QByteArray("recent_purchases") << QByteArray(R"([{"received_at":"2025-03-01T19:00:00Z","total_minor":1}])");
    }
    void badRecordsFail()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        const Json object = with(supplierJson(), key.constData(), value.isEmpty() ? kAbsent : Json::parse(value.toStdString()));
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, supplierFromJson(object));
    }

    void listTotals()
    {
        // The answer holds two suppliers but counts 250, so the checks below can tell which of the
        // two figures became the total.
        Json answer = {{"suppliers", Json::array({supplierJson(), supplierJson()})}, {"counts", {{"all", 250}}}};
        QCOMPARE(supplierListFromJson(answer, QString()).total, 250);
        // A query of blanks counts as no search, so the total still comes from counts.
        QCOMPARE(supplierListFromJson(answer, QStringLiteral("   ")).total, 250);
        const SupplierList found = supplierListFromJson(answer, QStringLiteral("bal"));
        // With a search the total is the number of suppliers in the answer, since counts.all
        // covers more than the matches.
        QCOMPARE(found.total, 2);
        QCOMPARE(found.suppliers.size(), 2);
        answer.erase("counts");
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, supplierListFromJson(answer, QString()));
        // Without a search, an empty counts object fails just as a missing one does; the total
        // does not fall back to the number of rows.
        answer["counts"] = Json::object();
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, supplierListFromJson(answer, QString()));
        // Counts are valid again, so the supplier without a code, added next, is the only reason
        // left for the failure.
        answer["counts"] = {{"all", 3}};
        answer["suppliers"].push_back(with(supplierJson(), "code", kAbsent));
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, supplierListFromJson(answer, QString()));
    }

    void formChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("problem");
        // One message serves for out of range, not a whole number and empty.
        const QString terms = QStringLiteral("Payment terms: 0 to 365 days.");
        QTest::newRow("terms 0") << "A"
                                 << "0"
                                 << ""
                                 << "";
        // Both ends of the range are allowed, and blanks around the number are ignored.
        QTest::newRow("terms 365") << "A"
                                   << " 365 "
                                   << ""
                                   << "";
        QTest::newRow("terms 366") << "A"
                                   << "366"
                                   << "" << terms;
        QTest::newRow("terms -1") << "A"
                                  << "-1"
                                  << "" << terms;
        QTest::newRow("terms abc") << "A"
                                   << "abc"
                                   << "" << terms;
        QTest::newRow("terms empty") << "A"
                                     << ""
                                     << "" << terms;
        QTest::newRow("terms 1.5") << "A"
                                   << "1.5"
                                   << "" << terms;
        // All three fields are bad here and only the name is reported: the name is checked first,
        // then the terms, then the phone.
        QTest::newRow("a blank name wins") << "   "
                                           << "abc"
                                           << "12"
                                           << "Enter the name.";
        // The phone is optional, as the rows with an empty one pass, but a number that is given
        // must be valid.
        QTest::newRow("a bad phone") << "A"
                                     << "30"
                                     << "12345"
                                     << "Enter a valid phone number (mobile, or landline with its STD code).";
        // Terms and phone are both bad, which fixes the order of these two checks.
        QTest::newRow("terms before the phone") << "A"
                                                << "400"
                                                << "12345" << terms;
        QTest::newRow("a landline") << "A"
                                    << "30"
                                    << "080 2345 6789"
                                    << "";
    }
    void formChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, terms);
        QFETCH(QString, phone);
        QFETCH(QString, problem);
        SupplierFormFields f;
        f.name = name;
        f.terms = terms;
        f.phone = phone;
        // problem returns nothing for a good form; that is compared here as an empty text.
        QCOMPARE(supplierform::problem(f).value_or(QString()), problem);
    }

    void addBody()
    {
        SupplierFormFields f = formFields();
        // Lower case with blanks around it: the body must carry it trimmed and in capitals.
        f.gstin = QStringLiteral(" 27aapfu0939f1zv ");
        // Differs on purpose from the state of the GSTIN. The prefix 27 stands for Maharashtra,
        // and it must win over the picked Karnataka.
        f.chosenState = QStringLiteral("Karnataka");
        f.phone = QStringLiteral("080 2345 6789");
        f.terms = QStringLiteral("0");
        const Json body = supplierform::body(f, false);
        // Empty fields are sent as null and not left out. The landline 080 2345 6789 loses its
        // leading 0 and gains the country code, giving +918023456789.
        const Json expected = Json::parse(R"({"name":"Deccan Mobiles","contact_name":null,"phone":"+918023456789",
            "email":null,"gstin":"27AAPFU0939F1ZV","payment_terms_days":0,"address_line":null,"city":null,
            "state":"Maharashtra"})");
        // Comparing the dumped texts lets QCOMPARE print both bodies when they differ.
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expected.dump()));
        // Without a GSTIN that names one, the picked state, or null.
        f.gstin = QStringLiteral("27AAPFU");
        // The prefix 27 alone is not enough: this GSTIN is cut short, so the picked state is used.
        QVERIFY(supplierform::body(f, false)["state"] == Json("Karnataka"));
        f.chosenState.reset();
        QVERIFY(supplierform::body(f, false)["state"].is_null());
    }

    void changeBodyAndStatus_data()
    {
        QTest::addColumn<QByteArray>("status"); // as loaded; empty: absent
        QTest::addColumn<int>("moveTo"); // -1: the switch is not touched
        QTest::addColumn<bool>("shownOn"); // as loaded
        QTest::addColumn<QString>("sent");
        // A record without a status shows the switch on and is sent back as active.
        QTest::newRow("absent") << QByteArray() << -1 << true << "active";
        QTest::newRow("inactive") << QByteArray("inactive") << -1 << false << "inactive";
        QTest::newRow("inactive, switched on") << QByteArray("inactive") << 1 << false << "active";
        // A status other than active or inactive shows as on, yet goes back unchanged while the
        // switch is left alone, so saving another field does not turn a blocked supplier active.
        QTest::newRow("blocked kept") << QByteArray("blocked") << -1 << true << "blocked";
        QTest::newRow("blocked, switched off") << QByteArray("blocked") << 0 << true << "inactive";
    }
    void changeBodyAndStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, moveTo);
        QFETCH(bool, shownOn);
        QFETCH(QString, sent);
        // The record has no payment terms, so the 30 checked below is the default that loaded
        // fills in.
        Json record = {{"name", "Deccan Mobiles"}, {"phone", nullptr}};
        if (!status.isEmpty()) {
            record["status"] = status.toStdString();
        }
        SupplierFormFields f = supplierform::loaded(record);
        QCOMPARE(f.active, shownOn);
        QCOMPARE(f.terms, QStringLiteral("30"));
        // Called only when the row moves the switch, because body has to tell an untouched switch
        // from a moved one. Untouched, "blocked" is kept; switched off, it becomes "inactive".
        if (moveTo >= 0) {
            f = supplierform::withActive(f, moveTo == 1);
        }
        const Json body = supplierform::body(f, true);
        QCOMPARE(toQt(body["status"].get<std::string>()), sent);
        QVERIFY(body["payment_terms_days"] == Json(30));
        // With true as its second argument, body leaves out the address keys that addBody sees
        // sent as values or null.
        QVERIFY(!body.contains("state") && !body.contains("address_line") && !body.contains("city"));
        // An empty phone or contact name is still sent, as null, so these keys are present in both
        // kinds of body.
        QVERIFY(body["phone"].is_null() && body["contact_name"].is_null());
    }

    void aMistypedRecordLoadsNothing()
    {
        // A key of the wrong type and a record that is not an object both throw, so no half-filled
        // form comes back.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, supplierform::loaded(Json{{"name", 5}}));
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, supplierform::loaded(Json::array()));
    }

    void billRowsAndDetail()
    {
        // The amounts fit together: 100000 billed - 20000 returned - 30000 paid = 50000 owed.
        const Json bill = Json::parse(R"({"id":"grn_1","grn_number":"GRN-0001","supplier_name":"Sri Balaji",
            "po_id":"po_1","po_number":"PO-0001","received_at":"2025-03-04T10:00:00Z","due_date":"2025-04-03",
            "payment_state":"part_paid","total_minor":100000,"returned_minor":20000,"paid_minor":30000,"owed_minor":50000})");
        const supplierbills::RowTexts row = supplierbills::billRow(bill);
        QCOMPARE(row.title, QStringLiteral("GRN-0001 · Sri Balaji"));
        QCOMPARE(row.subtitle, QStringLiteral("PO-0001 · due 2025-04-03"));
        // The row shows what is owed, 50000 as ₹500.00. The note gives the bill after returns:
        // 100000 - 20000 = 80000, or ₹800.00.
        QCOMPARE(row.amount, QStringLiteral("₹500.00"));
        QCOMPARE(row.amountNote.value_or(QString()), QStringLiteral("of ₹800.00"));
        const QList<supplierbills::DetailLine> lines = supplierbills::billDetail(bill);
        QStringList labels;
        for (const auto& l : lines) {
            labels << l.label;
        }
        // The two commas in a row come from a line with an empty label, which parts the facts
        // about the bill from its amounts.
        QCOMPARE(labels.join(QLatin1Char(',')),
            QStringLiteral("Supplier,Goods receipt,Purchase order,Received,Due,,Bill,Returned,Paid,We owe"));
        // Index 3 is the "Received" line, and only the date part of the time is shown.
        QCOMPARE(lines[3].value, QStringLiteral("2025-03-04"));
        QVERIFY(lines.last().strong);
        Json noReturns = bill;
        // With nothing returned, the detail must not carry a "Returned" line of ₹0.00.
        noReturns["returned_minor"] = 0;
        noReturns["supplier_invoice_number"] = "INV-77";
        QVERIFY(!supplierbills::billDetail(noReturns).contains(
            supplierbills::DetailLine::row(QStringLiteral("Returned"), QStringLiteral("₹0.00"))));
        // The supplier's own invoice number, when present, takes the place of the goods receipt
        // number in the title.
        QCOMPARE(supplierbills::billRow(noReturns).title, QStringLiteral("INV-77 · Sri Balaji"));
        // Paying needs both the second argument to be true and an amount still owed.
        QVERIFY(supplierbills::mayPay(bill, true));
        QVERIFY(!supplierbills::mayPay(bill, false));
        // Only owed_minor is changed. Total and paid would still leave 70000 open, so the answer
        // rests on the recorded owed amount and not on a sum.
        noReturns["owed_minor"] = 0;
        QVERIFY(!supplierbills::mayPay(noReturns, true));
    }

    void looksAndLabels()
    {
        QCOMPARE(supplierbills::billStateLook(QStringLiteral("overdue")), (StatusLook{QStringLiteral("Overdue"), Tone::danger}));
        QCOMPARE(supplierbills::billStateLook(QStringLiteral("part_paid")).tone, Tone::warning);
        // An unknown state keeps its raw text as the label and gets a neutral tone; an unknown
        // payment method below likewise passes through as it is.
        QCOMPARE(
            supplierbills::billStateLook(QStringLiteral("disputed")), (StatusLook{QStringLiteral("disputed"), Tone::neutral}));
        QCOMPARE(supplierbills::methodLabel(QStringLiteral("BANK_TRANSFER")), QStringLiteral("Bank transfer"));
        QCOMPARE(supplierbills::methodLabel(QStringLiteral("CHEQUE")), QStringLiteral("CHEQUE"));
    }

    void paymentRowsAndDetail()
    {
        Json payment = Json::parse(R"({"id":"sp_1","payment_number":"SPAY-0001","supplier_name":"Sri Balaji",
            "paid_on":"2025-03-05","method":"UPI","reference":"UTR123","amount_minor":50000,
            "allocations":[{"grn_number":"GRN-0001","po_number":"PO-0001","amount_minor":50000}]})");
        QCOMPARE(supplierbills::paymentRow(payment).subtitle, QStringLiteral("2025-03-05 · UPI · UTR123"));
        QList<supplierbills::DetailLine> lines = supplierbills::paymentDetail(payment);
        // Each bill the payment was set against gets a line of its own, and these come last in the
        // detail.
        QCOMPARE(lines.last().label, QStringLiteral("GRN-0001 · PO-0001"));
        payment.erase("reference");
        payment["allocations"] = Json::array();
        // Without a reference the part is dropped together with its separator, so no dot is left
        // at the end.
        QCOMPARE(supplierbills::paymentRow(payment).subtitle, QStringLiteral("2025-03-05 · UPI"));
        lines = supplierbills::paymentDetail(payment);
        // A payment set against no bill ends with a note, so the detail says so and does not just
        // stop.
        QCOMPARE(lines.last().kind, supplierbills::DetailLine::Kind::note);
        QCOMPARE(lines.last().label, QStringLiteral("Not against a bill."));
    }

    void shownRow()
    {
        // The chosen id is kept while a row has it. An id that is gone, or none at all, falls back
        // to the first row, and an empty list gives nothing.
        const QList<Json> rows{Json{{"id", "a"}}, Json{{"id", "b"}}};
        QCOMPARE(supplierbills::shownRowId(rows, QStringLiteral("b")), std::optional<QString>("b"));
        QCOMPARE(supplierbills::shownRowId(rows, QStringLiteral("z")), std::optional<QString>("a"));
        QCOMPARE(supplierbills::shownRowId(rows, std::nullopt), std::optional<QString>("a"));
        QCOMPARE(supplierbills::shownRowId({}, QStringLiteral("a")), std::nullopt);
    }
};

POS_TEST_GUILESS_MAIN(SuppliersDataTest)
#include "suppliers_data_test.moc"
