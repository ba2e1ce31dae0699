#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One line of a stored sale as the dashboard and the day close read it.
struct LocalLine {
    QString variantId;
    QString name;
    qint64 quantity = 0;
    qint64 lineTotalMinor = 0;

    bool operator==(const LocalLine&) const = default;
};

// One payment method code of a stored sale and what was paid with it.
struct LocalPayment {
    QString method;
    qint64 amountMinor = 0;

    bool operator==(const LocalPayment&) const = default;
};

// One sale stored on this till, with its lines and payments.
struct LocalSale {
    QString invoiceNumber;
    QDateTime createdAt; // local time
    qint64 totalMinor = 0;
    // The sum of the lines' quantities.
    qint64 itemCount = 0;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    // One entry per method code, in the order the codes were first read;
    // several rows of one code (two card slips) add up.
    QList<LocalPayment> payments;
    QList<LocalLine> lines;

    bool operator==(const LocalSale&) const = default;
};

} // namespace pos
