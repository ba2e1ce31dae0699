#pragma once

#include "models/rgb.h"

#include <QHashFunctions>
#include <QString>
#include <optional>

namespace pos {

// A catalog category as the catalog pages group by it. Equal by name alone:
// the colour follows from the name.
class ProductCategory {
public:
    static constexpr auto uncategorised = "Uncategorised";

    // The category of a catalog row's category name; blank or none is
    // "Uncategorised".
    static ProductCategory named(const std::optional<QString>& name);

    const QString& name() const { return m_name; }
    Rgb color() const { return m_color; }

    friend bool operator==(const ProductCategory& a, const ProductCategory& b) { return a.m_name == b.m_name; }

private:
    ProductCategory(QString name, Rgb color) : m_name(std::move(name)), m_color(color) { }

    QString m_name;
    Rgb m_color;
};

inline size_t qHash(const ProductCategory& category, size_t seed = 0) { return qHash(category.name(), seed); }

} // namespace pos
