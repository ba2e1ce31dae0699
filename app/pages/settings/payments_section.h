#pragma once

#include <QWidget>

namespace pos {

class ProviderContainer;

// The payment methods and UPI details the settings offer; changed only by a
// cashier allowed to edit the settings, and then only in memory: checkout
// keeps its own methods.
class PaymentsSection : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsSection(ProviderContainer& container, QWidget* parent = nullptr);
};

} // namespace pos
