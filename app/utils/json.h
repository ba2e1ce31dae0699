#pragma once

#include "utils/record_format_exception.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace pos {

// JSON that crosses the wire keeps its key order and tells 3 from 3.0.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& text) { return text.toStdString(); }
inline QString toQt(const std::string& text) { return QString::fromStdString(text); }

} // namespace pos
