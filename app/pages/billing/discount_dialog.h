#pragma once

#include "features/cart_state/cart_item.h"

#include <QCoroTask>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace pos {

class FormError;

// The cashier's discount in rupees for one bill line, as it stood when the
// dialog opened.
class DiscountDialog final : public QDialog {
    Q_OBJECT
public:
    explicit DiscountDialog(CartItem line, QWidget* parent = nullptr);

    // The accepted discount in paise; none until Apply succeeds.
    std::optional<qint64> discountMinor() const { return m_result; }

private:
    void submit();

    CartItem m_line;
    std::optional<qint64> m_result;
    QLineEdit* m_field;
    FormError* m_error;
};

// Opens the dialog modally (no nested event loop) and gives the new discount
// in paise, 0 to remove it, or none when cancelled or the parent goes.
QCoro::Task<std::optional<qint64>> showDiscountDialog(QWidget* parent, CartItem line);

} // namespace pos
