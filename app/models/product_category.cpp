#include "models/product_category.h"

namespace pos {

ProductCategory ProductCategory::named(const std::optional<QString>& name)
{
    const QString trimmed = name ? name->trimmed() : QString();
    if (trimmed.isEmpty() || trimmed == QLatin1String(uncategorised)) {
        return ProductCategory(QLatin1String(uncategorised), Rgb(0x64748B));
    }
    // A stable pick from the palette, so a category keeps its colour on
    // every screen and every run.
    static constexpr quint32 palette[] = {0x2F6FED, 0x8B5CF6, 0xF97316, 0xEF4444, 0xF59E0B, 0x10B981};
    quint32 h = 0;
    for (const QChar ch : trimmed) {
        h = (h * 31u + ch.unicode()) & 0x7FFFFFFFu;
    }
    return ProductCategory(trimmed, Rgb(palette[h % 6]));
}

} // namespace pos
