/*
 * Shows the branch's business details in a settings form card that is set up as not editable.
 * withSettings() gets one function that builds the card and one that hands it later settings; the
 * card in turn gets profileFields() to fill its body from a draft. An edit in a field would go
 * through copyWith() into the draft, and errors come back to the fields through follow(). The logo
 * tile is a widget of its own, declared with Q_OBJECT in this source, which is why the .moc
 * include at the end has to stay.
 */
#include "pages/settings/business_profile_section.h"

#include "features/settings/settings_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/dashed_box.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/two_up.h"
#include "widgets/settings/with_settings.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace pos {

namespace {

using ProfileCard = SettingsFormCard<BusinessProfile>;

// The logo tile of the profile: upload on the left, the preview beside it
// (below it when narrow) and a delete button. Acts only when enabled.
class ProfileLogoRow final : public QWidget {
    Q_OBJECT
public:
    // The logo name only decides which face the preview gets: the drawn mark or "No logo". Whether
    // there is a logo and whether the row is enabled are fixed here, so a change of either needs a
    // new row. Both callbacks may be empty, and each is tested before it is called.
    ProfileLogoRow(std::optional<QString> logoName, bool enabled, std::function<void()> upload, std::function<void()> remove,
        QWidget* parent = nullptr) :
        QWidget(parent),
        m_enabled(enabled),
        m_hasLogo(logoName.has_value()),
        m_upload(std::move(upload)),
        m_remove(std::move(remove))
    {
        setObjectName(QStringLiteral("profileLogoRow"));
        // Widgets are created without a parent throughout; the layout each one is added to gives
        // it one.
        auto* inner = new QWidget;
        auto* texts = new QVBoxLayout(inner);
        texts->setSpacing(4);
        auto* icon = new QLabel;
        icon->setAlignment(Qt::AlignCenter);
        // The pixmap is made inside the callback, because its tint comes from the brand colours
        // passed in.
        followBrand(icon, [icon](const BrandColors& b) { icon->setPixmap(tinted(appIcon(AppIcon::image), b.primary, 26)); });
        auto* title = new QLabel(QStringLiteral("Upload Business Logo"));
        title->setAlignment(Qt::AlignCenter);
        AppTextStyles::bodyStrong().withSize(14).applyTo(title);
        auto* line = new QLabel(QStringLiteral("PNG, JPG up to 2MB (Recommended 300x300)"));
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        AppTextStyles::muted().withSize(12).applyTo(line);
        texts->addWidget(icon);
        texts->addWidget(title);
        texts->addWidget(line);
        m_tile = new DashedBox(inner, 110);
        m_tile->setObjectName(QStringLiteral("profileLogoUpload"));
        m_tile->setEnabled(enabled);
        // The tile has no click signal connected, so the row watches its events and starts the
        // upload from eventFilter().
        m_tile->installEventFilter(this);

        m_preview = new QFrame;
        m_preview->setObjectName(QStringLiteral("profileLogoPreview"));
        m_preview->setFixedHeight(110);
        // The rule names the frame by its object name. A plain QFrame rule would also match the
        // label inside, since QLabel is a QFrame, and draw a second border around it.
        m_preview->setStyleSheet(QStringLiteral("QFrame#profileLogoPreview { background: %1; border: 1px solid %2; "
                                                "border-radius: 12px; }")
                                     .arg(AppColors::css(AppColors::page()), AppColors::css(AppColors::border())));
        auto* previewRow = new QHBoxLayout(m_preview);
        previewRow->setContentsMargins(12, 8, 8, 8);
        auto* mark = new QLabel;
        mark->setObjectName(QStringLiteral("profileLogoMark"));
        mark->setAlignment(Qt::AlignCenter);
        if (logoName) {
            // The brand mark drawn as text, two lines.
            mark->setText(QStringLiteral("Torv\nPOS"));
            followBrand(mark, [mark](const BrandColors& b) {
                TextStyle style = AppTextStyles::bodyStrong().withSize(18).withColor(b.primary);
                style.weight = 800;
                style.applyTo(mark);
            });
        } else {
            mark->setText(QStringLiteral("No logo"));
            AppTextStyles::muted().withSize(13).applyTo(mark);
        }
        previewRow->addWidget(mark, 1);
        m_delete = new QPushButton;
        m_delete->setObjectName(QStringLiteral("profileLogoDelete"));
        m_delete->setIcon(tintedIcon(appIcon(AppIcon::bin), AppColors::negative(), 18));
        m_delete->setFlat(true);
        m_delete->setEnabled(enabled && m_hasLogo);
        m_delete->setFixedSize(36, 36);
        connect(m_delete, &QPushButton::clicked, this, [this] {
            // Calling an empty std::function throws, so m_remove is tested along with the two
            // flags.
            if (m_enabled && m_hasLogo && m_remove) {
                m_remove();
            }
        });
        previewRow->addWidget(m_delete, 0, Qt::AlignTop);

        m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(12);
        // The stretch factors share the width 6 to 4 as far as the minimum sizes allow: a row of
        // 520 has 508 left after the spacing, about 305 for the tile and 203 for the preview.
        m_layout->addWidget(m_tile, 6);
        m_layout->addWidget(m_preview, 4);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_upload is tested for the same reason as m_remove. The event is passed on afterwards
        // and not swallowed, so the tile still handles it itself.
        if (watched == m_tile && event->type() == QEvent::MouseButtonRelease && m_enabled && m_upload) {
            m_upload();
        }
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Exactly 520 is still side by side; 519 puts the preview below the tile.
        const bool wide = event->size().width() >= 520;
        m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }

private:
    bool m_enabled;
    bool m_hasLogo;
    std::function<void()> m_upload;
    std::function<void()> m_remove;
    QWidget* m_tile = nullptr;
    QFrame* m_preview = nullptr;
    QPushButton* m_delete = nullptr;
    QBoxLayout* m_layout = nullptr;
};

QLabel* profileFieldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    AppTextStyles::label().withSize(14).applyTo(label);
    return label;
}

QWidget* profileFields(DraftScope<BusinessProfile>& d)
{
    // Read once while building: the fields and the logo row keep this enabled state.
    const bool on = !d.readOnly();
    auto* body = new QWidget;
    auto* column = bareColumn(body, 18);
    const BusinessProfile& p = d.value();
    // Builds one field tied to the draft. Each edit starts from d.value() at that moment and not
    // from p, so a new phone number does not undo a name typed before it. The callback keeps a
    // reference to d, so the draft scope must outlive the fields, while change is copied into it.
    const auto text = [&d, on](const QString& label, const QString& value, bool required, const QString& help,
                          std::function<BusinessProfile(const BusinessProfile&, const QString&)> change, int lines = 1) {
        return new TextSetting(
            label, value, [&d, change](const QString& t) { d.update(change(d.value(), t)); },
            TextSetting::Options{.required = required, .help = help, .enabled = on, .maxLines = lines});
    };
    // copyWith() is given just the one member to change, and the other fields follow the same
    // pattern. The flag after the value marks the field as required.
    auto* name = text(QStringLiteral("Business Name"), p.name, true, {},
        [](const BusinessProfile& v, const QString& t) { return v.copyWith({.name = t}); });
    auto* gstin = text(QStringLiteral("GSTIN"), p.gstin, true, {},
        [](const BusinessProfile& v, const QString& t) { return v.copyWith({.gstin = t}); });
    auto* phone = text(QStringLiteral("Phone"), p.phone, false, {},
        [](const BusinessProfile& v, const QString& t) { return v.copyWith({.phone = t}); });
    auto* email = text(QStringLiteral("Email"), p.email, false, {},
        [](const BusinessProfile& v, const QString& t) { return v.copyWith({.email = t}); });
    auto* address = text(
        QStringLiteral("Address"), p.address, false, QStringLiteral("Printed on the invoice header."),
        [](const BusinessProfile& v, const QString& t) { return v.copyWith({.address = t}); }, 2);
    auto* prefix
        = text(QStringLiteral("Invoice Prefix"), p.invoicePrefix, true, BusinessProfileSection::prefixHelp(p.invoicePreview()),
            [](const BusinessProfile& v, const QString& t) { return v.copyWith({.invoicePrefix = t}); });
    prefix->setObjectName(QStringLiteral("profilePrefix"));
    auto* start = text(QStringLiteral("Invoice Starting Number"), p.invoiceStart, true, {},
        [](const BusinessProfile& v, const QString& t) { return v.copyWith({.invoiceStart = t}); });
    // Five of the seven fields show errors; phone and address have none to set. Email is not
    // required but can still show one. The keys are fixed strings and not the labels, so rewording
    // a label does not break the link. The callback copies the field pointers and reads errors
    // from the scope passed to it.
    d.follow([name, gstin, email, prefix, start](const DraftScope<BusinessProfile>& s) {
        name->setError(s.error(QStringLiteral("name")));
        gstin->setError(s.error(QStringLiteral("gstin")));
        email->setError(s.error(QStringLiteral("email")));
        prefix->setError(s.error(QStringLiteral("prefix")));
        start->setError(s.error(QStringLiteral("start")));
    });
    column->addWidget(new TwoUp(name, gstin));
    column->addWidget(new TwoUp(phone, email));
    column->addWidget(address);
    column->addWidget(new TwoUp(prefix, start));
    auto* logo = new QWidget;
    auto* logoColumn = bareColumn(logo, 8);
    logoColumn->addWidget(profileFieldLabel(QStringLiteral("Business Logo")));
    // Uploading and removing a logo is not offered on the till.
    logoColumn->addWidget(new ProfileLogoRow(p.logoName, on, {}, {}));
    column->addWidget(logo);
    return body;
}

} // namespace

// An empty preview gives no help text at all, so the sentence never stands without its example. A
// preview of "INV-001" gives "Invoice number will be like: INV-001".
QString BusinessProfileSection::prefixHelp(const QString& preview)
{
    return preview.isEmpty() ? QString() : QStringLiteral("Invoice number will be like: ") + preview;
}

BusinessProfileSection::BusinessProfileSection(ProviderContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("businessProfileSection"));
    auto* column = bareColumn(this);
    // The first function creates the card, and the second passes it later settings. The second
    // casts without a check, which holds only while the first returns a ProfileCard; change both
    // together. The container is captured by reference and must outlive the section.
    column->addWidget(withSettings(
        container,
        [&container](const AppSettings& s) -> QWidget* {
            ProfileCard::Params p;
            p.title = QStringLiteral("Business Profile");
            p.subtitle = QStringLiteral("Read from this branch. To change them, open the Torv portal: Settings > Branches.");
            p.scope = SettingScope::backend;
            p.value = s.business;
            // Makes the card show the values without letting them be changed; the note tells the
            // user where to do that. The validate and save functions are set all the same.
            p.editable = false;
            p.note = QStringLiteral("These details belong to the branch. Change them in the Torv portal under Settings > "
                                    "Branches; the till updates on its next sync.");
            p.validate = [](const BusinessProfile& v) { return v.validate(); };
            p.onSave = [&container](BusinessProfile v) {
                // The profile is put into the settings that apply() passes in, not into the s the
                // card was built from, so other settings changed since then are kept. v is copied
                // into the inner function, which therefore does not depend on the argument of
                // onSave living on.
                return container.read(settingsControllerProvider)->apply([v](const AppSettings& all) {
                    return all.copyWith({.business = v});
                });
            };
            p.builder = profileFields;
            return new ProfileCard(std::move(p));
        },
        [](QWidget* card, const AppSettings& s) { static_cast<ProfileCard*>(card)->setValue(s.business); }));
}

} // namespace pos

#include "business_profile_section.moc"
