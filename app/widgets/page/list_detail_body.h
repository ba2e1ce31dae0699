#pragma once

#include "core/providers/provider_family.h"
#include "utils/typing_pause.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/binding.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace pos {

// How a list-and-detail page draws the record it shows beside its list.
struct DetailRules {
    // What a read of the record without a value (loading, failed) draws.
    enum class Unread {
        prompt, // the prompt, made anew
        keptPrompt, // the prompt, unless it shows already
        standIn, // the list's entry, when the list has one
        nothing, // whatever shows stays
    };
    // What showing the same record again (the list read again) draws.
    enum class Again {
        nothing, // the read's own changes draw it
        redraw, // the read as it is now, as if it had just come
        changedStandIn, // the list's entry, when it changed and no read has been drawn
    };
    Unread unread = Unread::prompt;
    Again again = Again::nothing;
    // The list's entry is drawn as soon as the record is shown, before its read.
    bool standInFirst = false;
    // With no record to show, a prompt on show stays (else one is made anew).
    bool keepPrompt = false;
};

// The detail pane's draw functions for one record of type D.
template <class D>
struct DetailShow {
    std::function<QWidget*(const D&)> card;
    // The list's entry for the record.
    std::optional<D> standIn{};
    // A read like the last one drawn leaves the pane; none: every read draws.
    std::function<bool(const D&, const D&)> sameRead{};
    // Whether the list's entry differs from the one drawn (`Again::changedStandIn`).
    std::function<bool(const D&, const D&)> sameStandIn{};
};

// The record a detail read's state holder holds.
template <class N>
using DetailOf = typename std::remove_cvref_t<decltype(std::declval<const N&>().state().value)>::value_type;

namespace detail {

// What the detail pane drew of the record shown; replaced with the id.
template <class D>
struct DetailDrawn {
    DetailShow<D> show;
    std::optional<D> lastRead;
    std::optional<D> lastStandIn;
    bool readDrawn = false;
};

} // namespace detail

// The body of a list-and-detail page: the list card beside the detail of the
// record shown (a WideOrStacked filling the page, named `<name>Body`), with
// a "Select a ..." prompt card while none is; the list's search as it is
// typed; the page's refresh after each change of what it watches; and the
// watch of the shown record's detail read, drawn by the page's rules.
class ListDetailBody final : public QObject {
    Q_OBJECT
public:
    struct Params {
        QString name; // "sales": the body "salesBody", the prompt card "salesSelectCard"
        QString prompt; // "Select an order"
        WideOrStacked::Params panes; // the prompt goes in `second`
        QWidget* statusBar = nullptr; // optional, under the body
        DetailRules rules{};
        // The search text once typing pauses.
        std::function<void(const QString&)> onQuery;
        // Shows the list, its figures and the record chosen.
        std::function<void()> refresh;
    };

    // What a step of the detail pane draws.
    enum class Draw { nothing, prompt, keptPrompt, standIn, read };
    enum class Event {
        none, // no record to show
        shown, // another record shown
        again, // the same record shown again
        read, // a read with a value came
        unread, // a read without a value (loading, failed)
    };
    struct Facts {
        bool hasStandIn = false;
        bool hasRead = false; // the read in hand has a value
        bool readDrawn = false; // a read of the record has been drawn
        bool sameRead = false; // the read in hand is like the last drawn
        bool sameStandIn = false; // the list's entry is like the last drawn
    };
    static Draw drawFor(const DetailRules& rules, Event event, const Facts& facts);

    ListDetailBody(QWidget* page, ProviderContainer& container, Params params);

    WideOrStacked* panes() const { return m_panes; }
    // A key in the list's search: sent on once typing pauses.
    void type(const QString& text) { m_typed.type(text); }

    // Watches the provider for the page's life and refreshes the page after
    // each change of its state, from start() on.
    template <class N>
    std::shared_ptr<N> watch(const Provider<N>& provider)
    {
        bindState(this, m_container, provider, [this](const auto&) { refresh(); });
        return m_container.read(provider);
    }
    // Refreshes the page now and after each change from here on.
    void start();
    // A refresh asked for during one is folded into it.
    void refresh();

    // Shows the record `id` and follows its detail read from `family` (each
    // object's state an AsyncState of the record); none shows the prompt.
    template <class N>
    void showDetail(const ProviderFamily<QString, N>& family, const std::optional<QString>& id,
        std::type_identity_t<DetailShow<DetailOf<N>>> show)
    {
        using D = DetailOf<N>;
        if (!id) {
            showNone();
            return;
        }
        auto* drawn = std::any_cast<detail::DetailDrawn<D>>(&m_drawn);
        if (m_hold && drawn && m_shownId == *id) {
            drawn->show = std::move(show);
            step(*drawn, Event::again, m_container.read(family(*id))->state().value);
            return;
        }
        delete m_hold;
        m_hold = new QObject(this);
        m_shownId = *id;
        detail::DetailDrawn<D> drawnNow;
        drawnNow.show = std::move(show);
        m_drawn = std::move(drawnNow);
        step(*std::any_cast<detail::DetailDrawn<D>>(&m_drawn), Event::shown, std::optional<D>());
        bindState(m_hold.data(), m_container, family(*id), [this](const AsyncState<D>& read) {
            step(*std::any_cast<detail::DetailDrawn<D>>(&m_drawn), read.value ? Event::read : Event::unread, read.value);
        });
    }
    // No record: drops the read followed and shows the prompt.
    void showNone();
    // Puts a card of the page's own in the detail pane.
    void setDetail(QWidget* card) { m_panes->setSecond(card); }

    // The entry of the list with this id (the last, should two share it).
    template <class T>
    static std::optional<T> entryOf(const QList<T>& listed, const std::optional<QString>& id)
    {
        std::optional<T> found;
        for (const T& entry : listed) {
            if (id && entry.id == *id) {
                found = entry;
            }
        }
        return found;
    }

private:
    void showPrompt(bool kept);

    template <class D>
    void step(detail::DetailDrawn<D>& drawn, Event event, const std::optional<D>& read)
    {
        const DetailShow<D>& show = drawn.show;
        Facts facts;
        facts.hasStandIn = show.standIn.has_value();
        facts.hasRead = read.has_value();
        facts.readDrawn = drawn.readDrawn;
        facts.sameRead = read && drawn.lastRead && show.sameRead && show.sameRead(*drawn.lastRead, *read);
        facts.sameStandIn
            = show.standIn && drawn.lastStandIn && show.sameStandIn && show.sameStandIn(*drawn.lastStandIn, *show.standIn);
        const Draw draw = drawFor(m_rules, event, facts);
        switch (draw) {
        case Draw::nothing:
            return;
        case Draw::prompt:
        case Draw::keptPrompt:
            drawn.lastRead.reset();
            showPrompt(draw == Draw::keptPrompt);
            return;
        case Draw::standIn:
            drawn.lastRead.reset();
            drawn.lastStandIn = show.standIn;
            setDetail(show.card(*show.standIn));
            return;
        case Draw::read:
            drawn.lastRead = read;
            drawn.readDrawn = true;
            setDetail(show.card(*read));
            return;
        }
    }

    ProviderContainer& m_container;
    QString m_name;
    QString m_prompt;
    DetailRules m_rules;
    std::function<void()> m_refresh;
    WideOrStacked* m_panes;
    TypingPause m_typed;
    // Holds the watch of the shown record's detail read; replaced with the id.
    QPointer<QObject> m_hold;
    QString m_shownId;
    std::any m_drawn; // a DetailDrawn of the record's type
    bool m_started = false;
    bool m_refreshing = false;
    bool m_again = false;
};

} // namespace pos
