/*
 * Each override in this class ignores its arguments and returns the task of one of two protected
 * helpers, refuse() for calls with a result and refuseVoid() for those without. Both helpers are
 * coroutines, so the refusal is stored in the returned task and comes out where that task is
 * awaited. A test derives from the class and overrides the calls it needs; the rest keep refusing.
 */
#pragma once

// A BackendApi whose calls fail with "not scripted" unless a test overrides
// them; for tests that need one call held back or answered by hand.

#include "core/api/backend_api.h"

#include <stdexcept>

namespace pos::test {

class StubBackendApi : public BackendApi {
public:
    QCoro::Task<PairResult> pair(QString, QString, QString, Json) override { return refuse<PairResult>(); }
    QCoro::Task<TerminalInfo> me() override { return refuse<TerminalInfo>(); }
    QCoro::Task<CashierSync> cashiers() override { return refuse<CashierSync>(); }
    QCoro::Task<void> heartbeat(Json) override { return refuseVoid(); }
    // The result is a set, but a refusal does not read as an empty one: the awaiting code gets the
    // exception, never a value it could take for "nothing accepted".
    QCoro::Task<QSet<QString>> handOver(QString, QString, std::vector<Json>) override { return refuse<QSet<QString>>(); }
    QCoro::Task<CatalogPage> catalog(std::optional<qint64>, qint64) override { return refuse<CatalogPage>(); }
    QCoro::Task<StockPage> stock(std::optional<QString>, std::optional<QDateTime>) override { return refuse<StockPage>(); }
    QCoro::Task<WholesaleFeed> wholesaleFeed(std::optional<QString>) override { return refuse<WholesaleFeed>(); }
    QCoro::Task<QList<SaleUploadResult>> uploadSales(std::vector<Json>) override { return refuse<QList<SaleUploadResult>>(); }
    // "No such customer" is a different answer from a refusal. A test that wants it has to
    // override this and co_return std::nullopt.
    QCoro::Task<std::optional<CustomerMatch>> customerByPhone(QString) override { return refuse<std::optional<CustomerMatch>>(); }
    QCoro::Task<AccountCredit> accountCredit(QString) override { return refuse<AccountCredit>(); }
    QCoro::Task<Json> customers(QString, std::optional<QString>) override { return refuse<Json>(); }
    QCoro::Task<Json> customerDetail(QString) override { return refuse<Json>(); }
    QCoro::Task<Json> dashboard() override { return refuse<Json>(); }
    QCoro::Task<Json> report(std::optional<QDate>, std::optional<QString>, std::optional<QDate>) override
    {
        return refuse<Json>();
    }
    QCoro::Task<Json> stockMovements(std::optional<QString>) override { return refuse<Json>(); }
    QCoro::Task<Json> suppliers(SupplierQuery) override { return refuse<Json>(); }
    QCoro::Task<Json> supplierDetail(QString) override { return refuse<Json>(); }
    QCoro::Task<Json> purchases(PurchaseQuery) override { return refuse<Json>(); }
    QCoro::Task<Json> purchaseDetail(QString) override { return refuse<Json>(); }
    QCoro::Task<Json> purchaseReturns(QString, QString) override { return refuse<Json>(); }
    QCoro::Task<Json> returns(ReturnQuery) override { return refuse<Json>(); }
    QCoro::Task<Json> returnDetail(QString) override { return refuse<Json>(); }
    QCoro::Task<Json> returnBill(QString) override { return refuse<Json>(); }
    QCoro::Task<Json> returnLookup(QString) override { return refuse<Json>(); }
    QCoro::Task<Json> takeReturn(Json) override { return refuse<Json>(); }
    QCoro::Task<Json> orders(OrderQuery) override { return refuse<Json>(); }
    QCoro::Task<Json> orderDetail(QString) override { return refuse<Json>(); }
    QCoro::Task<void> closeDay(Json) override { return refuseVoid(); }
    QCoro::Task<Json> salesOrders(QString, QString) override { return refuse<Json>(); }
    QCoro::Task<Json> salesOrderDetail(QString) override { return refuse<Json>(); }
    QCoro::Task<Json> dispatchSalesOrder(QString, Json) override { return refuse<Json>(); }
    QCoro::Task<std::optional<Json>> backOffice(QByteArray, QString, BackOfficeRequest) override
    {
        return refuse<std::optional<Json>>();
    }

protected:
    // The co_return after the throw is never reached, but it is what makes this a coroutine.
    // Without it the exception would leave the call itself, before the caller had a task to await.
    // As T{} is still compiled, T must be default constructible. A task that nobody awaits keeps
    // its exception to itself.
    template <class T>
    static QCoro::Task<T> refuse()
    {
        throw std::logic_error("not scripted in this test");
        co_return T{};
    }
    // Task<void> has no value to build, so it gets its own helper with a bare co_return, which
    // again is there only to make the function a coroutine.
    static QCoro::Task<void> refuseVoid()
    {
        throw std::logic_error("not scripted in this test");
        co_return;
    }
};

} // namespace pos::test
