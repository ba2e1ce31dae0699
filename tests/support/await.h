#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <stdexcept>

namespace pos::test {

namespace detail {

template <class T>
QCoro::Task<void> drive(QCoro::Task<T>* task, std::optional<T>* result, std::exception_ptr* error, bool* done, QEventLoop* loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await *task;
        } else {
            result->emplace(co_await *task);
        }
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

} // namespace detail

// Runs a task to completion from a test and returns its value or rethrows
// its exception. (QCoro's own waitFor never returns when the task throws.)
template <class T>
T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto wrapper = [](QCoro::Task<void>* t, std::exception_ptr* e, bool* d, QEventLoop* l) -> QCoro::Task<void> {
            try {
                co_await *t;
            } catch (...) {
                *e = std::current_exception();
            }
            *d = true;
            l->quit();
        };
        auto driver = wrapper(&task, &error, &done, &loop);
        if (!done) {
            loop.exec();
        }
        if (error) {
            std::rethrow_exception(error);
        }
    } else {
        std::optional<T> result;
        auto driver = detail::drive(&task, &result, &error, &done, &loop);
        if (!done) {
            loop.exec();
        }
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*result);
    }
}

// Runs a task that must fail with E and returns the exception.
template <class E, class T>
E failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const E& e) {
        return e;
    }
    throw std::runtime_error("expected a failure");
}

} // namespace pos::test
