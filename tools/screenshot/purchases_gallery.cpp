/*
 * Builds sample widgets of the purchase dialogs by name, for a caller that lists the names and
 * then asks for one. A static map ties each name to a function that parses inline JSON, constructs
 * the dialog on one shared container and hands it to a framing helper. Nothing is built until a
 * name is asked for, and each request makes a new widget without a parent, which the caller must
 * delete.
 */
#include "purchases_gallery.h"

#include "core/providers/provider_container.h"
#include "pages/purchases/pay_bills_dialog.h"
#include "pages/purchases/receive_goods_dialog.h"
#include "pages/purchases/return_goods_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <map>

namespace pos {

namespace {

// Nothing is read from it until a dialog saves, which a picture never does.
ProviderContainer& galleryContainer()
{
    // Shared by the dialogs made here and kept until the process ends, so a widget never outlives
    // the container it was given.
    static ProviderContainer container;
    return container;
}

QWidget* purchasesFramed(AppDialog* dialog)
{
    // Adding the dialog to the layout makes it a child of this widget, so deleting the frame
    // deletes both.
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(24, 24, 24, 24);
    // A box layout passes over a widget that is still a window, and a child paints no background
    // of its own unless told to, hence the three settings before it is added.
    dialog->setWindowFlags(Qt::Widget);
    dialog->setBackgroundRole(QPalette::Base);
    dialog->setAutoFillBackground(true);
    layout->addStretch(1);
    layout->addWidget(dialog, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return out;
}

const std::map<QString, std::function<QWidget*()>>& purchasesMakers()
{
    static const std::map<QString, std::function<QWidget*()>> all{
        {QStringLiteral("receive-goods"),
            [] {
                // The salt has 15 of 20 still to come. The phone line expects 3 serials and gets 2
                // typed below, which is the case the error text describes. The field's name ends
                // in the line id, so "l2" must agree in both places.
                const Json order = Json::parse(R"({"id":"po_1","po_number":"PO-0042","items":[
                    {"id":"l1","name":"Tata Salt 1kg","quantity":20,"received_quantity":5},
                    {"id":"l2","name":"Redmi 13C 4/128","quantity":3,"serialization_type":"SERIAL"},
                    {"id":"l3","name":"Fortune Sunflower Oil 1L","quantity":12}]})");
                auto* d = new ReceiveGoodsDialog(galleryContainer(), order);
                d->findChild<QPlainTextEdit*>(QStringLiteral("recv-serials-l2"))
                    ->setPlainText(QStringLiteral("8612345, 8612346"));
                d->setError(QStringLiteral("Redmi 13C 4/128: scan or type 3 serial numbers / IMEIs."));
                return purchasesFramed(d);
            }},
        {QStringLiteral("receive-goods-unknown"),
            [] {
                const Json order = Json::parse(R"({"id":"po_1","po_number":"PO-0042","items":[
                    {"id":"l1","name":"Tata Salt 1kg","quantity":20,"received_quantity":5},
                    {"id":"l3","name":"Fortune Sunflower Oil 1L","quantity":12}]})");
                auto* d = new ReceiveGoodsDialog(galleryContainer(), order);
                // An answer lost on the way: the fields as sent, locked.
                d->holdInputsWhile([] { return true; });
                d->setError(QStringLiteral("The office may already have this. Press Receive again: it is sent with the "
                                           "same reference and cannot be recorded twice."));
                return purchasesFramed(d);
            }},
        {QStringLiteral("return-goods"),
            [] {
                const Json receipt = Json::parse(R"({"grn_number":"GRN-0007","items":[
                    {"id":"g1","name":"Tata Salt 1kg","quantity":10,"returned_quantity":1,"landed_unit_cost_minor":2400},
                    {"id":"g2","name":"Redmi 13C 4/128","quantity":2,"landed_unit_cost_minor":899900,
                     "serial_numbers":["8612345","8612346"]}]})");
                auto* d = new ReturnGoodsDialog(galleryContainer(), QStringLiteral("grn_7"), nullptr, receipt);
                return purchasesFramed(d);
            }},
        {QStringLiteral("pay-bills"),
            [] {
                // The first bill leaves out the invoice number and payment state, the second has
                // both, so the two rows cover present and absent keys.
                const QList<Json> bills
                    = {Json::parse(R"({"id":"g1","grn_number":"GRN-0007","owed_minor":100000,"due_date":"2025-04-01"})"),
                        Json::parse(R"({"id":"g2","grn_number":"GRN-0008","supplier_invoice_number":"SB/77",)"
                                    R"("owed_minor":25050,"due_date":"2025-03-01","payment_state":"overdue"})")};
                auto* d = new PayBillsDialog(galleryContainer(), QStringLiteral("po_1"), QStringLiteral("PO-0042"), bills);
                return purchasesFramed(d);
            }},
    };
    return all;
}

} // namespace

QStringList purchasesGalleryNames()
{
    QStringList names;
    // A std::map iterates in key order, so the names come out sorted: "pay-bills" first,
    // "return-goods" last.
    for (const auto& [name, make] : purchasesMakers()) {
        names << name;
    }
    return names;
}

QWidget* makePurchasesGalleryWidget(const QString& name)
{
    const auto it = purchasesMakers().find(name);
    // An unknown name gives null. Both calls return the same static map, so the iterators can be
    // compared.
    return it == purchasesMakers().end() ? nullptr : it->second();
}

} // namespace pos
