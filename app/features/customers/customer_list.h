#pragma once

#include "models/customer.h"

#include <QList>

namespace pos {

// One answer of the customers list: at most one page of customers, and the
// number of customers per tab for the same search.
struct CustomerList {
    QList<Customer> customers;
    qint64 allCount = 0;
    qint64 regularCount = 0;
    qint64 vipCount = 0;
    qint64 newCount = 0;
};

} // namespace pos
