#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <map>

namespace pos {

// One column of a ListModel: its header and what a row shows in it, per
// role. Roles without a function give nothing.
template <class T>
struct ListColumn {
    using Read = std::function<QVariant(const T&)>;

    QString header;
    std::map<int, Read> roles;

    ListColumn(QString title, Read display) : header(std::move(title)) { roles[Qt::DisplayRole] = std::move(display); }

    // Adds what another role shows (alignment, colour, a sort value...).
    ListColumn& with(int role, Read read)
    {
        roles[role] = std::move(read);
        return *this;
    }
};

} // namespace pos
