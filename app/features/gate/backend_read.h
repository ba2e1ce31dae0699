#pragma once

#include "core/api/backend_api.h"
#include "core/providers/clock_provider.h"
#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "features/gate/backend_provider.h"
#include "utils/read_on_pool.h"
#include "utils/work_pool.h"

#include <QString>
#include <memory>
#include <type_traits>
#include <utility>

namespace pos {

namespace detail {

// A single record is small: its answer is read here, not on a worker.
template <class Read>
QCoro::Task<std::invoke_result_t<Read&, const Json&>> askAndRead(
    std::shared_ptr<BackendApi> api, QCoro::Task<Json> (BackendApi::*ask)(QString), QString id, Read read)
{
    using R = std::invoke_result_t<Read&, const Json&>;
    QCoro::Task<Json> asking = ((*api).*ask)(std::move(id));
    const Json answer = co_await std::move(asking);
    R record = read(answer);
    co_return record;
}

} // namespace detail

// What `asking` answers, read on the interactive pool (a list may run to
// megabytes, and a page waits for it); the answer is let go there too.
template <class Read>
QCoro::Task<std::invoke_result_t<Read&, const Json&>> readAnswer(QCoro::Task<Json> asking, Read read)
{
    using R = std::invoke_result_t<Read&, const Json&>;
    Json answer = co_await std::move(asking);
    QCoro::Task<R> reading = readOnPool(WorkPool::interactive(), std::move(answer), std::move(read));
    R record = co_await std::move(reading);
    co_return record;
}

// The same, holding the client until the answer is in.
template <class Read>
QCoro::Task<std::invoke_result_t<Read&, const Json&>> readAnswer(
    std::shared_ptr<BackendApi> api, QCoro::Task<Json> asking, Read read)
{
    using R = std::invoke_result_t<Read&, const Json&>;
    QCoro::Task<R> reading = readAnswer(std::move(asking), std::move(read));
    R record = co_await std::move(reading);
    api.reset();
    co_return record;
}

// A screen's read of the backend: a record by its key (an id), made with the
// run's clock. The client lives for the run, so it is read once here.
template <class T, class Key, class Fetch>
std::shared_ptr<FetchNotifier<T>> backendReadOf(ProviderContainer& c, Key key, Fetch fetch)
{
    std::shared_ptr<BackendApi> api = c.read(backendProvider);
    auto read = [api, key = std::move(key), fetch] { return fetch(api, key); };
    return std::make_shared<FetchNotifier<T>>(*c.read(clockProvider), std::move(read));
}

// The same by the state of a screen's filter, read again on every change of
// it; the filter is kept as long as the read.
template <class T, class Source, class Fetch>
std::shared_ptr<FetchNotifier<T>> backendReadBy(ProviderContainer& c, const Provider<Source>& source, Fetch fetch)
{
    ProviderWatch<Source> watch = c.watch(source);
    const Source* from = watch.get();
    auto byState = [fetch](std::shared_ptr<BackendApi> api, const Source* s) { return fetch(std::move(api), s->state()); };
    std::shared_ptr<FetchNotifier<T>> n = backendReadOf<T>(c, from, byState);
    n->dependOn(std::move(watch));
    return n;
}

// One record by its id: what `ask` answers for it, read by `read`.
template <class Read>
std::shared_ptr<FetchNotifier<std::invoke_result_t<Read&, const Json&>>> backendRecord(
    ProviderContainer& c, QString id, QCoro::Task<Json> (BackendApi::*ask)(QString), Read read)
{
    using R = std::invoke_result_t<Read&, const Json&>;
    auto fetch = [ask, read](std::shared_ptr<BackendApi> api, const QString& key) {
        return detail::askAndRead(std::move(api), ask, key, read);
    };
    return backendReadOf<R>(c, std::move(id), fetch);
}

} // namespace pos
