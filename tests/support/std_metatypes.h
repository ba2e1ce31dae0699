#pragma once

// Standard types that test tables carry as columns, declared once: a
// declaration may be made only once in a program's batch of test files.

#include <QMetaType>
#include <QString>

#include <exception>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::exception_ptr)
