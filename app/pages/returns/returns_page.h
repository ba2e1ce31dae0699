#pragma once

#include "models/till_return.h"

#include <QCoroTask>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class ActionRunner;
class ListDetailBody;
class ProviderContainer;
class ReturnsListCard;

// Opens the return (or, with the flag, exchange) dialog and completes with
// the booked return, none when nothing was booked.
using OpenReturnDialog = std::function<QCoro::Task<std::optional<TillReturn>>(QWidget*, ProviderContainer&, bool exchange)>;

// The returns, exchanges and purchase returns of a period from the server,
// with the chosen one in full and the way to book a new return.
class ReturnsPage : public QWidget {
    Q_OBJECT
public:
    ReturnsPage(ProviderContainer& container, OpenReturnDialog openDialog, QWidget* parent = nullptr);
    ~ReturnsPage() override;

    // Side by side from this page size on, both limits inclusive.
    static constexpr QSize wideFrom{1100, 760};

private:
    void update();
    void startNew(bool exchange);

    ProviderContainer& m_container;
    OpenReturnDialog m_openDialog;
    ReturnsListCard* m_card;
    ListDetailBody* m_body;
    ActionRunner* m_booking;
    QPointer<QObject> m_purchaseHold;
};

} // namespace pos
