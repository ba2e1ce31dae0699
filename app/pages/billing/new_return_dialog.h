#pragma once

#include "features/returns/return_form.h"
#include "models/bill_match.h"
#include "models/till_return.h"
#include "utils/newest_wins.h"
#include "widgets/dialogs/app_dialog.h"

#include <QCoroTask>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {

class CatalogSearchIndex;
class FilterChips;
class ProviderContainer;
class ReturnBooking;
class ReturnTaker;
struct ReturnAttempt;

// The counter return or exchange: find the bill, choose what comes back and,
// for an exchange, the replacement, then book it once. The choices and the
// money live in a ReturnForm; this only shows it and forwards input.
class NewReturnDialog final : public AppDialog {
    Q_OBJECT
public:
    NewReturnDialog(ProviderContainer& container, bool exchange, QWidget* parent = nullptr);
    ~NewReturnDialog() override;

    std::optional<TillReturn> booked() const { return m_booked; }
    const ReturnForm& form() const { return m_form; }

    // With a booking whose answer was lost, asks first; the booking then
    // stays kept for the sync, which is asked to run now.
    void reject() override;

private:
    struct LineControls {
        QString id;
        QCheckBox* writeOff = nullptr;
        QPushButton* less = nullptr;
        QLabel* qty = nullptr;
        QPushButton* more = nullptr;
    };

    QWidget* buildFindStage();
    QWidget* buildBillStage();
    QWidget* buildSummary();
    void find();
    void openHit(const QString& orderId);
    void showHits();
    void showBill();
    void searchReplacements();
    void showReplacementHits(const QList<CatalogEntry>& hits);
    void addScannedReplacement();
    void showPicks();
    void reprice();
    void refresh();
    void refreshPrimary();
    void applyAttempt(const ReturnAttempt& attempt);
    void showSummary();
    void closeLeavingKept();
    // The booking of one press, holding no widget: the checks, then the
    // new booking or the one whose outcome was unknown.
    QCoro::Task<void> bookTask();

    ProviderContainer& m_container;
    std::shared_ptr<ReturnTaker> m_taker;
    ReturnForm m_form;
    std::optional<QList<BillMatch>> m_hits;
    std::optional<TillReturn> m_booked;
    // A booking whose outcome is unknown: the main button sends it again.
    std::shared_ptr<const ReturnBooking> m_pending;
    // Booked, though its answer could not be shown: never booked again.
    bool m_bookedForGood = false;
    std::shared_ptr<ReturnAttempt> m_attempt;
    int m_pricesAsked = 0;
    int m_pricesShown = 0;
    // The catalog's shared index; none while it loads.
    std::shared_ptr<const CatalogSearchIndex> m_index;
    NewestWins m_searching{this, WorkPool::interactive()};

    QWidget* m_findStage = nullptr;
    QLineEdit* m_findField = nullptr;
    QPushButton* m_findButton = nullptr;
    QVBoxLayout* m_hitRows = nullptr;

    QWidget* m_billStage = nullptr;
    QLabel* m_billHeader = nullptr;
    QLabel* m_windowLine = nullptr;
    FilterChips* m_mode = nullptr;
    QVBoxLayout* m_lineRows = nullptr;
    QList<LineControls> m_lines;
    QLineEdit* m_note = nullptr;
    QWidget* m_replacement = nullptr;
    QLineEdit* m_replaceSearch = nullptr;
    QVBoxLayout* m_replaceHits = nullptr;
    QVBoxLayout* m_pickRows = nullptr;
    QLabel* m_refundTitle = nullptr;
    FilterChips* m_refundModes = nullptr;
    QWidget* m_customer = nullptr;
    QLabel* m_returnedValue = nullptr;
    QWidget* m_paidOnBillRow = nullptr;
    QLabel* m_paidOnBill = nullptr;
    QWidget* m_replacementRow = nullptr;
    QLabel* m_replacementTotal = nullptr;
    QWidget* m_payRow = nullptr;
    QLabel* m_customerPays = nullptr;
    FilterChips* m_payMethods = nullptr;
    QLineEdit* m_cardReference = nullptr;
    QWidget* m_giveBackRow = nullptr;
    QLabel* m_giveBackLabel = nullptr;
    QLabel* m_giveBack = nullptr;

    QWidget* m_summary = nullptr;
    QLabel* m_summaryBooked = nullptr;
    QLabel* m_summaryRefund = nullptr;
    QLabel* m_summaryExchange = nullptr;
};

// Opens the dialog modally (a click beside it does not close it) and
// completes with the booked return, or none when nothing was booked.
QCoro::Task<std::optional<TillReturn>> showNewReturnDialog(QWidget* parent, ProviderContainer& container, bool exchange);

} // namespace pos
