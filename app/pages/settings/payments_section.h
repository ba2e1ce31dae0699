#pragma once

#include <QWidget>

namespace pos {

class ProviderContainer;

// The payment methods and UPI details, shown and never changed here: they
// are set in the office, and checkout keeps its own methods.
class PaymentsSection : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsSection(ProviderContainer& container, QWidget* parent = nullptr);

    static QString officeNote();
};

} // namespace pos
