#pragma once

#include "core/api/auth_callbacks.h"
#include "core/api/backend_api.h"
#include "core/api/http_client.h"

#include <chrono>
#include <memory>
#include <type_traits>

namespace pos {

class AuthInterceptor;
class Clock;
class DeviceReporter;
class SecureStore;

struct HttpBackendOptions {
    // Defaults to backendBaseAddress(); plain HTTP only to loopback.
    QString baseUrl;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds receiveTimeout{20000};
    // Largest answer read; the wholesale feed, which has no pages, may take
    // four times this.
    qint64 maxAnswerBytes = HttpOptions::kDefaultMaxAnswerBytes;
    // For the tokens' expiry and both time limits; the system clock when none.
    const Clock* clock = nullptr;
};

// BackendApi over HTTP: JSON in and out through the authorised client, whose
// last interceptor is the AuthInterceptor.
class HttpBackendApi final : public BackendApi {
public:
    // Throws std::invalid_argument for a base address that is not allowed.
    static std::unique_ptr<HttpBackendApi> create(
        AuthCallbacks callbacks, DeviceReporter& reporter, SecureStore& store, HttpBackendOptions options = {});
    ~HttpBackendApi() override;

    QCoro::Task<PairResult> pair(QString code, QString installId, QString platform, Json deviceReport) override;
    QCoro::Task<TerminalInfo> me() override;
    QCoro::Task<CashierSync> cashiers() override;
    QCoro::Task<void> heartbeat(Json body) override;
    QCoro::Task<QSet<QString>> handOver(QString installId, QString refreshToken, std::vector<Json> sales) override;
    QCoro::Task<CatalogPage> catalog(std::optional<qint64> knownVersion, qint64 offset) override;
    QCoro::Task<StockPage> stock(std::optional<QString> cursor, std::optional<QDateTime> since) override;
    QCoro::Task<WholesaleFeed> wholesaleFeed(std::optional<QString> knownVersion) override;
    QCoro::Task<QList<SaleUploadResult>> uploadSales(std::vector<Json> sales) override;
    QCoro::Task<std::optional<CustomerMatch>> customerByPhone(QString phone) override;
    QCoro::Task<AccountCredit> accountCredit(QString accountId) override;
    QCoro::Task<Json> customers(QString query, std::optional<QString> segment) override;
    QCoro::Task<Json> customerDetail(QString customerId) override;
    QCoro::Task<Json> dashboard() override;
    QCoro::Task<Json> report(std::optional<QDate> from, std::optional<QString> period, std::optional<QDate> to) override;
    QCoro::Task<Json> stockMovements(std::optional<QString> group) override;
    QCoro::Task<Json> suppliers(SupplierQuery query) override;
    QCoro::Task<Json> supplierDetail(QString supplierId) override;
    QCoro::Task<Json> purchases(PurchaseQuery query) override;
    QCoro::Task<Json> purchaseDetail(QString purchaseId) override;
    QCoro::Task<Json> purchaseReturns(QString period, QString query) override;
    QCoro::Task<Json> returns(ReturnQuery query) override;
    QCoro::Task<Json> returnDetail(QString returnId) override;
    QCoro::Task<Json> returnBill(QString reference) override;
    QCoro::Task<Json> returnLookup(QString query) override;
    QCoro::Task<Json> takeReturn(Json body) override;
    QCoro::Task<Json> orders(OrderQuery query) override;
    QCoro::Task<Json> orderDetail(QString orderId) override;
    QCoro::Task<void> closeDay(Json body) override;
    QCoro::Task<Json> salesOrders(QString query, QString status) override;
    QCoro::Task<Json> salesOrderDetail(QString salesOrderId) override;
    QCoro::Task<Json> dispatchSalesOrder(QString salesOrderId, Json body) override;
    QCoro::Task<std::optional<Json>> backOffice(QByteArray method, QString path, BackOfficeRequest request = {}) override;

    // Whether a token refresh is running (for tests and diagnostics).
    bool refreshing() const;

private:
    HttpBackendApi() = default;

    QCoro::Task<ApiResponse> send(ApiRequest request);
    // The answer as a JSON object, for operations that read it.
    QCoro::Task<Json> fetchObject(ApiRequest request);
    // The answer read into records on the bulk pool.
    template <class Read>
    QCoro::Task<std::invoke_result_t<Read&, const Json&>> fetchRead(ApiRequest request, Read read);
    // For operations that do not read their answer: empty or an object.
    QCoro::Task<void> sendIgnoringAnswer(ApiRequest request);

    // Both clients exchange on it, so it goes after them.
    std::unique_ptr<NetworkThread> m_network;
    std::unique_ptr<HttpClient> m_plain;
    std::unique_ptr<HttpClient> m_authorised;
    std::shared_ptr<AuthInterceptor> m_auth;
    const Clock* m_clock = nullptr;
};

} // namespace pos
