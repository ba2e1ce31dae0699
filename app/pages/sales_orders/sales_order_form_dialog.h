/*
 * Keeps the order being written in one plain draft, m_draft, next to the latest quote or quote
 * error for it. Quotes and account searches are answered later, so quoted() and showAccounts()
 * receive the generation their request carried, to be matched against the counters held here.
 * Callers go through the static open(), which gives back a task to await.
 */
#pragma once

#include "features/backoffice/keyed_bo_send.h"
#include "pages/sales_orders/sales_order_form_rules.h"
#include "widgets/dialogs/office_write_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pos {

class ActionRunner;
class ClockTimer;
class FormError;
class ProductLinesEditor;
class ProviderContainer;
class RangeToggle;

// A new quotation or sales order for a business customer: the account from
// the till's copy, products and quantities, and the server's quote at the
// account's prices while typing. Closes with the created order (the
// server's answer), with nothing on Cancel.
class SalesOrderFormDialog : public OfficeWriteDialog {
    Q_OBJECT
public:
    explicit SalesOrderFormDialog(ProviderContainer& container, QWidget* parent = nullptr);
    // Defined out of line because m_quoteTimer is a unique_ptr to a type that is incomplete here;
    // destroying it needs the full ClockTimer.
    ~SalesOrderFormDialog() override;

    const soform::SalesOrderDraft& draft() const { return m_draft; }
    const std::optional<Json>& quote() const { return m_quote; }

    void setKind(const QString& kind);
    void chooseAccount(const BusinessAccountRow& account);
    ProductLinesEditor* linesEditor() const { return m_editor; }

    static QCoro::Task<std::optional<Json>> open(QWidget* context, ProviderContainer& container);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Static, with the draft and the send passed by value, so the coroutine's own frame holds them
    // and can outlive the dialog. After each co_await self may be null; container is a bare
    // pointer and must outlive the task.
    static QCoro::Task<void> save(
        QPointer<SalesOrderFormDialog> self, ProviderContainer* container, KeyedBoSend send, soform::SalesOrderDraft draft);
    void reprice();
    void askQuote();
    void quoted(quint64 generation, const std::optional<Json>& answer, const std::optional<QString>& error);
    void searchAccounts(const QString& text);
    void showAccounts(quint64 generation, const QList<BusinessAccountRow>& rows);
    void pickValidity();
    void refresh();
    void showQuote();

    ProviderContainer& m_container;
    soform::SalesOrderDraft m_draft;
    std::optional<Json> m_quote;
    std::optional<QString> m_quoteError;
    // Two counters, so a new account search does not outdate a quote that is still under way.
    quint64 m_quoteGeneration = 0;
    quint64 m_accountGeneration = 0;
    QList<BusinessAccountRow> m_offered;
    std::unique_ptr<ClockTimer> m_quoteTimer;
    ActionRunner* m_background;
    ActionRunner* m_picking;

    RangeToggle* m_kind;
    QLineEdit* m_account;
    QListWidget* m_accountOptions;
    QLabel* m_accountLine;
    ProductLinesEditor* m_editor;
    QWidget* m_quoteBox;
    FormError* m_quoteErrorLine;
    QLineEdit* m_po;
    QPushButton* m_validity;
    QLineEdit* m_notes;
    QLabel* m_hint;
};

} // namespace pos
