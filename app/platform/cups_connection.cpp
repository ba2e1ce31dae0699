/*
 * Talks to one CUPS server through libcups, either asking whether a queue exists or sending one
 * document as one job. The constructor opens the connection or throws, and later calls share that
 * handle until the destructor closes it. A submission creates the job, then starts, writes and
 * finishes its document in that order, as the document can only be started under the id the server
 * gave the job. Thrown errors are built from libcups' last-error state, which has to be read
 * before another CUPS call replaces it.
 */
#include "platform/cups_connection.h"

#include "platform/platform_call_exception.h"

#include <cups/cups.h>

namespace pos {

namespace {

PlatformCallException cupsFailure(const char* function)
{
    return PlatformCallException(
        QString::fromLatin1(function), QStringLiteral("CUPS"), cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
}

// The queue name is percent-encoded into the path, so a queue "Front Desk" ends in
// /printers/Front%20Desk.
QByteArray printerUri(const QString& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s", queue.toUtf8().constData());
    return QByteArray(uri);
}

QByteArray resource(const QString& queue) { return QByteArrayLiteral("/printers/") + queue.toUtf8(); }

} // namespace

CupsConnection::CupsConnection(const QString& server, int port)
{
    const QByteArray host = server.isEmpty() ? QByteArray(cupsServer()) : server.toUtf8();
    // 30 s to reach the server; a job's data is not limited here.
    m_http = httpConnect2(host.constData(), port > 0 ? port : ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!m_http) {
        throw cupsFailure("httpConnect2");
    }
}

CupsConnection::~CupsConnection() { httpClose(m_http); }

bool CupsConnection::hasQueue(const QString& queue)
{
    if (queue.isEmpty()) {
        return false;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"printer-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the response is deleted here. No response at
    // all counts as no queue.
    ipp_t* response = cupsDoRequest(m_http, request, "/");
    const bool found = response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ippDelete(response);
    return found;
}

void CupsConnection::submit(
    const QString& queue, const QString& title, const char* format, const QByteArray& bytes, const QString& media)
{
    const QByteArray uri = printerUri(queue);
    const QByteArray path = resource(queue);
    const QByteArray name = title.toUtf8();

    ipp_t* create = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.constData());
    // A job attribute belongs after the operation attributes, as IPP sends the groups in that
    // order.
    if (!media.isEmpty()) {
        ippAddString(create, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.toUtf8().constData());
    }
    ipp_t* created = cupsDoRequest(m_http, create, path.constData());
    ipp_attribute_t* id = created ? ippFindAttribute(created, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = id ? ippGetInteger(id, 0) : 0;
    ippDelete(created);
    // A job id of 0 means the answer held none; without an id there is nothing to send to or
    // cancel, so this throws directly.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0) {
        throw cupsFailure("Create-Job");
    }

    // The error is copied before the cancel, since cancelling is a CUPS call that sets the last
    // error anew. It always throws, so no step after a failed one runs.
    const auto fail = [&](const char* function) {
        PlatformCallException e = cupsFailure(function);
        cupsCancelJob2(m_http, queue.toUtf8().constData(), job, 0);
        throw e;
    };
    const QByteArray queueName = queue.toUtf8();
    // The final 1 marks this as the job's last document. HTTP_STATUS_CONTINUE means the server is
    // ready for the data.
    if (cupsStartDocument(m_http, queueName.constData(), job, name.constData(), format, 1) != HTTP_STATUS_CONTINUE) {
        fail("cupsStartDocument");
    }
    if (!bytes.isEmpty() && cupsWriteRequestData(m_http, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
        fail("cupsWriteRequestData");
    }
    if (cupsFinishDocument(m_http, queueName.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        fail("cupsFinishDocument");
    }
}

} // namespace pos
