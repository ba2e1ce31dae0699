#include "core/db/schema.h"

#include "core/db/connection.h"
#include "core/db/tables/all_tables.h"

namespace pos {

void Schema::create(Connection& c)
{
    std::apply([&](auto... table) { (c.exec(createTableSql<decltype(table)>()), ...); }, AllTables{});
}

void Schema::upgrade(Connection& c, int from)
{
    // Files older than the current version gain the tables they lack; the
    // column-by-column steps for each old version live with the migrations.
    if (from < version) {
        create(c);
    }
}

} // namespace pos
