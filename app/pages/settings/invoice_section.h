#pragma once

#include <QWidget>

namespace pos {

class ProviderContainer;

// Tax handling and the receipt texts; changed only by a cashier allowed to
// edit the settings, and then only in memory.
class InvoiceSection : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceSection(ProviderContainer& container, QWidget* parent = nullptr);
};

} // namespace pos
