/*
 * Holds the labels to print as the notifier's state and empties them when the signed-in cashier
 * changes. Each edit builds a new list and hands it to setState, so the list in use is not altered
 * in place. Lines are found by key: the bare variant id for a hand-added line, request id, slash
 * and variant id for one taken from a request.
 */
#include "features/labels/label_cart_notifier.h"

#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"

#include <QSet>
#include <algorithm>

namespace pos {

const Provider<LabelCartNotifier> labelCartProvider{
    "labelCartProvider",
    [](ProviderContainer& c) { return std::make_shared<LabelCartNotifier>(c.read(sessionControllerProvider)); },
};

namespace {

// Without a session the id is empty, so a sign-out reaches followCashier as a change of cashier.
QString cashierIdOf(const SessionController& session)
{
    const auto& s = session.state().session;
    return s ? s->cashierId : QString();
}

} // namespace

LabelCartNotifier::LabelCartNotifier(std::shared_ptr<SessionController> session) : m_session(std::move(session))
{
    if (m_session) {
        m_cashierId = cashierIdOf(*m_session);
        connect(m_session.get(), &Notifier::changed, this, &LabelCartNotifier::followCashier);
    }
}

void LabelCartNotifier::followCashier()
{
    const QString id = cashierIdOf(*m_session);
    if (id == m_cashierId) {
        return; // a lock or an unlock
    }
    m_cashierId = id;
    clear();
}

int LabelCartNotifier::clampCopies(int copies) { return std::clamp(copies, 1, LabelCartLine::kMaxCopies); }

void LabelCartNotifier::add(const QString& variantId)
{
    const auto& lines = state();
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const LabelCartLine& l) { return l.key() == variantId; });
    if (it != lines.end()) {
        // At 500 copies this asks for 501 and the clamp brings it back to 500.
        setCopies(variantId, it->copies + 1);
        return;
    }
    QList<LabelCartLine> next = lines;
    next.append(LabelCartLine{variantId, 1, std::nullopt});
    setState(std::move(next));
}

void LabelCartNotifier::setCopies(const QString& key, int copies)
{
    QList<LabelCartLine> next = state();
    for (LabelCartLine& line : next) {
        if (line.key() == key) {
            line.copies = clampCopies(copies);
            // The loop is walking the list just moved from, so the return must follow at once.
            setState(std::move(next));
            return;
        }
    }
}

void LabelCartNotifier::addRequest(const QString& requestId, const QList<QPair<QString, int>>& quantities)
{
    QList<LabelCartLine> next = state();
    QSet<QString> keys;
    for (const LabelCartLine& line : next) {
        keys.insert(line.key());
    }
    for (const auto& [variantId, quantity] : quantities) {
        const QString key = LabelCartLine::keyOf(variantId, requestId);
        if (quantity <= 0 || keys.contains(key)) {
            continue;
        }
        // Recorded so that a variant listed twice in one request keeps its first quantity: 3, then
        // 5, gives 3 copies.
        keys.insert(key);
        next.append(LabelCartLine{variantId, clampCopies(quantity), requestId});
    }
    setState(std::move(next));
}

void LabelCartNotifier::remove(const QString& key)
{
    QList<LabelCartLine> next;
    for (const LabelCartLine& line : state()) {
        if (line.key() != key) {
            next.append(line);
        }
    }
    setState(std::move(next));
}

void LabelCartNotifier::removeRequest(const QString& requestId)
{
    QList<LabelCartLine> next;
    for (const LabelCartLine& line : state()) {
        // A hand-added line has no request id, and an empty optional differs from every string, so
        // it is kept.
        if (line.requestId != requestId) {
            next.append(line);
        }
    }
    setState(std::move(next));
}

void LabelCartNotifier::clear() { setState({}); }

} // namespace pos
