/*
 * Turns each backend operation into one JSON request below "/terminal/" and its answer into a
 * record or a plain JSON object. The small builders at the top put together the path, query and
 * body, and send() passes the result to the authorised client. From there an operation takes one
 * of three ways: fetchObject() insists on a JSON object, fetchRead() also turns that object into a
 * record on the bulk pool, and sendIgnoringAnswer() only checks that the answer is empty or an
 * object. backOffice() stands apart: its caller picks the method and path, so the path is checked
 * first and the decoded body is returned whatever its shape.
 */
#include "core/api/http_backend_api.h"

#include "core/api/auth_interceptor.h"
#include "core/api/base_address.h"
#include "core/api/request_failure.h"
#include "utils/clock.h"
#include "utils/json_reader.h"
#include "utils/read_on_pool.h"
#include "utils/work_pool.h"

#include <QUrl>

namespace pos {

namespace {

// Query entries in the order an operation adds them.
class Query {
public:
    // Values are stored unescaped, since HttpClient::urlFor() escapes keys and values when it
    // builds the address; escaping here as well would escape them twice. A key added twice is sent
    // twice.
    Query& add(const char* key, const QString& value)
    {
        m_items.append({QString::fromLatin1(key), value});
        return *this;
    }
    Query& add(const char* key, qint64 value) { return add(key, QString::number(value)); }
    // A false flag leaves the entry out rather than sending "false".
    Query& flag(const char* key, bool set = true) { return set ? add(key, QStringLiteral("true")) : *this; }
    // Tests only whether a value is present, so an empty text still goes out as "key=". Use
    // trimmed() where a blank should drop the entry.
    Query& given(const char* key, const std::optional<QString>& value) { return value ? add(key, *value) : *this; }
    // The text trimmed, only when something is left.
    Query& trimmed(const char* key, const std::optional<QString>& value)
    {
        if (value && !value->trimmed().isEmpty()) {
            add(key, value->trimmed());
        }
        return *this;
    }
    QList<std::pair<QString, QString>> items() const { return m_items; }

private:
    QList<std::pair<QString, QString>> m_items;
};

// Sets neither method nor body, so the method stays at the ApiRequest default.
ApiRequest get(QString path, const Query& query = {})
{
    ApiRequest r;
    r.path = std::move(path);
    r.query = query.items();
    return r;
}

ApiRequest post(QString path, Json body)
{
    ApiRequest r;
    r.method = "POST";
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

QString seg(const QString& id) { return BackendApi::pathSegment(id); }

// "2026-01-15T04:30:00.250Z"; Qt keeps milliseconds, so there are never
// microseconds to add.
QString utcIso(const QDateTime& time)
{
    // The conversion to UTC has to come before the "Z" is added, or a local time would be labelled
    // as UTC: 10:00:00.250 at +05:30 becomes 04:30:00.250Z.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// Pads with zeros to a fixed width, so 5 March 2026 gives "2026-03-05".
QString day(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// The text form of a back-office query value; none drops the entry.
std::optional<QString> queryText(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    // A string goes out as its bare text, because dump() would wrap it in quotes. Other values use
    // their JSON form: true gives "true", 12 gives "12".
    if (value.is_string()) {
        return toQt(value.get<std::string>());
    }
    return toQt(value.dump());
}

// Whether a back-office path could reach past "/terminal/": it must begin
// with "/", and no segment may climb, even escaped ("%2E%2E", "..%2F") or
// behind a backslash, which some servers read as "/".
bool leavesTerminalApi(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/'))) {
        return true;
    }
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8()));
    if (decoded.contains(QLatin1Char('\\'))) {
        return true;
    }
    // Whole segments are compared, so a name that merely contains dots, such as "/v1..2/x",
    // passes.
    for (const QStringView segment : QStringView(decoded).split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            return true;
        }
    }
    return false;
}

// The server did answer, with something the till cannot read (a list, a
// text, an HTML page): a format error, never a lost connection.
RecordFormatException notAnObject(const ApiRequest& request)
{
    return RecordFormatException("The answer to " + request.path.toStdString() + " is not a JSON object");
}

Json jsonArray(std::vector<Json> entries)
{
    // Starts as an array and not as a null value, so that no entries are sent as "[]".
    Json list = Json::array();
    for (Json& entry : entries) {
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace

// "A 7%#2" becomes "A%207%25%232". Dots are not escaped, so an identifier of ".." comes through
// unchanged; HttpClient::transmit() then refuses the request before it is sent.
QString BackendApi::pathSegment(const QString& id)
{
    // "/" stays as passed ("INV/0001" arrives as two segments): many servers
    // refuse an escaped slash. Only what a path cannot hold is escaped, "%"
    // included, since an identifier is never escaped already.
    return QString::fromLatin1(QUrl::toPercentEncoding(id, QByteArrayLiteral("/!$&'()*+,;=:@")));
}

// The order of the steps matters. The clock is settled before the options are copied into the
// clients, the network thread exists before the clients that keep a reference to it, and the plain
// client exists before the interceptor that uses it. The caller keeps ownership of a clock it
// passes in, which must outlive this object.
std::unique_ptr<HttpBackendApi> HttpBackendApi::create(
    AuthCallbacks callbacks, DeviceReporter& reporter, SecureStore& store, HttpBackendOptions options)
{
    HttpOptions base;
    base.baseUrl = checkedBaseAddress(options.baseUrl.isEmpty() ? backendBaseAddress() : options.baseUrl);
    base.connectTimeout = options.connectTimeout;
    base.receiveTimeout = options.receiveTimeout;
    base.maxAnswerBytes = options.maxAnswerBytes;

    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<HttpBackendApi> api(new HttpBackendApi());
    api->m_network = std::make_unique<NetworkThread>();
    api->m_clock = options.clock ? options.clock : &SystemClock::instance();
    base.clock = api->m_clock;
    api->m_plain = std::make_unique<HttpClient>(base, *api->m_network);
    api->m_authorised = std::make_unique<HttpClient>(base, *api->m_network);
    // The interceptor gets the plain client, which has no interceptors, so what it sends there
    // does not come back through itself.
    api->m_auth = std::make_shared<AuthInterceptor>(store, *api->m_plain, reporter, std::move(callbacks), *api->m_clock);
    api->m_authorised->addInterceptor(api->m_auth);
    return api;
}

// A suspended operation still refers to the client and its interceptors, so operations must have
// finished before this object is destroyed.
HttpBackendApi::~HttpBackendApi() = default;

bool HttpBackendApi::refreshing() const { return m_auth->refreshing(); }

// The one way out for every operation here, including those that set skipAuth. A status outside
// 200 to 299 that no interceptor resolves arrives as a RequestFailure.
QCoro::Task<ApiResponse> HttpBackendApi::send(ApiRequest request)
{
    ApiResponse answer = co_await m_authorised->send(std::move(request));
    co_return answer;
}

QCoro::Task<Json> HttpBackendApi::fetchObject(ApiRequest request)
{
    // Sends a copy, because the path is still needed for the error texts below.
    ApiResponse answer = co_await send(request);
    // The client leaves the body unset when the answer is empty or only white space. Text that is
    // not JSON arrives as a JSON string and a literal null as a JSON null, so both fail the object
    // check instead.
    if (!answer.body) {
        throw RecordFormatException("The answer to " + request.path.toStdString() + " has no body");
    }
    if (!answer.body->is_object()) {
        throw notAnObject(request);
    }
    Json object = std::move(*answer.body);
    co_return object;
}

QCoro::Task<void> HttpBackendApi::sendIgnoringAnswer(ApiRequest request)
{
    const ApiResponse answer = co_await send(request);
    // An empty answer is fine, but a web page sent with status 200 arrives as a JSON string and is
    // refused, so it does not count as the server having accepted the request.
    if (answer.body && !answer.body->is_object()) {
        throw notAnObject(request);
    }
}

// A catalog page or the wholesale feed is read at low priority.
template <class Read>
QCoro::Task<std::invoke_result_t<Read&, const Json&>> HttpBackendApi::fetchRead(ApiRequest request, Read read)
{
    using Record = std::invoke_result_t<Read&, const Json&>;
    // The shape is checked before the pool is involved, so the reader is only ever given an
    // object.
    Json answer = co_await fetchObject(std::move(request));
    // The reader runs on a worker, so it must not touch state that belongs to the caller's thread.
    // Those passed in this file are fromJson functions or lambdas that capture nothing.
    QCoro::Task<Record> reading = readOnPool(WorkPool::bulk(), std::move(answer), std::move(read));
    Record record = co_await std::move(reading);
    co_return record;
}

QCoro::Task<PairResult> HttpBackendApi::pair(QString code, QString installId, QString platform, Json deviceReport)
{
    // The operation's own keys win over any the report holds.
    Json body = deviceReport.is_object() ? std::move(deviceReport) : Json::object();
    body["code"] = toStd(code);
    body["install_id"] = toStd(installId);
    body["platform"] = toStd(platform);
    ApiRequest request = post(QStringLiteral("/terminal/pair"), std::move(body));
    request.skipAuth = true;
    const Json answer = co_await fetchObject(std::move(request));
    // Uses the same clock as the clients and the interceptor, so that token expiry is measured on
    // one time line.
    PairResult result = PairResult::fromJson(answer, *m_clock);
    co_return result;
}

QCoro::Task<TerminalInfo> HttpBackendApi::me()
{
    // Read directly after the answer arrives, without the trip to the pool that fetchRead() makes.
    const Json answer = co_await fetchObject(get(QStringLiteral("/terminal/me")));
    TerminalInfo record = TerminalInfo::fromJson(answer);
    co_return record;
}

QCoro::Task<CashierSync> HttpBackendApi::cashiers()
{
    // Not a coroutine itself: it hands on the task of fetchRead(), which takes the request by
    // value and so does not depend on anything local to this call.
    return fetchRead(get(QStringLiteral("/terminal/cashiers")), &CashierSync::fromJson);
}

QCoro::Task<void> HttpBackendApi::heartbeat(Json body)
{
    return sendIgnoringAnswer(post(QStringLiteral("/terminal/heartbeat"), std::move(body)));
}

// Gives back the event ids the server confirmed. With results of "a" received, "b" rejected and a
// received entry whose id is the number 7, the set holds only "a". Sales missing from the set must
// not be taken as delivered.
QCoro::Task<QSet<QString>> HttpBackendApi::handOver(QString installId, QString refreshToken, std::vector<Json> sales)
{
    Json body = Json::object();
    body["refresh_token"] = toStd(refreshToken);
    body["install_id"] = toStd(installId);
    body["sales"] = jsonArray(std::move(sales));
    ApiRequest request = post(QStringLiteral("/terminal/handover"), std::move(body));
    request.skipAuth = true;
    const auto read = [](const Json& object) {
        QSet<QString> received;
        const detail::JsonReader r(object, "Handover");
        r.objects<int>("results", [&received](const Json& entry) {
            const auto status = entry.find("status");
            const auto eventId = entry.find("event_id");
            // The type test on the id comes before get(), which throws for anything but a string.
            // A status of another type simply compares unequal.
            if (status != entry.end() && *status == "received" && eventId != entry.end() && eventId->is_string()) {
                received.insert(toQt(eventId->get<std::string>()));
            }
            // The ids are gathered in the set, so this value only satisfies objects() and is
            // dropped.
            return 0;
        });
        return received;
    };
    return fetchRead(std::move(request), read);
}

QCoro::Task<CatalogPage> HttpBackendApi::catalog(std::optional<qint64> knownVersion, qint64 offset)
{
    Query q;
    q.add("limit", 500).add("offset", offset);
    // Tests for presence and not for the value, so a known version of 0 is sent too.
    if (knownVersion) {
        q.add("known_version", *knownVersion);
    }
    return fetchRead(get(QStringLiteral("/terminal/catalog"), q), &CatalogPage::fromJson);
}

QCoro::Task<StockPage> HttpBackendApi::stock(std::optional<QString> cursor, std::optional<QDateTime> since)
{
    Query q;
    q.add("limit", 500);
    if (since) {
        q.add("since", utcIso(*since));
    }
    q.given("cursor", cursor);
    return fetchRead(get(QStringLiteral("/terminal/stock"), q), &StockPage::fromJson);
}

QCoro::Task<WholesaleFeed> HttpBackendApi::wholesaleFeed(std::optional<QString> knownVersion)
{
    Query q;
    q.given("known_version", knownVersion);
    // transmit() prefers a request's own limit to the client's. With the default of 16 MiB, this
    // one allows 64 MiB.
    ApiRequest request = get(QStringLiteral("/terminal/wholesale"), q);
    // Every account and list price in one answer, with no pages.
    request.maxAnswerBytes = m_authorised->options().maxAnswerBytes * 4;
    return fetchRead(std::move(request), &WholesaleFeed::fromJson);
}

QCoro::Task<QList<SaleUploadResult>> HttpBackendApi::uploadSales(std::vector<Json> sales)
{
    Json body = Json::object();
    body["sales"] = jsonArray(std::move(sales));
    const auto read = [](const Json& object) {
        // Unlike handOver(), this does not filter on the status: the results go back for the
        // caller to judge.
        return detail::JsonReader(object, "SalesUpload").objects<SaleUploadResult>("results", &SaleUploadResult::fromJson);
    };
    return fetchRead(post(QStringLiteral("/terminal/sales"), std::move(body)), read);
}

QCoro::Task<std::optional<CustomerMatch>> HttpBackendApi::customerByPhone(QString phone)
{
    const auto read = [](const Json& object) {
        // The list is read first and then its first entry, in the server's order, is taken. An
        // empty list gives no match, which is not an error.
        const QList<CustomerMatch> found
            = detail::JsonReader(object, "CustomerLookup").objects<CustomerMatch>("customers", &CustomerMatch::fromJson);
        std::optional<CustomerMatch> first;
        if (!found.isEmpty()) {
            first = found.first();
        }
        return first;
    };
    return fetchRead(get(QStringLiteral("/terminal/customers"), Query().add("phone", phone)), read);
}

QCoro::Task<AccountCredit> HttpBackendApi::accountCredit(QString accountId)
{
    // The identifier may hold escapes such as "%20", which is harmless with a single arg() call. A
    // second chained call could take them for place markers.
    const QString path = QStringLiteral("/terminal/customer-accounts/%1/credit").arg(seg(accountId));
    const Json answer = co_await fetchObject(get(path));
    AccountCredit record = AccountCredit::fromJson(answer);
    co_return record;
}

QCoro::Task<Json> HttpBackendApi::customers(QString query, std::optional<QString> segment)
{
    Query q;
    // Asks for the first 50 matches only. " ann " without a segment gives
    // "q=ann&counts=true&limit=50&offset=0", and a blank search leaves out "q".
    q.trimmed("q", query).given("segment", segment).flag("counts").add("limit", 50).add("offset", 0);
    return fetchObject(get(QStringLiteral("/terminal/customers"), q));
}

QCoro::Task<Json> HttpBackendApi::customerDetail(QString customerId)
{
    return fetchObject(get(QStringLiteral("/terminal/customers/") + seg(customerId)));
}

QCoro::Task<Json> HttpBackendApi::dashboard()
{
    return fetchObject(get(QStringLiteral("/terminal/dashboard")));
}

QCoro::Task<Json> HttpBackendApi::report(std::optional<QDate> from, std::optional<QString> period, std::optional<QDate> to)
{
    Query q;
    // A start date takes precedence over the period, and the dates are sent only as a pair. An end
    // date alone is ignored and the period is used.
    if (!from) {
        q.given("period", period);
    }
    if (from && to) {
        q.add("date_from", day(*from)).add("date_to", day(*to));
    }
    return fetchObject(get(QStringLiteral("/terminal/reports"), q));
}

QCoro::Task<Json> HttpBackendApi::stockMovements(std::optional<QString> group)
{
    Query q;
    q.given("group", group).add("limit", 50);
    return fetchObject(get(QStringLiteral("/terminal/stock/movements"), q));
}

QCoro::Task<Json> HttpBackendApi::suppliers(SupplierQuery query)
{
    Query q;
    q.trimmed("q", query.q).given("status", query.status).flag("counts", query.counts).add("limit", 100);
    return fetchObject(get(QStringLiteral("/terminal/suppliers"), q));
}

QCoro::Task<Json> HttpBackendApi::supplierDetail(QString supplierId)
{
    return fetchObject(get(QStringLiteral("/terminal/suppliers/") + seg(supplierId)));
}

QCoro::Task<Json> HttpBackendApi::purchases(PurchaseQuery query)
{
    Query q;
    q.trimmed("q", query.q).given("stock", query.stock).add("period", query.period).flag("stats").add("limit", 100);
    return fetchObject(get(QStringLiteral("/terminal/purchases"), q));
}

QCoro::Task<Json> HttpBackendApi::purchaseDetail(QString purchaseId)
{
    return fetchObject(get(QStringLiteral("/terminal/purchases/") + seg(purchaseId)));
}

QCoro::Task<Json> HttpBackendApi::purchaseReturns(QString period, QString query)
{
    Query q;
    q.add("period", period).trimmed("q", query).add("limit", 100);
    return fetchObject(get(QStringLiteral("/terminal/purchase-returns"), q));
}

QCoro::Task<Json> HttpBackendApi::returns(ReturnQuery query)
{
    Query q;
    // "mine" appears only when it is set, while the period is sent even when empty.
    q.given("kind", query.kind).add("period", query.period).trimmed("q", query.q).flag("mine", query.mine).add("limit", 100);
    return fetchObject(get(QStringLiteral("/terminal/returns"), q));
}

QCoro::Task<Json> HttpBackendApi::returnDetail(QString returnId)
{
    return fetchObject(get(QStringLiteral("/terminal/returns/") + seg(returnId)));
}

QCoro::Task<Json> HttpBackendApi::returnBill(QString reference)
{
    // A reference with a slash spans two segments, so "INV/0001" is requested as
    // "/terminal/returns/bills/INV/0001".
    return fetchObject(get(QStringLiteral("/terminal/returns/bills/") + seg(reference)));
}

QCoro::Task<Json> HttpBackendApi::returnLookup(QString query)
{
    // Sends "q" even when nothing is left after trimming, unlike the list operations, which drop a
    // blank search.
    return fetchObject(get(QStringLiteral("/terminal/returns/lookup"), Query().add("q", query.trimmed())));
}

QCoro::Task<Json> HttpBackendApi::takeReturn(Json body)
{
    // Shares its path with returns(); only the method tells taking a return from listing them.
    return fetchObject(post(QStringLiteral("/terminal/returns"), std::move(body)));
}

QCoro::Task<Json> HttpBackendApi::orders(OrderQuery query)
{
    Query q;
    q.trimmed("q", query.q)
        .given("status", query.status)
        .add("period", query.period)
        .flag("stats")
        .add("limit", 100)
        .add("offset", 0);
    return fetchObject(get(QStringLiteral("/terminal/orders"), q));
}

QCoro::Task<Json> HttpBackendApi::orderDetail(QString orderId)
{
    return fetchObject(get(QStringLiteral("/terminal/orders/") + seg(orderId)));
}

QCoro::Task<void> HttpBackendApi::closeDay(Json body)
{
    // Completing without an exception is the only sign of success, as the content of the answer is
    // not passed on.
    return sendIgnoringAnswer(post(QStringLiteral("/terminal/day-close"), std::move(body)));
}

QCoro::Task<Json> HttpBackendApi::salesOrders(QString query, QString status)
{
    Query q;
    // The status is sent even when empty, while a blank search is left out.
    q.add("status", status).trimmed("q", query);
    return fetchObject(get(QStringLiteral("/terminal/sales-orders"), q));
}

QCoro::Task<Json> HttpBackendApi::salesOrderDetail(QString salesOrderId)
{
    return fetchObject(get(QStringLiteral("/terminal/sales-orders/") + seg(salesOrderId)));
}

QCoro::Task<Json> HttpBackendApi::dispatchSalesOrder(QString salesOrderId, Json body)
{
    const QString path = QStringLiteral("/terminal/sales-orders/%1/dispatch").arg(seg(salesOrderId));
    return fetchObject(post(path, std::move(body)));
}

QCoro::Task<std::optional<Json>> HttpBackendApi::backOffice(QByteArray method, QString path, BackOfficeRequest options)
{
    ApiRequest request;
    // HttpClient compares method names in upper case to decide whether a request without a body
    // still needs a length. A lower-case "post" would miss that.
    request.method = method.toUpper();
    // Escapes what a path cannot hold ("?", "#", spaces) and keeps the
    // caller's own escapes.
    request.path
        = QStringLiteral("/terminal") + QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArrayLiteral("/%!$&'()*+,;=:@")));
    // Checks the path as the caller gave it, before anything is sent. The leading slash matters
    // because the prefix has none at its end: "-x/list" would become "/terminal-x/list".
    if (leavesTerminalApi(path)) {
        throw RequestFailure(RequestFailure::Kind::Other, request, std::nullopt,
            QStringLiteral("Invalid back-office path \"%1\": it must stay below /terminal/").arg(path));
    }
    // A query that is not a JSON object is ignored rather than refused.
    if (options.query && options.query->is_object()) {
        for (auto it = options.query->begin(); it != options.query->end(); ++it) {
            const std::optional<QString> text = queryText(*it);
            // Only the blank test trims; the value goes out as given.
            if (text && !text->trimmed().isEmpty()) {
                request.query.append({toQt(it.key()), *text});
            }
        }
    }
    request.body = std::move(options.body);
    // No key is made up here, so a caller that repeats a request has to pass the same key again
    // for the server to recognise it.
    if (options.idempotencyKey) {
        request.setHeader("Idempotency-Key", options.idempotencyKey->toUtf8());
    }
    // The shape is not checked here: a list or a text is passed on as it is. An empty answer gives
    // no value, whereas a literal null gives a value holding JSON null.
    ApiResponse answer = co_await send(std::move(request));
    std::optional<Json> decoded = std::move(answer.body);
    co_return decoded;
}

} // namespace pos
