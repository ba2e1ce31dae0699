#pragma once

#include "models/settings/invoice_settings.h"

#include <QWidget>

namespace pos {

class ProviderContainer;

// Tax handling and the receipt texts, shown and never changed here: they
// are set in the office, and billing takes its tax mode from the terminal.
class InvoiceSection : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceSection(ProviderContainer& container, QWidget* parent = nullptr);

    // The invoice settings with the tax mode billing uses (the terminal's).
    static InvoiceSettings inForce(const InvoiceSettings& shown, bool pricesIncludeTax);
    static QString officeNote();
};

} // namespace pos
