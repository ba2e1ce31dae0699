#pragma once

#include "models/transfer/account_credit.h"
#include "models/transfer/cashier_sync.h"
#include "models/transfer/catalog_page.h"
#include "models/transfer/customer_match.h"
#include "models/transfer/pair_result.h"
#include "models/transfer/sale_upload_result.h"
#include "models/transfer/stock_page.h"
#include "models/transfer/terminal_info.h"
#include "models/transfer/wholesale_feed.h"
#include "utils/json.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace pos {

struct SupplierQuery {
    std::optional<QString> q;
    std::optional<QString> status;
    bool counts = false;
};

struct PurchaseQuery {
    QString period;
    QString q;
    std::optional<QString> stock;
};

struct ReturnQuery {
    QString period;
    std::optional<QString> kind;
    std::optional<QString> q;
    bool mine = false;
};

struct OrderQuery {
    QString period;
    QString q;
    std::optional<QString> status;
};

struct BackOfficeRequest {
    // A JSON object; entries that are null or blank are not sent.
    std::optional<Json> query;
    std::optional<Json> body;
    std::optional<QString> idempotencyKey;
};

// The till's only gateway to the cloud backend. Failures come as they came:
// RequestFailure for no connection, a time-out or an error status (read them
// with apiErrorMessage, apiErrorCode, isNetworkError), RecordFormatException
// for an answer without the shape the till needs: one that is not a JSON
// object where an object is read, or one past the size limit.
class BackendApi {
public:
    virtual ~BackendApi() = default;

    // Pairing, the terminal's own state and the sync loop.
    virtual QCoro::Task<PairResult> pair(QString code, QString installId, QString platform, Json deviceReport) = 0;
    virtual QCoro::Task<TerminalInfo> me() = 0;
    virtual QCoro::Task<CashierSync> cashiers() = 0;
    virtual QCoro::Task<void> heartbeat(Json body) = 0;
    // The event ids the backend confirmed as received.
    virtual QCoro::Task<QSet<QString>> handOver(QString installId, QString refreshToken, std::vector<Json> sales) = 0;
    virtual QCoro::Task<CatalogPage> catalog(std::optional<qint64> knownVersion, qint64 offset) = 0;
    virtual QCoro::Task<StockPage> stock(std::optional<QString> cursor, std::optional<QDateTime> since) = 0;
    virtual QCoro::Task<WholesaleFeed> wholesaleFeed(std::optional<QString> knownVersion) = 0;
    virtual QCoro::Task<QList<SaleUploadResult>> uploadSales(std::vector<Json> sales) = 0;

    // The till's look-ups.
    virtual QCoro::Task<std::optional<CustomerMatch>> customerByPhone(QString phone) = 0;
    virtual QCoro::Task<AccountCredit> accountCredit(QString accountId) = 0;

    // Back-office reads and writes: the decoded JSON object, unchanged.
    virtual QCoro::Task<Json> customers(QString query, std::optional<QString> segment) = 0;
    virtual QCoro::Task<Json> customerDetail(QString customerId) = 0;
    virtual QCoro::Task<Json> dashboard() = 0;
    virtual QCoro::Task<Json> report(std::optional<QDate> from, std::optional<QString> period, std::optional<QDate> to) = 0;
    virtual QCoro::Task<Json> stockMovements(std::optional<QString> group) = 0;
    virtual QCoro::Task<Json> suppliers(SupplierQuery query) = 0;
    virtual QCoro::Task<Json> supplierDetail(QString supplierId) = 0;
    virtual QCoro::Task<Json> purchases(PurchaseQuery query) = 0;
    virtual QCoro::Task<Json> purchaseDetail(QString purchaseId) = 0;
    virtual QCoro::Task<Json> purchaseReturns(QString period, QString query) = 0;
    virtual QCoro::Task<Json> returns(ReturnQuery query) = 0;
    virtual QCoro::Task<Json> returnDetail(QString returnId) = 0;
    virtual QCoro::Task<Json> returnBill(QString reference) = 0;
    virtual QCoro::Task<Json> returnLookup(QString query) = 0;
    virtual QCoro::Task<Json> takeReturn(Json body) = 0;
    virtual QCoro::Task<Json> orders(OrderQuery query) = 0;
    virtual QCoro::Task<Json> orderDetail(QString orderId) = 0;
    virtual QCoro::Task<void> closeDay(Json body) = 0;
    virtual QCoro::Task<Json> salesOrders(QString query, QString status) = 0;
    virtual QCoro::Task<Json> salesOrderDetail(QString salesOrderId) = 0;
    virtual QCoro::Task<Json> dispatchSalesOrder(QString salesOrderId, Json body) = 0;

    // Any back-office request on "/terminal" + path (already escaped; see
    // pathSegment). Gives the decoded answer, none for an empty one. A path
    // that does not begin with "/", or holds a "." or ".." segment (escaped
    // or not) or a backslash, is refused with a RequestFailure before
    // anything is sent.
    virtual QCoro::Task<std::optional<Json>> backOffice(QByteArray method, QString path, BackOfficeRequest request = {}) = 0;

    // An identifier placed in a path as passed: "INV/0001" keeps its "/";
    // only what a path cannot hold ("?", "#", "%", spaces) is escaped. A
    // request holding a "." or ".." segment fails with a RequestFailure
    // before anything is sent.
    static QString pathSegment(const QString& id);
};

} // namespace pos
