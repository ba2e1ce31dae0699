#include "models/transfer/cashier_sync.h"

#include "utils/json_reader.h"

namespace pos {

PinVerifier PinVerifier::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "PinVerifier");
    PinVerifier p;
    p.scheme = r.text("scheme");
    p.iterations = r.number("iterations");
    if (p.iterations > kMaxIterations) {
        r.fail("iterations", "is far above what a PIN check may cost");
    }
    if (p.iterations < 1) {
        r.fail("iterations", "is below 1, so no PIN would ever match");
    }
    p.salt = r.text("salt");
    p.hash = r.text("hash");
    return p;
}

ServerCashier ServerCashier::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "ServerCashier");
    ServerCashier c;
    c.id = r.text("id");
    c.name = r.text("name");
    // A role or permission that is not text refuses the answer here rather
    // than failing later while the cashiers are stored.
    c.roles = r.texts("roles");
    c.permissions = r.texts("permissions");
    c.pin = PinVerifier::fromJson(r.object("pin"));
    c.pinVersion = r.number("pin_version");
    c.updatedAt = r.time("updated_at");
    return c;
}

CashierSync CashierSync::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "CashierSync");
    CashierSync s;
    s.cashiers = r.objects<ServerCashier>("cashiers", &ServerCashier::fromJson);
    // The PIN length is fixed on the till; the policy is only checked.
    if (const Json* policy = r.optObject("pin_policy")) {
        detail::JsonReader(*policy, "CashierSync.pin_policy").optNumber("length");
    }
    return s;
}

} // namespace pos
